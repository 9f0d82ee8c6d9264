/*
 * Turns a press on an enabled cell into a drag session that carries the cell's image, while a
 * press with Control held goes to the base matrix instead. The owner names the pasteboard type and
 * fills in the data; without an owner no drag starts.
 */
#include "platform/appkit/views/DragMatrix.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/DragMatrixOwner.h"

QUILLO_DEFINE_CLASS(DragMatrix, Nifty2DMatrix)

DragMatrix::DragMatrix()
{
    setShiftCells(false);
    setAutoscroll(false);
}

DragMatrix::DragMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing)
    : Nifty2DMatrix(frame, cellSize, intercellSpacing)
{
    setShiftCells(false);
    setAutoscroll(false);
}

void DragMatrix::mouseDown(Event* event)
{
    if (event->modifierFlags() & NSControlKeyMask)
        Nifty2DMatrix::mouseDown(event);
    else
        doMouseDown(event);
}

void DragMatrix::doMouseDown(Event* event)
{
    int row = 0, column = 0;
    if (!owner_ || !cellUnderEvent(event, &row, &column))
        return;
    // An empty cell (disabled) carries nothing.
    Cell* cell = cellAt(row, column);
    if (!cell->enabled)
        return;
    // The type is declared before the owner fills the pasteboard, and both are done before the
    // session starts.
    Pasteboard* pasteboard = Pasteboard::drag();
    setTag(cell->tag);
    pasteboard->declareTypes({owner_->pasteboardType()}, nullptr);
    weAreDragging_ = owner_->fillPasteboard(pasteboard, cell);
    DragSession::Request request;
    request.image = cell->image;
    // Converted to window coordinates, the same space as the event's location passed as the
    // pointer.
    request.imageOrigin = convertPointToView(cellFrameAt(row, column).origin, nullptr);
    request.pointer = event->locationInWindow();
    request.source = this;
    request.pasteboard = pasteboard;
    request.operationMask = draggingSourceOperationMaskForLocal(true) | draggingSourceOperationMaskForLocal(false);
    DragSession::dragImage(request);
    weAreDragging_ = false;
}

// Only a drag that stays inside the program may copy; elsewhere no operation is offered. The
// request above joins both answers into one mask.
unsigned DragMatrix::draggingSourceOperationMaskForLocal(bool local) const
{
    return local ? NSDragOperationCopy : NSDragOperationNone;
}
