/*
 * Draws the page number as text and passes a marker's changes on to the markers of the other
 * pages. returnToMarker_ says that the number is stale: the next drawing on screen then asks the
 * main window's document for it and clears the flag. Moves, sizes and styles are applied to this
 * marker first and then go through carryToOthers() to the document, which calls the same methods
 * on the others. The file-wide alreadyGoing stops those calls from being carried on in turn.
 */
#include "app/pages/PageNumText.h"
#include "app/documents/DocumentGravix.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_CLASS(PageNumText, TextGraphic)
QUILLO_ARCHIVABLE(PageNumText, TextGraphic::ClassVersion)

namespace {

// YES while a change is carried to the other markers, so that they do not carry it on again.
bool alreadyGoing = false;

// Null without an application, a main window or a document as its delegate; a change then stays
// with the one marker.
DocumentGravix* mainDocument()
{
    Window* window = NSApp ? NSApp->mainWindow() : nullptr;
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

bool controlHeld()
{
    Event* event = NSApp ? NSApp->currentEvent() : nullptr;
    return event && (event->modifierFlags() & NSControlKeyMask);
}

}

void PageNumText::initFrame(NSRect frame, GraphicView*, const Ref<Font>& font, int alignment, Ref<Color> color)
{
    init();
    setBounds(frame);
    setFont(font);
    // The base's method is called by name because the override here would carry the colour to the
    // other markers. The bounds are set earlier since setText() puts back whatever frame it finds.
    TextGraphic::setTextColor(std::move(color));
    setText(QStringLiteral("##"), font, alignment);
    returnToMarker_ = true;
}

void PageNumText::setText(const QString& string, const Ref<Font>& font, int alignment)
{
    const NSRect frame = bounds();
    TextGraphic::setText(string, font, alignment, nullptr);
    setBounds(frame);
}

bool PageNumText::draw()
{
    PrintOperation* job = PrintOperation::currentOperation();
    // A print job numbers by its own sheet, with 0 counted as 1. The flag is set again so that the
    // next screen drawing replaces the printed number. An EPS operation takes the screen's path
    // instead.
    if (job && !job->isEPSOperation()) {
        setText(QString::number(job->currentPage() == 0 ? 1 : job->currentPage()), font(), textAlignment());
        returnToMarker_ = true;
    } else if (returnToMarker_) {
        showPageNumberOfMainDocument();
    }
    return TextGraphic::draw();
}

void PageNumText::showPageNumberOfMainDocument()
{
    // With no document the flag stays set, so a later drawing tries again.
    if (DocumentGravix* document = mainDocument())
        resetPageNumber(document->pageNumberForMarker(this));
}

void PageNumText::resetPageNumber(int n)
{
    setText(QString::number(n), font(), textAlignment());
    returnToMarker_ = false;
}

void PageNumText::carryToOthers(const std::function<void(DocumentGravix&)>& step)
{
    // The document's step calls moveBy(), sizeTo() and the like on the other markers, and each of
    // those arrives here again. Without this return they would keep calling one another.
    if (alreadyGoing)
        return;
    DocumentGravix* document = mainDocument();
    if (!document)
        return;
    alreadyGoing = true;
    step(*document);
    alreadyGoing = false;
}

void PageNumText::moveBy(const NSPoint* offset)
{
    TextGraphic::moveBy(offset);
    if (!controlHeld()) {
        const NSPoint delta = *offset;
        carryToOthers([&](DocumentGravix& document) { document.movePageNums(this, delta); });
    }
}

void PageNumText::sizeTo(float width, float height)
{
    TextGraphic::sizeTo(width, height);
    // The size is read back after the base has applied it, so the others get the size this marker
    // really has.
    const NSSize size = bounds().size;
    carryToOthers([&](DocumentGravix& document) { document.sizePageNums(this, size); });
}

void PageNumText::resize(Event* event, int code, PageViewServices* view)
{
    const NSRect before = bounds();
    // The knob loop moves and sizes through the calls above; the others follow once, at the end.
    const bool wasGoing = alreadyGoing;
    alreadyGoing = true;
    // The saved flag is put back rather than cleared, so a resize inside a carried change leaves
    // the guard on. The others then get the net result: an origin going from (10, 20) to (15, 20)
    // moves them by (5, 0). Control is not looked at here, unlike in moveBy().
    TextGraphic::resize(event, code, view);
    alreadyGoing = wasGoing;
    const NSRect after = bounds();
    if (!(after.origin == before.origin)) {
        const NSPoint delta = NSMakePoint(after.origin.x - before.origin.x, after.origin.y - before.origin.y);
        carryToOthers([&](DocumentGravix& document) { document.movePageNums(this, delta); });
    }
    if (!(after.size == before.size))
        carryToOthers([&](DocumentGravix& document) { document.sizePageNums(this, after.size); });
}

void PageNumText::changeFont()
{
    // No font is handed on; each other marker runs its own changeFont().
    TextGraphic::changeFont();
    carryToOthers([&](DocumentGravix& document) { document.changeFontPageNums(this); });
}

void PageNumText::setTextColor(Ref<Color> color)
{
    TextGraphic::setTextColor(color);
    carryToOthers([&](DocumentGravix& document) { document.setColorPageNums(this, color); });
}

void PageNumText::setTextAlignment(int alignment)
{
    TextGraphic::setTextAlignment(alignment);
    carryToOthers([&](DocumentGravix& document) { document.setAlignPageNums(this, alignment); });
}

void PageNumText::initWithCoder(Unarchiver& coder)
{
    // The number stored with the text may not fit the page any more, so it is read anew at the
    // first drawing.
    TextGraphic::initWithCoder(coder);
    returnToMarker_ = true;
}
