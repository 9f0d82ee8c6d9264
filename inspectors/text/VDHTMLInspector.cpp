/*
 * Moves a web link between the panel's controls and either the selected graphics or the words
 * selected in an edited text. Values come in through takeValuesFromGXG, which fills the controls
 * from a graphic's record; they go out through updateHTMLRecord, which first offers the edit to
 * linkSelectedWords and otherwise builds a new record from the controls and sends it to the
 * selection. The controls are the sole state between the two, so a control must be set before
 * updateHTMLRecord is called. The link switch decides what the record holds and which controls
 * updateUI enables.
 */
#include "inspectors/text/VDHTMLInspector.h"
#include "canvas/page/GraphicView.h"
#include "canvas/commands/TextAttributeCommands.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextLinkRecord.h"
#include "graphics/text/TextViewLinks.h"
#include "inspectors/pictures/AlternateImagePanel.h"
#include "inspectors/InspectorController.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/WidgetView.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(VDHTMLInspector, LinkInspector)

VDHTMLInspector::VDHTMLInspector()
{
    addOutlet(QStringLiteral("hasHTMLRecordSwitch"), &hasHTMLRecordSwitch_);
    addOutlet(QStringLiteral("commentField"), &commentField_);
    addOutlet(QStringLiteral("altImageURLField"), &altImageURLField_);
    addOutlet(QStringLiteral("loadImageButton"), &loadImageButton_);
    addOutlet(QStringLiteral("altText"), &altText_);
    addAction(QStringLiteral("updateHTMLRecord"), [this](Object* s) { updateHTMLRecord(s); });
    addAction(QStringLiteral("loadImagePath"), [this](Object* s) { loadImagePath(s); });
    addAction(QStringLiteral("loadAnchors"), [this](Object* s) { loadAnchors(s); });
}

bool VDHTMLInspector::linking() const
{
    return hasHTMLRecordSwitch_ && hasHTMLRecordSwitch_->state() != 0;
}

// With no graphic, or before the panel is loaded, the controls stay as they are. A graphic without
// a record resets just the switch and the anchor name; the other fields keep their text and
// updateUI disables them.
void VDHTMLInspector::takeValuesFromGXG(Graphic* graphic)
{
    if (!graphic || !isLoaded()) return;
    Ref<HTMLRecord> record = graphic->htmlRecord();
    if (!record) {
        if (hasHTMLRecordSwitch_) hasHTMLRecordSwitch_->setState(0);
        if (anchorNameField_) anchorNameField_->setStringValue(QString());
        updateUI(this);
        return;
    }
    // A record without a usable page shows page 1, so 0 and -1 both become 1 and 7 stays 7.
    const int page = record->pageNumber() > 0 ? record->pageNumber() : 1;
    // A record that merely names the graphic as an anchor is not a link, so the switch goes off
    // while the name still shows below.
    if (hasHTMLRecordSwitch_) hasHTMLRecordSwitch_->setState(record->hasSourceAnchorOnly() ? 0 : 1);
    if (anchorNameField_) anchorNameField_->setStringValue(record->sourceAnchor());
    selectTarget(record->linksToThisDoc() ? ThisDocument : URL);
    if (pageNumField_) pageNumField_->setIntValue(page);
    if (urlField_) urlField_->setStringValue(record->HREF());
    loadDestPopup(true, page, record->destinationAnchor());
    if (altImageURLField_) altImageURLField_->setStringValue(record->altImageURL());
    if (commentField_) commentField_->setStringValue(record->comment());
    // Comes last because it reads the switch and the target set above to decide what is enabled.
    updateUI(this);
}

// Builds a fresh record from the controls and leaves the graphic's present one alone. With the
// switch off and the name "top" it gives a source anchor record; with the switch off and no name
// it gives null, which updateHTMLRecord passes on as the new value.
Ref<HTMLRecord> VDHTMLInspector::htmlRecord() const
{
    const QString anchorName = anchorNameField_ ? anchorNameField_->stringValue() : QString();
    if (!linking()) return anchorName.isEmpty() ? nullptr : HTMLRecord::forSourceAnchor(anchorName);
    const bool local = selectedTarget() == ThisDocument;
    // A link into this document carries the fixed constant as its URL, whatever the URL field
    // still holds; a link to a URL in turn carries an empty destination anchor.
    const QString href = local ? ThisDocumentHREF : (urlField_ ? urlField_->stringValue() : QString());
    Ref<HTMLRecord> record = makeRef<HTMLRecord>(href, commentField_ ? commentField_->stringValue() : QString(), local,
                                                 pageNumber(), anchorName, local ? destinationAnchor() : QString());
    const QString altImage = altImageURLField_ ? altImageURLField_->stringValue() : QString();
    if (!altImage.isEmpty()) record->setAltImageURL(altImage);
    return record;
}

void VDHTMLInspector::updateHTMLRecord(Object*)
{
    GraphicView* view = graphicView();
    // The order matters: linkSelectedWords takes the view by reference, so the null test precedes
    // it. When it answers true the text has taken the link and the graphics are left untouched.
    if (!view || !controller() || linkSelectedWords(*view)) {
        updateUI(this);
        return;
    }
    // Opened before the records are replaced and kept open until the method returns, so that the
    // change falls inside the scope.
    ChangeScope scope(makeRef<SelectorChange>(view, QStringLiteral("htmlRecord"), QStringLiteral("setHtmlRecord:"),
                                              int(AttributeType::Id), QStringLiteral("URL Info")),
                      view);
    controller()->graphicsPerform(QStringLiteral("setHtmlRecord:"), AttributeValue(Ref<Object>(htmlRecord())));
    updateUI(this);
}

// Answers false, leaving the edit to the selected graphics, when no text is edited, nothing is
// selected in it, the switch is off or the text has no linked graphic. Unlike htmlRecord, it
// passes an empty URL for a link into this document.
bool VDHTMLInspector::linkSelectedWords(GraphicView& view)
{
    TextView* text = TextAttributeCommands::editedText(view);
    if (!text || text->selectedRange().length == 0 || !linking()) return false;
    TextViewLinks links(*text);
    if (!links.linkedGraphic()) return false;
    const bool local = selectedTarget() == ThisDocument;
    const QString url = local ? QString() : (urlField_ ? urlField_->stringValue() : QString());
    const QString anchorName = anchorNameField_ ? anchorNameField_->stringValue() : QString();
    const QString destination = local ? destinationAnchor() : QString();
    const TextRange selection = text->selectedRange();
    // Looked up at the start of the selection. With a link run at 10 of length 5, a selection at
    // 12 of length 3 ends at 15 and changes that whole run; one of length 4 ends at 16, outside
    // the run, and becomes a new link.
    const TextRange run = links.linkRunAt(selection.location);
    // Words inside one link change that link; any other selection becomes a link of its own.
    if (run.length > 0 && run.location <= selection.location
        && selection.location + selection.length <= run.location + run.length) {
        // Covers the whole run and not just the selected words, so the link is not split in two.
        // The text is changed directly here, hence the textDidChange call after it.
        text->mutableText().setLink(run, TextLinkRecord::HREF(url, local, pageNumber(), anchorName, destination));
        text->textDidChange();
    } else {
        links.urlFromURI(url, QString(), local, pageNumber(), anchorName, destination);
    }
    return true;
}

void VDHTMLInspector::loadImagePath(Object*)
{
    if (altImageURLField_) altImageURLField_->setStringValue(AlternateImagePanel::loadAlternateImagePath());
    // Switched on before the update, since htmlRecord leaves the alternate image out while linking
    // is off.
    if (hasHTMLRecordSwitch_) hasHTMLRecordSwitch_->setState(1);
    updateHTMLRecord(this);
}

// Refills the anchor popup for the page now in the panel, with no anchor asked for, before the
// record is built; the other order would build it from the previous page's anchors.
void VDHTMLInspector::loadAnchors(Object*)
{
    loadDestPopup(true, pageNumber(), QString());
    updateHTMLRecord(this);
}

void VDHTMLInspector::updateUI(Object*)
{
    const bool on = linking();
    const bool local = selectedTarget() == ThisDocument;
    if (thisDocOrURLMatrix_) thisDocOrURLMatrix_->setEnabled(on);
    if (pageNumField_) pageNumField_->setEnabled(on && local);
    if (urlField_) urlField_->setEnabled(on && !local);
    for (Control* control : std::initializer_list<Control*>{altImageURLField_.get(), commentField_.get(), openButton_.get(),
                                                            loadImageButton_.get()})
        if (control) control->setEnabled(on);
    // The caption is not in the list of controls above, so it is greyed through its style sheet.
    if (QWidget* caption = altText_ ? altText_->widget() : nullptr)
        caption->setStyleSheet(on ? QStringLiteral("color: black") : QStringLiteral("color: #555555"));
    // One item or none leaves nothing to choose between, so the popup needs at least two.
    if (destAnchorPopup_) destAnchorPopup_->setEnabled(local && destAnchorPopup_->numberOfItems() > 1);
}
