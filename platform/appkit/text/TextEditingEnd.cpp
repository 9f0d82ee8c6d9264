/*
 * Filters the events of one Qt editor and turns those that end editing into a movement for the
 * handler. eventFilter chooses the movement, keyDownFor rebuilds the key as a key-down event, and
 * end() makes that event current around the handler call.
 */
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventClock.h"
#include <QKeyEvent>
#include <QWidget>

TextEditingEnd::TextEditingEnd(QWidget* editor, Handler handler, bool returnEnds)
    : QObject(editor), editor_(editor), handler_(std::move(handler)), returnEnds_(returnEnds)
{
    editor->installEventFilter(this);
}

Ref<Event> TextEditingEnd::keyDownFor(const QKeyEvent& event)
{
    QString characters;
    switch (event.key()) {
    case Qt::Key_Enter: characters = QChar(NSEnterCharacter); break;
    case Qt::Key_Return: characters = QChar(NSCarriageReturnCharacter); break;
    case Qt::Key_Tab: characters = QChar(NSTabCharacter); break;
    case Qt::Key_Backtab: characters = QChar(NSBackTabCharacter); break;
    default: characters = event.text();
    }
    return Event::keyEventWithType(NSKeyDown, NSPoint(), Event::modifierFlagsFromQt(event.modifiers()),
                                   EventClock::shared().now(), 0, characters, characters, event.isAutoRepeat(),
                                   int(event.nativeScanCode()));
}

void TextEditingEnd::end(int movement, Ref<Event> keyDown)
{
    // The handler may move the focus away, which brings a FocusOut back here while it still runs.
    // Without this guard a Tab would be reported a second time, as NSIllegalTextMovement.
    if (ending_) return;
    ending_ = true;
    Ref<Event> previous = NSApp ? Ref<Event>(NSApp->currentEvent()) : Ref<Event>();
    if (NSApp && keyDown) NSApp->setCurrentEvent(keyDown);
    handler_(movement);
    if (NSApp && keyDown) NSApp->setCurrentEvent(previous);
    ending_ = false;
}

bool TextEditingEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_) return false;
    if (event->type() == QEvent::FocusOut) {
        // Another window or a pop-up taking the focus for a while does not end editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) end(NSIllegalTextMovement, nullptr);
        // The editor still has to see its own loss of focus, so the event is passed on, unlike the
        // keys below.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int movement = -1;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (returnEnds_) movement = NSReturnTextMovement;
        break;
    case Qt::Key_Tab: movement = (key->modifiers() & Qt::ShiftModifier) ? NSBacktabTextMovement : NSTabTextMovement; break;
    case Qt::Key_Backtab: movement = NSBacktabTextMovement; break;
    default: break;
    }
    // The mark for no movement is -1 because 0 is NSIllegalTextMovement. With returnEnds_ false,
    // Return keeps -1 and reaches the editor as an ordinary key.
    if (movement < 0) return false;
    end(movement, keyDownFor(*key));
    return true;
}
