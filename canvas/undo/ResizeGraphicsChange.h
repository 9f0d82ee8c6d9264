#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/GraphicGeometry.h"
#include "platform/foundation/Geometry.h"

// Resizing one graphic by a knob: its bounds before, and at undo its bounds after.
class ResizeGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(ResizeGraphicsChange)
public:
    ResizeGraphicsChange(GraphicView* view, Graphic* graphic) : GraphicsChange(view, graphic), graphic_(graphic) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Resize")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    Graphic* graphic_;
    GraphicGeometry old_;
    GraphicGeometry new_;
};
