/*
 * Creates and resizes an effect graphic with the mouse, and sizes, moves or unscales it by value.
 * During a scaling drag drawRect_ and the scales stay as they were: each event turns the pointer
 * into size and centre deltas, from which bounds_ and the rubber outline are worked out, and only
 * after the loop do the deltas go into the scales and drawRect_. The deltas are shared by the
 * whole file, so only one resize can be in progress, and they must be set before the outline or
 * the final scale is computed. A graphic that needs no scale takes another path, where Graphic
 * changes bounds_ and drawRect_ is made equal to it.
 */
#include "effects/model/MetaGraphicResize.h"
#include "canvas/mouse/TrackingEvents.h"
#include "effects/model/MetaGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/Transform.h"
#include "graphics/VDRect.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/PSMatrix.h"
#include "platform/foundation/ConsoleNote.h"
#include <algorithm>
#include <cmath>

namespace {

// The step of the resize in progress: the width and height change, the shift of drawRect's centre,
// and whether this resize changes bounds instead of the scale.
float dscaleX = 0;
// These two are lengths and not factors; resizedFactor turns them into a scale.
float dscaleY = 0;
float dtransX = 0;
float dtransY = 0;
bool dontScaleAtAll = false;

void clearDeltas() { dscaleX = dscaleY = dtransX = dtransY = 0; }

// Outside a resize the graphics see no step in progress.
class ResizeState {
public:
    ResizeState() = default;
    // Runs on every way out of resize, early returns included. The object is declared before the
    // ResizeScope there, so it is destroyed after it and the deltas last until tracking has ended.
    ~ResizeState()
    {
        clearDeltas();
        dontScaleAtAll = false;
    }
    ResizeState(const ResizeState&) = delete;
    ResizeState& operator=(const ResizeState&) = delete;
};

// factor * (extent + delta) / extent, or the factor itself where that would be 0 or not finite: a
// zero or infinite scale would reach the copy rectangle, the bounds and saved documents.
float resizedFactor(float factor, float extent, float delta)
{
    // Factor 2, extent 100 and delta 50 give 3. A delta of -100 would give 0, and an extent of 0
    // no finite value, so both keep the old factor; -150 gives -1 and is accepted, a scale that
    // mirrors.
    const float next = (extent + delta) / extent * factor;
    return next != 0 && std::isfinite(next) ? next : factor;
}

float keptIfUnusable(float next, float old) { return next != 0 && std::isfinite(next) ? next : old; }

// A knob code found in two of these four tests is a corner: 16 is left and bottom, 12 right and
// bottom, 3 left and top, 15 right and top. Codes 1, 13, 4 and 7 are the left, right, bottom and
// top sides.
bool movesLeftEdge(int code) { return code == 16 || code == 1 || code == 3; }
bool movesRightEdge(int code) { return code == 12 || code == 13 || code == 15; }
bool movesBottomEdge(int code) { return code == 16 || code == 4 || code == 12; }
bool movesTopEdge(int code) { return code == 3 || code == 7 || code == 15; }

// DrawStatus 1, the creating bit and periodic events for the time of the loop, the focus locked on the
// page; all restored when the loop ends, also by an exception.
class ResizeScope {
public:
    // DrawStatus is remembered here but changed only in beginTracking, so the restore is right
    // even if tracking never starts.
    ResizeScope(MetaGraphic& graphic, PageViewServices* view, bool creating)
        : graphic_(graphic), view_(view), events_(view->window()), savedDrawStatus_(Graphic::DrawStatus)
    {
        view_->lockFocus();
        if (creating)
            graphic_.setGx2Flags(graphic_.gx2Flags() | (1 << MetaGraphic::Creating));
    }
    ~ResizeScope()
    {
        // resize has usually called this already; a second call only writes the same saved status
        // again.
        endTracking();
        graphic_.setGx2Flags(graphic_.gx2Flags() & ~(1 << MetaGraphic::Creating));
        view_->unlockFocus();
    }
    ResizeScope(const ResizeScope&) = delete;
    ResizeScope& operator=(const ResizeScope&) = delete;

    TrackingEvents& events() { return events_; }
    void beginTracking(bool periodic)
    {
        Graphic::DrawStatus = 1;
        if (periodic)
            events_.startPeriodic();
    }
    void endTracking()
    {
        events_.stopPeriodic();
        Graphic::DrawStatus = savedDrawStatus_;
    }

private:
    MetaGraphic& graphic_;
    PageViewServices* view_;
    TrackingEvents events_;
    int savedDrawStatus_;
};

void flush(Window* window)
{
    if (window)
        window->flushWindow();
}

// Null when there is no inspector, so callers must test the result.
InspectorNudger* nudger()
{
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    return inspector ? inspector->nudger() : nullptr;
}

}

void MetaGraphicResize::setInitialBounds(MetaGraphic& graphic) { graphic.bounds_.size = NSMakeSize(0, 0); }

void MetaGraphicResize::setGeometry(MetaGraphic& graphic, const MetaGraphic::Geometry& geometry)
{
    // The bounds serve as the outer bounds too and are not worked out from the other values. The
    // cache shows the old geometry, so it is dropped and marked for a new size.
    graphic.bounds_ = graphic.outerBounds_ = geometry.bounds;
    graphic.drawRect_ = geometry.inner;
    graphic.xscale_ = geometry.xscale;
    graphic.yscale_ = geometry.yscale;
    graphic.freeCache();
    graphic.setMustResizeCache(true);
}

// True when nothing sets the drawn shape apart from its rectangle: scale 1, no rotation, copies or
// shadow, and a skew of x 0 and y 1, which is the neutral one. Then bounds_ can be changed
// directly. okToNotScale can still refuse.
bool MetaGraphicResize::resizesWithoutScale(const MetaGraphic& graphic)
{
    const bool neutralSkew = !graphic.useSkew() || (graphic.skew_.xShear == 0 && graphic.skew_.yShear == 1);
    return graphic.xscale_ == 1 && graphic.yscale_ == 1 && !graphic.g2Flag(MetaGraphic::RotationSet)
        && !graphic.useMultiple() && !graphic.useShadow() && neutralSkew && graphic.okToNotScale();
}

// ---- Creation

bool MetaGraphicResize::create(MetaGraphic& graphic, Event* event, PageViewServices* view)
{
    if (graphic.handledByGraphic(MetaGraphic::CreationOperation))
        return graphic.Graphic::create(event, view);
    if (!event || !view)
        return false;
    // The snapped mouse-down point becomes the origin from which the drag stretches the rectangle,
    // so it must be set before resize runs.
    graphic.bounds_.origin = view->gridOrGuide(view->convertPointFromBase(event->locationInWindow()));
    graphic.setInitialBounds();
    graphic.resize(event, MetaGraphic::CreationKnob, view);
    // Rounds outwards to whole units, after the drag so that its steps stay exact.
    if (!graphic.extraPrecise())
        graphic.bounds_ = NSIntegralRect(graphic.bounds_);
    // A new graphic starts with its path rectangle equal to its bounds, and this must hold before
    // it is made ready to display.
    graphic.drawRect_ = graphic.bounds_;
    graphic.getReadyToDisplay();
    return graphic.keepIfValid(view);
}

// ---- The resize loop

void MetaGraphicResize::resize(MetaGraphic& graphic, Event* event, int code, PageViewServices* view)
{
    if (!event || !view)
        return;
    const bool creating = code == MetaGraphic::CreationKnob;
    const ResizeState state;
    // Decided once before the drag, so that all its steps take the same path even if the graphic's
    // state changes on the way. A creation never sets it.
    dontScaleAtAll = !creating && graphic.resizesWithoutScale();
    if (graphic.handledByGraphic(MetaGraphic::ResizeOperation) || dontScaleAtAll) {
        graphic.Graphic::resize(event, code, view);
        return;
    }
    Window* window = view->window();
    clearDeltas();
    // These returns come before the ResizeScope, so no focus, event or flag has to be undone.
    if (!graphic.isActive() || !graphic.isVisible() || !graphic.isSelected() || code == MetaGraphic::BodyHit)
        return;
    const NSRect oldRect = graphic.bounds_;
    graphic.oldRect_ = oldRect;

    // The Alternate key reverses the graphic's default, so holding it frees a graphic that is
    // constrained by default.
    bool constrain = event->modifierFlags() & NSAlternateKeyMask;
    if (graphic.constrainByDefault())
        constrain = !constrain;
    // Taken before the drag changes bounds_; a rectangle without width or height, such as one just
    // being created, counts as square.
    const float ratio = graphic.bounds_.size.width == 0 || graphic.bounds_.size.height == 0
        ? 1
        : graphic.bounds_.size.width / graphic.bounds_.size.height;

    ResizeScope scope(graphic, view, creating);
    // The order matters: the graphic is inactive while the page caches its area and active again
    // before it is drawn over it. The area is measured after deselecting and before deactivating.
    graphic.deselect();
    const NSRect firstRect = graphic.extendedBounds();
    graphic.deactivate();
    view->cache(firstRect, false);
    graphic.activate();
    const bool canScroll = view->canScroll();
    // Periodic events are needed only where the page can scroll: with the mouse held still, a
    // scrolled page gives another page point for the same window location, and the drag goes on.
    scope.beginTracking(canScroll);
    graphic.draw(NSRect{});
    flush(window);

    NSRect lastRect = firstRect;
    NSPoint lastPoint = NSMakePoint(-1, -1);
    const unsigned mask = TrackingEvents::DragUpOrPeriodicMask;
    // The type is tested after the body, so the position of the mouse-up itself still moves the
    // corner before the loop ends.
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        current = scope.events().next(mask, current->locationInWindow());
        const NSPoint p = view->gridOrGuide(view->convertPointFromBase(current->locationInWindow()));
        if (p == lastPoint)
            continue;
        // The code returned replaces the old one, as the knob being dragged may change from step
        // to step.
        code = graphic.moveCorner(code, p, constrain);
        if (constrain && creating)
            graphic.constrainCorner(code, ratio);
        graphic.afterConstrainInResize();
        // The old area is repainted and the new shape drawn with flushing held back, so both reach
        // the screen together.
        if (window)
            window->disableFlushWindow();
        view->drawRect(lastRect);
        if (canScroll) {
            view->updateRulers(nullptr);
            view->scrollPointToVisible(p);
        }
        // lastRect may change only after the old area has been repainted, since it names what the
        // next step has to erase.
        lastRect = graphic.extendedBounds();
        graphic.draw(NSRect{});
        view->updateRulers(VDRect::rect(graphic.bounds_).get());
        if (InspectorNudger* n = nudger())
            n->loadBounds(graphic.bounds_);
        if (window)
            window->enableFlushWindow();
        flush(window);
        lastPoint = p;
        PSWait();
    }
    // Tracking ends before the graphic is selected again, so that selecting and the final drawing
    // see the earlier DrawStatus.
    scope.endTracking();
    graphic.select();

    // Here the last deltas become permanent. The scale and drawRect_ both have to change before
    // getReadyToDisplay, which prepares the graphic from them; a drag that ends at the starting
    // size leaves them alone.
    if (!creating && graphic.scaleWhenCornerMoved() && graphic.bounds_.size != oldRect.size) {
        graphic.setMustResizeCache(true);
        graphic.gx2Flags_.set(MetaGraphic::WasResized, true);
        graphic.updateScaleAfterResize();
        graphic.drawRect_.origin.x += dtransX;
        graphic.drawRect_.origin.y += dtransY;
        graphic.getReadyToDisplay();
    }
    // Must run while the scope lives, because afterResize asks whether the graphic is still being
    // created.
    graphic.afterResize();
    // Covers the area before the drag, that of the last step and that of the finished graphic, as
    // the three can differ.
    view->cache(NSUnionRect(NSUnionRect(firstRect, lastRect), graphic.extendedBounds()), false);
    view->updateRulers(nullptr);
    flush(window);
}

int MetaGraphicResize::moveCorner(MetaGraphic& graphic, int code, NSPoint point, bool constrain)
{
    if (graphic.handledByGraphic(MetaGraphic::CornerMoveOperation) || dontScaleAtAll)
        return graphic.Graphic::moveCorner(code, point, constrain);
    // While creating there is no scale to work out, so Graphic moves the corner of bounds_
    // directly.
    if (graphic.creating())
        return graphic.Graphic::reallyMoveCorner(code, point, constrain);
    code = graphic.reallyMoveCorner(code, point, constrain);
    // Comes after the corner has moved, since bounds_ has just changed.
    graphic.recalcOuterBounds();
    return code;
}

int MetaGraphicResize::reallyMoveCorner(MetaGraphic& graphic, int code, NSPoint p, bool constrain)
{
    if (graphic.handledByGraphic(MetaGraphic::CornerMoveOperation) || dontScaleAtAll) {
        code = graphic.Graphic::reallyMoveCorner(code, p, constrain);
        // Keeps the path rectangle equal to the bounds at each step, which is what resizing
        // without a scale relies on.
        if (dontScaleAtAll)
            graphic.drawRect_ = graphic.bounds_;
        return code;
    }
    // Takes the pointer back into the unrotated, unflipped frame, where the knobs lie on plain
    // edges. A flip mirrors it about the centre: with cx 50, x 80 becomes 20. The rotation is then
    // undone with the negative angle.
    const float cx = NSMidX(graphic.drawRect_), cy = NSMidY(graphic.drawRect_);
    if (graphic.hFlip())
        p.x = 2 * cx - p.x;
    if (graphic.vFlip())
        p.y = 2 * cy - p.y;
    float point[2] = {p.x, p.y};
    Transform::transformPoints(point, 1, 1, 1, -graphic.rotation_, 0, 0, 0, 1, &cx, &cy, false);

    // Scaled and skewed but not rotated, so its half sizes can be compared with the pointer offset
    // just computed.
    NSRect t = graphic.drawRect_;
    Transform::transformRect(&t, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear,
                             &cx, &cy, graphic.useSkew());
    graphic.setDeltasForCorner(code, t.size.width / 2, t.size.height / 2, NSMakePoint(point[0] - cx, point[1] - cy),
                               constrain);

    const float origin[2] = {0, 0};
    // The shift was found in the unrotated frame. It is turned and flipped back as a vector about
    // 0, 0 and stored again in page terms, as drawResizing and resize use it.
    float shift[2] = {dtransX, dtransY};
    Transform::transformPoints(shift, 1, 1, 1, graphic.rotation_, 0, 0, 0, 1, &origin[0], &origin[1], false,
                               graphic.hFlip(), graphic.vFlip());
    dtransX = shift[0];
    dtransY = shift[1];

    float sx = 1, sy = 1;
    if (t.size.width != 0 && t.size.height != 0) {
        // Worked out from the scales the drag started with, which stay unchanged until it ends, so
        // rounding does not build up from step to step. The result serves only for bounds_.
        sx = resizedFactor(graphic.xscale_, t.size.width, dscaleX);
        sy = resizedFactor(graphic.yscale_, t.size.height, dscaleY);
    }
    NSRect moved = NSOffsetRect(graphic.drawRect_, dtransX, dtransY);
    // The transform is taken about the shifted centre, so the edge opposite the knob stays in
    // place.
    const float mx = cx + dtransX, my = cy + dtransY;
    Transform::transformRect(&moved, sx, sy, graphic.rotation_, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear, &mx,
                             &my, graphic.useSkew(), graphic.hFlip(), graphic.vFlip());
    graphic.bounds_ = moved;
    return code;
}

// hw and hh are half sizes, and offset runs from the centre to the pointer. With hw 50, a right
// knob dragged to px 70 gives a width change of 20 and a centre shift of 10; a left knob at -70
// gives 20 and -10.
void MetaGraphicResize::setDeltasForCorner(int code, float hw, float hh, NSPoint offset, bool constrain)
{
    clearDeltas();
    const float px = offset.x, py = offset.y;
    // Width over height; the tiny divisor stands in for a height of 0, to avoid dividing by it.
    const float r = hw / (hh == 0 ? 1e-9f : hh);
    const bool known = movesLeftEdge(code) || movesRightEdge(code) || movesBottomEdge(code) || movesTopEdge(code);
    // A code that moves no edge leaves all deltas at 0, so the size stays as it is.
    if (!known) {
        if (!constrain)
            consoleNote("corner == %d\n", code);
        return;
    }
    if (movesLeftEdge(code))
        dscaleX = -(hw + px);
    else if (movesRightEdge(code))
        dscaleX = px - hw;
    if (movesBottomEdge(code))
        dscaleY = -(hh + py);
    else if (movesTopEdge(code))
        dscaleY = py - hh;

    if (constrain) {
        // A side knob carries the other dimension along in proportion: at a ratio of 2, a width
        // change of 20 adds 10 to the height, evenly about the centre because that axis gets no
        // shift.
        if (code == MetaGraphic::LeftKnob || code == MetaGraphic::RightKnob) {
            dscaleY = dscaleX / r;
        } else if (code == MetaGraphic::BottomKnob || code == MetaGraphic::TopKnob) {
            dscaleX = r * dscaleY;
        } else {
            // The fixed corner lies opposite the knob.
            const float fixedX = movesLeftEdge(code) ? hw : -hw;
            const float fixedY = movesBottomEdge(code) ? hh : -hh;
            // Compares the pointer's box, measured from the fixed corner, with the ratio and lets
            // the smaller side rule. For half sizes 50 and 25 and the top right knob at 90, 35, q
            // is 140 / 60 = 2.33, above 2, so the height change of 10 gives a width change of 20.
            // A pointer level with the fixed corner makes q infinite, and the height rules too.
            const float q = (px - fixedX) / (py - fixedY);
            if (std::fabs(q) > r)
                dscaleX = r * dscaleY;
            else
                dscaleY = dscaleX / r;
        }
    }
    // Each centre shift follows its own edge; a side knob's other shift stays 0.
    if (movesLeftEdge(code))
        dtransX = -dscaleX / 2;
    else if (movesRightEdge(code))
        dtransX = dscaleX / 2;
    if (movesBottomEdge(code))
        dtransY = -dscaleY / 2;
    else if (movesTopEdge(code))
        dtransY = dscaleY / 2;
}

// Measures the drawn size as it was before the drag and applies the last deltas to it. Call it
// once for each drag, while the deltas are still set: a second call would add them again.
void MetaGraphicResize::updateScaleAfterResize(MetaGraphic& graphic)
{
    const float cx = NSMidX(graphic.drawRect_), cy = NSMidY(graphic.drawRect_);
    NSRect t = graphic.drawRect_;
    Transform::transformRect(&t, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear,
                             &cx, &cy, graphic.useSkew(), graphic.hFlip(), graphic.vFlip());
    // No factor can be found from a size of 0, so both scales fall back to 1.
    if (t.size.width == 0 || t.size.height == 0) {
        graphic.xscale_ = graphic.yscale_ = 1;
        return;
    }
    graphic.xscale_ = resizedFactor(graphic.xscale_, t.size.width, dscaleX);
    graphic.yscale_ = resizedFactor(graphic.yscale_, t.size.height, dscaleY);
}

void MetaGraphicResize::afterResize(MetaGraphic& graphic)
{
    // Covers a resize that used no scale and a new graphic that needs none; the others got their
    // final geometry from the scale update.
    if (dontScaleAtAll || (graphic.creating() && graphic.resizesWithoutScale()))
        graphic.nonScaledTweak();
}

// Pulls the path in by half the widest stroke, rounded up, so the outline stays within the
// rectangle given: a width of 5 insets by 3, and 100 by 60 becomes 94 by 54. Without an outline
// the rectangle is used whole.
void MetaGraphicResize::nonScaledTweak(MetaGraphic& graphic)
{
    float width = graphic.outWidth();
    if (graphic.useNeon() && graphic.outline_.endWidth > width)
        width = graphic.outline_.endWidth;
    const float half = std::ceil(width / 2);
    if (graphic.useOutline() && half >= 1)
        graphic.bounds_ = NSInsetRect(graphic.bounds_, half, half);
    graphic.drawRect_ = graphic.bounds_;
    graphic.outerBounds_ = graphic.bounds_;
    graphic.getReadyToDisplay();
    graphic.setMustResizeCache(true);
}

// ---- Sizing, moving, unscaling

void MetaGraphicResize::changeXscaleAndYscale(MetaGraphic& graphic, float x, float y)
{
    // Each axis is checked by itself: x 0 with y 2 keeps the old x scale and still takes the new
    // y.
    graphic.Graphic::changeXscaleAndYscale(keptIfUnusable(x, graphic.xscale_), keptIfUnusable(y, graphic.yscale_));
    graphic.resizeIf(true);
}

void MetaGraphicResize::sizeTo(MetaGraphic& graphic, float width, float height)
{
    if (graphic.resizesWithoutScale()) {
        graphic.bounds_.size = NSMakeSize(width, height);
        graphic.nonScaledTweak();
    } else {
        // The scale grows in proportion to the bounds: 200 wide at scale 1.5, sized to 300, gives
        // 2.25. A side of 0 has no proportion, so its scale stays.
        const float sx
            = graphic.bounds_.size.width == 0 ? graphic.xscale_ : graphic.xscale_ * width / graphic.bounds_.size.width;
        const float sy = graphic.bounds_.size.height == 0 ? graphic.yscale_
                                                          : graphic.yscale_ * height / graphic.bounds_.size.height;
        graphic.changeXscaleAndYscale(sx, sy);
        graphic.getReadyToDisplay();
    }
    graphic.setMustResizeCache(true);
}

void MetaGraphicResize::sizeToNaturalAspectRatio(MetaGraphic& graphic)
{
    // The longer side becomes both sides, so the result is a square and the graphic does not
    // shrink along either side.
    const float side = std::max(graphic.bounds_.size.width, graphic.bounds_.size.height);
    graphic.sizeTo(side, side);
}

void MetaGraphicResize::moveBy(MetaGraphic& graphic, const NSPoint* offset)
{
    if (!offset)
        return;
    // drawRect follows bounds by exactly the distance Graphic moved it (whole device pixels unless moves
    // are exact), so the two never drift apart.
    const NSPoint before = graphic.bounds_.origin;
    graphic.Graphic::moveBy(offset);
    graphic.drawRect_.origin.x += graphic.bounds_.origin.x - before.x;
    graphic.drawRect_.origin.y += graphic.bounds_.origin.y - before.y;
}

void MetaGraphicResize::unscale(MetaGraphic& graphic, Object*)
{
    graphic.xscale_ = graphic.yscale_ = 1;
    // The size on the page is not undone but taken over: bounds_ becomes the path rectangle at
    // scale 1. This must precede getReadyToDisplay.
    graphic.drawRect_ = graphic.bounds_;
    graphic.getReadyToDisplay();
}

// ---- The rubber outline

float MetaGraphicResize::drawResizingLineWidth(const MetaGraphic& graphic)
{
    return graphic.useOutline() && graphic.useNeon() ? graphic.outline_.endWidth : graphic.outWidth();
}

void MetaGraphicResize::drawResizing(MetaGraphic& graphic)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    setDrawingColor(
        *ctx, (graphic.useOutline() && graphic.useNeon() ? graphic.outline_.endColor : graphic.borderColor_).get());
    if (graphic.overSample())
        graphic.setAntiAliasOff();
    VDsetlinewidth(graphic.drawResizingLineWidth());
    // In these two cases bounds_ itself is what the drag changes, so it is framed without a
    // transform.
    if (graphic.creating() || dontScaleAtAll) {
        PSFramedRectangle(graphic.bounds_.origin.x, graphic.bounds_.origin.y, graphic.bounds_.size.width,
                          graphic.bounds_.size.height);
        return;
    }
    const float w = graphic.drawRect_.size.width, h = graphic.drawRect_.size.height;
    const float cx = NSMidX(graphic.drawRect_), cy = NSMidY(graphic.drawRect_);
    NSRect r = graphic.drawRect_;
    Transform::transformRect(&r, graphic.xscale_, graphic.yscale_, 0, 0, 0, graphic.skew_.xShear, graphic.skew_.yShear,
                             &cx, &cy, graphic.useSkew(), graphic.hFlip(), graphic.vFlip());
    // The preview scale comes from the starting scale and the current deltas and is not stored.
    // With deltas of 0 it equals the present scale.
    const float sx = r.size.width == 0 ? graphic.xscale_ : resizedFactor(graphic.xscale_, r.size.width, dscaleX);
    const float sy = r.size.height == 0 ? graphic.yscale_ : resizedFactor(graphic.yscale_, r.size.height, dscaleY);
    float m[6];
    Transform::getConcatMatrix(m, sx, sy, graphic.rotation_, cx + dtransX, cy + dtransY, graphic.skew_.xShear,
                               graphic.skew_.yShear, nullptr, nullptr, graphic.useSkew(), graphic.hFlip(),
                               graphic.vFlip());
    ctx->gsave();
    ctx->concat(PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]});
    // The matrix puts the origin at the shifted centre, so the unscaled rectangle is drawn around
    // 0, 0.
    PSFramedRectangle(-w / 2, -h / 2, w, h);
    ctx->grestore();
}
