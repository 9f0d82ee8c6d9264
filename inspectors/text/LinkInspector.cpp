/*
 * Holds the link controls that concrete link inspectors share and turns what they show into a
 * jump. The matrix's selected tag decides which controls count: the page field and anchor pop-up
 * for a page of this document, the URL field otherwise. Opening reads these controls afresh, so
 * they must be filled before it is called. An outlet that was not connected is passed over, and
 * its reader falls back to a plain value such as page 1 or an empty string.
 */
#include "inspectors/text/LinkInspector.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicView.h"
#include "graphics/LinkServices.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QLineEdit>

QUILLO_DEFINE_ABSTRACT_CLASS(LinkInspector, InspectorGV)

namespace {
// The caret follows a choice from the URL history once the choice has settled.
constexpr double EndOfTextDelay = 0.1;
}

LinkInspector::LinkInspector()
{
    addOutlet(QStringLiteral("urlField"), &urlField_);
    addOutlet(QStringLiteral("pageNumField"), &pageNumField_);
    addOutlet(QStringLiteral("thisDocOrURLMatrix"), &thisDocOrURLMatrix_);
    addOutlet(QStringLiteral("openButton"), &openButton_);
    addOutlet(QStringLiteral("destAnchorPopup"), &destAnchorPopup_);
    addOutlet(QStringLiteral("anchorNameField"), &anchorNameField_);
    addAction(QStringLiteral("openAURL"), [this](Object* s) { openAURL(s); });
    addAction(QStringLiteral("updateUI"), [this](Object* s) { updateUI(s); });
    addAction(QStringLiteral("comboBoxChangedSelection"), [this](Object* s) { comboBoxChangedSelection(s); });
}

QString LinkInspector::noAnchorTitle()
{
    return localized(QStringLiteral("Quillo"), QStringLiteral("No anchor"));
}

int LinkInspector::selectedTarget() const
{
    return thisDocOrURLMatrix_ ? thisDocOrURLMatrix_->selectedTag() : ThisDocument;
}

void LinkInspector::selectTarget(int tag)
{
    if (thisDocOrURLMatrix_) thisDocOrURLMatrix_->selectCellWithTag(tag);
}

int LinkInspector::pageNumber() const
{
    const std::optional<int> typed = pageNumField_ ? pageNumField_->intNumberValue() : std::nullopt;
    // A missing field, an empty one, 0 or 2000000 all give page 1, so callers can pass the result
    // on without a check of their own.
    return typed && *typed >= 1 && *typed <= MaxPageNumber ? *typed : 1;
}

DocumentGravix* LinkInspector::inspectedDocument() const
{
    GraphicView* view = graphicView();
    Window* window = view ? view->window() : nullptr;
    // The document is reached as the delegate of the page view's window, so the result is null
    // without a view or window, or when the delegate is of another class.
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

QString LinkInspector::destinationAnchor() const
{
    const QString title = destAnchorPopup_ ? destAnchorPopup_->titleOfSelectedItem() : QString();
    return title.isEmpty() || title == noAnchorTitle() ? QString() : title;
}

void LinkInspector::loadDestPopup(bool load, int pageNumber, const QString& anchor)
{
    if (!destAnchorPopup_) return;
    QStringList titles{noAnchorTitle()};
    if (DocumentGravix* document = load ? inspectedDocument() : nullptr) titles += document->anchorsForPage(pageNumber);
    destAnchorPopup_->setTitles(titles);
    // The search starts at 1 to pass over "No anchor". With the titles "No anchor", "a" and "b",
    // the anchor "b" selects item 2, while an anchor the page lacks gives -1 and falls back to
    // item 0.
    const int index = anchor.isEmpty() ? -1 : int(titles.indexOf(anchor, 1));
    destAnchorPopup_->selectItemAtIndex(index > 0 ? index : 0);
}

void LinkInspector::openAURL(Object*)
{
    auto* links = dynamic_cast<LinkServices*>(graphicView());
    if (!links) return;
    // Every tag but ThisDocument takes the URL way, NoLink included; with an empty URL field
    // nothing is opened.
    if (selectedTarget() != ThisDocument) {
        const QString url = urlField_ ? urlField_->stringValue() : QString();
        if (!url.isEmpty()) links->openTheURL(url);
        return;
    }
    links->seekPage(pageNumber(), destinationAnchor());
}

void LinkInspector::goToEndOfText()
{
    if (QLineEdit* edit = urlField_ ? urlField_->lineEdit() : nullptr) edit->end(false);
}

void LinkInspector::comboBoxChangedSelection(Object*)
{
    selectTarget(URL);
    // The target must be selected first, since an updateUI override may set the controls by the
    // selected tag.
    updateUI(this);
    // The reference held by the closure keeps the inspector alive until the delayed call has run.
    Ref<LinkInspector> self(this);
    RunLoop::current().performAfterDelay([self] { self->goToEndOfText(); }, EndOfTextDelay, {RunLoop::DefaultMode}, this);
}
