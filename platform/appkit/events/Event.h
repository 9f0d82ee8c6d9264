#pragma once
#include "platform/appkit/events/ModifierMapping.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QEvent>
#include <QPointer>
#include <QString>
#include <memory>

class Window;

// Event types, numbered as the original platform numbered them.
enum EventType {
    NSLeftMouseDown = 1,
    NSLeftMouseUp = 2,
    NSRightMouseDown = 3,
    NSRightMouseUp = 4,
    NSMouseMoved = 5,
    NSLeftMouseDragged = 6,
    NSRightMouseDragged = 7,
    NSMouseEntered = 8,
    NSMouseExited = 9,
    NSKeyDown = 10,
    NSKeyUp = 11,
    NSFlagsChanged = 12,
    NSAppKitDefined = 13,
    NSSystemDefined = 14,
    NSApplicationDefined = 15,
    NSPeriodic = 16,
    NSCursorUpdate = 17,
    NSScrollWheel = 22,
};

// Event masks: one bit per type, 1 << type.
constexpr unsigned eventMaskFromType(int type) { return 1u << type; }
constexpr unsigned NSLeftMouseDownMask = 1u << NSLeftMouseDown;
constexpr unsigned NSLeftMouseUpMask = 1u << NSLeftMouseUp;
constexpr unsigned NSRightMouseDownMask = 1u << NSRightMouseDown;
constexpr unsigned NSRightMouseUpMask = 1u << NSRightMouseUp;
constexpr unsigned NSMouseMovedMask = 1u << NSMouseMoved;
constexpr unsigned NSLeftMouseDraggedMask = 1u << NSLeftMouseDragged;
constexpr unsigned NSRightMouseDraggedMask = 1u << NSRightMouseDragged;
constexpr unsigned NSMouseEnteredMask = 1u << NSMouseEntered;
constexpr unsigned NSMouseExitedMask = 1u << NSMouseExited;
constexpr unsigned NSKeyDownMask = 1u << NSKeyDown;
constexpr unsigned NSKeyUpMask = 1u << NSKeyUp;
constexpr unsigned NSFlagsChangedMask = 1u << NSFlagsChanged;
constexpr unsigned NSAppKitDefinedMask = 1u << NSAppKitDefined;
constexpr unsigned NSSystemDefinedMask = 1u << NSSystemDefined;
constexpr unsigned NSApplicationDefinedMask = 1u << NSApplicationDefined;
constexpr unsigned NSPeriodicMask = 1u << NSPeriodic;
constexpr unsigned NSCursorUpdateMask = 1u << NSCursorUpdate;
constexpr unsigned NSScrollWheelMask = 1u << NSScrollWheel;
constexpr unsigned NSAnyEventMask = 0xffffffffu;

// Abstract modifier flags; program code tests only these.
constexpr unsigned NSAlphaShiftKeyMask = 0x10000;
constexpr unsigned NSShiftKeyMask = 0x20000;
constexpr unsigned NSControlKeyMask = 0x40000;
constexpr unsigned NSAlternateKeyMask = 0x80000;
constexpr unsigned NSCommandKeyMask = 0x100000;
constexpr unsigned NSNumericPadKeyMask = 0x200000;
constexpr unsigned NSHelpKeyMask = 0x400000;
constexpr unsigned NSFunctionKeyMask = 0x800000;

// Characters of the keys that have no character of their own.
constexpr char16_t NSUpArrowFunctionKey = 0xF700;
constexpr char16_t NSDownArrowFunctionKey = 0xF701;
constexpr char16_t NSLeftArrowFunctionKey = 0xF702;
constexpr char16_t NSRightArrowFunctionKey = 0xF703;
constexpr char16_t NSF1FunctionKey = 0xF704;
constexpr char16_t NSDeleteFunctionKey = 0xF728;
constexpr char16_t NSHomeFunctionKey = 0xF729;
constexpr char16_t NSEndFunctionKey = 0xF72B;
constexpr char16_t NSPageUpFunctionKey = 0xF72C;
constexpr char16_t NSPageDownFunctionKey = 0xF72D;
constexpr char16_t NSBackspaceCharacter = 0x7F;  // the key that deletes backwards
constexpr char16_t NSCarriageReturnCharacter = 0x0D;
constexpr char16_t NSEnterCharacter = 0x03;
constexpr char16_t NSTabCharacter = 0x09;
constexpr char16_t NSBackTabCharacter = 0x19;
constexpr char16_t NSEscapeCharacter = 0x1B;

// Subtypes of app-kit-defined events.
enum AppKitDefinedSubtype {
    // A Qt input event for a plain Qt widget, held back while a tracking loop ran.
    QtInputHeldBack = 100,
};

// An input event as the program sees it: type, location in the window's base coordinates (points, y up),
// abstract modifier flags, time stamp in seconds, window number, click count and characters. Events do
// not change once made.
class Event : public Object {
    QUILLO_CLASS(Event)
public:
    Event() = default;

    static Ref<Event> mouseEventWithType(EventType type, NSPoint location, unsigned modifierFlags,
                                         double timestamp, int windowNumber, int clickCount = 1);
    static Ref<Event> keyEventWithType(EventType type, NSPoint location, unsigned modifierFlags,
                                       double timestamp, int windowNumber, const QString& characters,
                                       const QString& charactersIgnoringModifiers, bool isARepeat = false,
                                       int keyCode = 0);
    static Ref<Event> otherEventWithType(EventType type, NSPoint location, unsigned modifierFlags,
                                         double timestamp, int windowNumber, const void* context,
                                         short subtype, long data1, long data2);
    // A turn of the mouse wheel (or a swipe) by lines: deltaY up, deltaX left, as the content should follow.
    static Ref<Event> scrollWheelEvent(NSPoint location, unsigned modifierFlags, double timestamp, int windowNumber,
                                       float deltaX, float deltaY);
    // A Qt input event for a widget that is not a window host; dispatching sends it there if it still exists.
    static Ref<Event> heldBackQtEvent(const QEvent& event, QObject* target, double timestamp);

    EventType type() const { return type_; }
    NSPoint locationInWindow() const { return location_; }
    unsigned modifierFlags() const { return modifierFlags_; }
    double timestamp() const { return timestamp_; }
    int windowNumber() const { return windowNumber_; }
    Window* window() const;
    int clickCount() const { return clickCount_; }
    const QString& characters() const { return characters_; }
    const QString& charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
    bool isARepeat() const { return isARepeat_; }
    int keyCode() const { return keyCode_; }
    const void* context() const { return context_; }
    short subtype() const { return subtype_; }
    long data1() const { return data1_; }
    long data2() const { return data2_; }
    float deltaX() const { return deltaX_; }
    float deltaY() const { return deltaY_; }

    bool matches(unsigned mask) const { return (mask & eventMaskFromType(type_)) != 0; }
    bool isMouseEvent() const;
    bool isKeyEvent() const { return type_ == NSKeyDown || type_ == NSKeyUp || type_ == NSFlagsChanged; }
    bool isInputEvent() const { return isMouseEvent() || isKeyEvent(); }

    QEvent* heldBackEvent() const { return qtEvent_.get(); }
    QObject* heldBackTarget() const { return qtTarget_.data(); }

    // A copy with another location, the rest unchanged.
    Ref<Event> withLocation(NSPoint location) const;

    // The one place where Qt's modifiers become abstract flags.
    static unsigned modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
    static const ModifierMapping& modifierMapping();
    static void setModifierMapping(const ModifierMapping& mapping);

    // Timing of double clicks, in seconds.
    static double doubleClickInterval();

    QString description() const override;

private:
    EventType type_ = NSApplicationDefined;
    NSPoint location_;
    unsigned modifierFlags_ = 0;
    double timestamp_ = 0;
    int windowNumber_ = 0;
    int clickCount_ = 0;
    QString characters_;
    QString charactersIgnoringModifiers_;
    bool isARepeat_ = false;
    int keyCode_ = 0;
    const void* context_ = nullptr;
    short subtype_ = 0;
    long data1_ = 0;
    long data2_ = 0;
    float deltaX_ = 0;
    float deltaY_ = 0;
    std::shared_ptr<QEvent> qtEvent_;
    QPointer<QObject> qtTarget_;
};

// A copy of a periodic event (or any event) at the given location, keeping its type, modifier flags, time
// stamp, window, context, subtype and data. Tracking loops pass each periodic event through it with the
// last known mouse location, so that a periodic event looks like a drag at the last position.
Ref<Event> periodicEventWithLocationSetToPoint(const Event* event, NSPoint point);
