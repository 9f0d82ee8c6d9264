#pragma once
#include "canvas/undo/PointsChange.h"

// Reversing the order of a path's points.
class ReversePathChange : public PointsChange {
    QUILLO_CLASS(ReversePathChange)
public:
    explicit ReversePathChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Reverse Path")); }
};
