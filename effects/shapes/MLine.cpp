/*
 * Keeps a line as a box, a diagonal flag and a start corner, and converts these to page points and
 * back. Rotation and changes of scale read the two ends with strokeFromStart, transform them about
 * their midpoint and pass them to setEnds, which derives all three values again; setXscale instead
 * resizes the box itself. A corner drag moves the box's edges first and then corrects the diagonal
 * and the start in followCornerMove. Whatever changes bounds_ must also bring drawRect_ back in
 * step with it, while outerBounds_ comes from copyRectFor, which adds the room the effects take.
 */
#include "effects/shapes/MLine.h"
#include "effects/model/EffectContext.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/KnobGeometry.h"
#include "graphics/shapes/Line.h"
#include "graphics/shapes/LineDiagonal.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/ResizeTracking.h"
#include "graphics/Transform.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Pi.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(MLine, MetaGraphic)
QUILLO_ARCHIVABLE(MLine, MetaGraphic::ClassVersion)
QUILLO_CAPABILITIES(MLine, Capability::IsLine, Capability::ReachesOutside)

static const bool mLineTwinRegistered = (Graphic::setPlainGraphic(MLine::staticClass(), Line::staticClass()), true);

namespace {

constexpr float HitTolerance = 6;

using EffectContext::usableFactor;
using EffectContext::wholeRect;
using EffectContext::zoom;

// A rectangle grown to hold the points and rectangles added to it.
struct Extent {
    // The inverted infinities make the first point added set all four sides. Until something has
    // been added, rect() gives no usable rectangle.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(float x, float y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void add(const NSRect& r)
    {
        add(NSMinX(r), NSMinY(r));
        add(NSMaxX(r), NSMaxY(r));
    }
    NSRect rect() const { return NSMakeRect(x0, y0, x1 - x0, y1 - y0); }
};

}

// ---- Set-up and kind

void MLine::init()
{
    MetaGraphic::init();
    // A new line starts at the lower left, the corner that stays put while creation drags the
    // upper right one.
    startCorner_ = LowerLeftKnob;
}

QString MLine::title() const { return localized(QStringLiteral("vorlanLib"), QStringLiteral("Line")); }

Object* MLine::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->lineInspector() : nullptr;
}

Object* MLine::firstInspector() { return lastFirstInspector_ ? lastFirstInspector_ : defaultInspector(); }

Graphic::Geometry MLine::geometry() const
{
    Geometry g = MetaGraphic::geometry();
    // The box alone fits four strokes, two diagonals with two directions each, so the ends have to
    // go with it.
    g.lineEnds = lineEnds();
    return g;
}

void MLine::setGeometry(const Geometry& geometry)
{
    MetaGraphic::setGeometry(geometry);
    setLineEnds(geometry.lineEnds);
    getReadyToDisplay();
}

// ---- The ends on the page

int MLine::shownCorner(int code) const
{
    // The two mirrorings act on separate axes, so their order does not matter and a second pass
    // restores the code.
    if (hFlip())
        code = LineDiagonal::mirroredCorner(code, true);
    if (vFlip())
        code = LineDiagonal::mirroredCorner(code, false);
    return code;
}

NSPoint MLine::cornerOf(const NSRect& box, int code)
{
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    switch (code) {
    case UpperRightKnob: return NSMakePoint(x + w, y + h);
    case UpperLeftKnob: return NSMakePoint(x, y + h);
    case LowerRightKnob: return NSMakePoint(x + w, y);
    // LowerLeftKnob lands here, and so does any code that is not a corner.
    default: return NSMakePoint(x, y);
    }
}

NSPoint MLine::toPage(NSPoint p) const
{
    const float w = bounds_.size.width, h = bounds_.size.height;
    // With a box at x 100, 40 wide and flipped horizontally, a local x of 10 becomes 100 + (40 -
    // 10) = 130.
    return NSMakePoint(bounds_.origin.x + (hFlip() ? w - p.x : p.x), bounds_.origin.y + (vFlip() ? h - p.y : p.y));
}

NSPoint MLine::toLocal(NSPoint p) const
{
    const float w = bounds_.size.width, h = bounds_.size.height;
    // The origin comes off before the flips are undone: page x 130 in a flipped box at 100, 40
    // wide, gives 30 and then 40 - 30 = 10.
    const float x = p.x - bounds_.origin.x, y = p.y - bounds_.origin.y;
    return NSMakePoint(hFlip() ? w - x : x, vFlip() ? h - y : y);
}

std::array<NSPoint, 4> MLine::localStroke() const
{
    const NSRect box = NSMakeRect(0, 0, bounds_.size.width, bounds_.size.height);
    NSPoint a = cornerOf(box, isDownhill() ? UpperLeftKnob : LowerLeftKnob);
    NSPoint b = cornerOf(box, isDownhill() ? LowerRightKnob : UpperRightKnob);
    // Up to here a is the left end, so the two are exchanged only for a start on the right. The
    // diagonal flag alone decides between upper and lower.
    if (startCorner_ == LowerRightKnob || startCorner_ == UpperRightKnob)
        std::swap(a, b);
    return {a, a, b, b};
}

std::array<NSPoint, 4> MLine::strokeFromStart() const
{
    std::array<NSPoint, 4> stroke = localStroke();
    for (NSPoint& p : stroke)
        p = toPage(p);
    return stroke;
}

void MLine::setEnds(NSPoint start, NSPoint end)
{
    // The new box must be in place before toLocal is called, because toLocal measures from it and
    // mirrors within it.
    bounds_ = NSMakeRect(std::min(start.x, end.x), std::min(start.y, end.y), std::fabs(end.x - start.x),
                         std::fabs(end.y - start.y));
    const NSPoint a = toLocal(start), b = toLocal(end);
    // The diagonal is judged with the flips undone. From (10, 50) to (40, 20) without flips, the
    // local ends are (0, 30) and (30, 0), so the product is -900 and the stroke is downhill from
    // the upper left. With a horizontal flip they are (30, 30) and (0, 0), which is uphill from
    // the upper right.
    const bool uphill = (b.x - a.x) * (b.y - a.y) > 0;
    setDownhill(!uphill);
    // A level or upright stroke has a product of 0 and counts as downhill. A level one whose local
    // x grows starts at UpperLeftKnob, as does an upright one whose local y falls.
    if (uphill)
        startCorner_ = a.x < b.x ? LowerLeftKnob : UpperRightKnob;
    else
        startCorner_ = a.y > b.y || (a.y == b.y && a.x < b.x) ? UpperLeftKnob : LowerRightKnob;
    getReadyToDisplay();
}

// ---- Drawing

bool MLine::draw()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return false;
    const bool locked = isLocked() && g2Flag(LockDrawsMinimum);
    // The locked look wins when both conditions hold. Both bare looks return before WasResized is
    // cleared, so that flag lasts until the next full drawing.
    if (DrawStatus == 1 || locked) {
        if (locked)
            setUpForLocked();
        else
            setUpForResize();
        doTransforms();
        drawOutlineLook();
        return true;
    }
    gx2Flags_.set(WasResized, false);
    emitPS();
    return true;
}

// The frame of the box: its origin at the bounds' origin, mirrored within the box by the flips. Copies
// step from there by the copy offsets, so the factor moves nothing.
void MLine::doTransforms(float)
{
    VDtranslate(bounds_.origin.x, bounds_.origin.y);
    if (hFlip())
        PSfliph(bounds_.size.width);
    if (vFlip())
        PSflipv(bounds_.size.height);
}

void MLine::inverseTransforms(float)
{
    // Undoes doTransforms step by step in the opposite order; each flip is its own inverse, so the
    // same call takes it back.
    if (vFlip())
        PSflipv(bounds_.size.height);
    if (hFlip())
        PSfliph(bounds_.size.width);
    VDtranslate(-bounds_.origin.x, -bounds_.origin.y);
}

void MLine::drawLine()
{
    const float w = bounds_.size.width, h = bounds_.size.height;
    // PSLine takes its last two numbers as an offset from the start, so -h ends the downhill
    // stroke at (w, 0). VDmoveline in drawPath takes that end point itself.
    if (isDownhill())
        PSLine(0, h, w, -h);
    else
        PSLine(0, 0, w, h);
}

void MLine::drawOutlineLook() { drawLine(); }

void MLine::drawPath()
{
    const float w = bounds_.size.width, h = bounds_.size.height;
    if (isDownhill())
        VDmoveline(0, h, w, 0);
    else
        VDmoveline(0, 0, w, h);
}

void MLine::drawPathAndStroke()
{
    drawLine();
    if (lineArrow() != 0)
        drawArrow();
}

// A line encloses no area, so filling it paints the same stroke and heads.
void MLine::drawPathAndFill() { drawPathAndStroke(); }

// A head at each end of the diagonal that is the start (arrow 1 or 3) or the end (arrow 2 or 3).
void MLine::drawArrow()
{
    // The limit is in page units and shrinks as the view is enlarged: 4 at zoom 1, 2 at zoom 2.
    // Both sides must fall below it, so a long level line keeps its heads.
    const float least = 4 / zoom();
    if (bounds_.size.width < least && bounds_.size.height < least)
        return;
    const int arrow = lineArrow();
    const NSRect box = NSMakeRect(0, 0, bounds_.size.width, bounds_.size.height);
    const int ends[2] = {isDownhill() ? UpperLeftKnob : UpperRightKnob, isDownhill() ? LowerRightKnob : LowerLeftKnob};
    for (int end : ends) {
        // The first test finds the corner where the stroke ends, the second the one where it
        // starts. An arrow of 0 would pass both, so the caller has to rule it out, as
        // drawPathAndStroke does.
        if ((arrow != 1 && startCorner_ == LineDiagonal::oppositeCorner(end)) || (arrow != 2 && startCorner_ == end)) {
            const NSPoint p = cornerOf(box, end);
            PSArrow(p.x, p.y, arrowAngle(end));
        }
    }
}

float MLine::arrowAngle(int code) const
{
    // In a box 30 by 30 this is 45, which gives 45 at the upper right, 135 at the upper left, -45
    // at the lower right and 225 at the lower left, each pointing out of the box. A width of 0 is
    // no problem for atan2 and gives 90.
    const float a = float(std::atan2(double(bounds_.size.height), double(bounds_.size.width)) * 180 / SevenPlacePi);
    switch (code) {
    case UpperLeftKnob: return 180 - a;
    case LowerRightKnob: return -a;
    case LowerLeftKnob: return a + 180;
    default: return a;
    }
}

void MLine::setUpForLocked()
{
    if (DrawContext* ctx = DrawContext::current()) {
        setDrawingColor(*ctx, Color::darkGray().get());
        // In PostScript a width of 0 means the thinnest line the device can draw, whatever the
        // scale.
        ctx->setlinewidth(0);
    }
}

void MLine::setUpForResize()
{
    if (DrawContext* ctx = DrawContext::current()) {
        setDrawingColor(*ctx, (useNeon() ? outEndColor() : outColor()).get());
        ctx->setlinewidth(useNeon() ? outEndWidth() : outWidth());
    }
}

int MLine::cornerMask() const
{
    // Each bit is 1 shifted by a knob code. The diagonal is taken as the page shows it, because
    // the knobs are placed at the corners of bounds_, which know nothing of the flips.
    return drawsDownhill() ? (1 << UpperLeftKnob | 1 << LowerRightKnob) : (1 << LowerLeftKnob | 1 << UpperRightKnob);
}

void MLine::drawHandles() { drawKnobs(bounds_, cornerMask(), zoom()); }

// ---- Hits

int MLine::checkIfKnobHit(NSPoint p)
{
    // Knobs keep their size on screen, so their side in page units falls as the zoom rises. The
    // box is widened by a whole side for the early rejection, since a knob centred on a corner
    // reaches outside it.
    const float side = std::ceil(knobWidth() / zoom());
    if (!isActive() || !isVisible() || !NSPointInRect(p, NSInsetRect(bounds_, -side, -side)))
        return NoHit;
    // Knobs count only on a selected line; otherwise the whole box answers for the body.
    if (!isSelected())
        return NSPointInRect(p, bounds_) ? BodyHit : NoHit;
    const int mask = cornerMask();
    for (int code : {LowerLeftKnob, UpperLeftKnob, UpperRightKnob, LowerRightKnob}) {
        if (!showsKnob(mask, code))
            continue;
        const NSPoint c = knobPoint(code);
        if (NSPointInRect(p, NSMakeRect(c.x - side / 2, c.y - side / 2, side, side)))
            return code;
    }
    // Off the knobs, a selected line takes a hit in its box only if it is opaque.
    return NSPointInRect(p, bounds_) && isOpaque() ? BodyHit : NoHit;
}

NSPoint MLine::knobPoint(int code) const { return cornerOf(bounds_, code); }

bool MLine::hit(NSPoint p)
{
    if (!isActive() || isLocked() || !isVisible())
        return false;
    // The point is on the page, so the diagonal has to be the one shown there, not the stored
    // flag.
    return LineDiagonal::hits(p, bounds_, drawsDownhill(), linewidth_, HitTolerance);
}

// ---- Extents

// What the stroke with its outline, knobs and arrow heads covers, stepped along by the copies and
// sheared into the shadow, all worked out in the box's frame and shown on the page through the flips.
NSRect MLine::copyRectFor() const
{
    const float w = bounds_.size.width, h = bounds_.size.height;
    // The base class is named explicitly because MLine's own extendedBounds calls this method and
    // would recurse without end. Taking off the bounds' origin brings the area into the box's
    // frame.
    const NSRect stroked = NSOffsetRect(NSInsetRect(MetaGraphic::extendedBounds(), -1, -1), -bounds_.origin.x,
                                        -bounds_.origin.y);
    // Symmetric about the box, the stroked area is the same in the flipped frame.
    Extent local;
    local.add(stroked);
    // Offsets are converted to the frame's units: a stored 10 at xscale_ 2 counts as 5 here.
    const float dx = copies_.deltaX / xscale_, dy = copies_.deltaY / yscale_;
    if (useMultiple()) {
        const int steps = std::max(drawnCopies() - 1, 0);
        // Copies are evenly spaced, so the first and the last enclose those between. With 3 drawn
        // copies and a dx of -5, the last lies 10 to the right.
        local.add(NSOffsetRect(stroked, -dx * steps, -dy * steps));
    }
    if (useShadow()) {
        const int k = shadowTopCopy() ? std::max(drawnCopies() - 1, 0) : 0;
        const float off = useShadowOffset() ? shadow_.offset : 0;
        const float shift = useOutline() ? (useNeon() ? outline_.endWidth : linewidth_) / 2 * shadow_.x : 0;
        // The shadow is a linear image of the stroked area: height moves a point sideways by
        // shadow_.x times q.y and becomes shadow_.y times q.y. A rectangle turns into a
        // parallelogram that way, so its four corners are enough to bound it.
        for (int corner : {LowerLeftKnob, UpperLeftKnob, UpperRightKnob, LowerRightKnob}) {
            const NSPoint q = cornerOf(stroked, corner);
            local.add(q.x + shift + shadow_.x * q.y - k * (useMultiple() ? dx : 0),
                      shadow_.y * q.y - k * (useMultiple() ? dy : 0) - off);
        }
    }
    NSRect r = local.rect();
    // Mirroring exchanges the two sides: in a box 100 wide, an area from -2 to 110 comes to lie
    // from -10 to 102.
    if (hFlip())
        r.origin.x = w - NSMaxX(r);
    if (vFlip())
        r.origin.y = h - NSMaxY(r);
    r = NSOffsetRect(r, bounds_.origin.x, bounds_.origin.y);
    // Extreme offsets or scales can overflow the sums. The area without copies and shadow is used
    // then, so that no infinite or NaN rectangle gets out.
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width)
        || !std::isfinite(r.size.height))
        return wholeRect(NSInsetRect(MetaGraphic::extendedBounds(), -1, -1));
    return extraPrecise() ? r : wholeRect(r);
}

void MLine::getCopyRect() { outerBounds_ = copyRectFor(); }

NSRect MLine::extendedBounds() const { return copyRectFor(); }

void MLine::getReadyToDisplay()
{
    getCopyRect();
    drawRect_ = bounds_;
}

bool MLine::isValid()
{
    const float least = 4 / zoom();
    // One side of at least 4 screen units is enough, so level and upright lines are valid although
    // their other side may be 0.
    if (bounds_.size.width < least && bounds_.size.height < least) {
        ApplicationServices::shared().graphicNotValid();
        return false;
    }
    if (InspectorServices* controller = ApplicationServices::shared().inspector())
        controller->graphicComplete(this);
    return true;
}

// ---- Moving and resizing

void MLine::setBounds(const NSRect& rect)
{
    Graphic::setBounds(rect);
    getReadyToDisplay();
}

void MLine::sizeTo(float width, float height)
{
    Graphic::sizeTo(width, height);
    getReadyToDisplay();
}

void MLine::moveBy(const NSPoint* offset)
{
    Graphic::moveBy(offset);
    drawRect_ = bounds_;
}

int MLine::reallyMoveCorner(int code, NSPoint point, bool) { return KnobGeometry::moveEdges(bounds_, code, point, 0); }

int MLine::moveCorner(int code, NSPoint point, bool constrain)
{
    const int newCode = reallyMoveCorner(code, point, constrain);
    // The box has already moved here, and the codes differ if the dragged corner crossed to
    // another side. The diagonal and the start must follow, or the stroke would jump to the wrong
    // corners.
    followCornerMove(code, newCode);
    drawRect_ = bounds_;
    return newCode;
}

void MLine::followCornerMove(int oldCode, int newCode)
{
    if (LineDiagonal::turnsAfterCornerMove(oldCode, newCode))
        setDownhill(!isDownhill());
    // The knob codes are corners as shown, while startCorner_ is kept in the box's own frame. It
    // is therefore converted to the page for the comparison and back for storing.
    startCorner_ = shownCorner(LineDiagonal::startAfterCornerMove(shownCorner(startCorner_), oldCode, newCode));
}

void MLine::constrainCorner(int code, float ratio)
{
    LineDiagonal::snapToAngle(bounds_, code, ratio);
    drawRect_ = bounds_;
}

bool MLine::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    const NSPoint origin = view->gridOrGuide(view->convertPointFromBase(event->locationInWindow()));
    const float spacing = view->gridSpacing();
    bounds_ = NSMakeRect(origin.x, origin.y, spacing, spacing);
    // The line must already be visible, active, unlocked and selected, or resize returns at once
    // and the square of one grid space remains.
    resize(event, CreationKnob, view);
    // The scale is reset before getCopyRect because copyRectFor divides the copy offsets by it.
    xscale_ = yscale_ = 1;
    drawRect_ = bounds_;
    getCopyRect();
    return keepIfValid(view);
}

int MLine::dragStep(int code, NSPoint point, unsigned modifierFlags)
{
    // The move may change the code, and the constraint has to work on the corner now being
    // dragged. The result goes back to the resize loop for its next step.
    code = moveCorner(code, point, false);
    float ratio = 0;
    if (constraintFor(modifierFlags, &ratio))
        constrainCorner(code, ratio);
    return code;
}

bool MLine::constraintFor(unsigned modifierFlags, float* ratio) const
{
    return LineDiagonal::constraintFor(modifierFlags, ratio);
}

void MLine::resize(Event* event, int code, PageViewServices* view)
{
    if (!event || !view || !isVisible() || isLocked() || !isActive() || !isSelected() || code == BodyHit)
        return;
    const bool creation = code == CreationKnob;
    gx2Flags_.set(Creating, creation);
    if (creation) {
        // Creation is a drag of the upper right knob of a tiny box, which leaves the pressed point
        // as the fixed corner.
        bounds_.size = NSMakeSize(1, 1);
        code = UpperRightKnob;
    }

    ResizeTracking::FocusLock focus(view);
    NSRect lastRect = ResizeTracking::liftOffThePage(*this, view);
    const bool canScroll = view->canScroll();
    ResizeTracking::Scope scope(canScroll);
    const unsigned mask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | (canScroll ? NSPeriodicMask : 0);

    unsigned keys = event->modifierFlags();
    // NaN equals nothing, so the first event is handled wherever the pointer is.
    NSPoint lastPoint = NSMakePoint(NAN, NAN);
    // The type is tested after the step, so the position of the mouse-up is still applied before
    // the loop ends.
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        current = ResizeTracking::nextEvent(view->window(), mask, *current);
        // Periodic events only keep the scrolling going; the keys last seen stay in force.
        if (current->type() != NSPeriodic)
            keys = current->modifierFlags();
        const NSPoint p = view->gridOrGuide(view->convertPointFromBase(current->locationInWindow()));
        if (p == lastPoint)
            continue;
        code = dragStep(code, p, keys);
        // lastRect must still hold the area of the previous step when showStep runs, so the new
        // area is kept apart until afterwards.
        const NSRect newRect = extendedBounds();
        ResizeTracking::showStep(*this, view, lastRect, p, canScroll);
        lastRect = newRect;
        lastPoint = p;
    }

    scope.end();
    gx2Flags_.set(Creating, false);
    select();
    getReadyToDisplay();
    // The union takes in both the last area shown and the final one, as getReadyToDisplay may have
    // changed the extents.
    view->cache(NSUnionRect(lastRect, extendedBounds()), false);
    view->updateRulers(nullptr);
    ResizeTracking::flush(view->window());
}

// ---- Rotation and scale

void MLine::setRotation(float angle)
{
    if (!std::isfinite(angle))
        return;
    // The ends already carry the old angle, so they turn only by the difference: from 30 to 45
    // they turn by 15.
    const float delta = angle - rotation_;
    const std::array<NSPoint, 4> stroke = strokeFromStart();
    rotation_ = angle;
    g2Flags_.set(RotationSet, angle != 0);
    resizeIf(true);
    if (delta == 0)
        return;
    // Entries 0 and 3 are the ends; the control points between them are not needed to rebuild the
    // box.
    float points[4] = {stroke[0].x, stroke[0].y, stroke[3].x, stroke[3].y};
    const float cx = (points[0] + points[2]) / 2, cy = (points[1] + points[3]) / 2;
    Transform::transformPoints(points, 2, 1, 1, delta, 0, 0, 0, 1, &cx, &cy, false);
    setEnds(NSMakePoint(points[0], points[1]), NSMakePoint(points[2], points[3]));
}

void MLine::scaleEnds(float sx, float sy)
{
    const std::array<NSPoint, 4> stroke = strokeFromStart();
    float points[4] = {stroke[0].x, stroke[0].y, stroke[3].x, stroke[3].y};
    const float cx = (points[0] + points[2]) / 2, cy = (points[1] + points[3]) / 2;
    // Ends (0, 0) and (10, 20) scaled by 2 and 1 become (-5, 0) and (15, 20). A negative factor
    // carries the ends past each other, and setEnds then finds the new diagonal and start.
    Transform::transformPoints(points, 2, sx, sy, 0, 0, 0, 0, 1, &cx, &cy, false);
    setEnds(NSMakePoint(points[0], points[1]), NSMakePoint(points[2], points[3]));
}

void MLine::changeXscaleAndYscale(float x, float y)
{
    const float sx = usableFactor(x) ? x : xscale_, sy = usableFactor(y) ? y : yscale_;
    // The box already includes the old scale, so only the ratio is applied: going from 2 to 3
    // stretches by 1.5. A rejected factor falls back to the old one and gives a ratio of 1.
    const float rx = sx / xscale_, ry = sy / yscale_;
    if (usableFactor(rx) && usableFactor(ry)) {
        scaleEnds(rx, ry);
        xscale_ = sx;
        yscale_ = sy;
    }
    resizeIf(true);
}

void MLine::changeXscale(const float* x)
{
    if (x && *x != 0)
        changeXscaleAndYscale(*x, yscale_);
}

void MLine::changeYscale(const float* y)
{
    if (y && *y != 0)
        changeXscaleAndYscale(xscale_, *y);
}

void MLine::scaleBy(const float* factor)
{
    if (factor && usableFactor(*factor))
        changeXscaleAndYscale(xscale_ * *factor, yscale_ * *factor);
}

// The box grows or shrinks about its centre by the ratio of the new factors to the old; the thickness
// of a straight line (an extent of exactly 1) stays.
void MLine::setXscale(float x, float y)
{
    const float sx = usableFactor(x) ? x : xscale_, sy = usableFactor(y) ? y : yscale_;
    const float rx = sx / xscale_, ry = sy / yscale_;
    if (!usableFactor(rx) || !usableFactor(ry))
        return;
    NSRect& r = bounds_;
    if (r.size.width != 1) {
        // Only the size of the ratio counts, so a negative factor does not mirror the line here. A
        // width of 10 at x 5 with a ratio of 2 becomes 20 at x 0.
        const float width = r.size.width * std::fabs(rx);
        r.origin.x += (r.size.width - width) / 2;
        r.size.width = width;
    }
    if (r.size.height != 1) {
        const float height = r.size.height * std::fabs(ry);
        r.origin.y += (r.size.height - height) / 2;
        r.size.height = height;
    }
    drawRect_ = bounds_;
    getReadyToDisplay();
    xscale_ = sx;
    yscale_ = sy;
    resizeIf(true);
}

// ---- Copy offsets as the user sees them

const float* MLine::deltaXPtr() const
{
    // One static serves all lines, so the value must be read before the next call, on this line or
    // another, overwrites it.
    static float shared;
    shared = -copies_.deltaX;
    return &shared;
}

const float* MLine::deltaYPtr() const
{
    static float shared;
    shared = -copies_.deltaY;
    return &shared;
}

const NSPoint* MLine::deltaXAndY() const
{
    static NSPoint shared;
    shared = NSMakePoint(-copies_.deltaX, -copies_.deltaY);
    return &shared;
}

void MLine::changeDeltaX(const float* value)
{
    if (!value)
        return;
    // Mirrors the negation in the accessors: a user value of 8 goes to MetaGraphic as -8 and is
    // read back as 8.
    const float negated = -*value;
    MetaGraphic::changeDeltaX(&negated);
}

void MLine::changeDeltaY(const float* value)
{
    if (!value)
        return;
    const float negated = -*value;
    MetaGraphic::changeDeltaY(&negated);
}

void MLine::changeDeltaXandY(const NSPoint* value)
{
    if (!value)
        return;
    const NSPoint negated = NSMakePoint(-value->x, -value->y);
    MetaGraphic::changeDeltaXandY(&negated);
}

// ---- Archive

void MLine::encodeWithCoder(Archiver& coder) const
{
    MetaGraphic::encodeWithCoder(coder);
    // The start corner follows the inherited data, and initWithCoder must read in the same order.
    coder.encodeValues("i", startCorner_);
}

void MLine::initWithCoder(Unarchiver& coder)
{
    MetaGraphic::initWithCoder(coder);
    int start = 0;
    coder.decodeValues("i", &start);
    // The start is one of the box's corners: any other code leaves the line without a direction.
    if (start != LowerLeftKnob && start != UpperLeftKnob && start != UpperRightKnob && start != LowerRightKnob)
        coder.raiseDamaged(QStringLiteral("a line starting at knob %1").arg(start));
    // The member is assigned only after the check, and the extents are worked out last, from the
    // decoded box.
    startCorner_ = start;
    drawRect_ = bounds_;
    getCopyRect();
}
