#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/GraphicGeometry.h"
#include "platform/foundation/Geometry.h"

// The size nudge of the size-and-location inspector: every selected graphic grew by the vector. Undo
// gives each its bounds from before exactly, as shrinking again would round the sizes once more.
class SizeByGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(SizeByGraphicsChange)
public:
    SizeByGraphicsChange(GraphicView* view, NSPoint sizeBy) : GraphicsChange(view), sizeBy_(sizeBy) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Resize")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;
    NSPoint sizeBy() const { return sizeBy_; }

private:
    void changeSizesBy(NSSize delta);

    NSPoint sizeBy_;
    QList<GraphicGeometry> old_;
};
