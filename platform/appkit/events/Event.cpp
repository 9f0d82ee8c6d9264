/*
 * Builds input events and converts Qt's modifiers into the abstract flags. The factories share one
 * path: mouseEventWithType fills the common fields, and the wheel, key and other kinds add their
 * own to its result. Fields that a factory doesn't set keep the defaults of the class. The
 * modifier mapping is one setting for the whole program, read at each conversion.
 */
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include <QGuiApplication>
#include <QStyleHints>

QUILLO_DEFINE_CLASS(Event, Object)

namespace {
ModifierMapping& currentMapping()
{
    // Made at the first use, so it's ready even when another file's static initialisation asks for
    // it.
    static ModifierMapping mapping;
    return mapping;
}
}

Ref<Event> Event::mouseEventWithType(EventType type, NSPoint location, unsigned modifierFlags,
                                     double timestamp, int windowNumber, int clickCount)
{
    Ref<Event> e = makeRef<Event>();
    e->type_ = type;
    e->location_ = location;
    e->modifierFlags_ = modifierFlags;
    e->timestamp_ = timestamp;
    e->windowNumber_ = windowNumber;
    e->clickCount_ = clickCount;
    return e;
}

Ref<Event> Event::scrollWheelEvent(NSPoint location, unsigned modifierFlags, double timestamp, int windowNumber,
                                   float deltaX, float deltaY)
{
    // The click count is passed as 0 here, since the factory's default of 1 is meant for button
    // events.
    Ref<Event> e = mouseEventWithType(NSScrollWheel, location, modifierFlags, timestamp, windowNumber, 0);
    e->deltaX_ = deltaX;
    e->deltaY_ = deltaY;
    return e;
}

Ref<Event> Event::keyEventWithType(EventType type, NSPoint location, unsigned modifierFlags, double timestamp,
                                   int windowNumber, const QString& characters,
                                   const QString& charactersIgnoringModifiers, bool isARepeat, int keyCode)
{
    Ref<Event> e = mouseEventWithType(type, location, modifierFlags, timestamp, windowNumber, 0);
    e->characters_ = characters;
    e->charactersIgnoringModifiers_ = charactersIgnoringModifiers;
    e->isARepeat_ = isARepeat;
    e->keyCode_ = keyCode;
    return e;
}

Ref<Event> Event::otherEventWithType(EventType type, NSPoint location, unsigned modifierFlags, double timestamp,
                                     int windowNumber, const void* context, short subtype, long data1,
                                     long data2)
{
    Ref<Event> e = mouseEventWithType(type, location, modifierFlags, timestamp, windowNumber, 0);
    e->context_ = context;
    e->subtype_ = subtype;
    e->data1_ = data1;
    e->data2_ = data2;
    return e;
}

// Wraps a Qt event so that it can wait in the same queue as the program's own. Location, flags and
// window number stay empty, as the Qt event carries the real data.
Ref<Event> Event::heldBackQtEvent(const QEvent& event, QObject* target, double timestamp)
{
    Ref<Event> e = otherEventWithType(NSAppKitDefined, {}, 0, timestamp, 0, nullptr, QtInputHeldBack, 0, 0);
    // A clone is needed because Qt's event may be gone once its handler returns.
    e->qtEvent_.reset(event.clone());
    // The target is a QPointer, which turns null if the widget is destroyed while the event waits.
    e->qtTarget_ = target;
    return e;
}

Window* Event::window() const
{
    // An event stores the number and looks the window up at each call, so it holds no pointer that
    // could outlive the window.
    return Window::windowWithNumber(windowNumber_);
}

bool Event::isMouseEvent() const
{
    switch (type_) {
    case NSLeftMouseDown: case NSLeftMouseUp: case NSRightMouseDown: case NSRightMouseUp:
    case NSMouseMoved: case NSLeftMouseDragged: case NSRightMouseDragged:
    case NSMouseEntered: case NSMouseExited: case NSScrollWheel:
        return true;
    default:
        return false;
    }
}

Ref<Event> Event::withLocation(NSPoint location) const
{
    // Copies the whole event, including the shared pointer to a held-back Qt event, then changes
    // the copy, so other holders of this event see no change.
    Ref<Event> e = makeRef<Event>(*this);
    e->location_ = location;
    return e;
}

unsigned Event::modifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    // Shift and the keypad are fixed, while Command, Alternate and Control follow the mapping. The
    // function-key flag isn't set here, because it depends on the key; EventFilter::translateKey
    // adds it.
    const ModifierMapping& m = currentMapping();
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= NSShiftKeyMask;
    if (modifiers & m.command) flags |= NSCommandKeyMask;
    if (modifiers & m.alternate) flags |= NSAlternateKeyMask;
    if (modifiers & m.control) flags |= NSControlKeyMask;
    if (modifiers & Qt::KeypadModifier) flags |= NSNumericPadKeyMask;
    return flags;
}

const ModifierMapping& Event::modifierMapping()
{
    return currentMapping();
}

void Event::setModifierMapping(const ModifierMapping& mapping)
{
    // Events already made keep the flags they were given; the new mapping counts from the next
    // conversion.
    currentMapping() = mapping;
}

double Event::doubleClickInterval()
{
    // Qt answers in milliseconds, so 500 becomes 0.5. Without an application there are no style
    // hints, and 0.4 seconds stands in.
    if (qGuiApp) return qGuiApp->styleHints()->mouseDoubleClickInterval() / 1000.0;
    return 0.4;
}

QString Event::description() const
{
    return QStringLiteral("<Event type %1 at (%2, %3) flags 0x%4 time %5 window %6>")
        .arg(int(type_)).arg(location_.x).arg(location_.y).arg(modifierFlags_, 0, 16)
        .arg(timestamp_).arg(windowNumber_);
}

Ref<Event> periodicEventWithLocationSetToPoint(const Event* event, NSPoint point)
{
    if (!event)
        return {};
    // Click count, characters and wheel deltas aren't passed on, so the result has their defaults.
    return Event::otherEventWithType(event->type(), point, event->modifierFlags(), event->timestamp(),
                                     event->windowNumber(), event->context(), event->subtype(), event->data1(),
                                     event->data2());
}
