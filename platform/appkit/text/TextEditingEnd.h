#pragma once
#include "platform/appkit/events/Event.h"
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

// How editing of a text ended, reported under "NSTextMovement".
enum TextMovement {
    NSIllegalTextMovement = 0,  // any other end, such as the loss of focus
    NSReturnTextMovement = 0x10,
    NSTabTextMovement = 0x11,
    NSBacktabTextMovement = 0x12,
};

inline const char* const NSTextMovementKey = "NSTextMovement";

// Watches a Qt editor for the keys and the focus change that end editing: Return and keypad Enter (both
// Return movements), Tab, Shift-Tab, and the loss of focus. The key-down that ended editing (null for the
// loss of focus) is the application's current event while the handler runs. Keys that end editing are
// taken from the editor.
class TextEditingEnd : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int movement)>;
    TextEditingEnd(QWidget* editor, Handler handler, bool returnEnds = true);

    // Ends editing as the user would, with the key event as the current event.
    void end(int movement, Ref<Event> keyDown);
    // The key-down a Qt key event stands for, in the program's terms (keypad Enter gives character 3).
    static Ref<Event> keyDownFor(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* editor_;
    Handler handler_;
    bool returnEnds_;
    bool ending_ = false;
};
