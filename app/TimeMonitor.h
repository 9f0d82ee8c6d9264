#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QMetaObject>
#include <QString>

class GaugeView;
class PanelWindow;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
struct ModalSession;

// The progress panel of a long operation: a status line, a bar and a Stop button, run as a modal session
// while the operation works. The operation reports after each step; a report lets the panel handle the
// events waiting for it, and answers NO once the user has pressed Stop, whereupon the operation stops.
// Without a screen the monitor has no panel, and every call still returns normally.
class TimeMonitor : public Object {
    QUILLO_CLASS(TimeMonitor)
public:
    TimeMonitor();
    ~TimeMonitor() override;

    // A monitor with its panel made, hidden until timing begins.
    static Ref<TimeMonitor> create();

    void beginTiming(Object* sender = nullptr);
    // Answers NO at once when Stop has been pressed; otherwise shows the fraction, lets the panel handle
    // its events and answers YES.
    bool percentageDone(float fraction);
    bool percentageDone(float fraction, int count);
    // Announces a step that cannot be stopped: the title and fraction are shown whatever the user did.
    virtual void nextStep(float fraction, const QString& title);
    void stop(Object* sender = nullptr);
    void endTiming(Object* sender = nullptr);

    void setTitle(const QString& title);
    void setWindowTitle(const QString& title);
    void toggleDeterminancy();
    // Takes the Stop button off the panel.
    void cantCancel();

    bool isInUse() const { return inUse_; }
    bool userCanceled() const { return userCanceled_; }
    QString title() const { return title_; }
    float fraction() const { return fraction_; }

    PanelWindow* window() const { return window_.get(); }
    GaugeView* gaugeView() const { return gaugeView_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* titleTextField() const { return titleTextField_; }
    QLabel* doneField() const { return doneField_; }

    static inline const QString FrameName = QStringLiteral("Progress_Monitor");

protected:
    // Makes the panel; the splash variant makes its own.
    virtual void initStuff();
    // Makes the window and its controls; answers the layout (null without a screen) for more fields.
    QGridLayout* makePanel(NSSize size);
    void runSessionOnce();

private:
    Ref<PanelWindow> window_;
    GaugeView* gaugeView_ = nullptr;
    QLabel* appIconButton_ = nullptr;
    QLabel* titleTextField_ = nullptr;
    QLabel* doneField_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QMetaObject::Connection stopConnection_;
    ModalSession* theSession_ = nullptr;
    QString title_;
    float fraction_ = 0;
    bool inUse_ = false;
    bool userCanceled_ = false;
};
