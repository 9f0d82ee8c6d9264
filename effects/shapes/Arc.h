#pragma once
#include "effects/model/MetaGraphic.h"
#include <array>
#include <cmath>

class ProductPageHost;
class Window;

// The effect arc: a circular arc about the centre of drawRect with MetaGraphic's radius, open or closed
// through the centre into a wedge. drawRect is the square of side 2 * radius about the centre. Angles are
// in degrees on the page, counter-clockwise from the right; the path is drawn with them negated under the
// vertical flip every arc carries, so isArcn NO sweeps counter-clockwise from start to end on the page.
// It is made in two drags (centre, radius and start angle, then the sweep) and edited by three knobs of
// its own: the end points and the centre. Its rotation never changes.
class Arc : public MetaGraphic {
    QUILLO_CLASS(Arc)
public:
    // The arc's own knobs.
    enum ArcKnob { StartKnob = 1, EndKnob = 2, CenterKnob = 3 };
    // Readouts without a number.
    static constexpr float NoValue = -10000;
    // Angles beyond MaxAngle either way and radii outside [0, MaxOffset] are no value.
    static constexpr float MaxAngle = 360;

    void init() override;
    QString title() const override;

    // ---- Path and drawing, in the local frame whose origin is a corner of drawRect's box
    void drawLine();
    void drawPath() override;
    void drawPathAndStroke() override;
    void drawPathAndFill() override;
    void drawArrow();
    void setLineArrow(int arrow) override;
    // The plain outline of the loops: the centre mark and the stroked arc.
    void drawWhileCreating();
    void drawResizing() override;
    void drawHandles() override;
    // The X of the centre mark in the page view's handle colour, 3 screen pixels each way.
    static void drawCenterX(float x, float y);

    // ---- Values
    float startAngle() const { return startAngle_; }
    float endAngle() const { return endAngle_; }
    const float* startAnglePtr() const { return &startAngle_; }
    const float* endAnglePtr() const { return &endAngle_; }
    void setStartAngle(float angle);
    void setEndAngle(float angle);
    void changeStartAngle(const float* angle);
    void changeEndAngle(const float* angle);
    bool isArcn() const { return isArcn_; }
    void setIsArcn(bool flag);
    void setRadius(float radius) override;
    // A new radius about the centre; the angles stay.
    void changeRadius(const float* radius) override;
    void changeClosePath(bool flag) override;
    // The angles, the radius and drawRect, which the arc's undo record restores together.
    void getStartAngle(float* start, float* end, float* radius, NSRect* rect) const override;
    void setStartAngle(float start, float end, float radius, const NSRect& rect) override;
    static bool usableAngle(float angle) { return std::isfinite(angle) && std::fabs(angle) <= MaxAngle; }
    static bool usableRadius(float radius) { return std::isfinite(radius) && radius >= 0 && radius <= MaxOffset; }

    // ---- Geometry
    NSPoint center() const { return NSMakePoint(NSMidX(drawRect_), NSMidY(drawRect_)); }
    // The radius and the square about the centre, with bounds brought up to date.
    void updateRadius(float radius, NSPoint center);
    // The centre, the radius and both angles from a press at the centre and a release at the start.
    void getRadiusFromCenter(NSPoint center, NSPoint start, bool constrain);
    // The angle of the sweep's middle, on the arc whichever way it runs.
    float middleAngle() const;
    // The point at the angle on the circle about the centre; upward flips y as the page does.
    NSPoint pointForAngle(float angle, NSPoint center, bool upward) const;
    // Both end points about the centre, scaled and skewed as the arc is drawn.
    void getStartPoint(NSPoint* start, NSPoint* end, NSPoint center, bool upward) const;
    static float angleFrom(NSPoint center, NSPoint point);
    static float snappedAngle(float angle) { return std::floor(angle / 15 + 0.5f) * 15; }

    // ---- Quarters: 0 upper right, 1 upper left, 2 lower left, 3 lower right of the circle's box.
    int quadForAngle(float angle) const;
    std::array<bool, 4> getQuads() const;
    NSRect quarter(int q) const;
    bool arcHit(NSPoint point) const;

    // ---- Hits, knobs and the loops
    bool hit(NSPoint point) override;
    int checkIfKnobHit(NSPoint point) override;
    bool create(Event* event, PageViewServices* view) override;
    void resize(Event* event, int code, PageViewServices* view) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    bool scaleWhenCornerMoved() const override { return false; }
    bool okToNotScale() const override { return false; }
    // Valid when the angles differ and the radius is more than 4.
    bool isValid() override;
    // MetaGraphic's, with room for the arrow heads.
    void getCopyRect() override;
    NSRect extendedBounds() const override;
    void unscale(Object* view) override;
    void setRotation(float) override {}
    void revertToDefaultMatrix() override;
    void takeEffectsFrom(Graphic* other) override;

    Object* defaultInspector() override;
    Object* firstInspector() override;

    // The zoom accessory of the page the loops run on shows the value and label, or the label alone for
    // NoValue.
    void talkToZoomer(float value, const QString& label) const;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    static void registerAttributes();

private:
    friend class ArcCreation;
    // Whether one flip mirrors the drawing, so that angles run clockwise on the page.
    bool mirrored() const { return hFlip() == vFlip(); }
    // The circle's box on the page: drawRect scaled about its centre.
    NSRect circleBox() const;
    // The point in the frame where the arc's angles are the page's (the flips undone).
    NSPoint unflipped(NSPoint point) const;
    NSRect coveredQuartersRect(const std::array<bool, 4>& quads) const;
    // How far an arrow head and its stroke reach from the end it sits on.
    float arrowReach() const { return 10 + 2.5f * linewidth_; }
    bool showsArrows() const { return useOutline() && lineArrow() != 0; }

    float startAngle_ = 0;
    float endAngle_ = 0;
    bool isArcn_ = false;
    // The page host and window of the loop in progress, for the readouts and the current event.
    ProductPageHost* zoomer_ = nullptr;
    Window* window_ = nullptr;
};
