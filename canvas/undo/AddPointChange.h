/*
 * Gives a points change its operation name; saving, undoing and redoing are inherited.
 */
#pragma once
#include "canvas/undo/PointsChange.h"

// Adding a point to a path.
class AddPointChange : public PointsChange {
    QUILLO_CLASS(AddPointChange)
public:
    explicit AddPointChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Add Point")); }
};
