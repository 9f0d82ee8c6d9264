/*
 * Catches Qt's mouse, key and wheel events at the application, before widgets see them. Input for
 * a window host with a window is translated into an Event and handed to the shared EventQueue.
 * Input for other widgets goes to Qt as usual, unless the queue is waiting; then a copy is queued,
 * and deliverHeldBack sends it to its widget later. Returning true from eventFilter stops Qt's own
 * delivery, and false lets it go on. The delivering_ flag marks events this class sends itself,
 * and the last press is remembered for counting clicks.
 */
#include "platform/appkit/events/EventFilter.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace {
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// The character the original platform gave keys that type none.
char16_t functionCharacter(int key)
{
    // Qt numbers its function keys in sequence, so the distance from F1 carries over: F3 gives
    // 0xF704 + 2 = 0xF706.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return char16_t(NSF1FunctionKey + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Up: return NSUpArrowFunctionKey;
    case Qt::Key_Down: return NSDownArrowFunctionKey;
    case Qt::Key_Left: return NSLeftArrowFunctionKey;
    case Qt::Key_Right: return NSRightArrowFunctionKey;
    case Qt::Key_Delete: return NSDeleteFunctionKey;
    case Qt::Key_Home: return NSHomeFunctionKey;
    case Qt::Key_End: return NSEndFunctionKey;
    case Qt::Key_PageUp: return NSPageUpFunctionKey;
    case Qt::Key_PageDown: return NSPageDownFunctionKey;
    default: return 0;
    }
}

char16_t controlCharacter(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return NSBackspaceCharacter;
    case Qt::Key_Return: return NSCarriageReturnCharacter;
    case Qt::Key_Enter: return NSEnterCharacter;
    case Qt::Key_Tab: return NSTabCharacter;
    case Qt::Key_Backtab: return NSBackTabCharacter;
    case Qt::Key_Escape: return NSEscapeCharacter;
    default: return 0;
    }
}

// Qt measures y down from the top and the program up from the bottom: in a host 400 high, Qt's y
// of 30 becomes 370.
NSPoint baseLocation(WindowHost* host, QPointF position)
{
    return {float(position.x()), float(host->height() - position.y())};
}
}

void EventFilter::install()
{
    static bool installed = false;
    // The flag is set after the application is known to exist, so a call made too early does
    // nothing and can be repeated.
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(instance());
}

EventFilter* EventFilter::instance()
{
    static EventFilter* filter = new EventFilter();
    return filter;
}

bool EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Events sent by this class pass straight through; otherwise a held-back event could be queued
    // again instead of reaching its widget. Qt also shows the filter the QWindow's copy of an
    // input event, and the widget test skips that one.
    if (delivering_ || !isInput(event->type()) || !watched->isWidgetType()) return false;
    EventQueue& queue = EventQueue::shared();
    if (auto host = qobject_cast<WindowHost*>(watched); host && host->window()) {
        // A move with no button down is used up here for the cursor when the window doesn't ask
        // for such moves, so it doesn't reach the queue.
        if (event->type() == QEvent::MouseMove && !static_cast<QMouseEvent*>(event)->buttons()
            && !host->window()->acceptsMouseMovedEvents()) {
            host->window()->updateCursor(baseLocation(host, static_cast<QMouseEvent*>(event)->position()));
            return true;
        }
        Ref<Event> translated = translate(host, event);
        // Input with no counterpart, such as a middle button press or a wheel event without
        // movement, is left to Qt.
        if (!translated) return false;
        queue.receive(translated);
        return true;
    }
    // While something waits on the queue, a plain widget must not react in the middle of it, so
    // its input is stored in order with the rest.
    if (queue.isWaiting()) {
        queue.receive(Event::heldBackQtEvent(*event, watched, EventClock::shared().now()));
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        return sendKeyEquivalentFromControl(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    return false;
}

// A key with Command or Control typed in a control of a window (a field, a pop-up) is the menu's key
// equivalent, as it is in the window's own views, unless the control takes that key itself (a field
// takes its copy and paste keys, as Qt asks it with a shortcut override).
bool EventFilter::sendKeyEquivalentFromControl(QWidget* control, QKeyEvent* e)
{
    auto* host = qobject_cast<WindowHost*>(control->window());
    // Keys of the host itself are excluded because they travel through the queue, and a modifier
    // pressed alone can't be an equivalent.
    if (!host || host == control || !host->window() || !NSApp || isModifierKey(e->key())) return false;
    Ref<Event> key = translateKey(host, e);
    if (!(key->modifierFlags() & (NSCommandKeyMask | NSControlKeyMask))) return false;
    QKeyEvent probe(QEvent::ShortcutOverride, e->key(), e->modifiers(), e->text());
    // A new key event starts out accepted, so it must be ignored first; afterwards, accepted means
    // that the control claimed the key.
    probe.ignore();
    delivering_ = true;
    QCoreApplication::sendEvent(control, &probe);
    delivering_ = false;
    // The menu is tried after the control has declined. If it performs the key, true keeps the
    // control from getting the key press as well.
    return !probe.isAccepted() && NSApp->performKeyEquivalent(key.get());
}

void EventFilter::deliverHeldBack(const Event* event)
{
    // The target is null when its widget was destroyed in the meantime, and the event is then
    // dropped.
    QObject* target = event->heldBackTarget();
    if (!target || !event->heldBackEvent()) return;
    EventFilter* filter = instance();
    filter->delivering_ = true;
    // A fresh clone is sent because handlers change an event's accepted state, and the stored one
    // may be shared with copies of the Event.
    std::unique_ptr<QEvent> copy(event->heldBackEvent()->clone());
    QCoreApplication::sendEvent(target, copy.get());
    filter->delivering_ = false;
}

Ref<Event> EventFilter::translate(WindowHost* host, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return translateMouse(host, static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress: case QEvent::KeyRelease:
        return translateKey(host, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        return translateWheel(host, static_cast<QWheelEvent*>(event));
    default:
        return nullptr;
    }
}

Ref<Event> EventFilter::translateMouse(WindowHost* host, QMouseEvent* e)
{
    double now = EventClock::shared().now();
    unsigned flags = Event::modifierFlagsFromQt(e->modifiers());
    NSPoint location = baseLocation(host, e->position());
    int number = host->window()->windowNumber();
    EventType type;
    // Moves and drags keep a click count of 0.
    int clicks = 0;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A null result makes eventFilter leave other buttons to Qt.
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return nullptr;
        type = e->button() == Qt::LeftButton ? NSLeftMouseDown : NSRightMouseDown;
        lastPressHost_ = host;
        clicks = clickCountFor(e, now);
        break;
    case QEvent::MouseButtonRelease:
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return nullptr;
        type = e->button() == Qt::LeftButton ? NSLeftMouseUp : NSRightMouseUp;
        // A release repeats the count of the latest press, so a double click reads down 1, up 1,
        // down 2, up 2.
        clicks = clickCount_;
        break;
    default:
        // With both buttons held, the movement counts as a left drag.
        if (e->buttons() & Qt::LeftButton)
            type = NSLeftMouseDragged;
        else if (e->buttons() & Qt::RightButton)
            type = NSRightMouseDragged;
        else
            type = NSMouseMoved;
        break;
    }
    return Event::mouseEventWithType(type, location, flags, now, number, clicks);
}

// One notch of a wheel (120 eighths of a degree) is three lines; Shift turns a vertical wheel sideways.
Ref<Event> EventFilter::translateWheel(WindowHost* host, QWheelEvent* e)
{
    unsigned flags = Event::modifierFlagsFromQt(e->modifiers());
    QPointF notches = QPointF(e->angleDelta()) / 120.0;
    // With Shift, an angle delta of (0, 120) becomes (1, 0) notches and so a deltaX of 3. A wheel
    // event that already has a sideways part is left as it is.
    if ((flags & NSShiftKeyMask) && notches.x() == 0) notches = {notches.y(), 0};
    if (notches.isNull()) return nullptr;
    return Event::scrollWheelEvent(baseLocation(host, e->position()), flags, EventClock::shared().now(),
                                   host->window()->windowNumber(), float(3 * notches.x()), float(3 * notches.y()));
}

// Presses of the same button close together in time and place count up; Qt's own double-click events
// count as presses.
int EventFilter::clickCountFor(QMouseEvent* e, double now)
{
    // Time and distance are taken from the previous press, not the first: with an interval of 0.4
    // seconds, presses at 0, 0.3 and 0.6 count 1, 2 and 3. A pause, another button or more than 4
    // units on either axis starts again at 1.
    QPointF d = e->position() - lastPressPosition_;
    bool sameClick = e->button() == lastPressButton_ && now - lastPressTime_ <= Event::doubleClickInterval()
        && std::fabs(d.x()) <= 4 && std::fabs(d.y()) <= 4;
    clickCount_ = sameClick ? clickCount_ + 1 : 1;
    lastPressTime_ = now;
    lastPressPosition_ = e->position();
    lastPressButton_ = e->button();
    return clickCount_;
}

// Works out two strings for a key: what was typed, and what the key would give without Command,
// Control or Alternate. Key events carry an empty location.
Ref<Event> EventFilter::translateKey(WindowHost* host, QKeyEvent* e)
{
    double now = EventClock::shared().now();
    unsigned flags = Event::modifierFlagsFromQt(e->modifiers());
    int number = host->window()->windowNumber();
    bool press = e->type() == QEvent::KeyPress;
    // Press and release of a modifier both become a flags change; the key code tells which key it
    // was.
    if (isModifierKey(e->key()))
        return Event::keyEventWithType(NSFlagsChanged, {}, flags, now, number, {}, {}, false, e->key());

    QString characters = e->text();
    QString ignoring = characters;
    if (char16_t f = functionCharacter(e->key())) {
        // These keys type no text of their own, so both strings get the private character and the
        // flag marks it as a function key.
        characters = ignoring = QString(QChar(f));
        flags |= NSFunctionKeyMask;
    } else if (char16_t c = controlCharacter(e->key())) {
        characters = ignoring = QString(QChar(c));
    } else if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        QChar letter(char16_t('a' + (e->key() - Qt::Key_A)));
        // Shift is the one modifier still honoured here, so Shift with C gives an upper-case
        // letter.
        ignoring = (e->modifiers() & Qt::ShiftModifier) ? letter.toUpper() : letter;
        // With Control held, Qt's text can be a control code, such as 0x03 for C; the plain letter
        // replaces it, while other typed text stays.
        if (characters.isEmpty() || characters.at(0).unicode() < 0x20) characters = ignoring;
    } else if (e->key() < 0x100 && (ignoring.isEmpty() || ignoring.at(0).unicode() < 0x20)) {
        // Below 0x100 Qt's key codes equal the Latin-1 characters, so key 0x31 gives "1" when the
        // text is empty or a control code.
        ignoring = QString(QChar(char16_t(e->key())));
        if (characters.isEmpty()) characters = ignoring;
    }
    return Event::keyEventWithType(press ? NSKeyDown : NSKeyUp, {}, flags, now, number, characters, ignoring,
                                   e->isAutoRepeat(), e->key());
}
