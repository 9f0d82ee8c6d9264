#include "canvas/undo/LineCapChangeDetail.h"
#include "canvas/undo/LineCapGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(LineCapChangeDetail, ChangeDetail)

namespace {

int recordValue(const ChangeDetail& detail)
{
    return static_cast<const LineCapGraphicsChange*>(detail.change())->lineCap();
}

}

bool LineCapChangeDetail::personalChangeExpected() const
{
    return graphic()->lineCap() != recordValue(*this);
}

void LineCapChangeDetail::recordIt()
{
    oldLineCap_ = graphic()->lineCap();
}

void LineCapChangeDetail::undoIt()
{
    graphic()->setLineCap(oldLineCap_);
}

void LineCapChangeDetail::redoIt()
{
    graphic()->setLineCap(recordValue(*this));
}
