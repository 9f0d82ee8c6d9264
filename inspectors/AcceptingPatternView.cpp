/*
 * A view that takes a pattern dropped on it and passes the pattern's name on through a text field.
 * Entering drags are offered a copy if they carry the pattern type, and the drop then reads the
 * pattern from the same pasteboard.
 */
#include "inspectors/AcceptingPatternView.h"
#include "effects/patterns/Pattern.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"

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
        // Sent after the name is set, so that the action's receiver finds the new name in the
        // field.
        textField_->sendAction();
    }
    return true;
}
