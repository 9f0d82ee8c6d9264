#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A move of the selection to an origin (the origin fields of the size-and-location inspector).
class MoveToGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(MoveToGraphicsChange)
public:
    MoveToGraphicsChange(GraphicView* view, NSPoint origin) : SimpleGraphicsChange(view), origin_(origin) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Move")); }
    const Class* changeDetailClass() const override;
    NSPoint origin() const { return origin_; }

private:
    NSPoint origin_;
};
