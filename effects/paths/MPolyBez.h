#pragma once
#include "effects/paths/MBezier.h"
#include <QList>

class PointOp;

// A Bezier path whose segments are each a curve (operator 5) or a straight line (3), and whose closing
// segment is a curve or a straight closepath. Drawn click by click with the poly-spline tool (a click
// makes a corner, a drag a curve); Join Paths and the tracer make it too.
class MPolyBez : public MBezier {
    QUILLO_CLASS(MPolyBez)
public:
    QString title() const override;
    void init() override;
    void becomeLike(Graphic* other) override;
    bool curveClose() const { return curveClose_; }

    float arrowAngle(int which) const override;
    void collapse() override;
    void loosen() override;
    void tighten() override;
    // Each close of a closed path also turns the closing segment between a curve and a straight line.
    void changeClosePath(bool flag) override;

    // The points of first followed by those of second at the same page positions, joined by a line
    // when both are polylines and by a curve otherwise, with first's attributes and effects.
    bool initFromFirst(MPoly* first, MPoly* second);
    // A closed path that takes the arrays over (six floats a point), closed by a straight closepath.
    void initWithPoints(std::vector<float> points, std::vector<std::uint8_t> ops, int length, float x, float y);
    // The path of the tracer's steps; a curve step gives the controls of the segment it ends. No steps,
    // no path.
    bool initPointsList(const QList<Ref<PointOp>>& steps);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    bool isCurvePoint(int index) const override;
    bool isCurveSegment(int index) const override;
    void drawSegment(int index) override;
    void drawClosingSegment() override;
    float knobHalfSize(float zoom) const override;
    NSPoint snapCreationStart(PageViewServices* view, NSPoint point) override;
    void startCreation(NSPoint start) override;
    bool pullsControls(NSPoint point, NSPoint pressed) const override;
    std::uint8_t countedOperator(bool pulled) const override { return pulled ? CurveTo : LineTo; }
    bool dropsDoubleClickPoint() const override { return true; }

private:
    // Point index of another path moved onto this one's origin, as three pairs.
    void takePoint(int index, const MPoly& from, int fromIndex);
    void setSelectedOperator(std::uint8_t op);

    bool curveClose_ = true;
};
