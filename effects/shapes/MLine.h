#pragma once
#include "effects/model/MetaGraphic.h"
#include <array>

// The effect line: a stroke along one diagonal of its box, drawn with copies, shadow, outline rings and
// arrow heads. Its box is the stroke's own (drawRect is the same box), so rotating or scaling it moves
// the two ends and rebuilds the box around them; it keeps no rotation matrix and has no skew. The stroke
// runs from (0, 0) to (w, h), or from (0, h) to (w, 0) while the downhill flag is set, in the box's
// frame, which the flips mirror; the start corner names the end the stroke starts at, where arrow 1
// puts a head (2 the other end, 3 both).
//
// Copy offsets are stored negated: every copy-offset accessor answers and takes the values the user
// sees, so that the copies of a line lie on the other side from those of other shapes.
class MLine : public MetaGraphic {
    QUILLO_CLASS(MLine)
public:
    static constexpr float AxisRatio = 999;

    void init() override;
    QString title() const override;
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

    Object* defaultInspector() override;
    Object* firstInspector() override;
    float naturalAspectRatio() const override { return 0; }
    bool scaleWhenCornerMoved() const override { return false; }

    // The start corner and the diagonal travel with the bounds through move and resize records.
    Geometry geometry() const override;
    void setGeometry(const Geometry& geometry) override;

    // ---- The ends as the page shows them, flips included
    // Whether the stroke runs from the upper left to the lower right on the page.
    bool drawsDownhill() const { return isDownhill() != (hFlip() != vFlip()); }
    // A corner of the box's own frame as the flips show it on the page (and back: flipping is its own
    // inverse).
    int shownCorner(int code) const;
    // The stroke from its start to its end: start, first control, second control, end (a straight
    // stroke's controls lie on its ends); in the box's own frame, and on the page.
    virtual std::array<NSPoint, 4> localStroke() const;
    std::array<NSPoint, 4> strokeFromStart() const;
    // A point of the box's own frame on the page, and back.
    NSPoint toPage(NSPoint point) const;
    NSPoint toLocal(NSPoint point) const;
    // Rebuilds the box around two ends on the page: the bounds, the diagonal and the start corner.
    virtual void setEnds(NSPoint start, NSPoint end);

    // ---- Drawing
    using Graphic::draw;
    // While resized, or locked and drawing the minimum, the bare stroke; else every effect, uncached.
    bool draw() override;
    void doTransforms(float factor) override;
    void inverseTransforms(float factor) override;
    using MetaGraphic::doTransforms;
    using MetaGraphic::inverseTransforms;
    virtual void drawLine();
    // The stroke alone, as a resize or a locked line shows it.
    virtual void drawOutlineLook();
    void drawPath() override;
    void drawPathAndStroke() override;
    void drawPathAndFill() override;
    virtual void drawArrow();
    // The direction in degrees in which the stroke leaves its box at the corner.
    virtual float arrowAngle(int code) const;
    void setUpForLocked();
    void setUpForResize();
    int cornerMask() const override;
    bool strokeFromOrigin() const { return cornerMask() == (1 << LowerLeftKnob | 1 << UpperRightKnob); }
    void drawHandles() override;

    // ---- Hits
    int checkIfKnobHit(NSPoint point) override;
    // Where the knob of the code sits on the page.
    virtual NSPoint knobPoint(int code) const;
    // Within twice the line width and 6 units of the stroke.
    bool hit(NSPoint point) override;

    // ---- Extents: the box stays the stroke's; outerBounds holds what the effects cover.
    void getCopyRect() override;
    NSRect extendedBounds() const override;
    void getReadyToDisplay() override;
    void recalcOuterBounds() override {}
    bool isValid() override;

    // ---- Moving, resizing and creation
    void setBounds(const NSRect& rect) override;
    void sizeTo(float width, float height) override;
    void moveBy(const NSPoint* offset) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    int reallyMoveCorner(int code, NSPoint point, bool constrain) override;
    // Snaps the stroke to the nearest 15 degrees, keeping its length; AxisRatio keeps only the longer side.
    void constrainCorner(int code, float ratio) override;
    bool create(Event* event, PageViewServices* view) override;
    // Alternate snaps the angle and Shift the axis while an end is dragged.
    void resize(Event* event, int code, PageViewServices* view) override;

    // ---- Rotation and scale move the ends. A factor of 0 or one that is not finite keeps the old one.
    void setRotation(float angle) override;
    void setXscale(float x, float y) override;
    void changeXscaleAndYscale(float x, float y) override;
    void changeXscale(const float* x) override;
    void changeYscale(const float* y) override;
    void scaleBy(const float* factor) override;

    // ---- No skew
    bool useSkew() const override { return false; }
    void changeUseSkew(bool) override {}
    void changeXShear(const float*) override {}
    void changeYShear(const float*) override {}
    void changeXShearAndY(const NSPoint*) override {}

    // ---- Copy offsets as the user sees them (stored negated)
    float deltaX() const override { return -copies_.deltaX; }
    float deltaY() const override { return -copies_.deltaY; }
    const float* deltaXPtr() const override;
    const float* deltaYPtr() const override;
    const NSPoint* deltaXAndY() const override;
    void changeDeltaX(const float* value) override;
    void changeDeltaY(const float* value) override;
    void changeDeltaXandY(const NSPoint* value) override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // After a corner drag from one knob to another (both as shown): the diagonal turns unless both
    // sides crossed, and the start follows the dragged end or stays at the end that was not dragged.
    void followCornerMove(int oldCode, int newCode);
    // The ratio the resize loop constrains to for the keys held; false for none.
    virtual bool constraintFor(unsigned modifierFlags, float* ratio) const;
    // The resize loop's step: the dragged corner follows the point, constrained when asked.
    int dragStep(int code, NSPoint point, unsigned modifierFlags);
    static NSPoint cornerOf(const NSRect& box, int code);
    // Scales the two ends about their midpoint and rebuilds the box around them.
    void scaleEnds(float sx, float sy);
    NSRect copyRectFor() const;

    int startCorner_ = LowerLeftKnob;
};
