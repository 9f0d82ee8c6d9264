/*
 * Implements a path of cubic curves whose points each hold an incoming control, an anchor and an
 * outgoing control, in one flat float array beside an array of segment operators. Drawing, hit
 * testing, dragging, point editing, conversion from other shapes, curve fitting and mouse creation
 * all work on those two arrays. length_ is the index of the last point, not the count, and
 * activePoint_ is the array index of the selected anchor, 0 when none is selected. Points are
 * stored relative to translate2_, so view positions are converted on the way in and out. Code that
 * changes coordinates must renew the rectangles afterwards.
 */
#include "effects/paths/MBezier.h"
#include "effects/shapes/MCircle.h"
#include "effects/paths/MCurve.h"
#include "effects/shapes/MLine.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "effects/paths/PathCreation.h"
#include "effects/paths/PointThinning.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(MBezier, MPoly)
QUILLO_ARCHIVABLE(MBezier, MPoly::ClassVersion)
QUILLO_CAPABILITIES(MBezier, Capability::IsPointPath)

// The page's Add Point and Delete Point.
static const bool mBezierPointRowsRegistered = (AttributeRows<MBezier>()
    .setter("addPoint", AttributeType::None, &MBezier::addPoint)
    .setter("deletePoint", AttributeType::None, &MBezier::deletePoint), true);

namespace {

// Serves both tests in checkIfKnobHit(): used as it is for the controls, divided by the zoom for
// the anchors.
constexpr float HandleReach = 3.0f;
// Applied to x and y separately, so a control that is off in both directions moves five units
// along each axis.
constexpr float TightenStep = 5;

bool alternateHeld()
{
    // Without an application object or a current event the key counts as not held.
    const Event* event = NSApp ? NSApp->currentEvent() : nullptr;
    return event && (event->modifierFlags() & NSAlternateKeyMask);
}

// One coordinate of the two controls moved five units toward the anchor, never past it. The side of
// the incoming control decides the directions of both.
void tightenAxis(float anchor, float& in, float& out)
{
    // For example, with the anchor at 10, in at 13 and out at 2: 13 - 5 = 8 would pass the anchor,
    // so in stops at 10, while out goes to 2 + 5 = 7.
    if (anchor < in) {
        in = in - TightenStep <= anchor ? anchor : in - TightenStep;
        out = out + TightenStep >= anchor ? anchor : out + TightenStep;
    } else {
        in = in + TightenStep >= anchor ? anchor : in + TightenStep;
        out = out - TightenStep <= anchor ? anchor : out - TightenStep;
    }
}

}

QString MBezier::title() const { return localized("vorlanLib", "Spline"); }

// ---- Layout

NSPoint MBezier::incoming(int index) const
{
    // Each point takes six floats: the incoming control at 6 * i, the anchor at 6 * i + 2 and the
    // outgoing control at 6 * i + 4. Point 1 thus fills 6 to 11 with its anchor at 8. An index
    // beyond the stored points gives (0, 0).
    const int i = 6 * index;
    return holdsPointAt(i) ? NSMakePoint(pointAt(i), pointAt(i + 1)) : NSMakePoint(0, 0);
}

NSPoint MBezier::outgoing(int index) const
{
    const int i = 6 * index + 4;
    return holdsPointAt(i) ? NSMakePoint(pointAt(i), pointAt(i + 1)) : NSMakePoint(0, 0);
}

void MBezier::allocateChunk()
{
    // Makes spare room past the last point so that creation need not reallocate at each click.
    // resize() keeps what the arrays already hold, so operators left behind beyond length_ are set
    // back to CurveTo by the loop.
    const std::size_t rooms = std::size_t(length_) + ChunkPoints;
    points_.resize((rooms + 1) * 6, 0.0f);
    ops_.resize(rooms, CurveTo);
    for (std::size_t i = std::size_t(length_) + 1; i < rooms; ++i)
        ops_[i] = CurveTo;
}

void MBezier::allocateFresh()
{
    // Sized for exactly length_ + 1 points with no spare room, and everything held before is
    // wiped. length_ must therefore be set before the call and the coordinates filled in after it.
    points_.assign(std::size_t(length_ + 1) * 6, 0.0f);
    ops_.assign(std::size_t(length_) + 1, CurveTo);
    ops_[0] = MoveTo;
}

void MBezier::setAllThree(int index, NSPoint point)
{
    // With both controls on the anchor the point has no handles, and a segment between two such
    // points is straight.
    for (int i = 6 * index; i < 6 * index + 6; i += 2)
        setPointAt(i, point);
}

// ---- Drawing

void MBezier::drawPath()
{
    // Both arrays must reach the last point before anything is drawn, since the segments below
    // read them up to length_.
    if (!holdsPointAt(6 * length_ + 4) || ops_.size() <= std::size_t(length_))
        return;
    // A lone point has no segment to stroke, so it is marked with a small cross instead.
    if (length_ == 0) {
        drawFirstPoint();
        return;
    }
    VDmoveto(anchor(0).x, anchor(0).y);
    for (int i = 1; i <= length_; ++i)
        drawSegment(i);
    if (closePath())
        drawClosingSegment();
}

void MBezier::drawSegment(int index)
{
    // The operator is not consulted: a straight segment is sent as a curve as well, and comes out
    // straight because its controls lie on its ends.
    const NSPoint c1 = outgoing(index - 1), c2 = incoming(index), a = anchor(index);
    VDcurveto(c1.x, c1.y, c2.x, c2.y, a.x, a.y);
}

// A curve back to the first anchor; no closepath is sent.
void MBezier::drawClosingSegment()
{
    // Uses the two controls that no other segment needs, the outgoing one of the last point and
    // the incoming one of the first.
    const NSPoint c1 = outgoing(length_), c2 = incoming(0), a = anchor(0);
    VDcurveto(c1.x, c1.y, c2.x, c2.y, a.x, a.y);
}

void MBezier::drawFirstPoint() const
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const NSPoint a = anchor(0);
    // The graphics state is saved around the cross so that its hairline width and black do not
    // leak into the drawing that follows.
    ctx->gsave();
    ctx->newpath();
    ctx->setlinewidth(0);
    ctx->setgray(0);
    ctx->moveto(a.x - 4, a.y - 4);
    ctx->lineto(a.x + 4, a.y + 4);
    ctx->moveto(a.x - 4, a.y + 4);
    ctx->lineto(a.x + 4, a.y - 4);
    ctx->stroke();
    ctx->grestore();
}

float MBezier::arrowAngle(int which) const
{
    // A single point has no neighbour to take a direction from.
    if (length_ < 1)
        return 0;
    return which == 0 ? arrowAngleFrom(endTangentFrom(0, 1), anchor(0))
                      : arrowAngleFrom(endTangentFrom(length_, -1), anchor(length_));
}

// The curve leaves an end toward its control point; where that control lies on the anchor (a line or a
// curve made a spline), toward the next control of the segment, and then toward the segment's far end.
NSPoint MBezier::endTangentFrom(int end, int step) const
{
    const NSPoint at = anchor(end);
    const int next = end + step;
    // step is 1 at the start of the path and -1 at its end, which swaps the roles of the controls.
    // For a straight line from (0, 0) to (10, 0) the outgoing control equals the anchor and is
    // passed over, so the next control at (10, 0) gives the direction.
    const NSPoint candidates[] = {step > 0 ? outgoing(end) : incoming(end), step > 0 ? incoming(next) : outgoing(next),
                                  anchor(next)};
    for (const NSPoint& p : candidates)
        if (p.x != at.x || p.y != at.y)
            return p;
    // All three candidates lie on the end itself, so the path has no direction there.
    return candidates[0];
}

// Dividing by the zoom keeps the knob about the same size on screen, and rounding up keeps it from
// vanishing: a height of 6 at zoom 2 gives ceil(1.5) = 2.
float MBezier::knobHalfSize(float zoom) const { return std::ceil(knobHeight() / (2 * zoom)); }

void MBezier::drawHandles()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const float zoom = ApplicationServices::shared().usableZoom();
    const float half = knobHalfSize(zoom);
    ctx->gsave();
    VDsetlinewidth(0);
    setDrawingColor(*ctx, handleColor().get());
    // Drawn before the translate, so the offset is added by hand here; the knobs after it use
    // stored path coordinates.
    drawXAt(NSMidX(drawRect_) + translate2_.x, NSMidY(drawRect_) + translate2_.y);
    ctx->translate(translate2_.x, translate2_.y);
    for (int i = 0; i <= length_; ++i)
        if (codeForPoint(i) != activePoint_)
            drawSegKnobFilled(anchorIndex(i), half, half);
    // The selected point is left out of the loop and drawn last in black, so that it lies over its
    // neighbours. Its two handles appear only when it is a curve point.
    const int selected = cornerForPoint(activePoint_);
    if (activePoint_ != 0 && selected <= length_) {
        ctx->setgray(0);
        if (isCurvePoint(selected)) {
            drawHandle(6 * selected, zoom);
            drawHandle(6 * selected + 4, zoom);
        }
        drawBoxedSegKnob(activePoint_, zoom);
    }
    ctx->grestore();
}

void MBezier::drawHandle(int index, float zoom) const
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx || !holdsPointAt(index) || zoom <= 0)
        return;
    // Lengths are divided by the zoom, which gives four squares of 3 by 3 screen pixels above,
    // below, left and right of the control, with the middle left open so that the control's place
    // stays visible.
    const float x = pointAt(index), y = pointAt(index + 1), s = 3 / zoom, u = 1 / zoom;
    ctx->rectfill(x - u, y - 4 * u, s, s);
    ctx->rectfill(x - u, y + 2 * u, s, s);
    ctx->rectfill(x - 4 * u, y - u, s, s);
    ctx->rectfill(x + 2 * u, y - u, s, s);
}

void MBezier::drawCreationHandle(NSPoint point)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const float zoom = ApplicationServices::shared().usableZoom(), s = 3 / zoom, u = 1 / zoom;
    ctx->rectfill(point.x - u, point.y - 4 * u, s, s);
    ctx->rectfill(point.x - u, point.y + 2 * u, s, s);
    ctx->rectfill(point.x - 4 * u, point.y - u, s, s);
    ctx->rectfill(point.x + 2 * u, point.y - u, s, s);
}

void MBezier::connectHandles(int code) const
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx || !holdsPointAt(code - 2) || !holdsPointAt(code + 2))
        return;
    // The caller's drawing is not shifted to path coordinates, so each of the three points is
    // converted to the view first. code is the index of the anchor, with its controls two floats
    // to either side.
    const NSPoint in = convertPointToView(NSMakePoint(pointAt(code - 2), pointAt(code - 1)));
    const NSPoint a = convertPointToView(NSMakePoint(pointAt(code), pointAt(code + 1)));
    const NSPoint out = convertPointToView(NSMakePoint(pointAt(code + 2), pointAt(code + 3)));
    ctx->gsave();
    ctx->setlinewidth(0);
    ctx->setgray(0);
    ctx->newpath();
    ctx->moveto(in.x, in.y);
    ctx->lineto(a.x, a.y);
    ctx->lineto(out.x, out.y);
    ctx->stroke();
    ctx->grestore();
}

// ---- Geometry and selection

void MBezier::updateBboxOfThree(int code)
{
    updateBbox(code - 2);
    updateBbox(code);
    updateBbox(code + 2);
}

NSRect MBezier::getEndPointsRect() const
{
    // Without stored points the result is an empty rectangle at the path's origin. Otherwise only
    // the anchors count, so a curve that bulges past them can reach outside the result.
    if (!holdsPointAt(anchorIndex(length_)))
        return NSMakeRect(translate2_.x, translate2_.y, 0, 0);
    NSPoint low = anchor(0), high = low;
    for (int i = 1; i <= length_; ++i) {
        const NSPoint a = anchor(i);
        low = NSMakePoint(std::min(low.x, a.x), std::min(low.y, a.y));
        high = NSMakePoint(std::max(high.x, a.x), std::max(high.y, a.y));
    }
    return NSMakeRect(low.x + translate2_.x, low.y + translate2_.y, high.x - low.x, high.y - low.y);
}

// The selected point's controls within 3 path units, then any anchor within 3 screen pixels.
int MBezier::checkIfKnobHit(NSPoint point)
{
    const NSPoint q = convertPointFromView(point);
    // At zoom 2 this is 1.5 path units, which is 3 pixels on screen.
    const float reach = HandleReach / ApplicationServices::shared().usableZoom();
    for (int i = 0; i <= length_ && holdsPointAt(6 * i + 4); ++i) {
        // Only the selected point shows handles, so only its controls can be hit, and they are
        // tried before its own anchor. Points are walked from the first, and the first hit ends
        // the search.
        if (codeForPoint(i) == activePoint_ && isCurvePoint(i)) {
            if (withinTol(HandleReach, &q, incoming(i))) {
                // whichPortion_ is the distance in floats from the anchor to the part that was
                // hit: -2 incoming, 0 anchor, 2 outgoing. moveCorner() adds it to the code to find
                // what to move.
                whichPortion_ = -2;
                return activePoint_;
            }
            if (withinTol(HandleReach, &q, outgoing(i))) {
                whichPortion_ = 2;
                return activePoint_;
            }
        }
        if (withinTol(reach, &q, anchor(i))) {
            whichPortion_ = 0;
            activePoint_ = codeForPoint(i);
            return activePoint_;
        }
    }
    // On a miss the selection and whichPortion_ stay as they were.
    return 0;
}

int MBezier::moveCorner(int code, NSPoint point, bool)
{
    if (!holdsPointAt(code - 2) || !holdsPointAt(code + 2) || !holdsPointAt(code + whichPortion_))
        return code;
    const int moved = code + whichPortion_;
    const NSPoint q = convertPointFromView(point);
    // Read before the store below overwrites it, as the controls have to follow the anchor by the
    // same distance.
    const NSPoint before = NSMakePoint(pointAt(moved), pointAt(moved + 1));
    setPointAt(moved, q);
    updateBbox(moved);
    if (whichPortion_ == 0) {
        const float dx = q.x - before.x, dy = q.y - before.y;
        for (int c : {code - 2, code + 2})
            setPointAt(c, NSMakePoint(pointAt(c) + dx, pointAt(c + 1) + dy));
    } else if (!alternateHeld()) {
        // Dragging one control turns the opposite one to keep the curve smooth; holding Alternate
        // skips this, so that the two sides can form a cusp.
        adjustPartnerOf(code);
    }
    updateBboxOfThree(code);
    return code;
}

// The partner keeps its own length, rounded to a whole number, and turns to the side opposite the
// moved control.
void MBezier::adjustPartnerOf(int code)
{
    const int partner = code - whichPortion_;
    const NSPoint a = NSMakePoint(pointAt(code), pointAt(code + 1));
    const NSPoint m = NSMakePoint(pointAt(code + whichPortion_), pointAt(code + whichPortion_ + 1));
    const NSPoint o = NSMakePoint(pointAt(partner), pointAt(partner + 1));
    // Example: anchor (0, 0), moved control (3, 4), partner (-10, 0). The length r is 10, the
    // slope 4 / 3 gives sx = 6 and sy = 8, and as dx is positive both are subtracted, putting the
    // partner at (-6, -8).
    const double r = std::floor(0.5 + std::hypot(double(o.x - a.x), double(o.y - a.y)));
    const double dx = std::floor(m.x - a.x), dy = std::floor(m.y - a.y);
    // A vertical handle has no finite slope, so the partner is set straight below or above the
    // anchor without the division.
    if (dx == 0) {
        setPointAt(partner, NSMakePoint(a.x, float(dy >= 0 ? a.y - r : a.y + r)));
        return;
    }
    const double t = std::atan(dy / dx);
    const double sx = std::floor(r * std::sin(M_PI / 2 - t) + 0.5), sy = std::floor(r * std::cos(M_PI / 2 - t) + 0.5);
    // atan() yields only angles between -90 and 90 degrees, which loses the side the control is
    // on; the sign of dx restores it for both axes.
    const float sign = dx >= 0 ? -1 : 1;
    setPointAt(partner, NSMakePoint(float(a.x + sign * sx), float(a.y + sign * sy)));
}

void MBezier::addPointToRect(NSPoint point, NSRect* rect, int code)
{
    MPoly::addPointToRect(point, rect, code);
    if (!holdsPointAt(code - 2) || !holdsPointAt(code + 2))
        return;
    // The given point already stands for the part being dragged, so only the other two of the
    // three are added, converted from path to view coordinates.
    for (int i : {code - 2, code, code + 2})
        if (i != code + whichPortion_)
            MPoly::addPointToRect(convertPointToView(NSMakePoint(pointAt(i), pointAt(i + 1))), rect, code);
}

void MBezier::doWhatYouNeedToInResize(int code)
{
    // The line through the handles is needed only while a control is dragged, not when the whole
    // point moves.
    if (whichPortion_ != 0)
        connectHandles(code);
}

void MBezier::getHotPointAndIndex(NSPoint* point, int* index) const
{
    if (!index)
        return;
    // An index of -1 tells the caller that there is no hot point, and the point argument is then
    // left untouched.
    if (length_ == 0 || activePoint_ == 0 || !holdsPointAt(activePoint_)) {
        *index = -1;
        return;
    }
    *index = activePoint_;
    if (point)
        *point = NSMakePoint(pointAt(activePoint_), pointAt(activePoint_ + 1));
}

void MBezier::getHotPointOfIndex(NSPoint* point, int index) const
{
    if (point && index <= 6 * length_ + 2 && holdsPointAt(index))
        *point = NSMakePoint(pointAt(index), pointAt(index + 1));
}

void MBezier::movePoint(NSPoint point, int index)
{
    // Indices are those of anchors, from 2 for the first point to 6 * length_ + 2 for the last.
    // Anything outside, or without a stored outgoing control, changes nothing.
    if (index < 2 || index > 6 * length_ + 2 || !holdsPointAt(index + 2))
        return;
    // The shift is taken once before the loop, which overwrites the anchor it is measured from.
    // Moving all three keeps the curve's handles as they were relative to the anchor.
    const float dx = point.x - pointAt(index), dy = point.y - pointAt(index + 1);
    for (int c : {index - 2, index, index + 2})
        setPointAt(c, NSMakePoint(pointAt(c) + dx, pointAt(c + 1) + dy));
    updateAllRects();
}

void MBezier::getHotPointsAndIndex(float* handles, int* index) const
{
    getHotPointAndIndex(nullptr, index);
    if (index && *index >= 0)
        getHotPointsOfIndex(handles, *index);
}

void MBezier::getHotPointsOfIndex(float* handles, int index) const
{
    if (!handles || index < 2 || index > 6 * length_ + 2 || !holdsPointAt(index + 2))
        return;
    // The four floats are the incoming x and y, then the outgoing x and y. movePoints() takes them
    // in the same order.
    handles[0] = pointAt(index - 2);
    handles[1] = pointAt(index - 1);
    handles[2] = pointAt(index + 2);
    handles[3] = pointAt(index + 3);
}

void MBezier::movePoints(const float* handles, int index)
{
    if (!handles || index < 2 || index > 6 * length_ + 2 || !holdsPointAt(index + 2))
        return;
    // The anchor stays; each control is set on its own, without turning its partner as a drag
    // does.
    setPointAt(index - 2, NSMakePoint(handles[0], handles[1]));
    setPointAt(index + 2, NSMakePoint(handles[2], handles[3]));
    updateAllRects();
}

// ---- Editing

void MBezier::replacePoints(int length, std::vector<float> points, std::vector<std::uint8_t> ops)
{
    points_ = std::move(points);
    ops_ = std::move(ops);
    // An insertion or removal can leave another operator in front, and a path has to start with a
    // move. The arrays must therefore hold at least one point.
    ops_[0] = MoveTo;
    length_ = length;
}

namespace {
NSPoint midway(NSPoint a, NSPoint b) { return NSMakePoint((a.x + b.x) / 2, (a.y + b.y) / 2); }
}

// The new point splits the segment after the selected point (after the last, the closing one) in its
// middle, the curve's halves keeping its shape. An open path with its last point or none selected grows
// a straight piece toward its first point instead, as it has no segment there to split.
void MBezier::addPoint()
{
    if (!holdsPointAt(6 * length_ + 4))
        return;
    const int k = selectsLastPoint() ? length_ : cornerForPoint(activePoint_);
    // After the last point the next one wraps round to the first, so the closing segment is
    // treated like the others.
    const int next = k == length_ ? 0 : k + 1;
    const bool splits = k < length_ || closePath();
    const bool curve = splits && isCurveSegment(next);
    const NSPoint a = anchor(k), b = anchor(next);
    NSPoint in, mid, out;
    NSPoint outOfK = outgoing(k), intoNext = incoming(next);
    if (curve) {
        // Halving the cubic (de Casteljau at one half).
        const NSPoint q0 = midway(a, outOfK), q1 = midway(outOfK, intoNext), q2 = midway(intoNext, b);
        in = midway(q0, q1);
        out = midway(q1, q2);
        mid = midway(in, out);
        outOfK = q0;
        intoNext = q2;
    } else {
        // A split straight segment gets its exact middle. The growing case rounds down to whole
        // units: from a last anchor (9, 4) toward a first one (0, 0) the new point is (4, 2).
        mid = splits ? midway(a, b) : NSMakePoint(std::floor((a.x + b.x) / 2), std::floor((a.y + b.y) / 2));
        in = out = mid;
        if (!splits)
            outOfK = a;
    }
    // Only the points in use are copied, without the spare room of allocateChunk(), so that
    // inserting after the last point lands at the end.
    std::vector<float> points(points_.begin(), points_.begin() + 6 * (length_ + 1));
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_ + 1);
    auto put = [&points](int index, NSPoint p) {
        points[std::size_t(index)] = p.x;
        points[std::size_t(index) + 1] = p.y;
    };
    // The neighbours' controls are written before the insertion, while their indices still fit;
    // afterwards every point behind k stands six floats further on.
    put(6 * k + 4, outOfK);
    if (splits)
        put(6 * next, intoNext);
    const float three[6] = {in.x, in.y, mid.x, mid.y, out.x, out.y};
    points.insert(points.begin() + 6 * (k + 1), three, three + 6);
    // An operator belongs to the segment leading to its point. The new one covers the first half,
    // and the old one moves along with the next point and goes on describing the second half.
    ops.insert(ops.begin() + k + 1, splits && !curve ? LineTo : CurveTo);
    replacePoints(length_ + 1, std::move(points), std::move(ops));
    // The new point becomes the selected one, so adding again continues from it.
    activePoint_ = codeForPoint(k + 1);
    updateAllRects();
}

void MBezier::deletePoint()
{
    // At least two points have to remain, so a path with only one segment is left alone.
    if (length_ <= 1 || !holdsPointAt(6 * length_ + 4))
        return;
    const bool last = selectsLastPoint();
    const int k = last ? length_ : cornerForPoint(activePoint_);
    std::vector<float> points(points_.begin(), points_.begin() + 6 * (length_ + 1));
    std::vector<std::uint8_t> ops(ops_.begin(), ops_.begin() + length_ + 1);
    // The neighbours are joined by the outgoing control of the one before and the incoming control
    // of the one after, so the curve there changes shape.
    points.erase(points.begin() + 6 * k, points.begin() + 6 * k + 6);
    ops.erase(ops.begin() + k);
    replacePoints(length_ - 1, std::move(points), std::move(ops));
    // The old index would now lie past the end. For any other point the index stays and selects
    // the point that moved up into its place.
    if (last)
        activePoint_ = codeForPoint(length_);
    updateAllRects();
}

template <class F>
void MBezier::forEditedPoints(F&& edit)
{
    // With no selection the edit is applied to all points, otherwise to the selected one alone.
    // The edits change coordinates only; the callers renew the rectangles.
    const int selected = activePoint_ == 0 ? -1 : cornerForPoint(activePoint_);
    for (int i = 0; i <= length_ && holdsPointAt(6 * i + 4); ++i)
        if (selected < 0 || i == selected)
            edit(i);
}

void MBezier::collapsePoints()
{
    forEditedPoints([this](int i) {
        // Collapsing one point alone can leave its segments curved, as the neighbours keep their
        // own controls.
        setPointAt(6 * i, anchor(i));
        setPointAt(6 * i + 4, anchor(i));
    });
}

// Each control, in x and in y on their own, five units toward its anchor, never past it.
void MBezier::tightenPoints()
{
    forEditedPoints([this](int i) {
        if (!isCurvePoint(i))
            return;
        const NSPoint a = anchor(i);
        NSPoint in = incoming(i), out = outgoing(i);
        tightenAxis(a.x, in.x, out.x);
        tightenAxis(a.y, in.y, out.y);
        setPointAt(6 * i, in);
        setPointAt(6 * i + 4, out);
    });
}

// The incoming control five units further from the anchor on its side, the outgoing one on the other.
void MBezier::loosenPoints()
{
    forEditedPoints([this](int i) {
        if (!isCurvePoint(i))
            return;
        const NSPoint a = anchor(i), in = incoming(i), out = outgoing(i);
        // With the anchor at 10, in at 7 and out at 13, the step is -5, so in goes to 2 and out to
        // 18. A control level with the anchor on an axis is taken to lie on the larger side.
        const float sx = a.x <= in.x ? TightenStep : -TightenStep, sy = a.y <= in.y ? TightenStep : -TightenStep;
        setPointAt(6 * i, NSMakePoint(in.x + sx, in.y + sy));
        setPointAt(6 * i + 4, NSMakePoint(out.x - sx, out.y - sy));
    });
}

void MBezier::collapse()
{
    // The points are edited first and the rectangles worked out once at the end, as in the two
    // commands below.
    collapsePoints();
    updateAllRects();
}

void MBezier::tighten()
{
    tightenPoints();
    updateAllRects();
}

void MBezier::loosen()
{
    loosenPoints();
    updateAllRects();
}

// ---- Conversion

bool MBezier::initFromGraphic(Graphic* graphic)
{
    // Polylines and lines have conversions of their own. Any other shape must be a rectangle, an
    // oval or a round box; for the rest, null included, the result is false and this path is not
    // changed.
    if (auto* polyline = dynamic_cast<MPolyLine*>(graphic)) {
        becomeLike(polyline);
        return fillPointsFromPolyLine(*polyline) != nullptr;
    }
    if (auto* line = dynamic_cast<MLine*>(graphic))
        return initFromLine(*line);
    const bool rectangle = graphic && graphic->isKindOf<MRectangle>();
    const bool oval = graphic && graphic->isKindOf<MCircle>();
    const bool roundBox = graphic && graphic->isKindOf<MRoundBox>();
    if (!rectangle && !oval && !roundBox)
        return false;
    becomeLike(graphic);
    // The outline's own box: an effect graphic's bounds also hold what its effects cover.
    const auto* shape = dynamic_cast<const MetaGraphic*>(graphic);
    const NSRect box = shape ? shape->drawRect() : graphic->bounds();
    // Replaces the origin that becomeLike() took from the bounds, so that the outline below can be
    // laid out from (0, 0) to (w, h).
    translate2_ = box.origin;
    const float w = box.size.width, h = box.size.height, r = graphic->radius();
    std::vector<NSPoint> three;
    auto add = [&three](NSPoint in, NSPoint a, NSPoint out) { three.insert(three.end(), {in, a, out}); };
    auto corner = [&add](float x, float y) { add({x, y}, {x, y}, {x, y}); };
    if (rectangle) {
        corner(0, 0), corner(0, h), corner(w, h), corner(w, 0);
    } else if (oval) {
        // An oval needs four points in the middle of its sides, each control a quarter of the side
        // away: for 100 by 40 the first anchor is (0, 20) with controls at (0, 10) and (0, 30).
        add({0, h / 4}, {0, h / 2}, {0, 3 * h / 4});
        add({w / 4, h}, {w / 2, h}, {3 * w / 4, h});
        add({w, 3 * h / 4}, {w, h / 2}, {w, h / 4});
        add({3 * w / 4, 0}, {w / 2, 0}, {w / 4, 0});
    } else {
        // Each rounded corner runs between two points, one control on the first point and the
        // other on the box's corner; the pieces in between are straight.
        corner(r, 0), add({0, 0}, {0, r}, {0, r}), corner(0, h - r), add({0, h}, {r, h}, {r, h});
        corner(w - r, h), add({w, h}, {w, h - r}, {w, h - r}), corner(w, r), add({w, 0}, {w - r, 0}, {w - r, 0});
    }
    // Three entries make one point: a rectangle's 12 entries give 4 points and a length_ of 3.
    length_ = int(three.size() / 3) - 1;
    allocateFresh();
    for (std::size_t i = 0; i < three.size(); ++i)
        setPointAt(int(2 * i), three[i]);
    // The list does not repeat its first point, so the last side is drawn only by closing the
    // path.
    g2Flags_.set(Closepath, true);
    updateAllRects();
    // A point path carries its rotation in its points: the outline turns as the shape was turned.
    if (graphic->rotation() != 0 && std::isfinite(graphic->rotation()))
        setRotation(graphic->rotation());
    return true;
}

// Two points from the line's start to its end, its controls those of the stroke as drawn (on the ends
// for a straight line), so that the path looks as the line did and its arrow heads stay where they were.
bool MBezier::initFromLine(const MLine& line)
{
    becomeLike(const_cast<MLine*>(&line));
    // The stroke's points are taken as the page shows them, flips included.
    g2Flags_.set(FlipH, false);
    g2Flags_.set(FlipV, false);
    const std::array<NSPoint, 4> stroke = line.strokeFromStart();
    // Relies on the translation that becomeLike() has set, so it must come after that call.
    auto local = [this](NSPoint p) { return NSMakePoint(p.x - translate2_.x, p.y - translate2_.y); };
    length_ = 1;
    allocateFresh();
    // The outer controls of both ends, at 0 and 10, lie on their anchors, as a single open segment
    // uses only the inner two at 4 and 6.
    setPointAt(0, local(stroke[0]));
    setPointAt(2, local(stroke[0]));
    setPointAt(4, local(stroke[1]));
    setPointAt(6, local(stroke[2]));
    setPointAt(8, local(stroke[3]));
    setPointAt(10, local(stroke[3]));
    g2Flags_.set(Closepath, line.closePath() && line.isKindOf<MCurve>());
    updateAllRects();
    return true;
}

// ---- Curve fitting

void ToBezier(NSPoint p0, NSPoint p1, NSPoint p2, NSPoint p3, float* c1x, float* c1y, float* c2x, float* c2y)
{
    *c1x = p1.x + (p2.x - p0.x) / 6;
    *c1y = p1.y + (p2.y - p0.y) / 6;
    *c2x = p2.x - (p3.x - p1.x) / 6;
    *c2y = p2.y - (p3.y - p1.y) / 6;
}

std::vector<NSPoint> MBezier::buildReducedPointsList(const MPoly& path)
{
    PointThinning list(path.fitAnchors());
    reduceList(list);
    std::vector<NSPoint> kept = list.keptPoints();
    // Fewer than two points give no neighbour to mirror; the caller recognises the short list and
    // gives up.
    if (kept.size() < 2)
        return kept;
    const NSPoint first = kept.front(), second = kept[1];
    const NSPoint last = kept.back(), beforeLast = kept[kept.size() - 2];
    // The fit needs a neighbour on either side of each segment, so a made-up point is added beyond
    // each end by mirroring: first (10, 10) and second (16, 10) give (4, 10).
    kept.insert(kept.begin(), NSMakePoint(2 * first.x - second.x, 2 * first.y - second.y));
    kept.push_back(NSMakePoint(2 * last.x - beforeLast.x, 2 * last.y - beforeLast.y));
    return kept;
}

void MBezier::reduceList(PointThinning& list)
{
    while (!minimizePoints(list)) {
    }
}

bool MBezier::minimizePoints(PointThinning& list)
{
    // Takes out the point where the path bends least and reports whether thinning is finished: two
    // points left, no candidate found, or the least bend above the cut-off angle. The search runs
    // afresh after each removal.
    float delta = 0;
    int entry = 0;
    if (list.count() <= 2 || !list.leastBending(&delta, &entry) || delta > cutOffAngle())
        return true;
    list.remove(entry);
    return false;
}

MBezier* MBezier::interpolateBezierFrom(const MPoly& path)
{
    const std::vector<NSPoint> list = buildReducedPointsList(path);
    // Two list entries are the made-up ends, so n kept points give n + 2 entries and a last index
    // of n - 1. Below 1 nothing has been changed yet when null is returned.
    const int length = int(list.size()) - 3;
    if (length < 1)
        return nullptr;
    length_ = length;
    translate2_ = path.translation();
    allocateFresh();
    for (int i = 0; i < length_; ++i) {
        const NSPoint q0 = list[std::size_t(i)], q1 = list[std::size_t(i) + 1];
        const NSPoint q2 = list[std::size_t(i) + 2], q3 = list[std::size_t(i) + 3];
        setPointAt(6 * i + 2, q1);
        setPointAt(6 * i + 8, q2);
        // These pointers go straight into points_, which must not be resized while they are in
        // use.
        float* out = &points_[std::size_t(6 * i + 4)];
        float* in = &points_[std::size_t(6 * i + 6)];
        // Controls follow the neighbours' direction, a sixth of their distance away: for (0, 0),
        // (6, 0), (12, 6), (18, 6) they are (8, 1) and (10, 5).
        ToBezier(q0, q1, q2, q3, out, out + 1, in, in + 1);
    }
    const NSPoint start = anchor(0), end = anchor(length_);
    const NSPoint out0 = outgoing(0), inL = incoming(length_);
    // The loop leaves the outermost controls at zero. Mirroring the inner ones through their
    // anchors gives both ends smooth handles.
    setPointAt(0, NSMakePoint(2 * start.x - out0.x, 2 * start.y - out0.y));
    setPointAt(6 * length_ + 4, NSMakePoint(2 * end.x - inL.x, 2 * end.y - inL.y));
    updateAllRects();
    return this;
}

void MBezier::becomeLike(Graphic* other)
{
    MetaGraphic::becomeLike(other);
    // Depends on the bounds that the call above has just taken over.
    translate2_ = bounds_.origin;
    gxFlags_.set(UseSkew, false);
}

// Point k of the copy is point length - k with its controls exchanged, and carries the operator of the
// segment that led to it.
void MBezier::reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const
{
    points->assign(std::size_t(length_ + 1) * 6, 0.0f);
    ops->assign(std::size_t(length_) + 1, CurveTo);
    for (int k = 0; k <= length_; ++k) {
        const int from = 6 * (length_ - k);
        const int order[6] = {4, 5, 2, 3, 0, 1};
        for (int j = 0; j < 6; ++j)
            (*points)[std::size_t(6 * k + j)] = pointAt(from + order[j]);
        // With two segments, the operator at 2 goes to 1 and the one at 1 goes to 2, since each
        // segment is now entered from its other end.
        if (k >= 1)
            (*ops)[std::size_t(k)] = ops_[std::size_t(length_ - k + 1)];
    }
    (*ops)[0] = MoveTo;
}

// ---- Creation

// Click and drag: a press places an anchor, the drag pulls its outgoing control with the incoming one
// mirrored through the anchor, the release keeps the point.
class MBezier::Creation : public PathCreation {
public:
    Creation(MBezier& path, Event* event, PageViewServices* view) : PathCreation(path, event, view), bezier_(path) {}

protected:
    NSPoint snapStart(NSPoint point) override { return bezier_.snapCreationStart(view_, point); }
    void begin() override
    {
        // length_ is reset before allocateChunk(), which sizes the arrays from it. The operator of
        // the first point is set afterwards, because the new room is filled with CurveTo.
        bezier_.length_ = 0;
        bezier_.points_.clear();
        bezier_.ops_.clear();
        bezier_.allocateChunk();
        bezier_.ops_[0] = MoveTo;
        std::fill(bezier_.bbox_, bezier_.bbox_ + 4, 0.0f);
        bezier_.drawRect_ = NSMakeRect(0, 0, 0, 0);
        pressed_ = start_;
        bezier_.startCreation(start_);
    }
    void place(NSPoint point) override
    {
        // Until count() runs, the new point lives at length_ + 1, beyond the path's official end,
        // so room for it must be made first.
        bezier_.makeRoomFor(bezier_.length_ + 1);
        bezier_.setAllThree(bezier_.length_ + 1, bezier_.convertPointFromView(point));
        bezier_.updateBboxOfThree(bezier_.codeForPoint(bezier_.length_ + 1));
        pressed_ = point;
        pulled_ = false;
    }
    void shape(NSPoint point, bool firstPress) override
    {
        // Small movements around the press are ignored, so that a plain click leaves a point
        // without handles.
        if (!bezier_.pullsControls(point, pressed_))
            return;
        pulled_ = true;
        const int index = firstPress ? 0 : bezier_.length_ + 1;
        const NSPoint q = bezier_.convertPointFromView(point), a = bezier_.anchor(index);
        bezier_.setPointAt(6 * index + 4, q);
        // Mirrored through the anchor: with the anchor at (10, 10) and the mouse at (15, 12) the
        // incoming control goes to (5, 8).
        bezier_.setPointAt(6 * index, NSMakePoint(2 * a.x - q.x, 2 * a.y - q.y));
        bezier_.updateBboxOfThree(bezier_.codeForPoint(index));
    }
    void count() override
    {
        // Only now does the point become part of the path; its operator depends on whether the
        // drag pulled its controls out.
        ++bezier_.length_;
        bezier_.ops_[std::size_t(bezier_.length_)] = bezier_.countedOperator(pulled_);
    }
    void showShape(NSPoint point, bool firstPress) override;
    bool firstReleaseCloses() const override { return false; }
    void endByDoubleClick(bool closed) override
    {
        // The double click's own point is taken off again where the path asks for it, and the path
        // then stays as it is; otherwise the common handling decides.
        if (bezier_.dropsDoubleClickPoint() && bezier_.length_ > 0)
            --bezier_.length_;
        else
            PathCreation::endByDoubleClick(closed);
    }
    void finishClosed() override { bezier_.adjustFirstPointsHandles(nullptr); }

private:
    MBezier& bezier_;
    NSPoint pressed_ = NSMakePoint(0, 0);
    bool pulled_ = false;
};

void MBezier::Creation::showShape(NSPoint point, bool firstPress)
{
    bezier_.drawWhileCreating(nullptr);
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // The point being placed is not counted yet, so the path drawn above lacks its segment, which
    // is added here. On the first press there is only the pair of handles to show.
    const int index = firstPress ? 0 : bezier_.length_ + 1;
    auto page = [this](NSPoint p) { return bezier_.convertPointToView(p); };
    ctx->gsave();
    ctx->setlinewidth(0);
    if (!firstPress) {
        const NSPoint a0 = page(bezier_.anchor(index - 1)), c1 = page(bezier_.outgoing(index - 1));
        const NSPoint c2 = page(bezier_.incoming(index)), a1 = page(bezier_.anchor(index));
        ctx->setgray(0);
        ctx->newpath();
        ctx->moveto(a0.x, a0.y);
        ctx->curveto(c1.x, c1.y, c2.x, c2.y, a1.x, a1.y);
        ctx->stroke();
    }
    const NSPoint in = page(bezier_.incoming(index));
    ctx->setgray(1.0f / 3);
    VDmovelinestroke(in.x, in.y, point.x, point.y);
    drawCreationHandle(in);
    drawCreationHandle(point);
    ctx->grestore();
}

NSPoint MBezier::snapCreationStart(PageViewServices* view, NSPoint point) { return view->grid(point); }

bool MBezier::create(Event* event, PageViewServices* view)
{
    // When the graphic's common code claims the operation, point-by-point creation is skipped
    // altogether.
    if (handledByGraphic(CreationOperation) || handledByMetaGraphic(CreationOperation))
        return MetaGraphic::create(event, view);
    return Creation(*this, event, view).run();
}

// ---- Archive

void MBezier::encodeWithCoder(Archiver& coder) const
{
    MetaGraphic::encodeWithCoder(coder);
    // The points come after the inherited data, and reading has to keep to that order.
    writePoints(coder);
}

void MBezier::initWithCoder(Unarchiver& coder)
{
    MPoly::initWithCoder(coder);
    readPoints(coder, CurveTo);
    // Comes after the points are read, as it adjusts them according to the class version stored in
    // the archive.
    scaleReadPoints(coder.versionForClassName(QStringLiteral("MBezier")));
}
