/*
 * Turns a run of mouse events into a path. run() prepares the path and the page, then loops:
 * handlePress places a point, trackDrags reshapes it while the button is down, and handleRelease
 * counts it or closes the path. The dirty_ rectangle carries the area to repaint from step to
 * step, and repost_ holds an event that ended the loop but belongs elsewhere. PathCreationScope
 * has to end before that event is posted and before finish() keeps or empties the path.
 */
#include "effects/paths/PathCreation.h"
#include "effects/paths/MPoly.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

namespace {

constexpr unsigned FirstMask = NSLeftMouseDownMask | NSLeftMouseUpMask | NSLeftMouseDraggedMask;
// Between points the button is up, so only a new press or an application-defined event is awaited;
// the latter ends the loop.
constexpr unsigned PathPressMask = NSLeftMouseDownMask | NSApplicationDefinedMask;
constexpr unsigned DragMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
constexpr float PathDirtyGrowth = 12;

// The page's bounds; everywhere for a page that is not a view.
NSRect pathBoundsOf(const PageViewServices* view)
{
    if (const auto* page = dynamic_cast<const View*>(view))
        return page->bounds();
    // So wide that ordinary points lie inside, which leaves handlePress only the window number to
    // go by.
    return NSMakeRect(-1e30f, -1e30f, 2e30f, 2e30f);
}

// Grows a just enough to hold both points: (10, 10, 5, 5) with p (20, 8) and q (12, 30) gives (10,
// 8, 10, 22).
NSRect unite(const NSRect& a, NSPoint p, NSPoint q)
{
    const float x0 = std::min({NSMinX(a), p.x, q.x}), y0 = std::min({NSMinY(a), p.y, q.y});
    const float x1 = std::max({NSMaxX(a), p.x, q.x}), y1 = std::max({NSMaxY(a), p.y, q.y});
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

// The focus on the page, mouse-moved events and the arrow heads at the end kept off for the loop.
class PathCreationScope {
public:
    PathCreationScope(MPoly& path, PageViewServices* view) : path_(path), view_(view), arrow_(path.lineArrow())
    {
        // A value of 3 becomes 1 and 2 becomes 0 while the loop draws; end() puts the saved value
        // back.
        if (arrow_ >= 2)
            path_.setLineArrow(arrow_ - 2);
        if (Window* window = view_->window())
            window->setAcceptsMouseMovedEvents(true);
        view_->lockFocus();
    }
    ~PathCreationScope() { end(); }
    PathCreationScope(const PathCreationScope&) = delete;
    PathCreationScope& operator=(const PathCreationScope&) = delete;
    void end()
    {
        if (ended_)
            return;
        // Set at once so that the destructor's later call does nothing and the focus is unlocked
        // once.
        ended_ = true;
        view_->unlockFocus();
        path_.setLineArrow(arrow_);
        if (Window* window = view_->window())
            window->setAcceptsMouseMovedEvents(false);
    }

private:
    MPoly& path_;
    PageViewServices* view_;
    int arrow_;
    bool ended_ = false;
};

}

PathCreation::PathCreation(MPoly& path, Event* event, PageViewServices* view)
    : path_(path), view_(view), window_(view ? view->window() : nullptr), startEvent_(event),
      windowNumber_(event ? event->windowNumber() : 0), viewBounds_(pathBoundsOf(view))
{
}

PathCreation::~PathCreation() = default;

NSPoint PathCreation::snapStart(NSPoint point) { return view_->grid(point); }

NSPoint PathCreation::pagePoint(const Event& event) const
{
    return view_->grid(view_->convertPointFromBase(event.locationInWindow()));
}

bool PathCreation::atStart(NSPoint point) const
{
    // Tests a square, not a circle: with a spacing of 8 and a start at (100, 100), (108, 92)
    // closes the path and (109, 100) does not.
    const float spacing = view_->gridSpacing();
    return std::fabs(point.x - start_.x) <= spacing && std::fabs(point.y - start_.y) <= spacing;
}

bool PathCreation::run()
{
    if (!startEvent_ || !view_)
        return false;
    path_.setRotation(0);
    path_.Graphic::changeXscaleAndYscale(1, 1);
    path_.setGFlags(path_.gFlags() | (1 << Graphic::Initialized));
    const bool alternate = startEvent_->modifierFlags() & NSAlternateKeyMask;
    {
        PathCreationScope scope(path_, view_);
        start_ = lastPressed_ = snapStart(view_->convertPointFromBase(startEvent_->locationInWindow()));
        // The origin must be set before begin(), which puts point 0 on it.
        path_.setTranslation(start_);
        path_.showRulerPoint(start_, view_);
        begin();
        dirty_ = NSMakeRect(start_.x - 5, start_.y - 5, 10, 10);

        // The starting press is already used up, so the event awaited here is normally its drag or
        // its release.
        Ref<Event> event = Graphic::nextTrackingEvent(window_, FirstMask);
        for (bool firstPress = true; event;) {
            if (event->type() == NSLeftMouseDown) {
                if (handlePress(event) == Next::Ended)
                    break;
                firstPress = false;
                event = Graphic::nextTrackingEvent(window_, DragMask);
            } else if (event->type() != NSLeftMouseDragged && event->type() != NSLeftMouseUp) {
                repost_ = event;
                break;
            }
            // Replaces event with the one that ended the drag, or with null when none came.
            trackDrags(event, firstPress);
            if (!event || handleRelease(event, firstPress) == Next::Ended)
                break;
            firstPress = false;
            event = Graphic::nextTrackingEvent(window_, PathPressMask);
        }
        // Tested before the Alternate key sets its flag below, so the key alone does not bring
        // about finishClosed().
        if (path_.closePath())
            finishClosed();
        if (alternate)
            path_.setG2Flags(path_.g2Flags() | (1 << Graphic::Closepath));
        scope.end();
    }
    // Goes to the front of the queue, ahead of events that arrived after it.
    if (repost_)
        EventQueue::shared().postEvent(repost_, true);
    return finish();
}

PathCreation::Next PathCreation::handlePress(const Ref<Event>& event)
{
    // Comes before the window and bounds tests, so a double click ends the path wherever it falls.
    // Its release is taken off the queue here too, so that nothing else receives it.
    if (event->clickCount() >= 2) {
        path_.updateDirty(&dirty_);
        endByDoubleClick(path_.closePath());
        view_->drawRect(NSInsetRect(dirty_, -PathDirtyGrowth, -PathDirtyGrowth));
        Graphic::nextTrackingEvent(window_, NSLeftMouseUpMask);
        return Next::Ended;
    }
    const NSPoint p = view_->convertPointFromBase(event->locationInWindow());
    if (event->windowNumber() != windowNumber_ || !NSPointInRect(p, viewBounds_)) {
        repost_ = event;
        return Next::Ended;
    }
    lastPressed_ = view_->grid(p);
    place(lastPressed_);
    return Next::Press;
}

void PathCreation::trackDrags(Ref<Event>& event, bool firstPress)
{
    while (event && event->type() == NSLeftMouseDragged) {
        const NSPoint p = pagePoint(*event);
        shape(p, firstPress);
        // Wipes the previous step's drawing before showShape draws the new one; the flush waits
        // until both are done.
        redrawDirty(p);
        view_->scrollPointToVisible(p);
        path_.showRulerPoint(p, view_);
        showShape(p, firstPress);
        if (window_)
            window_->flushWindow();
        event = Graphic::nextTrackingEvent(window_, DragMask);
    }
}

PathCreation::Next PathCreation::handleRelease(const Ref<Event>& event, bool firstPress)
{
    const NSPoint p = pagePoint(*event);
    // Closing returns before count(), so the point under the release is not added.
    if ((!firstPress || firstReleaseCloses()) && atStart(p)) {
        path_.setG2Flags(path_.g2Flags() | (1 << Graphic::Closepath));
        return Next::Ended;
    }
    if (!firstPress || firstReleaseCloses())
        count();
    showPlaced();
    return Next::Press;
}

// A point placed by a click alone shows at once, as a dragged one does while it is dragged: the area
// drawn over is repainted from the page and the path made so far drawn on it.
void PathCreation::showPlaced()
{
    path_.updateDirty(&dirty_);
    view_->drawRect(NSInsetRect(dirty_, -PathDirtyGrowth, -PathDirtyGrowth));
    path_.drawWhileCreating(nullptr);
    if (window_)
        window_->flushWindow();
}

void PathCreation::redrawDirty(NSPoint point)
{
    path_.updateDirty(&dirty_);
    // Takes in the segment from the last press to the mouse. The repaint then adds 12 on each
    // side: (45, 45, 10, 10) becomes (33, 33, 34, 34).
    dirty_ = unite(dirty_, point, lastPressed_);
    view_->drawRect(NSInsetRect(dirty_, -PathDirtyGrowth, -PathDirtyGrowth));
}

void PathCreation::endByDoubleClick(bool closed)
{
    // A closed path of length 5 keeps 4, and an empty one is left alone so the length cannot go
    // below 0.
    if (closed && path_.length() > 0)
        path_.setLength(path_.length() - 1, path_.points().data(), path_.userPathOps().data(), false);
}

bool PathCreation::finish()
{
    if (path_.isValid()) {
        path_.setLength(path_.length(), path_.points().data(), path_.userPathOps().data(), false);
        path_.updateAllRects();
        path_.select();
        path_.activate();
        return true;
    }
    const NSPoint t = path_.translation();
    view_->cache(NSMakeRect(t.x - 8, t.y - 8, 16, 16), false);
    if (window_)
        window_->flushWindow();
    path_.freePoints();
    path_.deselect();
    path_.deactivate();
    return false;
}
