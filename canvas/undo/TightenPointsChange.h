/*
 * Supplies only the operation name for tightening; saving, undo and redo come from the
 * PointsChange base.
 */
#pragma once
#include "canvas/undo/PointsChange.h"

// Moving control points toward their anchors.
class TightenPointsChange : public PointsChange {
    QUILLO_CLASS(TightenPointsChange)
public:
    explicit TightenPointsChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Tighten Points")); }
};
