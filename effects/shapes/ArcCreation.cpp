/*
 * Runs the mouse loops that make an arc by dragging. After a reset, run tracks the radius and
 * start angle until the release, waits for the next press and, if that falls on the page, tracks
 * the sweep; finish then keeps or drops the arc. The phases share center_, dirty_, which is the
 * area to repaint, and the arc's Initialized flag, which stays off until the sweep has moved and
 * so helps decide the outcome.
 */
#include "effects/shapes/ArcCreation.h"
#include "effects/shapes/Arc.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

namespace {

constexpr unsigned DragOrUpMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
constexpr unsigned PressMask = NSLeftMouseDownMask | NSApplicationDefinedMask;
constexpr float DirtyGrowth = 12;
constexpr float PlainLineWidth = 0.15f;

QString degrees() { return localized(QStringLiteral("Quillo"), QStringLiteral("Degrees")); }

// The page's bounds; everywhere for a page that is not a view.
NSRect boundsOf(const PageViewServices* view)
{
    if (const auto* page = dynamic_cast<const View*>(view))
        return page->bounds();
    return NSMakeRect(-1e30f, -1e30f, 2e30f, 2e30f);
}

NSRect including(const NSRect& r, NSPoint p)
{
    const float x0 = std::min(NSMinX(r), p.x), y0 = std::min(NSMinY(r), p.y);
    const float x1 = std::max(NSMaxX(r), p.x), y1 = std::max(NSMaxY(r), p.y);
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// The focus on the page and mouse-moved events for the length of the loop.
class CreationScope {
public:
    explicit CreationScope(PageViewServices* view) : view_(view)
    {
        if (Window* window = view_->window())
            window->setAcceptsMouseMovedEvents(true);
        view_->lockFocus();
    }
    ~CreationScope()
    {
        view_->unlockFocus();
        if (Window* window = view_->window())
            window->setAcceptsMouseMovedEvents(false);
    }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

private:
    PageViewServices* view_;
};

}

ArcCreation::ArcCreation(Arc& arc, Event* event, PageViewServices* view)
    : arc_(arc), startEvent_(event), view_(view), window_(view ? view->window() : nullptr),
      windowNumber_(event ? event->windowNumber() : 0), modifiers_(event ? event->modifierFlags() : 0)
{
}

bool ArcCreation::run()
{
    if (!startEvent_ || !view_)
        return false;
    setUp();
    {
        CreationScope scope(view_);
        center_ = view_->grid(view_->convertPointFromBase(startEvent_->locationInWindow()));
        arc_.showRulerPoint(center_, view_);
        dirty_ = NSMakeRect(center_.x - 5, center_.y - 5, 10, 10);
        trackRadius();
        if (pressStartsSweep())
            trackSweep();
    }
    // Posted after the scope has ended, so the focus is released before the press is handled
    // again. Initialized is still off in this case, so finish drops the arc.
    if (repost_)
        EventQueue::shared().postEvent(repost_, true);
    return finish();
}

void ArcCreation::setUp()
{
    // The fields are written directly because setRotation does nothing for an arc. With no turn or
    // scale, the dragged points serve as centre and radius unchanged.
    arc_.rotation_ = 0;
    arc_.g2Flags_.set(Graphic::RotationSet, false);
    arc_.xscale_ = arc_.yscale_ = 1;
    arc_.g2Flags_.set(Graphic::FlipV, true);
    arc_.g2Flags_.set(Graphic::Closepath, false);
    arc_.gFlags_.set(Graphic::Initialized, false);
}

NSPoint ArcCreation::pagePoint(const Event& event) const
{
    return view_->grid(view_->convertPointFromBase(event.locationInWindow()));
}

void ArcCreation::flush()
{
    if (window_)
        window_->flushWindow();
}

void ArcCreation::trackRadius()
{
    Ref<Event> event = Graphic::nextTrackingEvent(window_, DragOrUpMask);
    for (; event && event->type() != NSLeftMouseUp; event = Graphic::nextTrackingEvent(window_, DragOrUpMask)) {
        const NSPoint p = pagePoint(*event);
        // Each pass repaints the page over the earlier line before drawing the new one. dirty_
        // takes in the point afterwards and never shrinks during this drag, so the next pass
        // covers this line too.
        view_->drawRect(NSInsetRect(dirty_, -DirtyGrowth, -DirtyGrowth));
        showRadiusLine(p);
        arc_.talkToZoomer(Arc::angleFrom(center_, p), degrees());
        flush();
        dirty_ = including(dirty_, p);
    }
    // If the events run out, the centre stands in for the release point; the radius is then 0,
    // which isValid refuses.
    const NSPoint p = event ? pagePoint(*event) : center_;
    arc_.getRadiusFromCenter(center_, p, modifiers_ & NSAlternateKeyMask);
    arc_.g2Flags_.set(Graphic::Closepath, !(modifiers_ & NSShiftKeyMask));
    arc_.talkToZoomer(Arc::NoValue, localized(QStringLiteral("Quillo"), QStringLiteral("Click & drag arc!")));
}

void ArcCreation::showRadiusLine(NSPoint point)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    Arc::drawCenterX(center_.x, center_.y);
    ctx->gsave();
    ctx->setgray(1.0 / 3);
    ctx->setlinewidth(PlainLineWidth);
    ctx->newpath();
    ctx->moveto(center_.x, center_.y);
    ctx->lineto(point.x, point.y);
    ctx->stroke();
    ctx->grestore();
}

bool ArcCreation::pressStartsSweep()
{
    Ref<Event> press = Graphic::nextTrackingEvent(window_, PressMask);
    if (!press)
        return false;
    // The window is compared before the point, because a location only has meaning in its own
    // window's coordinates. A press that fails on type, window or place is kept in repost_ for
    // run.
    const bool elsewhere = press->type() != NSLeftMouseDown || press->windowNumber() != windowNumber_
        || !NSPointInRect(view_->convertPointFromBase(press->locationInWindow()), boundsOf(view_));
    if (elsewhere) {
        repost_ = press;
        return false;
    }
    return true;
}

void ArcCreation::trackSweep()
{
    const float grow = DirtyGrowth + arc_.lineWidth();
    dirty_ = NSInsetRect(arc_.bounds(), -grow, -grow);
    const bool snap = modifiers_ & NSAlternateKeyMask;
    Ref<Event> event = Graphic::nextTrackingEvent(window_, DragOrUpMask);
    for (; event; event = Graphic::nextTrackingEvent(window_, DragOrUpMask)) {
        const NSPoint p = pagePoint(*event);
        float angle = Arc::angleFrom(center_, p);
        arc_.endAngle_ = snap ? Arc::snappedAngle(angle) : angle;
        // Initialized also marks that the direction is chosen, so this happens once, at the first
        // angle that differs from the start. From 30, moving to 40 gives isArcn_ false and to 20
        // true. With snapping, 37 still counts as 30, while 38 becomes 45.
        if (!arc_.gFlags_.test(Graphic::Initialized) && arc_.endAngle_ != arc_.startAngle_) {
            arc_.gFlags_.set(Graphic::Initialized, true);
            arc_.isArcn_ = arc_.endAngle_ < arc_.startAngle_;
        }
        // The release has already set the end angle above, so it counts even when no drag came
        // before it.
        if (event->type() == NSLeftMouseUp)
            break;
        view_->drawRect(dirty_);
        view_->scrollPointToVisible(p);
        arc_.showRulerPoint(p, view_);
        arc_.drawWhileCreating();
        arc_.talkToZoomer(arc_.endAngle_ - arc_.startAngle_, degrees());
        flush();
    }
}

bool ArcCreation::finish()
{
    // isValid is asked only once a sweep has moved, because it also notifies others of its answer.
    if (arc_.gFlags_.test(Graphic::Initialized) && arc_.isValid()) {
        arc_.recalcOuterBounds();
        arc_.select();
        arc_.activate();
        return true;
    }
    arc_.deselect();
    arc_.deactivate();
    view_->cache(dirty_, false);
    flush();
    return false;
}
