#pragma once
#include "effects/paths/MPolyLine.h"

class MBezier;

// The freehand line: a polyline collected point by point while the mouse is dragged. Unless Command is
// held at the press, the page replaces it on release by the smooth Bezier path fitted through it.
class MScribble : public MPolyLine {
    QUILLO_CLASS(MScribble)
public:
    // A mouse point within this many units (over the zoom) of the last one added is dropped.
    static constexpr float PointSpacing = 4;

    QString title() const override;
    bool create(Event* event, PageViewServices* view) override;
    // While the line is drawn, adds the point; afterwards the polyline's point move.
    int moveCorner(int code, NSPoint point, bool constrain) override;
    // Two or more points, whatever their spread.
    bool isValid() override;
    // Width over height of the point box; 0 before the line is complete or when a side is 0.
    float naturalAspectRatio() const override;
    // The fitted Bezier path with the line's attributes and effects, or the line itself when it cannot be
    // fitted.
    virtual Ref<Graphic> smoothAndReplace();

    static void registerAttributes();

protected:
    // Where the stroke starts: point 0 at the origin, storage for one chunk.
    virtual void beginStroke(NSPoint origin);
    // Adds the point unless it lies within the spacing of the last added one; answers whether it did.
    bool addStrokePoint(NSPoint pagePoint);
    // After a point is added (it is point length).
    virtual void strokePointAdded() {}
    // After the drag, before the line is marked complete.
    virtual void endStroke() {}
    // The last added point of the stroke being drawn, in path coordinates; one for every freehand kind.
    static NSPoint& lastAddedPoint();
};
