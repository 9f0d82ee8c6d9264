/*
 * Gives SavedValueDetail its three steps for line joins: read the graphic's join, read the
 * record's join, and set one.
 */
#include "canvas/undo/LineJoinChangeDetail.h"
#include "canvas/undo/LineJoinGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineJoinChangeDetail, ChangeDetail)

int LineJoinChangeDetail::current() const
{
    return graphic()->lineJoin();
}

int LineJoinChangeDetail::wanted() const
{
    // The cast is unchecked, so this detail must belong to a LineJoinGraphicsChange.
    return static_cast<const LineJoinGraphicsChange*>(change())->lineJoin();
}

void LineJoinChangeDetail::apply(int value)
{
    graphic()->setLineJoin(value);
}
