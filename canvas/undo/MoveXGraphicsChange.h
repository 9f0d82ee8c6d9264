#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A move of the selection to a left edge (the x field of the size-and-location inspector).
class MoveXGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(MoveXGraphicsChange)
public:
    MoveXGraphicsChange(GraphicView* view, float xOrigin) : SimpleGraphicsChange(view), xOrigin_(xOrigin) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Horizontal Move")); }
    const Class* changeDetailClass() const override;
    float xOrigin() const { return xOrigin_; }

private:
    float xOrigin_;
};
