#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A new width for the selection (the width field of the size-and-location inspector).
class SizeWidthGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(SizeWidthGraphicsChange)
public:
    SizeWidthGraphicsChange(GraphicView* view, float width) : SimpleGraphicsChange(view), width_(width) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Change Width")); }
    const Class* changeDetailClass() const override;
    float width() const { return width_; }

private:
    float width_;
};
