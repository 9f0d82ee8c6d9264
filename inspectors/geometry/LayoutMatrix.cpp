/*
 * Handles presses in the column of layer names. A drag leaves a tag and a target row to be read
 * afterwards, while a double click selects its row and calls the double action instead.
 */
#include "inspectors/geometry/LayoutMatrix.h"
#include "platform/appkit/events/Cursor.h"
#include "platform/appkit/events/Event.h"

QUILLO_DEFINE_CLASS(LayoutMatrix, NiftyMatrix)

// Every press may become a drag: a row moves as a person expects of a list, without a key held.
bool LayoutMatrix::picksUpRow(unsigned) const
{
    return true;
}

void LayoutMatrix::mouseDown(Event* event)
{
    // Cleared on every press so that an earlier move is not read again.
    movedCellTag_ = movedCellRow_ = -1;
    if (event->clickCount() >= 2) {
        int row = 0, column = 0;
        if (getRowColumnForPoint(convertPointFromView(event->locationInWindow(), nullptr), &row, &column)) {
            selectCellAt(row, 0);
            if (doubleAction_)
                doubleAction_(this);
        }
        return;
    }
    static Ref<Cursor> hand = makeRef<Cursor>(QCursor(Qt::ClosedHandCursor));
    hand->push();
    trackRow(event);
    Cursor::pop();
}

// The tag still identifies the cell after the move has changed its row.
void LayoutMatrix::rowPickedUp(int row)
{
    if (ButtonCell* cell = cellAt(row, 0))
        movedCellTag_ = cell->tag;
}

void LayoutMatrix::rowMoved(int from, int to)
{
    for (Matrix* companion : {matrix1_, matrix2_})
        if (companion)
            slideRows(companion, from, to);
    movedCellRow_ = to;
}
