/*
 * Shows the current pattern as a filled swatch and serves as both ends of a pattern drag. A drop
 * is read from the pasteboard, stored and redrawn through setPattern, then loaded into the
 * window's delegate if that is the pattern editor. A press runs the other way: the held pattern is
 * written to the drag pasteboard and its swatch becomes the drag image. The two halves share
 * weAreDragging_, which makes the view refuse a drag that began in it.
 */
#include "inspectors/patterns/ShowPatternView.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternSwatch.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(ShowPatternView, View)

ShowPatternView::ShowPatternView()
{
    registerForDraggedTypes({Pattern::PasteboardType});
}

ShowPatternView::ShowPatternView(NSRect frame) : View(frame)
{
    registerForDraggedTypes({Pattern::PasteboardType});
}

void ShowPatternView::setPattern(Ref<Pattern> pattern)
{
    pattern_ = std::move(pattern);
    // Null is accepted and leaves the well plain white after the redraw.
    if (pattern_) {
        pattern_->setXUID(1);
        pattern_->setInitialized(false);
    }
    display();
}

void ShowPatternView::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    const NSRect box = bounds();
    context->gsave();
    context->setgray(1);
    context->rectfill(box.origin.x, box.origin.y, box.size.width, box.size.height);
    if (pattern_ && window() && window()->isVisible())
        PatternSwatch::fill(*context, *pattern_, box);
    context->grestore();
}

void ShowPatternView::mouseDown(Event* event)
{
    if (!pattern_)
        return;
    Pasteboard* pasteboard = Pasteboard::drag();
    pasteboard->declareTypes({Pattern::PasteboardType}, nullptr);
    Pattern::writePatternToPasteboard(*pattern_, pasteboard);
    DragSession::Request request;
    request.image = PatternSwatch::image(*pattern_);
    // With the pointer at (100, 60) the swatch's origin is at (86, 46).
    const NSPoint pointer = event->locationInWindow();
    request.imageOrigin = NSMakePoint(pointer.x - DragImageOffset, pointer.y - DragImageOffset);
    request.pointer = pointer;
    request.source = this;
    request.pasteboard = pasteboard;
    request.operationMask = NSDragOperationCopy;
    request.slideBack = true;
    // The flag surrounds the call, so the destination methods refuse the view's own pattern while
    // the drag runs.
    weAreDragging_ = true;
    DragSession::dragImage(request);
    weAreDragging_ = false;
}

void ShowPatternView::editPattern(Ref<Pattern> pattern)
{
    // The pattern must not be null, as it is dereferenced for the editor; performDragOperation
    // checks this first.
    setPattern(pattern);
    if (auto* editor = dynamic_cast<MakePattern*>(window() ? window()->delegate() : nullptr))
        editor->updateForPattern(*pattern_);
}

unsigned ShowPatternView::draggingEntered(DraggingInfo* info)
{
    return info->draggingPasteboard()->types().contains(Pattern::PasteboardType) && !weAreDragging_ ? NSDragOperationCopy
                                                                                                    : NSDragOperationNone;
}

unsigned ShowPatternView::draggingUpdated(DraggingInfo*)
{
    return weAreDragging_ ? NSDragOperationNone : NSDragOperationCopy;
}

bool ShowPatternView::performDragOperation(DraggingInfo* info)
{
    if (weAreDragging_)
        return false;
    Ref<Pattern> pattern = Pattern::readPatternFromPasteboard(info->draggingPasteboard());
    if (!pattern)
        return false;
    editPattern(pattern);
    return true;
}
