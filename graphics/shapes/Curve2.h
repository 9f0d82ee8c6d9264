#pragma once
#include "graphics/shapes/Line.h"

// A plain quarter-curve elbow from one end of its box's diagonal to the other, bending through a corner
// of the box: with up clear the elbow runs up the left side and along the top (or, downhill, along the
// top and down the right side); with up set it runs along the bottom and up the right side (or down the
// left side and along the bottom). Turning the box over vertically while dragging flips the bend.
class Curve2 : public Line {
    QUILLO_CLASS(Curve2)
public:
    bool up() const { return up_; }
    void setUp(bool flag) { up_ = flag; }
    // Which way the elbow bends as drawn (Curve always bends as with up clear).
    virtual bool bendsUp() const { return up_; }

    float radius() const override { return radius_; }
    // The percentage of the smaller side; ignored while that side is 0.
    void setRadius(float percentage) override;

    // The bend travels with the box through move and resize records: a drag may turn it over.
    Geometry geometry() const override;
    void setGeometry(const Geometry& geometry) override;

    float naturalAspectRatio() const override { return 1; }
    bool hit(NSPoint point) override { return Graphic::hit(point); }
    int moveCorner(int code, NSPoint point, bool constrain) override;
    void constrainCorner(int code, float ratio) override { Graphic::constrainCorner(code, ratio); }

    void drawLine() override;
    float arrowAngle(int code) const override;
    // The elbow strokes and their arrow directions, shared with the older up-bending curve.
    static void drawElbow(const NSRect& box, bool downhill, bool up);
    static float elbowArrowAngle(int code, bool up);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // Mirrored vertically, the elbow also bends the other way.
    void mirror(bool horizontally) override;

private:
    std::int8_t up_ = 0;
    float radius_ = 0;
};
