#pragma once
#include "graphics/Graphic.h"
#include "graphics/shapes/LineDiagonal.h"

// A plain straight stroke without effects, drawn corner to corner inside its box: between the lower-left
// and upper-right corners, or, while the downhill flag is set, between the upper-left and lower-right
// ones. The start corner is the knob code of the end the stroke starts at; arrow 1 puts a head there,
// 2 at the other end, 3 at both. The other strokes of the family (curves, straight lines) share the
// start corner, the arrow heads, the resize loop with its angle snapping and the archive.
class Line : public Graphic {
    QUILLO_CLASS(Line)
public:
    static constexpr int ClassVersion = 1;
    // The ratio a constrained resize passes for "horizontal or vertical only".
    static constexpr float AxisRatio = LineDiagonal::AxisRatio;

    void init() override;
    int startCorner() const { return startCorner_; }
    void setStartCorner(int code) { startCorner_ = code; }
    bool isDownhill() const { return gFlag(Downhill); }
    void setDownhill(bool flag) { gFlags_.set(Downhill, flag); }
    LineEnds lineEnds() const { return {startCorner_, isDownhill()}; }
    void setLineEnds(const LineEnds& ends)
    {
        startCorner_ = ends.startCorner;
        setDownhill(ends.downhill);
    }
    // The corner across the box: 12 and 3, 15 and 16; any other code is its own.
    static int oppositeCorner(int code) { return LineDiagonal::oppositeCorner(code); }
    // The corner on the other side of the box's vertical (horizontally) or horizontal middle line.
    static int mirroredCorner(int code, bool horizontally) { return LineDiagonal::mirroredCorner(code, horizontally); }

    // A stroke is drawn without a transform: flipping toggles the flag and mirrors the stroke in its box.
    void flipH() override;
    void flipV() override;

    // The start corner and the diagonal travel with the bounds through move and resize records.
    Geometry geometry() const override;
    void setGeometry(const Geometry& geometry) override;

    int cornerMask() const override;
    bool isValid() override;
    NSRect extendedBounds() const override;
    float naturalAspectRatio() const override { return 0; }

    using Graphic::draw;
    // Nothing (and NO) while both sides are below one unit; else the stroke and its arrow heads.
    bool draw() override;
    virtual void drawLine();
    // The direction in degrees in which the stroke leaves its box at the knob; 0 for any other code.
    virtual float arrowAngle(int code) const;
    // The two knobs the stroke joins, and where each end lies.
    virtual void getEnds(int* first, int* second) const;
    virtual NSPoint endPoint(int code) const;
    void drawArrowHeads();

    // Distance to the segment within the line width and a tolerance of 6 units.
    bool hit(NSPoint point) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    // Snaps the stroke to the nearest 15 degrees, keeping its length; AxisRatio keeps only the longer side.
    void constrainCorner(int code, float ratio) override;
    // Alternate snaps the angle and Shift the axis while dragging an end.
    void resize(Event* event, int code, PageViewServices* view) override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // Turns the diagonal over and sends the start to the mirrored corner.
    virtual void mirror(bool horizontally);
    // After a corner move from one code to another: the diagonal turns unless both sides crossed, and
    // the start follows the dragged end or stays at the end that was not dragged.
    void followCornerMove(int oldCode, int newCode);

    int startCorner_ = LowerLeftKnob;
};
