#include "canvas/undo/LineWidthChangeDetail.h"
#include "canvas/undo/LineWidthGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineWidthChangeDetail, ChangeDetail)

namespace {

float recordValue(const ChangeDetail& detail)
{
    return static_cast<const LineWidthGraphicsChange*>(detail.change())->lineWidth();
}

}

bool LineWidthChangeDetail::personalChangeExpected() const
{
    return graphic()->lineWidth() != recordValue(*this);
}

void LineWidthChangeDetail::recordIt()
{
    oldLineWidth_ = graphic()->lineWidth();
}

void LineWidthChangeDetail::undoIt()
{
    graphic()->setLineWidth(&oldLineWidth_);
}

void LineWidthChangeDetail::redoIt()
{
    const float width = recordValue(*this);
    graphic()->setLineWidth(&width);
}
