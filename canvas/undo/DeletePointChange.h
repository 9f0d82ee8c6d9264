#pragma once
#include "canvas/undo/PointsChange.h"

// Deleting the selected point of a path.
class DeletePointChange : public PointsChange {
    QUILLO_CLASS(DeletePointChange)
public:
    explicit DeletePointChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Delete Point")); }
};
