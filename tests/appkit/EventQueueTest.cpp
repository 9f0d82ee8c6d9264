/*
 * Feeds the shared event queue with scripted, posted or Qt input and checks which events arrive,
 * when and in what order. On fake time a script holds timed events, and waiting for an event moves
 * the clock on to what is due next. Small views run tracking loops inside mouseDown or record what
 * they are sent, so that a test can compare what a loop took with what was dispatched after it.
 * Two tests use system time, where a wait has to run Qt's own event processing. Queue, clock and
 * modifier mapping are shared state.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/foundation/Exception.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>

namespace {

struct Step {
    int type;
    double time;
    NSPoint location;
};

// Runs a drag loop on a press, the way the program's tracking loops do: periodic events from the start
// of the loop, events of the drag, periodic and mouse-up kinds taken until the button goes up.
class DragLoopView : public View {
public:
    using View::View;
    std::vector<Step> steps;
    std::vector<QString> keys;
    // The number of steps taken when the key at the same index in keys arrived; the full count
    // shows that the key had to wait for the loop to end.
    std::vector<size_t> stepsSeenAtKey;
    std::function<void(const Event*)> duringLoop;

    bool acceptsFirstResponder() override { return true; }
    void mouseDown(Event* down) override
    {
        window()->makeFirstResponder(this);
        // Delay and period are both 0.1, so ticks fall at 0.1, 0.2 and so on after the press. They
        // have to be stopped after the loop, because starting them again while they run throws.
        EventQueue::shared().startPeriodicEvents(0.1, 0.1);
        Ref<Event> event(down);
        while (event->type() != NSLeftMouseUp) {
            // A mask bit is 1 shifted by the event type: 0x10044 has bits 2, 6 and 16, for left
            // mouse-up, left drag and periodic events. A key matches none of these and stays
            // queued.
            event = window()->nextEventMatchingMask(0x10044);
            steps.push_back({event->type(), event->timestamp(), event->locationInWindow()});
            if (duringLoop) duringLoop(event.get());
        }
        EventQueue::shared().stopPeriodicEvents();
    }
    void keyDown(Event* event) override
    {
        keys.push_back(event->characters());
        stepsSeenAtKey.push_back(steps.size());
    }
};

class EventQueueTest : public ScriptedAppTest {};

TEST_F(EventQueueTest, DragLoopGetsPeriodicEventsAndLeavesOtherEventsForAfterTheLoop)
{
    Ref<Window> window = makeKeyWindow(200, 200);
    Ref<DragLoopView> view = makeRef<DragLoopView>(NSMakeRect(0, 0, 200, 200));
    window->contentView()->addSubview(view);

    Ref<Window> other = makeKeyWindow(50, 50);
    Ref<DragLoopView> otherView = makeRef<DragLoopView>(NSMakeRect(0, 0, 50, 50));
    other->contentView()->addSubview(otherView);
    other->makeFirstResponder(otherView.get());
    window->makeKeyAndOrderFront();
    int otherNumber = other->windowNumber();
    // The other window goes away while the loop runs; its queued key must then go nowhere.
    view->duringLoop = [&](const Event* e) {
        // The drag at 0.05 fails the time check and the one at 0.27 passes, so the window closes
        // once, after its key has been queued at 0.2.
        if (e->type() == NSLeftMouseDragged && e->timestamp() > 0.2) {
            other->orderOut();
            // This drops the test's reference to the window; otherView holds its own to the view,
            // whose key list is still read at the end.
            other = nullptr;
        }
    };

    int n = window->windowNumber();
    script.mouse(NSLeftMouseDown, n, {10, 10}, 0.0);
    script.mouse(NSLeftMouseDragged, n, {20, 20}, 0.05);
    script.key(NSKeyDown, n, QStringLiteral("a"), 0.15);
    script.key(NSKeyDown, otherNumber, QStringLiteral("x"), 0.2);
    script.mouse(NSLeftMouseDragged, n, {30, 30}, 0.27);
    script.mouse(NSLeftMouseUp, n, {35, 35}, 0.43);
    script.key(NSKeyDown, n, QStringLiteral("b"), 0.5);
    runScript();

    // Ticks are counted from the press at 0.0 and carry the location of the last drag before them:
    // {20, 20} at 0.1 and 0.2, {30, 30} at 0.3 and 0.4. The keys at 0.15 and 0.2 are absent
    // because the mask leaves them out.
    const std::vector<Step> expected = {
        {NSLeftMouseDragged, 0.05, {20, 20}}, {NSPeriodic, 0.1, {20, 20}}, {NSPeriodic, 0.2, {20, 20}},
        {NSLeftMouseDragged, 0.27, {30, 30}}, {NSPeriodic, 0.3, {30, 30}}, {NSPeriodic, 0.4, {30, 30}},
        {NSLeftMouseUp, 0.43, {35, 35}},
    };
    ASSERT_EQ(view->steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->steps[i].type, expected[i].type);
        EXPECT_NEAR(view->steps[i].time, expected[i].time, 1e-9);
        EXPECT_EQ(view->steps[i].location, expected[i].location);
    }
    EXPECT_EQ(view->keys, (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(view->stepsSeenAtKey, (std::vector<size_t>{7, 7}));  // the key typed in the loop came after it
    EXPECT_TRUE(otherView->keys.empty());
    EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
}

TEST_F(EventQueueTest, TakesTheFirstEventOfTheMaskAndKeepsTheRestInOrder)
{
    EventQueue& queue = EventQueue::shared();
    auto key = [](const char* c) { return Event::keyEventWithType(NSKeyDown, {}, 0, 0, 1, c, c); };
    queue.postEvent(key("1"));
    queue.postEvent(Event::mouseEventWithType(NSLeftMouseUp, {5, 5}, 0, 0, 1));
    queue.postEvent(key("2"));
    // The second argument puts the event at the front, so the queue now holds 0, 1, the mouse-up
    // and 2.
    queue.postEvent(key("0"), true);

    // The last argument, false, leaves the event in the queue, and distantPast as the limit means
    // that the call does not wait.
    Ref<Event> peeked = queue.nextEvent(NSLeftMouseUpMask, EventClock::distantPast, RunLoop::EventTrackingMode, false);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(queue.count(), 4u);
    EXPECT_EQ(queue.nextEvent(0x44).get(), peeked.get());
    EXPECT_FALSE(queue.nextEvent(0x44, EventClock::distantPast));

    QStringList rest;
    while (Ref<Event> e = queue.takeFirst()) rest << e->characters();
    EXPECT_EQ(rest, (QStringList{"0", "1", "2"}));
}

TEST_F(EventQueueTest, WaitingOnFakeTimeEndsOrFailsInsteadOfHanging)
{
    EventQueue& queue = EventQueue::shared();
    EXPECT_THROW(queue.nextEvent(0x44), Exception);  // nothing scripted: the wait can never end

    script.key(NSKeyDown, 1, QStringLiteral("k"), 2.0);
    // The limit comes before the key at 2.0, so the wait ends with no event and leaves the clock
    // at the limit.
    EXPECT_FALSE(queue.nextEvent(0x44, 1.5));
    EXPECT_DOUBLE_EQ(EventClock::shared().now(), 1.5);
    EXPECT_THROW(queue.nextEvent(0x44), Exception);  // a key can come, but no event of the mask

    // The clock still stands at 1.5 after the failed wait, so the first tick is due at 1.5 + 0.5 =
    // 2.0 and the next at 2.25. The refused second start below does not disturb this schedule.
    queue.startPeriodicEvents(0.5, 0.25);
    EXPECT_THROW(queue.startPeriodicEvents(0.1, 0.1), Exception);
    Ref<Event> periodic = queue.nextEvent(NSPeriodicMask);
    ASSERT_TRUE(periodic);
    EXPECT_DOUBLE_EQ(periodic->timestamp(), 2.0);
    EXPECT_EQ(queue.count(), 1u);  // the key came at the same moment and stays queued
    EXPECT_DOUBLE_EQ(queue.nextEvent(NSPeriodicMask)->timestamp(), 2.25);
    queue.stopPeriodicEvents();
}

TEST_F(EventQueueTest, DelayedPerformsFireOnlyInTheirMode)
{
    QStringList fired;
    RunLoop& loop = RunLoop::current();
    // Without a list of modes this belongs to the default mode. It is due at 0.05 but is held back
    // while the wait below runs in tracking mode.
    loop.performAfterDelay([&] { fired << "default"; }, 0.05);
    loop.performAfterDelay([&] { fired << "tracking"; }, 0.1, {RunLoop::EventTrackingMode});
    RunLoop::Id cancelled = loop.performAfterDelay([&] { fired << "cancelled"; }, 0.1,
                                                   {RunLoop::DefaultMode, RunLoop::EventTrackingMode});
    // Only the address matters: the perform is registered under it, and cancelPerformsForTarget
    // finds the perform by it.
    int owner = 0;
    loop.performAfterDelay([&] { fired << "owned"; }, 0.1, {RunLoop::DefaultMode}, &owner);
    loop.cancel(cancelled);
    loop.cancelPerformsForTarget(&owner);

    script.mouse(NSLeftMouseUp, 1, {0, 0}, 0.3);
    ASSERT_TRUE(EventQueue::shared().nextEvent(NSLeftMouseUpMask));  // a tracking loop, until 0.3
    EXPECT_EQ(fired, QStringList{"tracking"});

    // The script runs in the default mode, where the perform overdue since 0.05 fires at last: the
    // tracking loop delayed it but did not lose it.
    runScript();
    EXPECT_EQ(fired, (QStringList{"tracking", "default"}));
}

TEST_F(EventQueueTest, ModifierFlagsFollowTheMapping)
{
    struct Case {
        Qt::KeyboardModifiers qt;
        unsigned flags;
    };
    const Case defaults[] = {
        {Qt::ShiftModifier, NSShiftKeyMask},
        {Qt::ControlModifier, NSCommandKeyMask},
        {Qt::AltModifier, NSAlternateKeyMask},
        {Qt::MetaModifier, NSControlKeyMask},
        {Qt::ControlModifier | Qt::ShiftModifier, NSCommandKeyMask | NSShiftKeyMask},
        {Qt::NoModifier, 0},
    };
    for (const Case& c : defaults) EXPECT_EQ(Event::modifierFlagsFromQt(c.qt), c.flags) << int(c.qt);

    // The fields are the Qt keys for Command, Alternate and Control, in that order, so this trades
    // the keys of Command and Control and leaves Alternate alone.
    ModifierMapping swapped{Qt::MetaModifier, Qt::AltModifier, Qt::ControlModifier};
    Event::setModifierMapping(swapped);
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::MetaModifier), NSCommandKeyMask);
    EXPECT_EQ(Event::modifierFlagsFromQt(Qt::ControlModifier), NSControlKeyMask);
    // The mapping is static state of Event, so the standard one is put back for tests that run
    // later.
    Event::setModifierMapping({});
}

class PressRecorder : public View {
public:
    using View::View;
    std::vector<Ref<Event>> events;
    void mouseDown(Event* e) override { events.push_back(Ref<Event>(e)); }
    void mouseUp(Event* e) override { events.push_back(Ref<Event>(e)); }
    void keyDown(Event* e) override { events.push_back(Ref<Event>(e)); }
    void scrollWheel(Event* e) override { events.push_back(Ref<Event>(e)); }
    bool acceptsFirstResponder() override { return true; }
};

TEST_F(EventQueueTest, WheelTurnsReachTheViewUnderThePointerAsLines)
{
    Ref<Window> window = makeKeyWindow(100, 80);
    Ref<PressRecorder> left = makeRef<PressRecorder>(NSMakeRect(0, 0, 50, 80));
    Ref<PressRecorder> right = makeRef<PressRecorder>(NSMakeRect(50, 0, 50, 80));
    window->contentView()->addSubview(left);
    window->contentView()->addSubview(right);
    // With the left view as first responder, the first case, aimed at the right view, shows that
    // wheel events follow the pointer and not the focus.
    window->makeFirstResponder(left.get());
    struct Case {
        const char* name;
        QPointF at;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        PressRecorder* target;
        float deltaX, deltaY;
        unsigned flags;
    };
    // Qt counts 120 for one wheel notch, and a notch becomes three lines: 120 gives 3 and -240
    // gives -6. Shift moves the amount from deltaY to deltaX, and its flag stays set.
    const Case cases[] = {
        {"one notch up, over the right view", {70, 20}, {0, 120}, Qt::NoModifier, right.get(), 0, 3, 0},
        {"two notches down", {10, 20}, {0, -240}, Qt::NoModifier, left.get(), 0, -6, 0},
        {"Shift turns it sideways", {10, 20}, {0, 120}, Qt::ShiftModifier, left.get(), 3, 0, NSShiftKeyMask},
        {"Ctrl is Command", {10, 20}, {0, 120}, Qt::ControlModifier, left.get(), 0, 3, NSCommandKeyMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        left->events.clear();
        right->events.clear();
        QWheelEvent wheel(c.at, window->host()->mapToGlobal(c.at), QPoint(), c.angle, Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window->host(), &wheel);
        ASSERT_EQ(c.target->events.size(), 1u);
        const Event& e = *c.target->events[0];
        EXPECT_EQ(e.type(), NSScrollWheel);
        // Qt measures y down from the top, the event up from the bottom of the window, which is 80
        // high: a pointer at y 20 is reported at 60.
        EXPECT_EQ(e.locationInWindow(), NSMakePoint(float(c.at.x()), 80 - float(c.at.y())));
        EXPECT_EQ(e.deltaX(), c.deltaX);
        EXPECT_EQ(e.deltaY(), c.deltaY);
        EXPECT_EQ(e.modifierFlags(), c.flags);
    }
}

TEST_F(EventQueueTest, QtInputToAHostBecomesEventsInBaseCoordinates)
{
    Ref<Window> window = makeKeyWindow(100, 80);
    Ref<PressRecorder> view = makeRef<PressRecorder>(NSMakeRect(0, 0, 100, 80));
    window->contentView()->addSubview(view);
    window->makeFirstResponder(view.get());
    WindowHost* host = window->host();
    ASSERT_TRUE(host);

    auto mouse = [&](QEvent::Type type, QPointF at, Qt::KeyboardModifiers mods) {
        // Qt's buttons argument holds the state after the event, so a release passes no button
        // there although the left one caused it.
        QMouseEvent e(type, at, host->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
        QCoreApplication::sendEvent(host, &e);
    };
    mouse(QEvent::MouseButtonPress, {15, 30}, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, {15, 30}, Qt::NoModifier);
    mouse(QEvent::MouseButtonPress, {16, 31}, Qt::NoModifier);
    // No text is given here; the event's characters have to come from the key code, as the
    // function-key character of the left arrow.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &left);

    ASSERT_EQ(view->events.size(), 4u);
    EXPECT_EQ(view->events[0]->type(), NSLeftMouseDown);
    EXPECT_EQ(view->events[0]->locationInWindow(), NSMakePoint(15, 50));
    EXPECT_EQ(view->events[0]->modifierFlags(), NSCommandKeyMask);
    EXPECT_EQ(view->events[0]->clickCount(), 1);
    EXPECT_EQ(view->events[1]->type(), NSLeftMouseUp);
    EXPECT_EQ(view->events[2]->clickCount(), 2);
    EXPECT_EQ(view->events[3]->characters(), QString(QChar(NSLeftArrowFunctionKey)));
    EXPECT_EQ(Responder::actionForKey(view->events[3].get()), "moveLeft");
}

// A press loop without periodic events, for the system clock.
class TrackingView : public View {
public:
    using View::View;
    std::vector<int> taken;
    std::vector<int> after;
    bool acceptsFirstResponder() override { return true; }
    void mouseDown(Event* down) override
    {
        Ref<Event> event(down);
        while (event->type() != NSLeftMouseUp) {
            event = window()->nextEventMatchingMask(0x44);
            taken.push_back(event->type());
        }
    }
    void keyDown(Event* e) override { after.push_back(e->type()); }
};

TEST_F(EventQueueTest, OnTheSystemClockALoopRunsQtUntilItsEventsArrive)
{
    // A wait on fake time throws when nothing is scripted, while a wait on system time lets Qt
    // deliver the events posted below.
    EventClock::shared().useSystemTime();
    Ref<Window> window = makeKeyWindow(100, 100);
    Ref<TrackingView> view = makeRef<TrackingView>(NSMakeRect(0, 0, 100, 100));
    window->contentView()->addSubview(view);
    ASSERT_TRUE(window->makeFirstResponder(view.get()));
    WindowHost* host = window->host();

    auto post = [host](QEvent::Type type, Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(host, new QMouseEvent(type, QPointF(20, 20), host->mapToGlobal(QPointF(20, 20)),
                                                          Qt::LeftButton, buttons, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, Qt::LeftButton);
    post(QEvent::MouseMove, Qt::LeftButton);
    QCoreApplication::postEvent(host, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    post(QEvent::MouseMove, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, Qt::NoButton);
    // This delivers the press, and its loop must then fetch the other posted events from inside
    // mouseDown. If waiting did not run Qt, the loop would never see the release that ends it.
    QCoreApplication::processEvents();

    EXPECT_EQ(view->taken, (std::vector<int>{NSLeftMouseDragged, NSLeftMouseDragged, NSLeftMouseUp}));
    EXPECT_EQ(view->after, std::vector<int>{NSKeyDown});
}

class ClickCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(EventQueueTest, InputForPlainWidgetsIsHeldBackWhileALoopWaitsAndSentToThoseThatRemain)
{
    EventClock::shared().useSystemTime();
    ClickCounter kept;
    QPointer<ClickCounter> dropped = new ClickCounter;
    for (QWidget* w : {static_cast<QWidget*>(&kept), static_cast<QWidget*>(dropped.data())})
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));

    // Even with no time to wait, the call runs Qt and stores both presses. Neither matches the
    // mask, so it returns nothing.
    EXPECT_FALSE(EventQueue::shared().nextEvent(0x44, EventClock::distantPast));  // a loop peeks
    EXPECT_EQ(kept.presses, 0);
    EXPECT_EQ(EventQueue::shared().count(), 2u);

    delete dropped.data();
    // One receiver is gone by now: its press is dropped, the other is delivered, and the queue
    // ends up empty.
    NSApp->dispatchQueuedEvents();
    EXPECT_EQ(kept.presses, 1);
    EXPECT_TRUE(EventQueue::shared().isEmpty());
}

}  // namespace
