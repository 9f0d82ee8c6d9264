#pragma once
#include "canvas/undo/MovePointChange.h"

// Dragging a point or one control of a Bezier path: the pair of controls when a control moved, else the
// point with its controls, as a polyline's point change keeps it.
class MoveBezierPoints : public MovePointChange {
    QUILLO_CLASS(MoveBezierPoints)
public:
    MoveBezierPoints(GraphicView* view, Graphic* graphic) : MovePointChange(view, graphic) {}

    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    float newPoints_[4] = {0, 0, 0, 0};
    float oldPoints_[4] = {0, 0, 0, 0};
    bool handleMoved_ = false;
};
