/*
 * Shows the link at the start of a text view's selection and writes edits back into that text.
 * showTextLink remembers the view and fills the controls from the link's stored string; updateLink
 * and deleteLink then work on the remembered view and do not change a text before one was shown.
 * Typing in the page or URL field moves the target to match, but the text changes only when an
 * update or delete action runs. A Command-click also follows the link once the controls are
 * filled.
 */
#include "inspectors/text/TextUrlInspector.h"
#include "graphics/text/TextLinkRecord.h"
#include "graphics/text/TextViewLinks.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"
#include <QLineEdit>
#include <algorithm>

QUILLO_DEFINE_CLASS(TextUrlInspector, LinkInspector)

TextUrlInspector::TextUrlInspector()
{
    addAction(QStringLiteral("updateLink"), [this](Object* s) { updateLink(s); });
    addAction(QStringLiteral("deleteLink"), [this](Object* s) { deleteLink(s); });
    addAction(QStringLiteral("loadAnchors"), [this](Object* s) { loadAnchors(s); });
}

void TextUrlInspector::finalInit()
{
    // Qt sends textEdited for the user's typing but not for text set by code, so filling the
    // fields from a link does not switch the target.
    for (TextField* field : {pageNumField_.get(), urlField_.get()})
        if (QLineEdit* edit = field ? field->lineEdit() : nullptr)
            QObject::connect(edit, &QLineEdit::textEdited, edit, [this, field](const QString&) { followTypedField(field); });
    emptyInspector();
}

void TextUrlInspector::followTypedField(Object* field)
{
    // Typing in the URL field while "no link" is selected turns the target to URL. A sender that
    // is neither field leaves the target alone and only refreshes the controls.
    const int wanted = field == pageNumField_.get() ? ThisDocument : field == urlField_.get() ? URL : -1;
    if (wanted >= 0 && selectedTarget() != wanted) selectTarget(wanted);
    updateUI(this);
}

// A link is followed on a press of the mouse with Command held, never while typing.
bool TextUrlInspector::commandClicked(TextView& text)
{
    Window* window = text.window();
    Event* event = window ? window->currentEvent() : nullptr;
    return event && (event->modifierFlags() & NSCommandKeyMask) && event->type() == NSLeftMouseDown;
}

void TextUrlInspector::emptyInspector()
{
    selectTarget(NoLink);
    if (urlField_) urlField_->setStringValue(QString());
    if (pageNumField_) pageNumField_->setIntValue(1);
    if (openButton_) openButton_->setEnabled(false);
    if (anchorNameField_) anchorNameField_->setStringValue(QString());
    if (destAnchorPopup_) destAnchorPopup_->setEnabled(false);
}

void TextUrlInspector::showTextLink(TextView* text)
{
    if (!text || !isLoaded()) return;
    const TextRange selection = text->selectedRange();
    // A caret at the end of the text has no character after it whose attributes could be read: in
    // a text of 5 characters, location 5 is already outside.
    if (text->string().isEmpty() || selection.location >= text->text().length()) {
        emptyInspector();
        return;
    }
    const bool open = commandClicked(*text);
    text_ = text;
    const QString link = text->text().attributesAt(selection.location).link;
    if (link.isEmpty()) {
        emptyInspector();
        return;
    }
    const bool local = TextLinkRecord::isLocal(link);
    const QString href = TextLinkRecord::HREFOnly(link);
    // The page is forced into range, so a stored 0 becomes 1 and 2000000 becomes 1000000.
    const int page = std::clamp(TextLinkRecord::pageNumberForLink(link), 1, MaxPageNumber);
    // A link that is not local and has no address, though it may still carry an anchor name, shows
    // as no link.
    selectTarget(local ? ThisDocument : href.isEmpty() ? NoLink : URL);
    if (anchorNameField_) anchorNameField_->setStringValue(TextLinkRecord::sourceAnchor(link));
    if (pageNumField_) pageNumField_->setIntValue(local ? page : 1);
    if (urlField_) urlField_->setStringValue(local ? QString() : href);
    // The pop-up is filled before updateUI, which counts its items to decide whether to enable it.
    loadDestPopup(true, page, TextLinkRecord::destinationAnchor(link));
    updateUI(this);
    // Following comes last because openAURL reads the target, page, anchor and URL from the
    // controls just filled.
    if (open) openAURL(this);
}

void TextUrlInspector::updateLink(Object*)
{
    if (!text_) {
        updateUI(this);
        return;
    }
    const bool local = selectedTarget() == ThisDocument;
    const QString url = urlField_ ? urlField_->stringValue() : QString();
    const QString anchorName = anchorNameField_ ? anchorNameField_->stringValue() : QString();
    TextViewLinks links(*text_);
    const TextRange run = links.linkRunAt(text_->selectedRange().location);
    // When the selection starts inside a link, the whole run gets the new link, not just the
    // selected part. Otherwise urlFromURI is given the same values.
    if (run.length > 0) {
        text_->mutableText().setLink(run, TextLinkRecord::HREF(url, local, pageNumber(), anchorName, destinationAnchor()));
        text_->textDidChange();
    } else {
        links.urlFromURI(url, QString(), local, pageNumber(), anchorName, destinationAnchor());
    }
    updateUI(this);
}

void TextUrlInspector::deleteLink(Object*)
{
    if (!text_) return;
    const TextRange selection = text_->selectedRange();
    if (selection.location >= text_->text().length()) return;
    TextViewLinks links(*text_);
    const TextRange run = links.linkRunAt(selection.location);
    // An empty run means there is no link here, so neither the text nor the controls are touched.
    if (run.length == 0) return;
    links.removeLink(run);
    text_->textDidChange();
    // The selection saved at the start is put back after the link has been removed and the change
    // announced.
    text_->setSelectedRange(selection);
    emptyInspector();
}

void TextUrlInspector::loadAnchors(Object*)
{
    // The pop-up is refilled for the page now in the field and goes back to "No anchor";
    // updateLink then writes that choice into the link at once, dropping the earlier destination
    // anchor.
    loadDestPopup(true, pageNumber(), QString());
    updateLink(this);
}

void TextUrlInspector::updateUI(Object*)
{
    const int target = selectedTarget();
    if (openButton_) openButton_->setEnabled(target == ThisDocument || target == URL);
    // The first item is "No anchor", so a choice exists only from two items on. A page without
    // anchors leaves the pop-up disabled.
    if (destAnchorPopup_) destAnchorPopup_->setEnabled(target == ThisDocument && destAnchorPopup_->numberOfItems() > 1);
}
