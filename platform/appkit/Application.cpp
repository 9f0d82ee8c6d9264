/*
 * Keeps the program's window order, key and main windows and modal sessions, and routes events and
 * actions by them. Queued events pass from the EventQueue through dispatchQueuedEvents to
 * sendEvent, which drops input blocked by the innermost modal session, tries key equivalents and
 * then hands the event to its window. Modal sessions form a stack: beginModalSession pushes one,
 * runModalSession makes one pass and reports its code, stopModalWithCode sets that code and
 * endModalSession removes it. With a fake clock, time moves on just where runScriptedEvents and
 * waitForModalInput advance it.
 */
#include "platform/appkit/Application.h"
#include "platform/appkit/ApplicationDelegate.h"
#include "platform/appkit/events/EventFilter.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/events/ModeScope.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/appkit/views/WindowNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Exception.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <algorithm>

QUILLO_DEFINE_ABSTRACT_CLASS(Application, Responder)

Application* NSApp = nullptr;

namespace {
// On fake time, a modal run or script that needs more than this much time is one that never ends.
constexpr double longestFakeRun = 3600;
}

// A second application raises before it touches NSApp or the queue, so the first one stays in
// charge. The dispatcher captures this, which is why the destructor has to take it out again.
Application::Application()
{
    if (NSApp) Exception::raise(Exception::InternalInconsistency, QStringLiteral("There is already an application object"));
    NSApp = this;
    EventQueue::shared().setDispatcher([this] { dispatchQueuedEvents(); });
    EventFilter::install();
}

// The dispatcher goes first so that the queue cannot call into a half-destroyed object. NSApp is
// cleared last and is still set while the window list lets its windows go.
Application::~Application()
{
    EventQueue::shared().setDispatcher(nullptr);
    onScreen_.clear();
    NSApp = nullptr;
}

// Windows.

std::vector<Window*> Application::windows() const
{
    return Window::allWindows();
}

std::vector<Window*> Application::orderedWindows() const
{
    std::vector<Window*> windows;
    for (const Ref<Window>& w : onScreen_) windows.push_back(w.get());
    return windows;
}

Window* Application::windowWithWindowNumber(int number) const
{
    return Window::windowWithNumber(number);
}

// The new window is stored before either delegate is told, so a delegate that asks for the key
// window already gets the new one. The old window hears first, and setting the same window again
// tells nobody.
void Application::setKeyWindow(Window* window)
{
    if (window == keyWindow_) return;
    Window* old = keyWindow_;
    keyWindow_ = window;
    if (old && old->delegate()) old->delegate()->windowDidResignKey(old);
    if (window && window->delegate()) window->delegate()->windowDidBecomeKey(window);
}

// Follows the order of setKeyWindow, and then posts a notification for the new main window;
// setting it to null posts none.
void Application::setMainWindow(Window* window)
{
    if (window == mainWindow_) return;
    Window* old = mainWindow_;
    mainWindow_ = window;
    if (old && old->delegate()) old->delegate()->windowDidResignMain(old);
    if (window && window->delegate()) window->delegate()->windowDidBecomeMain(window);
    if (window) NotificationCenter::defaultCenter().postNotificationName(NSWindowDidBecomeMainNotification, window);
}

void Application::windowOrderedFront(Window* window)
{
    // Held before the erase, because the list may have the last reference to the window. Erasing
    // first also keeps a window from being listed twice when it is ordered front again.
    Ref<Window> keep(window);
    std::erase_if(onScreen_, [window](const Ref<Window>& w) { return w.get() == window; });
    onScreen_.insert(onScreen_.begin(), keep);
}

void Application::windowOrderedOut(Window* window)
{
    std::erase_if(onScreen_, [window](const Ref<Window>& w) { return w.get() == window; });
}

// Clears the plain pointers that the application holds to a window about to go: key, main, menu
// item targets and sessions. A session that loses its window stays on the stack with the aborted
// code, so the loop running it sees a result and can end it.
void Application::windowWillGo(Window* window)
{
    if (keyWindow_ == window) keyWindow_ = nullptr;
    if (mainWindow_ == window) mainWindow_ = nullptr;
    for (const Ref<MenuItem>& item : windowItems_)
        if (item->target() == window) item->setTarget(nullptr);
    for (auto& session : sessions_)
        if (session->window == window) {
            session->window = nullptr;
            session->code = NSRunAbortedResponse;
        }
}

// Events.

void Application::sendEvent(Event* event)
{
    // Keeps the event alive for the whole call, since handling it may fetch further events and
    // replace currentEvent_.
    Ref<Event> keep(event);
    currentEvent_ = keep;
    // Input held back earlier returns to the EventFilter before the modal and key tests, which are
    // meant for ordinary events.
    if (event->type() == NSAppKitDefined && event->subtype() == QtInputHeldBack) {
        EventFilter::deliverHeldBack(event);
        return;
    }
    if (event->type() == NSPeriodic) return;
    if (blockedByModal(event)) {
        // Of the blocked input, only a left mouse press beeps; keys, moves and releases are
        // dropped in silence.
        if (event->type() == NSLeftMouseDown) beep();
        return;
    }
    if (performKeyEquivalent(event)) return;
    if (Window* window = event->window()) window->sendEvent(event);
}

bool Application::performKeyEquivalent(Event* event)
{
    if (event->type() != NSKeyDown || !mainMenu_ || !sessions_.empty()) return false;
    if (!(event->modifierFlags() & (NSCommandKeyMask | NSControlKeyMask))) return false;
    // The key window is asked before the main menu, so a control in it can claim a shortcut that
    // the menu also has.
    if (keyWindow_ && keyWindow_->performKeyEquivalent(event)) return true;
    return mainMenu_->performKeyEquivalent(event);
}

// Menus.

void Application::setMainMenu(Ref<Menu> menu)
{
    mainMenu_ = std::move(menu);
}

// The menu is not owned. The handler is taken off the former menu so that it stops listing
// windows, and null just ends the listing.
void Application::setWindowsMenu(Menu* menu)
{
    if (windowsMenu_) windowsMenu_->setUpdateHandler(nullptr);
    windowsMenu_ = menu;
    if (menu) menu->setUpdateHandler([this](Menu& m) { updateWindowsMenu(m); });
}

namespace {

// Window menu items stay short, as the desktop's do: a document's file name, with as many of its last
// folders as tell it apart from a listed namesake, elided in the middle when still long. The whole path
// is the item's tooltip and stays in the window's title.
constexpr qsizetype LongestWindowItem = 60;

// The ellipsis counts toward the limit. For 80 characters and a limit of 60, 59 are kept: the
// first 30, the ellipsis and the last 29. An odd count gives its extra character to the front.
QString elidedInTheMiddle(const QString& text, qsizetype longest)
{
    if (text.size() <= longest) return text;
    const qsizetype kept = std::max<qsizetype>(2, longest - 1);
    return text.left(kept - kept / 2) + QChar(0x2026) + text.right(kept / 2);
}

// The folders from the root down without the file name, so "/a/x/Doc" gives "a" and "x".
QStringList foldersOf(const QString& path)
{
    return QFileInfo(path).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The fewest last folders of the path that none of the other paths ends in; the whole folder when
// every ending is shared.
QString distinguishingFolders(const QString& path, const QStringList& others)
{
    const QStringList folders = foldersOf(path);
    // Tries longer and longer endings. For "/a/x/Doc" against "/b/x/Doc" the ending "x" is shared,
    // so the next one, "a/x", is the answer. A path with fewer folders than the count cannot share
    // the ending.
    for (qsizetype count = 1; count <= folders.size(); ++count) {
        const QStringList ending = folders.mid(folders.size() - count);
        const bool shared = std::any_of(others.begin(), others.end(), [&](const QString& other) {
            const QStringList theirs = foldersOf(other);
            return theirs.size() >= count && theirs.mid(theirs.size() - count) == ending;
        });
        if (!shared) return ending.join(QLatin1Char('/'));
    }
    return QFileInfo(path).absolutePath();
}

QString windowItemTitle(const Window& window, const std::vector<Window*>& listed)
{
    const QString path = window.representedFilename();
    if (path.isEmpty()) return elidedInTheMiddle(window.title(), LongestWindowItem);
    const QString name = QFileInfo(path).fileName();
    // Other listed windows whose file has the same name; windows without a file are left out
    // because they have no folders to compare.
    QStringList namesakes;
    for (const Window* other : listed)
        if (other != &window && !other->representedFilename().isEmpty()
            && QFileInfo(other->representedFilename()).fileName() == name)
            namesakes << other->representedFilename();
    if (namesakes.isEmpty()) return elidedInTheMiddle(name, LongestWindowItem);
    const QString separator = QStringLiteral("  \u2014  ");
    const qsizetype folderRoom = 12;  // at least, however long the name
    // The separator is 5 characters, so the name gets at most 60 - 5 - 12 = 43. A name of 50 is
    // elided to 43 and leaves the folders 12; a name of 20 stays whole and leaves them 35.
    const QString shown = elidedInTheMiddle(name, LongestWindowItem - separator.size() - folderRoom);
    const qsizetype room = LongestWindowItem - shown.size() - separator.size();
    return shown + separator + elidedInTheMiddle(distinguishingFolders(path, namesakes), room);
}

}

// Runs as the menu's update handler and rebuilds the window items from nothing. Just the items
// added last time are removed, so the menu's own items stay in place above them.
void Application::updateWindowsMenu(Menu& menu)
{
    for (const Ref<MenuItem>& item : windowItems_) menu.removeItem(item.get());
    windowItems_.clear();
    std::vector<Window*> listed;
    for (Window* window : Window::allWindows())  // in the order they were made
        if (window->menu() && window->isVisible()) listed.push_back(window);
    // The list is complete before the first title is made, because a title depends on the
    // namesakes among all listed windows.
    for (Window* window : listed) {
        if (windowItems_.empty()) windowItems_.push_back(MenuItem::separatorItem());
        Ref<MenuItem> item = makeRef<MenuItem>(windowItemTitle(*window, listed), QStringLiteral("makeKeyAndOrderFront"));
        item->setToolTip(window->representedFilename());
        // The item points at the window itself; windowWillGo clears this target if the window goes
        // before the next rebuild.
        item->setTarget(window);
        item->setState(window == mainWindow_);
        windowItems_.push_back(item);
    }
    // A separator at the very top would divide nothing, so it is dropped when the menu has no
    // items of its own.
    if (menu.numberOfItems() == 0 && !windowItems_.empty()) windowItems_.erase(windowItems_.begin());
    for (const Ref<MenuItem>& item : windowItems_) menu.addItem(item);
}

bool Application::blockedByModal(const Event* event) const
{
    if (sessions_.empty() || !event->isInputEvent()) return false;
    Window* modal = sessions_.back()->window;
    // The innermost session alone decides, so input for an outer modal window is blocked too. If
    // its window has gone, all input events are blocked until the session ends.
    return !modal || event->windowNumber() != modal->windowNumber();
}

Ref<Event> Application::nextEventMatchingMask(unsigned mask, double until, const QString& mode, bool dequeue)
{
    Ref<Event> event = EventQueue::shared().nextEvent(mask, until, mode, dequeue);
    // An event that is merely peeked at is not being handled, and finding none leaves the former
    // current event in place.
    if (event && dequeue) currentEvent_ = event;
    return event;
}

void Application::postEvent(Ref<Event> event, bool atStart)
{
    EventQueue::shared().postEvent(std::move(event), atStart);
}

// Drains the queue, including events posted by the handlers on the way, before windows update
// once; a handler that posts without end would keep this from returning.
void Application::dispatchQueuedEvents()
{
    EventQueue& queue = EventQueue::shared();
    while (Ref<Event> event = queue.takeFirst()) sendEvent(event.get());
    updateWindows();
}

void Application::runScriptedEvents(double until)
{
    EventClock& clock = EventClock::shared();
    EventQueue& queue = EventQueue::shared();
    RunLoop& runLoop = RunLoop::current();
    const double start = clock.now();
    // Each round delivers what is due, fires timers, dispatches, and then jumps the clock straight
    // to the next event or timer. On real time it makes a single round, since there is no clock to
    // move.
    for (;;) {
        if (clock.isFake()) queue.deliverDueEvents();
        runLoop.fireDueEntries();
        dispatchQueuedEvents();
        if (!clock.isFake()) return;
        double next = std::min(queue.nextArrivalTime(false), runLoop.nextFireTime(runLoop.currentMode()));
        // The hour is measured from the start of the whole call, not per step, so a timer that
        // repeats for good still ends the run.
        if (next >= EventClock::distantFuture || next > until || next - start > longestFakeRun) return;
        clock.advanceTo(next);
    }
}

void Application::updateWindows()
{
    for (Window* window : orderedWindows()) window->update();
}

// Actions.

Responder* Application::targetForAction(const QString& action) const
{
    auto inWindow = [&action](Window* w) -> Responder* {
        if (!w) return nullptr;
        for (Responder* r = w->firstResponder(); r; r = r->nextResponder())
            if (r->respondsToAction(action)) return r;
        if (w->respondsToAction(action)) return w;
        // A delegate need not be a Responder; one that is not is passed over.
        if (auto d = dynamic_cast<Responder*>(w->delegate()); d && d->respondsToAction(action)) return d;
        return nullptr;
    };
    if (Responder* r = inWindow(keyWindow_)) return r;
    if (mainWindow_ != keyWindow_)
        if (Responder* r = inWindow(mainWindow_)) return r;
    if (respondsToAction(action)) return const_cast<Application*>(this);
    if (auto d = dynamic_cast<Responder*>(delegate_); d && d->respondsToAction(action)) return d;
    return nullptr;
}

// A given target is used as it is, without a search for another if it refuses the action. The
// answer is false when no responder is found or the action is not performed.
bool Application::sendAction(const QString& action, Responder* target, Object* sender)
{
    Responder* responder = target ? target : targetForAction(action);
    return responder && responder->performAction(action, sender);
}

// Modal runs and sessions.

int Application::runModalForWindow(Window* window)
{
    Presenter* presenter = Presenter::current();
    if (!presenter) Exception::raise(Exception::InternalInconsistency, QStringLiteral("No presenter for a modal run"));
    return presenter->runModalForWindow(window);
}

void Application::stopModalWithCode(int code)
{
    if (sessions_.empty()) return;
    sessions_.back()->code = code;
    // A modal loop may be blocked in waitForModalInput; waking the dispatcher lets it return and
    // notice the code. Without this it could sleep until the next input.
    if (auto dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

ModalSession* Application::beginModalSession(Window* window)
{
    // Each session is allocated on its own, so the pointer returned below stays valid when nested
    // sessions make the vector grow.
    sessions_.push_back(std::make_unique<ModalSession>(ModalSession{window, NSRunContinuesResponse}));
    if (window) {
        if (WindowHost* host = window->host(); host && host->windowModality() != Qt::ApplicationModal) {
            bool shown = host->isVisible();
            // Qt applies a change of modality when a window is shown, so a visible one is hidden
            // and shown again around it.
            if (shown) host->hide();
            host->setWindowModality(Qt::ApplicationModal);
            if (shown) host->show();
        }
        window->makeKeyAndOrderFront(nullptr);
    }
    return sessions_.back().get();
}

// Makes one pass without waiting and answers the session's code, which is NSRunContinuesResponse
// until something stops it. The caller repeats this, with waitForModalInput between passes if it
// wants to sleep. The inner block restores the run loop mode before the code is read.
int Application::runModalSession(ModalSession* session)
{
    {
        ModeScope inMode(RunLoop::ModalPanelMode);
        if (EventClock::shared().isFake())
            EventQueue::shared().deliverDueEvents();
        else if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        RunLoop::current().fireDueEntries();
        dispatchQueuedEvents();
    }
    return session ? session->code : NSRunAbortedResponse;
}

// Qt takes a window out of its list of modal windows only when it is hidden while still modal: a window
// made non-modal while shown would go on blocking every other window's input after it is hidden.
void Application::releaseModality(WindowHost* host)
{
    const bool shown = host->isVisible();
    if (shown) host->hide();
    host->setWindowModality(Qt::NonModal);
    if (shown) host->show();
}

void Application::endModalSession(ModalSession* session)
{
    // Sought by address through the whole stack, so a session that is not the innermost can be
    // ended too, and a pointer not on the stack is ignored. Modality is released while the entry
    // still names its window.
    auto it = std::find_if(sessions_.begin(), sessions_.end(), [session](const auto& s) { return s.get() == session; });
    if (it == sessions_.end()) return;
    if (Window* window = (*it)->window)
        if (WindowHost* host = window->host()) releaseModality(host);
    sessions_.erase(it);
}

Window* Application::modalWindow() const
{
    return sessions_.empty() ? nullptr : sessions_.back()->window;
}

void Application::waitForModalInput()
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    EventClock& clock = EventClock::shared();
    if (!clock.isFake()) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    double next = std::min(EventQueue::shared().nextArrivalTime(false),
                           RunLoop::current().nextFireTime(RunLoop::ModalPanelMode));
    if (next >= EventClock::distantFuture || next - clock.now() > longestFakeRun)
        Exception::raise(Exception::InternalInconsistency, QStringLiteral("A modal run waits for input that never comes"));
    // Moves the clock and nothing else; the event or timer now due is handled by the next pass of
    // runModalSession.
    clock.advanceTo(next);
}

// Blocks in Qt's loop until terminate makes it exit. Without a Qt application both launch messages
// are still sent and the result is 0.
int Application::run()
{
    if (delegate_) delegate_->applicationWillFinishLaunching(this);
    if (delegate_) delegate_->applicationDidFinishLaunching(this);
    return QCoreApplication::instance() ? QCoreApplication::exec() : 0;
}

// The event loop ends without Qt's quit, which would send every window a close request and so ask
// each edited document again after the program has decided to end.
void Application::terminate(Object*)
{
    // The delegate can refuse, and then nothing has changed. After it agrees, exit just asks the
    // loop to end, so this method returns to its caller before run does.
    if (delegate_ && !delegate_->applicationShouldTerminate(this)) return;
    if (delegate_) delegate_->applicationWillTerminate(this);
    QCoreApplication::exit(0);
}

namespace {
// Shared by the static beep and beepCount, so it counts from program start and is not reset with
// the application object.
int beeps = 0;
}

void Application::activateIgnoringOtherApps(bool)
{
    // Falls back from the key window to the main window and then to the front one on screen. With
    // no window, or one without a host, nothing happens.
    Window* window = keyWindow_ ? keyWindow_ : mainWindow_;
    if (!window) {
        const std::vector<Window*> ordered = orderedWindows();
        window = ordered.empty() ? nullptr : ordered.front();
    }
    if (!window || !window->host()) return;
    // The offscreen platform has no desktop stacking to change, so there the window is activated
    // without being raised.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->host()->raise();
    window->host()->activateWindow();
}

void Application::beep()
{
    ++beeps;
    QApplication::beep();
}

int Application::beepCount()
{
    return beeps;
}
