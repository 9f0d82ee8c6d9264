#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "platform/foundation/Geometry.h"
#include <cstdint>

// Dragging one point of a polyline path: the point before the drag and, at undo, after it, at the index
// the path reported (-1 when no point was selected; the path then ignores the restores).
class MovePointChange : public GraphicsChange {
    QUILLO_CLASS(MovePointChange)
public:
    MovePointChange(GraphicView* view, Graphic* graphic) : GraphicsChange(view, graphic), graphic_(graphic) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Move Point")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

protected:
    Graphic* graphic_;
    NSPoint newPoint_ = NSMakePoint(0, 0);
    NSPoint oldPoint_ = NSMakePoint(0, 0);
    std::int32_t index_ = -1;
};
