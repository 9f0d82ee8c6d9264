#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"
#include "platform/foundation/Geometry.h"

// A new size for the selection (the size fields of the size-and-location inspector).
class SizeToGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(SizeToGraphicsChange)
public:
    SizeToGraphicsChange(GraphicView* view, NSSize size) : SimpleGraphicsChange(view), size_(size) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Resize")); }
    const Class* changeDetailClass() const override;
    NSSize size() const { return size_; }

private:
    NSSize size_;
};
