#pragma once
#include "canvas/undo/PointsChange.h"

// Moving control points away from their anchors, once or over an animation.
class LoosenPointsChange : public PointsChange {
    QUILLO_CLASS(LoosenPointsChange)
public:
    explicit LoosenPointsChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Loosen Points")); }
};
