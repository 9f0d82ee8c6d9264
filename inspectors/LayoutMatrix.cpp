/*
 * Rows are picked up by a mouse-down with Control, Alternate or Command held, and both companion
 * matrices slide their rows along with each move; a plain mouse-down goes to NiftyMatrix.
 */
#include "inspectors/LayoutMatrix.h"
#include "platform/appkit/events/Cursor.h"
#include "platform/appkit/events/Event.h"

QUILLO_DEFINE_CLASS(LayoutMatrix, NiftyMatrix)

bool LayoutMatrix::picksUpRow(unsigned modifierFlags) const
{
    return (modifierFlags & (NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask)) != 0;
}

void LayoutMatrix::mouseDown(Event* event)
{
    // Reset on each press, so the tag and row of an earlier drag do not linger.
    movedCellTag_ = movedCellRow_ = -1;
    if (!picksUpRow(event->modifierFlags())) {
        NiftyMatrix::mouseDown(event);
        return;
    }
    static Ref<Cursor> hand = makeRef<Cursor>(QCursor(Qt::ClosedHandCursor));
    hand->push();
    trackRow(event);
    Cursor::pop();
}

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
