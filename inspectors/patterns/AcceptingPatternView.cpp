/*
 * Turns a pattern dropped on a small well into text: the drop reads the pattern from the
 * pasteboard, writes its name into the connected text field and sends that field's action, so the
 * field's own target does the rest. Both constructors connect the outlet and register the one
 * pasteboard type, so the view takes drops however it was made.
 */
#include "inspectors/patterns/AcceptingPatternView.h"
#include "effects/patterns/Pattern.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(AcceptingPatternView, View)

AcceptingPatternView::AcceptingPatternView()
{
    addOutlet(QStringLiteral("textField"), &textField_);
    registerForDraggedTypes({Pattern::PasteboardType});
}

AcceptingPatternView::AcceptingPatternView(NSRect frame) : View(frame)
{
    addOutlet(QStringLiteral("textField"), &textField_);
    registerForDraggedTypes({Pattern::PasteboardType});
}

unsigned AcceptingPatternView::draggingEntered(DraggingInfo* info)
{
    return info->draggingPasteboard()->types().contains(Pattern::PasteboardType) ? NSDragOperationCopy : NSDragOperationNone;
}

unsigned AcceptingPatternView::draggingUpdated(DraggingInfo*)
{
    return NSDragOperationCopy;
}

bool AcceptingPatternView::performDragOperation(DraggingInfo* info)
{
    Ref<Pattern> pattern = Pattern::readPatternFromPasteboard(info->draggingPasteboard());
    // Data that yields no pattern refuses the drop and leaves the field as it was.
    if (!pattern)
        return false;
    if (textField_) {
        textField_->setStringValue(pattern->patternName());
        textField_->sendAction();
    }
    return true;
}

void AcceptingPatternView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c)
        return;
    const NSRect b = bounds();
    c->setgray(0.75);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    c->setlinewidth(1);
    c->setgray(1.0 / 3.0);
    c->rectstroke(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1);
    c->setgray(1);
    // In a view 20 wide the grey lines lie at 0.5 and 19.5, the white ones at 1.5 and 19.5, so
    // white covers grey on the far sides.
    c->rectstroke(b.origin.x + 1.5, b.origin.y + 1.5, b.size.width - 2, b.size.height - 2);
}
