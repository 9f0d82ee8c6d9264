/*
 * Draws, edits, hit-tests and archives a circular arc or wedge held as two angles, a direction, a
 * radius and the square drawRect around the circle. Setters and knob drags change those values and
 * ask for a redraw or a new cache; the path, knob positions and covered quarters are worked out
 * from them afresh. Angles are stored as seen on the page, but the path is built with negated
 * angles under a vertical flip, so hit-testing goes through unflipped and the upward argument.
 */
#include "effects/shapes/Arc.h"
#include "canvas/page/ProductPageHost.h"
#include "effects/shapes/ArcCreation.h"
#include "effects/model/CreationOutline.h"
#include "effects/model/EffectContext.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/Transform.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Arc, MetaGraphic)
QUILLO_ARCHIVABLE(Arc, MetaGraphic::ClassVersion)
QUILLO_CAPABILITIES(Arc, Capability::ReachesOutside, Capability::NeverTurns)

static const bool arcAttributesRegistered = (Arc::registerAttributes(), true);
// An arc has no plain twin: with Command held its tool makes an arc too.
static const bool arcTwinRegistered = (Graphic::setPlainGraphic(Arc::staticClass(), Arc::staticClass()), true);

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

using EffectContext::zoom;

double radians(float degrees) { return double(degrees) / DegreesPerRadian; }

// Degrees into [-180, 180].
float normalized(float angle) { return std::remainder(angle, 360.0f); }

bool inSquare(NSPoint point, NSPoint center, float side)
{
    return std::fabs(point.x - center.x) <= side / 2 && std::fabs(point.y - center.y) <= side / 2;
}

ProductPageHost* hostOf(Window* window)
{
    return window ? dynamic_cast<ProductPageHost*>(window->delegate()) : nullptr;
}

// Keeps the page's host and window on the arc while one of its loops runs.
class LoopScope {
public:
    LoopScope(ProductPageHost*& host, Window*& window, PageViewServices* view) : host_(host), window_(window)
    {
        // window_ is filled first because host_ is found through it. Both refer to the arc's own
        // members, which the destructor clears so that neither pointer outlives the loop.
        window_ = view ? view->window() : nullptr;
        host_ = hostOf(window_);
    }
    ~LoopScope()
    {
        host_ = nullptr;
        window_ = nullptr;
    }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    ProductPageHost*& host_;
    Window*& window_;
};

}

void Arc::init()
{
    MetaGraphic::init();
    // The path is built from negated angles, so without this flip a start angle of 90 would land
    // at the bottom of the circle.
    g2Flags_.set(FlipV, true);
}

QString Arc::title() const { return localized(QStringLiteral("vorlanLib"), QStringLiteral("Arc")); }

// ---- Path and drawing

void Arc::drawLine()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const float cx = drawRect_.size.width / 2, cy = drawRect_.size.height / 2;
    // A wedge begins its path at the centre, so the arc operator adds the side to the start point
    // and closepath the side back from the end. An open arc begins with no point to join.
    if (closePath())
        VDnewmove(cx, cy);
    else
        VDnewpath();
    // The vertical flip reverses the turning sense, hence arc for isArcn_. With isArcn_ false, 0
    // to 90 goes to arcn as 0 to -90, clockwise here and counter-clockwise on the page.
    if (isArcn_)
        ctx->arc(cx, cy, radius(), -startAngle_, -endAngle_);
    else
        ctx->arcn(cx, cy, radius(), -startAngle_, -endAngle_);
    if (closePath())
        VDclosepath();
}

void Arc::drawPath() { drawLine(); }

void Arc::drawPathAndFill()
{
    drawLine();
    VDfill();
}

void Arc::drawPathAndStroke()
{
    drawLine();
    VDstroke();
    if (lineArrow() != 0)
        drawArrow();
}

// The heads point away from the arc along its tangent at each end.
void Arc::drawArrow()
{
    const float cx = drawRect_.size.width / 2, cy = drawRect_.size.height / 2, r = radius();
    auto head = [&](float angle, float direction) {
        PSArrow(float(r * std::cos(radians(angle)) + cx), float(r * std::sin(radians(angle)) + cy), direction);
    };
    const int arrow = lineArrow();
    // The start head points against the direction of travel and the end head along it. With
    // isArcn_ false the path leaves the start towards -startAngle_ - 90, so the head there points
    // to -startAngle_ + 90.
    if (arrow == 1 || arrow == 3)
        head(-startAngle_, isArcn_ ? -startAngle_ - 90 : -startAngle_ + 90);
    if (arrow == 2 || arrow == 3)
        head(-endAngle_, isArcn_ ? -endAngle_ + 90 : -endAngle_ - 90);
}

void Arc::setLineArrow(int arrow)
{
    MetaGraphic::setLineArrow(arrow);
    setMustResizeCache(true);
}

void Arc::drawWhileCreating()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    ctx->gsave();
    doTransforms(0);
    drawCenterX(drawRect_.size.width / 2, drawRect_.size.height / 2);
    CreationOutline::apply(*this, *ctx);
    drawPathAndStroke();
    ctx->grestore();
}

void Arc::drawResizing() { drawWhileCreating(); }

void Arc::drawCenterX(float x, float y)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    const float d = 3 / zoom();
    ctx->gsave();
    setDrawingColor(*ctx, handleColor().get());
    ctx->setlinewidth(0);
    ctx->newpath();
    ctx->moveto(x - d, y - d);
    ctx->lineto(x + d, y + d);
    ctx->moveto(x - d, y + d);
    ctx->lineto(x + d, y - d);
    ctx->stroke();
    ctx->grestore();
}

void Arc::drawHandles()
{
    if (handledByGraphic(HandlesOperation)) {
        Graphic::drawHandles();
        return;
    }
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    ctx->gsave();
    doHandleTransforms();
    const NSPoint c = NSMakePoint(drawRect_.size.width / 2, drawRect_.size.height / 2);
    drawCenterX(c.x, c.y);
    NSPoint ends[2];
    // The local frame is flipped, so the end points are asked for with upward false, about the
    // local centre c rather than center(), which is on the page.
    getStartPoint(&ends[0], &ends[1], c, false);
    const float side = std::ceil(knobWidth() / zoom());
    setDrawingColor(*ctx, handleColor().get());
    ctx->setlinewidth(0);
    for (NSPoint p : ends)
        ctx->rectstroke(p.x - side / 2, p.y - side / 2, side, side);
    ctx->grestore();
}

// ---- Values

// A value the arc already has asks for no redraw.
void Arc::setStartAngle(float angle)
{
    if (!usableAngle(angle) || angle == startAngle_)
        return;
    startAngle_ = angle;
    redrawIf(true);
}

void Arc::setEndAngle(float angle)
{
    if (!usableAngle(angle) || angle == endAngle_)
        return;
    endAngle_ = angle;
    redrawIf(true);
}

void Arc::changeStartAngle(const float* angle)
{
    if (angle)
        setStartAngle(*angle);
}

void Arc::changeEndAngle(const float* angle)
{
    if (angle)
        setEndAngle(*angle);
}

void Arc::setIsArcn(bool flag)
{
    if (flag == isArcn_)
        return;
    // The angles stay, so the arc becomes the rest of its circle: the 90 degree sweep from 0 to 90
    // turns into the 270 degree one the other way round.
    isArcn_ = flag;
    redrawIf(true);
}

void Arc::setRadius(float radius)
{
    if (!usableRadius(radius) || radius == radial_.radius)
        return;
    radial_.radius = radius;
    setMustResizeCache(true);
}

void Arc::changeRadius(const float* radius)
{
    // Goes through updateRadius because setRadius changes the number alone, while drawRect has to
    // remain the square around the circle.
    if (radius && usableRadius(*radius) && *radius != radial_.radius)
        updateRadius(*radius, center());
}

void Arc::changeClosePath(bool flag)
{
    if (flag == closePath())
        return;
    g2Flags_.set(Closepath, flag);
    redrawIf(true);
}

void Arc::getStartAngle(float* start, float* end, float* radius, NSRect* rect) const
{
    if (start)
        *start = startAngle_;
    if (end)
        *end = endAngle_;
    if (radius)
        *radius = radial_.radius;
    if (rect)
        *rect = drawRect_;
}

void Arc::setStartAngle(float start, float end, float radius, const NSRect& rect)
{
    // The values are taken as they come, without usableAngle or usableRadius, so the caller passes
    // a set that belongs together, such as one read by getStartAngle.
    startAngle_ = start;
    endAngle_ = end;
    radial_.radius = radius;
    drawRect_ = rect;
    getReadyToDisplay();
    setMustResizeCache(true);
}

// ---- Geometry

void Arc::updateRadius(float radius, NSPoint center)
{
    // Radius and drawRect_ change together: radius 50 about (100, 100) gives the origin (50, 50)
    // and a side of 100.
    radial_.radius = radius;
    drawRect_ = NSMakeRect(center.x - radius, center.y - radius, 2 * radius, 2 * radius);
    getReadyToDisplay();
    setMustResizeCache(true);
}

void Arc::getRadiusFromCenter(NSPoint center, NSPoint start, bool constrain)
{
    // Only the angle is snapped; the radius stays the true distance. Centre (100, 100) and start
    // (130, 140) give radius 50 and about 53.1 degrees, or 60 when constrained. Both angles end up
    // equal, which isValid refuses until a sweep has moved the end.
    float angle = angleFrom(center, start);
    if (constrain)
        angle = snappedAngle(angle);
    startAngle_ = endAngle_ = angle;
    updateRadius(std::hypot(start.x - center.x, start.y - center.y), center);
}

float Arc::middleAngle() const
{
    // The sweep is measured in the drawing direction and made non-negative, so it holds for an arc
    // that crosses 0. From 300 to 30 with isArcn_ false, -270 becomes 90 and the middle is 345.
    float sweep = std::fmod(isArcn_ ? startAngle_ - endAngle_ : endAngle_ - startAngle_, 360.0f);
    if (sweep < 0)
        sweep += 360;
    return isArcn_ ? startAngle_ - sweep / 2 : startAngle_ + sweep / 2;
}

NSPoint Arc::pointForAngle(float angle, NSPoint center, bool upward) const
{
    const double r = radial_.radius, a = radians(angle);
    const double dy = r * std::sin(a);
    return NSMakePoint(float(r * std::cos(a) + center.x), float(upward ? center.y + dy : center.y - dy));
}

void Arc::getStartPoint(NSPoint* start, NSPoint* end, NSPoint center, bool upward) const
{
    const NSPoint s = pointForAngle(startAngle_, center, upward), e = pointForAngle(endAngle_, center, upward);
    float points[4] = {s.x, s.y, e.x, e.y};
    Transform::transformPoints(points, 2, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &center.x,
                               &center.y, useSkew());
    if (start)
        *start = NSMakePoint(points[0], points[1]);
    if (end)
        *end = NSMakePoint(points[2], points[3]);
}

float Arc::angleFrom(NSPoint center, NSPoint point)
{
    return float(std::atan2(double(point.y - center.y), double(point.x - center.x)) * DegreesPerRadian);
}

NSRect Arc::circleBox() const
{
    const NSPoint c = center();
    const float w = drawRect_.size.width * std::fabs(xscale_), h = drawRect_.size.height * std::fabs(yscale_);
    return NSMakeRect(c.x - w / 2, c.y - h / 2, w, h);
}

NSPoint Arc::unflipped(NSPoint point) const
{
    const NSPoint c = center();
    return NSMakePoint(hFlip() ? 2 * c.x - point.x : point.x, vFlip() ? point.y : 2 * c.y - point.y);
}

// ---- Quarters

int Arc::quadForAngle(float angle) const
{
    // The quarter is found for the usual flip first. Without the vertical flip upper and lower
    // swap (3 - q), and a horizontal flip swaps left and right (q ^ 1). An angle of 45 gives 0,
    // then 3 without vFlip(), then 2 with hFlip() as well.
    const float a = normalized(angle);
    int q = a >= 0 ? (a < 90 ? 0 : 1) : (a >= -90 ? 3 : 2);
    if (!vFlip())
        q = 3 - q;
    if (hFlip())
        q ^= 1;
    return q;
}

std::array<bool, 4> Arc::getQuads() const
{
    std::array<bool, 4> quads{};
    const int qs = quadForAngle(startAngle_), qe = quadForAngle(endAngle_);
    // Both ends in one quarter can mean a short piece or nearly a full turn, told apart by the
    // direction. With isArcn_ false, 10 to 80 covers quarter 0 alone, while 80 to 10 passes
    // through all four.
    if (qs == qe) {
        const float s = normalized(startAngle_), e = normalized(endAngle_);
        const bool aroundTheCircle = (e < s && !isArcn_) || (s < e && isArcn_);
        if (aroundTheCircle)
            quads.fill(true);
        else
            quads[std::size_t(qs)] = true;
        return quads;
    }
    // The walk follows rising angles, so for isArcn_ it starts from the end angle. Quarter numbers
    // rise with them unless the drawing is mirrored, where adding 3 modulo 4 steps back by one.
    // With the usual flip, 45 to 200 marks 0, 1 and 2.
    const int step = mirrored() ? 3 : 1;
    const int first = isArcn_ ? qe : qs, last = isArcn_ ? qs : qe;
    for (int q = first;; q = (q + step) % 4) {
        quads[std::size_t(q)] = true;
        if (q == last)
            break;
    }
    return quads;
}

NSRect Arc::quarter(int q) const
{
    const NSRect box = circleBox();
    const float w = box.size.width / 2, h = box.size.height / 2;
    const float x = (q == 0 || q == 3) ? box.origin.x + w : box.origin.x;
    const float y = (q == 0 || q == 1) ? box.origin.y + h : box.origin.y;
    return NSMakeRect(x, y, w, h);
}

bool Arc::arcHit(NSPoint point) const
{
    const std::array<bool, 4> quads = getQuads();
    // A press anywhere in a covered quarter counts, not just one on the curve, with 3 units and
    // half the outline's width to spare around it.
    const float grow = 3 + (useOutline() ? linewidth_ / 2 : 0);
    for (int q = 0; q < 4; ++q)
        if (quads[std::size_t(q)] && NSPointInRect(point, NSInsetRect(quarter(q), -grow, -grow)))
            return true;
    return false;
}

// ---- Hits and knobs

bool Arc::hit(NSPoint point) { return isActive() && !isLocked() && isVisible() && arcHit(point); }

int Arc::checkIfKnobHit(NSPoint point)
{
    if (handledByGraphic(KnobTestOperation))
        return Graphic::checkIfKnobHit(point);
    if (!isActive() || !isVisible()
        || !NSPointInRect(point, NSInsetRect(bounds_, -knobWidth() / 2, -knobHeight() / 2)))
        return NoHit;
    if (isSelected()) {
        const float side = 1 + std::ceil(knobHeight() / zoom());
        // The press is brought into the frame of the angles, to match upward true below. The
        // centre is tested before the ends, so it wins where knobs overlap on a small arc.
        const NSPoint c = center(), p = unflipped(point);
        if (inSquare(p, c, side))
            return CenterKnob;
        NSPoint start, end;
        getStartPoint(&start, &end, c, true);
        if (inSquare(p, start, side))
            return StartKnob;
        if (inSquare(p, end, side))
            return EndKnob;
    }
    return arcHit(point) ? BodyHit : NoHit;
}

bool Arc::create(Event* event, PageViewServices* view)
{
    LoopScope scope(zoomer_, window_, view);
    return ArcCreation(*this, event, view).run();
}

void Arc::resize(Event* event, int code, PageViewServices* view)
{
    LoopScope scope(zoomer_, window_, view);
    MetaGraphic::resize(event, code, view);
}

int Arc::moveCorner(int code, NSPoint point, bool constrain)
{
    if (code == CenterKnob) {
        // The old middle of the arc is the reference: the new radius is its distance from the
        // dragged centre. With the middle at (150, 100), pulling the centre from (100, 100) to
        // (80, 100) raises the radius from 50 to 70.
        const NSPoint middle = unflipped(pointForAngle(middleAngle(), center(), true));
        updateRadius(std::hypot(point.x - middle.x, point.y - middle.y), point);
        talkToZoomer(radial_.radius, localized(QStringLiteral("Quillo"), QStringLiteral("Radius")));
    } else if (code == StartKnob || code == EndKnob) {
        const Event* current = window_ ? window_->currentEvent() : nullptr;
        // Outside a loop window_ is null and constrain alone decides. Snapping goes to the nearest
        // multiple of 15: 52 becomes 45 and 53 becomes 60.
        const bool snap = constrain || (current && (current->modifierFlags() & NSAlternateKeyMask));
        float angle = angleFrom(center(), unflipped(point));
        if (snap)
            angle = snappedAngle(angle);
        (code == StartKnob ? startAngle_ : endAngle_) = angle;
        talkToZoomer(angle, localized(QStringLiteral("Quillo"), QStringLiteral("Degrees")));
        redrawIf(true);
    }
    recalcOuterBounds();
    return code;
}

bool Arc::isValid()
{
    // This is more than a query: a valid arc is announced to the inspector, and an invalid one is
    // reported to the application services.
    if (startAngle_ != endAngle_ && radial_.radius > 4) {
        if (InspectorServices* controller = ApplicationServices::shared().inspector())
            controller->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

// ---- The rectangle to redraw

// The covered quarter, or the union of the first and last covered ones in the order 0 to 3.
NSRect Arc::coveredQuartersRect(const std::array<bool, 4>& quads) const
{
    int first = -1, last = -1;
    for (int q = 0; q < 4; ++q) {
        if (!quads[std::size_t(q)])
            continue;
        if (first < 0)
            first = q;
        last = q;
    }
    // Needs at least one covered quarter, which getQuads provides. The union suits one quarter or
    // two neighbours: 0 and 3 make the right half. For 0, 1 and 3 it would lose quarter 1, so
    // extendedBounds leaves larger counts to MetaGraphic.
    return NSUnionRect(quarter(first), quarter(last));
}

void Arc::getCopyRect()
{
    MetaGraphic::getCopyRect();
    if (showsArrows()) {
        const float reach = std::ceil(arrowReach());
        copyRect_ = NSInsetRect(copyRect_, -reach, -reach);
    }
}

// An arc of one or two quarters redraws only those quarters, with its outline, knobs and arrow heads;
// copies, shadows and skew reach beyond them, and a resize shows the whole circle.
NSRect Arc::extendedBounds() const
{
    const std::array<bool, 4> quads = getQuads();
    const long covered = std::count(quads.begin(), quads.end(), true);
    const bool plain = !useSkew() && !useShadow() && !useMultiple() && DrawStatus != 1 && !g2Flag(RotationSet);
    if (!plain || covered > 2)
        return MetaGraphic::extendedBounds();
    // With line width 1.5 and knobs 6 wide the margin is 1 + 2 + 6 = 9; arrow heads add 13.75, cut
    // to 22 in all.
    float k = std::trunc(useOutline() ? 1 + std::ceil(linewidth_) + knobWidth() : knobWidth() + 1);
    if (useOutline() && useNeon())
        k = std::trunc(k + outline_.endWidth);
    if (showsArrows())
        k = std::trunc(k + arrowReach());
    return NSIntegralRect(NSInsetRect(coveredQuartersRect(quads), -k, -k));
}

// ---- Transform

void Arc::unscale(Object*)
{
    if (xscale_ == 1 && yscale_ == 1)
        return;
    // One radius can't hold uneven scales, so the larger factor wins: 2 by 3 on radius 10 gives a
    // circle of radius 30.
    const float r = std::max(std::fabs(xscale_), std::fabs(yscale_)) * radial_.radius;
    xscale_ = yscale_ = 1;
    updateRadius(r, center());
}

void Arc::revertToDefaultMatrix()
{
    MetaGraphic::revertToDefaultMatrix();
    // The arc's default includes the vertical flip set in init, on which the negated angles of the
    // path rely.
    g2Flags_.set(FlipV, true);
    redrawIf(true);
    getReadyToDisplay();
}

// The arc keeps its own flips and its open or closed form, which are its shape rather than effects, and
// it is never turned.
void Arc::takeEffectsFrom(Graphic* other)
{
    const bool flipV = vFlip(), flipH = hFlip(), closed = closePath();
    MetaGraphic::takeEffectsFrom(other);
    g2Flags_.set(FlipV, flipV);
    g2Flags_.set(FlipH, flipH);
    g2Flags_.set(Closepath, closed);
    g2Flags_.set(RotationSet, false);
}

// ---- Inspectors and readouts

Object* Arc::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->arcInspector() : nullptr;
}

Object* Arc::firstInspector() { return defaultInspector(); }

void Arc::talkToZoomer(float value, const QString& label) const
{
    if (!zoomer_)
        return;
    // The sign is shown for positive values too, so 45 reads as +45 before the label.
    zoomer_->setSelectedGraphicName(value == NoValue ? label : QString::asprintf("%+3.0f ", double(value)) + label);
}

// ---- Archive

void Arc::encodeWithCoder(Archiver& coder) const
{
    MetaGraphic::encodeWithCoder(coder);
    coder.encodeValues("cfff", int(isArcn_), radial_.radius, startAngle_, endAngle_);
}

void Arc::initWithCoder(Unarchiver& coder)
{
    MetaGraphic::initWithCoder(coder);
    int arcn = 0;
    float radius = 0, start = 0, end = 0;
    coder.decodeValues("cfff", &arcn, &radius, &start, &end);
    // The numbers are checked as locals before the fields take them, and NaN or values out of
    // range are reported as damage.
    if (!usableRadius(radius))
        coder.raiseDamaged(QStringLiteral("an arc radius of %1").arg(double(radius)));
    if (!usableAngle(start) || !usableAngle(end))
        coder.raiseDamaged(QStringLiteral("arc angles of %1 and %2").arg(double(start)).arg(double(end)));
    isArcn_ = arcn != 0;
    radial_.radius = radius;
    startAngle_ = start;
    endAngle_ = end;
    // setRotation does nothing for an arc, so a rotation read by the base class has to be cleared
    // directly.
    rotation_ = 0;
    g2Flags_.set(RotationSet, false);
}

void Arc::registerAttributes()
{
    AttributeRows<Arc> t;
    t.getter("startAngle", &Arc::startAngle);
    t.getter("startAnglePtr", &Arc::startAnglePtr);
    // The cast picks the one-argument overload over the four-argument form that undo uses.
    t.setter("setStartAngle:", static_cast<void (Arc::*)(float)>(&Arc::setStartAngle));
    t.setter("changeStartAngle:", &Arc::changeStartAngle);
    t.getter("endAngle", &Arc::endAngle);
    t.getter("endAnglePtr", &Arc::endAnglePtr);
    t.setter("setEndAngle:", &Arc::setEndAngle);
    t.setter("changeEndAngle:", &Arc::changeEndAngle);
    t.getter("isArcn", &Arc::isArcn);
    t.setter("setIsArcn:", &Arc::setIsArcn);
}
