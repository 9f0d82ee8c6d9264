#include "graphics/ResizeTracking.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/EventQueue.h"
#include "platform/appkit/Window.h"

namespace {
constexpr double PeriodicDelay = 0.1;
constexpr double PeriodicPeriod = 0.1;
}

ResizeTracking::FocusLock::FocusLock(PageViewServices* view) : view_(view) { view_->lockFocus(); }
ResizeTracking::FocusLock::~FocusLock() { view_->unlockFocus(); }

ResizeTracking::Scope::Scope(bool periodic) : savedDrawStatus_(Graphic::DrawStatus)
{
    Graphic::DrawStatus = 1;
    EventQueue& queue = EventQueue::shared();
    if (periodic && !queue.periodicEventsRunning()) {
        queue.startPeriodicEvents(PeriodicDelay, PeriodicPeriod);
        startedPeriodic_ = true;
    }
}

void ResizeTracking::Scope::end()
{
    if (ended_)
        return;
    ended_ = true;
    if (startedPeriodic_)
        EventQueue::shared().stopPeriodicEvents();
    Graphic::DrawStatus = savedDrawStatus_;
}

Ref<Event> ResizeTracking::nextEvent(Window* window, unsigned mask, const Event& current)
{
    const NSPoint remembered = current.locationInWindow();
    Ref<Event> next = Graphic::nextTrackingEvent(window, mask);
    return next->type() == NSPeriodic ? next->withLocation(remembered) : next;
}

NSRect ResizeTracking::liftOffThePage(Graphic& graphic, PageViewServices* view)
{
    graphic.deselect();
    const NSRect covered = graphic.extendedBounds();
    graphic.deactivate();
    view->cache(covered, false);
    graphic.activate();
    graphic.draw(NSRect{});
    flush(view->window());
    return covered;
}

void ResizeTracking::showStep(Graphic& graphic, PageViewServices* view, const NSRect& oldRect, NSPoint point,
                              bool canScroll)
{
    Window* window = view->window();
    if (window)
        window->disableFlushWindow();
    view->drawRect(oldRect);
    if (canScroll) {
        view->updateRulers(nullptr);
        view->scrollPointToVisible(point);
    }
    graphic.draw(NSRect{});
    view->updateRulers(VDRect::rect(graphic.bounds()).get());
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    if (InspectorNudger* nudger = inspector ? inspector->nudger() : nullptr)
        nudger->loadBounds(graphic.bounds());
    if (window)
        window->enableFlushWindow();
    flush(window);
    PSWait();
}

void ResizeTracking::flush(Window* window)
{
    if (window)
        window->flushWindow();
}
