/*
 * Gives SavedValueDetail its three steps for line caps: read the graphic's cap, read the record's
 * cap, and set one.
 */
#include "canvas/undo/LineCapChangeDetail.h"
#include "canvas/undo/LineCapGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineCapChangeDetail, ChangeDetail)

int LineCapChangeDetail::current() const
{
    return graphic()->lineCap();
}

int LineCapChangeDetail::wanted() const
{
    // The cast is unchecked, so this detail must belong to a LineCapGraphicsChange.
    return static_cast<const LineCapGraphicsChange*>(change())->lineCap();
}

void LineCapChangeDetail::apply(int value)
{
    graphic()->setLineCap(value);
}
