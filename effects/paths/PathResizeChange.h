#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/Graphic.h"
#include <cstdint>
#include <vector>

class MPoly;

// Resizing by a knob a point path that resizes as a box (a star): its geometry, its path origin and its
// point list before, and at undo after, each restored whole.
class PathResizeChange : public GraphicsChange {
    QUILLO_CLASS(PathResizeChange)
public:
    PathResizeChange(GraphicView* view, MPoly* path);

    QString changeName() const override { return localizedOperationName(QStringLiteral("Resize")); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    struct State {
        Graphic::Geometry geometry;
        NSPoint origin = NSMakePoint(0, 0);
        int length = -1;
        std::vector<float> points;
        std::vector<std::uint8_t> ops;
    };
    State current() const;
    void restore(const State& state);

    MPoly* path_;
    State old_;
    State new_;
};
