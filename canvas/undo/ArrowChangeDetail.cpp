#include "canvas/undo/ArrowChangeDetail.h"
#include "canvas/undo/ArrowGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(ArrowChangeDetail, ChangeDetail)

namespace {

int recordValue(const ChangeDetail& detail)
{
    return static_cast<const ArrowGraphicsChange*>(detail.change())->lineArrow();
}

}

bool ArrowChangeDetail::personalChangeExpected() const
{
    return graphic()->lineArrow() != recordValue(*this);
}

void ArrowChangeDetail::recordIt()
{
    oldLineArrow_ = graphic()->lineArrow();
}

void ArrowChangeDetail::undoIt()
{
    graphic()->setLineArrow(oldLineArrow_);
}

void ArrowChangeDetail::redoIt()
{
    graphic()->setLineArrow(recordValue(*this));
}
