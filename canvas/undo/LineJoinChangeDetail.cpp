#include "canvas/undo/LineJoinChangeDetail.h"
#include "canvas/undo/LineJoinGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineJoinChangeDetail, ChangeDetail)

namespace {

int recordValue(const ChangeDetail& detail)
{
    return static_cast<const LineJoinGraphicsChange*>(detail.change())->lineJoin();
}

}

bool LineJoinChangeDetail::personalChangeExpected() const
{
    return graphic()->lineJoin() != recordValue(*this);
}

void LineJoinChangeDetail::recordIt()
{
    oldLineJoin_ = graphic()->lineJoin();
}

void LineJoinChangeDetail::undoIt()
{
    graphic()->setLineJoin(oldLineJoin_);
}

void LineJoinChangeDetail::redoIt()
{
    graphic()->setLineJoin(recordValue(*this));
}
