/*
 * Declares an undo record for one arc that keeps two shapes, old_ taken before the edit and new_
 * at undo.
 */
#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "platform/foundation/Geometry.h"

// Dragging an arc's knob or typing its radius: its angles, radius and bounds, restored together.
class ArcMoveChange : public GraphicsChange {
    QUILLO_CLASS(ArcMoveChange)
public:
    ArcMoveChange(GraphicView* view, Graphic* graphic) : GraphicsChange(view, graphic), graphic_(graphic) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Change Arc")); }
    // No detail class, because the record holds the arc's state itself.
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    // The values that one Graphic call reads and another sets together.
    struct Shape {
        NSRect bounds = NSMakeRect(0, 0, 0, 0);
        float radius = 0;
        float startAngle = 0;
        float endAngle = 0;
    };
    Shape read() const;
    void apply(const Shape& shape);

    // Neither retained nor freed by this class.
    Graphic* graphic_;
    Shape new_;
    Shape old_;
};
