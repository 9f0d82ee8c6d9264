#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A new height for the selection (the height field of the size-and-location inspector).
class SizeHeightGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(SizeHeightGraphicsChange)
public:
    SizeHeightGraphicsChange(GraphicView* view, float height) : SimpleGraphicsChange(view), height_(height) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Change Height")); }
    const Class* changeDetailClass() const override;
    float height() const { return height_; }

private:
    float height_;
};
