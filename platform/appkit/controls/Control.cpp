/*
 * Routes a control's action straight to its target, or through the application when there is none,
 * and makes the Qt widget on first demand.
 */
#include "platform/appkit/controls/Control.h"
#include "platform/appkit/Application.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(Control, WidgetView)

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (QWidget* w = widget()) w->setEnabled(enabled);
}

bool Control::sendAction()
{
    return sendActionTo(action_, target_);
}

bool Control::sendActionTo(const QString& action, Responder* target)
{
    if (action.isEmpty()) return false;
    if (target) return target->performAction(action, this);
    return NSApp && NSApp->sendAction(action, nullptr, this);
}

QWidget* Control::ensureWidget()
{
    // The base makeWidget gives null, so callers must allow for that.
    if (!widget()) setWidget(makeWidget());
    return widget();
}
