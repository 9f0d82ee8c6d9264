/*
 * Keeps a path's whole point list, widths and selected point, and swaps the old and new sets at
 * undo and redo. A length of -1 marks a set that was never read, and such a set is not written
 * back.
 */
#include "canvas/undo/PointsDetail.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(PointsDetail, ChangeDetail)

bool PointsDetail::holdsPoints() const
{
    // The null test comes first; the other methods rely on it before they use the graphic.
    return graphic() && respondsTo(graphic(), QStringLiteral("copyLength:points:ops:"));
}

int PointsDetail::selectedPoint() const
{
    std::optional<AttributeValue> code = AttributeTable::shared().get(*graphic(), QStringLiteral("activePoint"));
    return code ? code->toInt() : -1;
}

void PointsDetail::setSelectedPoint(int code)
{
    if (code >= 0 && graphic()->isSelected())
        AttributeTable::shared().set(*graphic(), QStringLiteral("setActivePoint:"), AttributeValue(code));
}

void PointsDetail::recordIt()
{
    if (!holdsPoints())
        return;
    graphic()->copyLength(&oldLength_, &oldPoints_, &oldOps_);
    oldWidths_ = graphic()->pointWidths();
    oldSelectedPoint_ = selectedPoint();
}

// The list after the edit is read now, replacing the one an earlier undo read.
void PointsDetail::undoIt()
{
    // The old length is still negative if recordIt did not run or found no points.
    if (!holdsPoints() || oldLength_ < 0)
        return;
    graphic()->copyLength(&newLength_, &newPoints_, &newOps_);
    newWidths_ = graphic()->pointWidths();
    newSelectedPoint_ = selectedPoint();
    graphic()->setLength(oldLength_, oldPoints_, oldOps_);
    // Widths are set only if some were saved, and after setLength, so that they meet the list they
    // belong to.
    if (!oldWidths_.empty())
        graphic()->setPointWidths(oldWidths_);
    // Comes last because the code refers to a point of the list just restored.
    setSelectedPoint(oldSelectedPoint_);
}

void PointsDetail::redoIt()
{
    if (!holdsPoints() || newLength_ < 0)
        return;
    graphic()->setLength(newLength_, newPoints_, newOps_);
    if (!newWidths_.empty())
        graphic()->setPointWidths(newWidths_);
    setSelectedPoint(newSelectedPoint_);
}
