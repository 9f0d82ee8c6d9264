#pragma once
#include "graphics/groups/Group.h"
#include "graphics/shapes/PathEndPoints.h"

// A connected run of line and curve graphics from old documents: each component's last point is the
// next one's first point, and dragging such a shared point moves both ends. The components stay in
// page coordinates and are drawn as they are, with their own handles. Components that are no path
// graphic (that answer no end points) take no part in the joining.
class Path : public Group, public PathEndPoints {
    QUILLO_CLASS(Path)
public:
    static constexpr int ClassVersion = 420;

    // The component whose knob was hit last, -1 for none.
    int activeGraphicNumber() const { return activeGraphicNumber_; }

    bool isValid() override { return true; }
    void drawHandles() override {}
    using Group::draw;
    bool draw(const NSRect& rect) override;
    int knobHit(NSPoint point) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    void moveBy(const NSPoint* offset) override;

    NSPoint firstPoint() const override;
    NSPoint lastPoint() const override;
    void setFirstPoint(NSPoint point) override;
    void setLastPoint(NSPoint point) override;
    bool isFirstPoint(int code) const override;
    bool isLastPoint(int code) const override;

private:
    static PathEndPoints* endsOf(const Ref<Graphic>& component);
    int bodyHit(NSPoint point) const;
    void growBoundsToHold(NSPoint point);

    int activeGraphicNumber_ = -1;
};
