#pragma once
#include "inspectors/effects/TrackingPad.h"

class ShearInspector;

// A pad on which a pair of shear factors is dragged (the shadow's and the skew's). The pointer's offset
// from the centre, one unit to 30 points, gives the pair; a vertical factor of exactly 0 becomes 0.01,
// since it would make the graphic's inverse transform infinite. Command-click sets the pad's own pair.
// The inspector hears of every drag step without a record and of the release as one change.
class ShearPad : public TrackingPad {
    QUILLO_CLASS(ShearPad)
public:
    ShearPad() = default;
    explicit ShearPad(NSRect frame) : TrackingPad(frame) {}

    void setShear(float x, float y);
    float xShear() const { return xShear_; }
    float yShear() const { return yShear_; }
    void setController(ShearInspector* controller) { controller_ = controller; }
    // The pair for a pointer offset q.
    static NSPoint pairFor(NSPoint q);

    void mouseDown(Event* event) override;
    void drawRect(NSRect rect) override;

protected:
    // The offset of a pointer point (view coordinates) from which the pair follows.
    virtual NSPoint offsetOf(NSPoint p) const = 0;
    virtual NSPoint commandPair() const = 0;
    virtual void drawGuides() = 0;
    // The marks of the pair at offset q, with the origin at the centre.
    virtual void drawMarks(NSPoint q, float gray) = 0;
    static void strokeLine(float x0, float y0, float x1, float y1);

private:
    float xShear_ = 0;
    float yShear_ = 0;
    ShearInspector* controller_ = nullptr;  // not retained
};

// The shadow's pad: an arrow from the centre along the pair and a light source at the opposite point,
// under the pointer.
class ShadowView : public ShearPad {
    QUILLO_CLASS(ShadowView)
public:
    ShadowView() = default;

protected:
    NSPoint offsetOf(NSPoint p) const override { return NSMakePoint(centre().x - p.x, centre().y - p.y); }
    NSPoint commandPair() const override { return NSMakePoint(0, -1); }
    void drawGuides() override;
    void drawMarks(NSPoint q, float gray) override;
};

// The skew's pad: a box skewed by the pair, its handle under the pointer.
class SkewView : public ShearPad {
    QUILLO_CLASS(SkewView)
public:
    SkewView() = default;

protected:
    NSPoint offsetOf(NSPoint p) const override { return NSMakePoint(p.x - centre().x, p.y - centre().y); }
    NSPoint commandPair() const override { return NSMakePoint(0, 1); }
    void drawGuides() override;
    void drawMarks(NSPoint q, float gray) override;
};
