#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A new arrow heads for the selection. Records of this kind do not merge.
class ArrowGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(ArrowGraphicsChange)
public:
    ArrowGraphicsChange(GraphicView* view, int value) : SimpleGraphicsChange(view), value_(value) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Arrows")); }
    const Class* changeDetailClass() const override;
    int lineArrow() const { return value_; }

private:
    int value_;
};
