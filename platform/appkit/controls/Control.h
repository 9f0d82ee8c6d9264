#pragma once
#include "platform/appkit/views/WidgetView.h"
#include <QString>
#include <QStringList>

class QWidget;
class Responder;

// A view that sends an action, named by string, to a target when the user works it; with no target the
// action goes to the first responder that answers it. Controls that show a Qt widget make it in
// makeWidget; drawn controls have none.
class Control : public WidgetView {
    QUILLO_CLASS(Control)
public:
    Control() = default;
    explicit Control(NSRect frame) : WidgetView(frame) {}

    Responder* target() const { return target_; }
    void setTarget(Responder* target) { target_ = target; }
    const QString& action() const { return action_; }
    void setAction(const QString& action) { action_ = action; }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    // Sends the action with this control as sender; false when nobody answered it.
    bool sendAction();
    bool sendActionTo(const QString& action, Responder* target);

    // Makes the control's Qt widget when it has none yet (an interface file makes it this way too).
    QWidget* ensureWidget();
    // The actions the control sends to its target: its own and those of its parts.
    virtual QStringList actionsToBind() const { return action_.isEmpty() ? QStringList() : QStringList{action_}; }

protected:
    virtual QWidget* makeWidget() { return nullptr; }

private:
    Responder* target_ = nullptr;  // not retained
    QString action_;
    bool enabled_ = true;
};
