#pragma once
#include "platform/appkit/events/Event.h"
#include <QObject>
#include <QPointF>

class QKeyEvent;
class QWidget;
class QWheelEvent;
class QMouseEvent;
class WindowHost;

// The application-wide Qt event filter. Input to a window host becomes an Event in the EventQueue. While a
// tracking loop waits for events, input to every other widget is held back in the queue too and sent on
// after the loop, to widgets that still exist.
class EventFilter : public QObject {
    Q_OBJECT
public:
    static void install();
    static EventFilter* instance();

    // Sends a held-back Qt event to its widget, when that widget still exists.
    static void deliverHeldBack(const Event* event);

    Ref<Event> translate(WindowHost* host, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventFilter() = default;
    Ref<Event> translateMouse(WindowHost* host, QMouseEvent* event);
    Ref<Event> translateKey(WindowHost* host, QKeyEvent* event);
    Ref<Event> translateWheel(WindowHost* host, QWheelEvent* event);
    bool sendKeyEquivalentFromControl(QWidget* control, QKeyEvent* event);
    int clickCountFor(QMouseEvent* event, double time);

    bool delivering_ = false;
    double lastPressTime_ = -1e9;
    QPointF lastPressPosition_;
    Qt::MouseButton lastPressButton_ = Qt::NoButton;
    QObject* lastPressHost_ = nullptr;
    int clickCount_ = 0;
};
