// Interactive creation and resizing of effect graphics, and their sizing, moving and unscaling.
#include "canvas/TrackingEvents.h"
#include "effects/MetaGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/Transform.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/PSMatrix.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The step of the resize in progress: the width and height change, the shift of drawRect's centre,
// and whether this resize changes bounds instead of the scale.
float dscaleX = 0;
float dscaleY = 0;
float dtransX = 0;
float dtransY = 0;
// The mouse handling and the drawing read these values without being passed them. They are shared
// by all graphics, so a second resize started inside a first would clear the first one's step.
bool dontScaleAtAll = false;

void clearDeltas() { dscaleX = dscaleY = dtransX = dtransY = 0; }

// Outside a resize the graphics see no step in progress.
class ResizeState {
public:
    ResizeState() = default;
    // Runs on each way out of resize, the early returns included, so no later drawing picks up a
    // stale step.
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
    // Extent 100, delta 50 and factor 2 give 3. Delta -100 would give 0, so 2 is kept; delta -150
    // gives -1, a drag past the opposite edge. An extent of 0 is not finite and keeps the factor
    // too.
    const float next = (extent + delta) / extent * factor;
    return next != 0 && std::isfinite(next) ? next : factor;
}

float keptIfUnusable(float next, float old) { return next != 0 && std::isfinite(next) ? next : old; }

// A corner code appears in two of these groups and a side code in one: 16 moves left and bottom,
// 12 right and bottom, 3 left and top, 15 right and top, while 1, 13, 4 and 7 move a single edge.
bool movesLeftEdge(int code) { return code == 16 || code == 1 || code == 3; }
bool movesRightEdge(int code) { return code == 12 || code == 13 || code == 15; }
bool movesBottomEdge(int code) { return code == 16 || code == 4 || code == 12; }
bool movesTopEdge(int code) { return code == 3 || code == 7 || code == 15; }

// DrawStatus 1, the creating bit and periodic events for the time of the loop, the focus locked on the
// page; all restored when the loop ends, also by an exception.
class ResizeScope {
public:
    // The view must not be null. DrawStatus is saved here but changed later, in beginTracking.
    ResizeScope(MetaGraphic& graphic, PageViewServices* view, bool creating)
        : graphic_(graphic), view_(view), events_(view->window()), savedDrawStatus_(Graphic::DrawStatus)
    {
        view_->lockFocus();
        if (creating)
            graphic_.setGx2Flags(graphic_.gx2Flags() | (1 << MetaGraphic::Creating));
    }
    // endTracking has usually run by now and runs again here, so it has to bear a second call. The
    // creating bit lasts until this point, which afterResize relies on.
    ~ResizeScope()
    {
        endTracking();
        graphic_.setGx2Flags(graphic_.gx2Flags() & ~(1 << MetaGraphic::Creating));
        view_->unlockFocus();
    }
    ResizeScope(const ResizeScope&) = delete;
    ResizeScope& operator=(const ResizeScope&) = delete;

    TrackingEvents& events() { return events_; }
    // Kept apart from the constructor so that the first caching of the page still runs with the
    // old DrawStatus.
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

InspectorNudger* nudger()
{
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    return inspector ? inspector->nudger() : nullptr;
}

}

void MetaGraphic::setInitialBounds() { bounds_.size = NSMakeSize(0, 0); }

// Takes the four values as they are, without deriving one from another, so the caller must pass a
// matching set. The cached image is dropped because it belongs to the old geometry.
void MetaGraphic::setGeometry(const Geometry& geometry)
{
    bounds_ = outerBounds_ = geometry.bounds;
    drawRect_ = geometry.inner;
    xscale_ = geometry.xscale;
    yscale_ = geometry.yscale;
    freeCache();
    setMustResizeCache(true);
}

bool MetaGraphic::resizesWithoutScale() const
{
    // yShear acts as a factor, so its neutral value is 1, while that of xShear is 0.
    const bool neutralSkew = !useSkew() || (skew_.xShear == 0 && skew_.yShear == 1);
    // Scale, rotation, copies, shadow and skew make bounds differ from drawRect, and then a resize
    // has to go through the scale.
    return xscale_ == 1 && yscale_ == 1 && !g2Flag(RotationSet) && !useMultiple() && !useShadow() && neutralSkew
        && okToNotScale();
}

// ---- Creation

bool MetaGraphic::create(Event* event, PageViewServices* view)
{
    if (handledByGraphic(CreationOperation))
        return Graphic::create(event, view);
    if (!event || !view)
        return false;
    bounds_.origin = view->gridOrGuide(view->convertPointFromBase(event->locationInWindow()));
    setInitialBounds();
    // The drag starts from an empty rectangle at the mouse point, and resize leaves the dragged
    // one in bounds_.
    resize(event, CreationKnob, view);
    if (!extraPrecise())
        bounds_ = NSIntegralRect(bounds_);
    // Taken after the rounding, so that both rectangles start out equal.
    drawRect_ = bounds_;
    getReadyToDisplay();
    return keepIfValid(view);
}

// ---- The resize loop

void MetaGraphic::resize(Event* event, int code, PageViewServices* view)
{
    if (!event || !view)
        return;
    const bool creating = code == CreationKnob;
    const ResizeState state;
    // Settled once before the drag, so that each step of it is handled in the same way. Creation
    // takes the loop below and makes this test at its end, in afterResize.
    dontScaleAtAll = !creating && resizesWithoutScale();
    if (handledByGraphic(ResizeOperation) || dontScaleAtAll) {
        Graphic::resize(event, code, view);
        return;
    }
    Window* window = view->window();
    clearDeltas();
    if (!isActive() || !isVisible() || !isSelected() || code == BodyHit)
        return;
    const NSRect oldRect = bounds_;
    oldRect_ = oldRect;

    // The Alternate key reverses the default. It is read from the starting event, so pressing or
    // releasing it during the drag changes nothing.
    bool constrain = event->modifierFlags() & NSAlternateKeyMask;
    if (constrainByDefault())
        constrain = !constrain;
    // An empty rectangle, as at the start of a creation, counts as a square, which also avoids a
    // division by zero.
    const float ratio = bounds_.size.width == 0 || bounds_.size.height == 0
        ? 1 : bounds_.size.width / bounds_.size.height;

    ResizeScope scope(*this, view, creating);
    deselect();
    const NSRect firstRect = extendedBounds();
    // Inactive while the view caches this area, so that the cached page lacks the graphic and can
    // later be used to wipe out its earlier positions.
    deactivate();
    view->cache(firstRect, false);
    activate();
    const bool canScroll = view->canScroll();
    // Periodic events keep the loop turning while the mouse rests, which is needed where the view
    // can scroll.
    scope.beginTracking(canScroll);
    draw(NSRect{});
    flush(window);

    NSRect lastRect = firstRect;
    NSPoint lastPoint = NSMakePoint(-1, -1);
    const unsigned mask = TrackingEvents::DragUpOrPeriodicMask;
    // The type is tested before the next event is fetched, so the mouse-up's own position is still
    // applied before the loop ends.
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        current = scope.events().next(mask, current->locationInWindow());
        const NSPoint p = view->gridOrGuide(view->convertPointFromBase(current->locationInWindow()));
        // Skips events that bring no change. When the page has scrolled under a resting mouse, the
        // converted point differs and the drag goes on.
        if (p == lastPoint)
            continue;
        // The returned code replaces the old one and is what the next step works with.
        code = moveCorner(code, p, constrain);
        if (constrain && creating)
            constrainCorner(code, ratio);
        afterConstrainInResize();
        // Erasing the old position and drawing the new one reach the screen in a single flush,
        // without flicker.
        if (window)
            window->disableFlushWindow();
        view->drawRect(lastRect);
        if (canScroll) {
            view->updateRulers(nullptr);
            view->scrollPointToVisible(p);
        }
        // Must be read after the move: the next pass uses it to erase what is drawn now.
        lastRect = extendedBounds();
        draw(NSRect{});
        view->updateRulers(VDRect::rect(bounds_).get());
        if (InspectorNudger* n = nudger())
            n->loadBounds(bounds_);
        if (window)
            window->enableFlushWindow();
        flush(window);
        lastPoint = p;
        // Lets the display catch up before the next event, so that drawing does not pile up behind
        // the mouse.
        PSWait();
    }
    scope.endTracking();
    select();

    // The scale has stayed as it was during the drag, with the deltas holding the whole change
    // from the start. It is applied here, once.
    if (!creating && scaleWhenCornerMoved() && bounds_.size != oldRect.size) {
        setMustResizeCache(true);
        gx2Flags_.set(WasResized, true);
        updateScaleAfterResize();
        drawRect_.origin.x += dtransX;
        drawRect_.origin.y += dtransY;
        getReadyToDisplay();
    }
    afterResize();
    // Covers the starting place, the last position of the drag and the final bounds, so no trace
    // of the drag remains.
    view->cache(NSUnionRect(NSUnionRect(firstRect, lastRect), extendedBounds()), false);
    view->updateRulers(nullptr);
    flush(window);
}

int MetaGraphic::moveCorner(int code, NSPoint point, bool constrain)
{
    if (handledByGraphic(CornerMoveOperation) || dontScaleAtAll)
        return Graphic::moveCorner(code, point, constrain);
    // During creation bounds follow the mouse directly; drawRect is set from them afterwards in
    // create.
    if (creating())
        return Graphic::reallyMoveCorner(code, point, constrain);
    code = reallyMoveCorner(code, point, constrain);
    recalcOuterBounds();
    return code;
}

// Works out the deltas for the mouse point and sets bounds to match. Apart from the unscaled case
// it leaves drawRect and the scale alone, so each step starts from the same geometry and rounding
// does not add up.
int MetaGraphic::reallyMoveCorner(int code, NSPoint p, bool constrain)
{
    if (handledByGraphic(CornerMoveOperation) || dontScaleAtAll) {
        code = Graphic::reallyMoveCorner(code, p, constrain);
        if (dontScaleAtAll)
            drawRect_ = bounds_;
        return code;
    }
    const float cx = NSMidX(drawRect_), cy = NSMidY(drawRect_);
    // Mirrors the point about the centre, so that knob codes mean the same edges as without a
    // flip: with the centre at 100, 130 becomes 70.
    if (hFlip())
        p.x = 2 * cx - p.x;
    if (vFlip())
        p.y = 2 * cy - p.y;
    float point[2] = {p.x, p.y};
    // Turns the point back about the centre, so that the edges can be treated as horizontal and
    // vertical.
    Transform::transformPoints(point, 1, 1, 1, -rotation_, 0, 0, 0, 1, &cx, &cy, false);

    NSRect t = drawRect_;
    // The box with scale and skew but without rotation, in which the half sizes and the mouse
    // offset are compared.
    Transform::transformRect(&t, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew());
    setDeltasForCorner(code, t.size.width / 2, t.size.height / 2, NSMakePoint(point[0] - cx, point[1] - cy), constrain);

    const float origin[2] = {0, 0};
    float shift[2] = {dtransX, dtransY};
    // The shift was found in the upright, unflipped box and is turned and flipped back to the
    // page. It is a distance, so it turns about 0,0 and not about the centre.
    Transform::transformPoints(shift, 1, 1, 1, rotation_, 0, 0, 0, 1, &origin[0], &origin[1], false, hFlip(), vFlip());
    dtransX = shift[0];
    dtransY = shift[1];

    // An empty box has no usable ratio and gets scale 1, as in updateScaleAfterResize, so the drag
    // and its result agree.
    float sx = 1, sy = 1;
    if (t.size.width != 0 && t.size.height != 0) {
        sx = resizedFactor(xscale_, t.size.width, dscaleX);
        sy = resizedFactor(yscale_, t.size.height, dscaleY);
    }
    NSRect moved = NSOffsetRect(drawRect_, dtransX, dtransY);
    const float mx = cx + dtransX, my = cy + dtransY;
    Transform::transformRect(&moved, sx, sy, rotation_, 0, 0, skew_.xShear, skew_.yShear, &mx, &my, useSkew(), hFlip(), vFlip());
    bounds_ = moved;
    return code;
}

// Takes half sizes and a mouse offset from the centre, and leaves the change of size and centre in
// the shared deltas.
void MetaGraphic::setDeltasForCorner(int code, float hw, float hh, NSPoint offset, bool constrain)
{
    clearDeltas();
    const float px = offset.x, py = offset.y;
    const float r = hw / (hh == 0 ? 1e-9f : hh);
    const bool known = movesLeftEdge(code) || movesRightEdge(code) || movesBottomEdge(code) || movesTopEdge(code);
    if (!known) {
        // A code that moves no edge leaves the deltas at 0, so the graphic keeps its size.
        if (!constrain)
            std::printf("corner == %d\n", code);
        return;
    }
    // With a half width of 50, a mouse offset of -70 at the left or 70 at the right gives a growth
    // of 20; a point inside the box gives a negative one.
    if (movesLeftEdge(code))
        dscaleX = -(hw + px);
    else if (movesRightEdge(code))
        dscaleX = px - hw;
    if (movesBottomEdge(code))
        dscaleY = -(hh + py);
    else if (movesTopEdge(code))
        dscaleY = py - hh;

    if (constrain) {
        // A side knob sets its own dimension and the other follows: at ratio 2, a width change of
        // 20 brings a height change of 10.
        if (code == LeftKnob || code == RightKnob) {
            dscaleY = dscaleX / r;
        } else if (code == BottomKnob || code == TopKnob) {
            dscaleX = r * dscaleY;
        } else {
            // The fixed corner lies opposite the knob.
            const float fixedX = movesLeftEdge(code) ? hw : -hw;
            const float fixedY = movesBottomEdge(code) ? hh : -hh;
            // The smaller growth wins. With half sizes 50 and 25 and the top right knob, a mouse
            // at 70,55 gives 120 / 80 = 1.5, below the ratio 2, so the height change becomes 20 /
            // 2 = 10 instead of 30.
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
    // Half of the change, because the opposite edge stays put: 20 more at the bottom moves the
    // centre down by 10.
    if (movesBottomEdge(code))
        dtransY = -dscaleY / 2;
    else if (movesTopEdge(code))
        dtransY = dscaleY / 2;
}

void MetaGraphic::updateScaleAfterResize()
{
    const float cx = NSMidX(drawRect_), cy = NSMidY(drawRect_);
    NSRect t = drawRect_;
    // Needs the scale from before the drag and the deltas of its last step, so it must run before
    // either is changed.
    Transform::transformRect(&t, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew(), hFlip(), vFlip());
    if (t.size.width == 0 || t.size.height == 0) {
        xscale_ = yscale_ = 1;
        return;
    }
    xscale_ = resizedFactor(xscale_, t.size.width, dscaleX);
    yscale_ = resizedFactor(yscale_, t.size.height, dscaleY);
}

void MetaGraphic::afterResize()
{
    // For a creation the test depends on the creating bit, which ResizeScope still holds at this
    // point.
    if (dontScaleAtAll || (creating() && resizesWithoutScale()))
        nonScaledTweak();
}

void MetaGraphic::nonScaledTweak()
{
    float width = outWidth();
    if (useNeon() && outline_.endWidth > width)
        width = outline_.endWidth;
    // Insets by half of the widest line, rounded up, so that the stroke stays inside the given
    // rectangle: width 5 gives 3. A width of 0 leaves the rectangle as it is.
    const float half = std::ceil(width / 2);
    if (useOutline() && half >= 1)
        bounds_ = NSInsetRect(bounds_, half, half);
    drawRect_ = bounds_;
    outerBounds_ = bounds_;
    getReadyToDisplay();
    setMustResizeCache(true);
}

// ---- Sizing, moving, unscaling

void MetaGraphic::changeXscaleAndYscale(float x, float y)
{
    // A scale of 0 or one that is not finite is ignored for its own axis, while the other axis
    // still changes.
    Graphic::changeXscaleAndYscale(keptIfUnusable(x, xscale_), keptIfUnusable(y, yscale_));
    resizeIf(true);
}

void MetaGraphic::sizeTo(float width, float height)
{
    if (resizesWithoutScale()) {
        bounds_.size = NSMakeSize(width, height);
        nonScaledTweak();
    } else {
        // Scale 2 and a change from 100 to 150 give 3. An empty side has no ratio and keeps its
        // scale; a requested size of 0 gives 0, which changeXscaleAndYscale turns down.
        const float sx = bounds_.size.width == 0 ? xscale_ : xscale_ * width / bounds_.size.width;
        const float sy = bounds_.size.height == 0 ? yscale_ : yscale_ * height / bounds_.size.height;
        changeXscaleAndYscale(sx, sy);
        getReadyToDisplay();
    }
    setMustResizeCache(true);
}

void MetaGraphic::sizeToNaturalAspectRatio()
{
    // The longer side counts for both: 100 by 60 becomes 100 by 100.
    const float side = std::max(bounds_.size.width, bounds_.size.height);
    sizeTo(side, side);
}

void MetaGraphic::moveBy(const NSPoint* offset)
{
    if (!offset)
        return;
    // drawRect follows bounds by exactly the distance Graphic moved it (whole device pixels unless moves
    // are exact), so the two never drift apart.
    const NSPoint before = bounds_.origin;
    Graphic::moveBy(offset);
    drawRect_.origin.x += bounds_.origin.x - before.x;
    drawRect_.origin.y += bounds_.origin.y - before.y;
}

void MetaGraphic::unscale(Object*)
{
    xscale_ = yscale_ = 1;
    // The present bounds become the unscaled rectangle, so the graphic does not fall back to the
    // size it had before scaling.
    drawRect_ = bounds_;
    getReadyToDisplay();
}

// ---- The rubber outline

float MetaGraphic::drawResizingLineWidth() const
{
    return useOutline() && useNeon() ? outline_.endWidth : outWidth();
}

void MetaGraphic::drawResizing()
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    setDrawingColor(*ctx, (useOutline() && useNeon() ? outline_.endColor : borderColor_).get());
    if (overSample())
        setAntiAliasOff();
    VDsetlinewidth(drawResizingLineWidth());
    // In these two cases bounds are changed directly and are the rectangle to show; the deltas
    // play no part.
    if (creating() || dontScaleAtAll) {
        PSFramedRectangle(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
        return;
    }
    const float w = drawRect_.size.width, h = drawRect_.size.height;
    const float cx = NSMidX(drawRect_), cy = NSMidY(drawRect_);
    NSRect r = drawRect_;
    Transform::transformRect(&r, xscale_, yscale_, 0, 0, 0, skew_.xShear, skew_.yShear, &cx, &cy, useSkew(), hFlip(), vFlip());
    // Combines the unchanged scale with the current deltas, so the outline shows the scale that
    // the end of the drag will store.
    const float sx = r.size.width == 0 ? xscale_ : resizedFactor(xscale_, r.size.width, dscaleX);
    const float sy = r.size.height == 0 ? yscale_ : resizedFactor(yscale_, r.size.height, dscaleY);
    float m[6];
    Transform::getConcatMatrix(m, sx, sy, rotation_, cx + dtransX, cy + dtransY, skew_.xShear, skew_.yShear, nullptr, nullptr, useSkew(),
                    hFlip(), vFlip());
    ctx->gsave();
    ctx->concat(PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]});
    // Centred on 0,0 because the matrix puts the origin at the shifted centre. The line width is
    // scaled along with the frame.
    PSFramedRectangle(-w / 2, -h / 2, w, h);
    ctx->grestore();
}
