#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A move of the selection to a top edge (the y field of the size-and-location inspector).
class MoveYGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(MoveYGraphicsChange)
public:
    MoveYGraphicsChange(GraphicView* view, float yOrigin) : SimpleGraphicsChange(view), yOrigin_(yOrigin) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Vertical Move")); }
    const Class* changeDetailClass() const override;
    float yOrigin() const { return yOrigin_; }

private:
    float yOrigin_;
};
