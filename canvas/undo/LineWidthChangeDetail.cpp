/*
 * Gives SavedValueDetail its three steps for line widths, reading the wanted one from the record
 * that owns the detail.
 */
#include "canvas/undo/LineWidthChangeDetail.h"
#include "canvas/undo/LineWidthGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineWidthChangeDetail, ChangeDetail)

float LineWidthChangeDetail::current() const
{
    return graphic()->lineWidth();
}

float LineWidthChangeDetail::wanted() const
{
    return static_cast<const LineWidthGraphicsChange*>(change())->lineWidth();
}

void LineWidthChangeDetail::apply(float value)
{
    // The setter takes an address; this one points at the parameter and is good only until apply
    // returns.
    graphic()->setLineWidth(&value);
}
