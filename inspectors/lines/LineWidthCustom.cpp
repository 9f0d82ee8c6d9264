/*
 * Asks for a line width in a modal panel. A caller gets the shared object, runs runModalForValue
 * and, if that returns true, reads typedWidth; ok and cancel end the modal run with different
 * answers.
 */
#include "inspectors/lines/LineWidthCustom.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/controls/TextField.h"
#include <QDebug>
#include <cmath>

QUILLO_DEFINE_CLASS(LineWidthCustom, InterfaceOwner)

LineWidthCustom::LineWidthCustom()
{
    addOutlet(QStringLiteral("box1"), &box1_);
    addOutlet(QStringLiteral("field"), &field_);
    addOutlet(QStringLiteral("okCancel"), &okCancel_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("ok"), [this](Object* sender) { ok(sender); });
    addAction(QStringLiteral("cancel"), [this](Object* sender) { cancel(sender); });
}

LineWidthCustom::~LineWidthCustom() = default;

LineWidthCustom* LineWidthCustom::shared()
{
    // Kept for the run, past the end of the Qt application that its panel's window belongs to.
    static auto* instance = new Ref<LineWidthCustom>();
    if (!*instance) {
        Ref<LineWidthCustom> made = makeRef<LineWidthCustom>();
        // The instance is stored only once it has loaded, so a failure is tried again on the next
        // call and no half-connected panel is handed out.
        if (!made->load()) return nullptr;
        *instance = made;
    }
    return instance->get();
}

bool LineWidthCustom::load()
{
    QString error;
    // The other methods use the field, the buttons and the window without null tests and rely on
    // this check. The box may be missing.
    if (!InterfaceLoader::loadPanel(QStringLiteral("LineWidthCustom"), this, &error) || !field_ || !okCancel_ || !window_) {
        qWarning().noquote() << "The line width panel does not load:" << error;
        return false;
    }
    field_->setDelegate(this);
    return true;
}

bool LineWidthCustom::runModalForValue(float width)
{
    field_->setFloatValue(width);
    field_->selectText();
    // Without an application the answer counts as a cancel.
    const int answer = NSApp ? NSApp->runModalForWindow(window_.get()) : NSRunAbortedResponse;
    window_->orderOut();
    return answer != NSRunAbortedResponse;
}

std::optional<float> LineWidthCustom::typedWidth() const
{
    const std::optional<float> typed = field_->numberValue();
    if (!typed || !std::isfinite(float(*typed))) return std::nullopt;
    // A typed -3 gives 0, while text that is no number gives none, so callers can tell the two
    // apart.
    return *typed < 0 ? 0.0f : float(*typed);
}

void LineWidthCustom::ok(Object*)
{
    if (NSApp) NSApp->stopModal();
}

void LineWidthCustom::cancel(Object*)
{
    if (NSApp) NSApp->abortModal();
}

void LineWidthCustom::controlTextDidEndEditing(const Notification& notification)
{
    // Editing also ends with Tab or when the field loses focus, and neither may confirm the panel.
    if (notification.userInfo.value(QString::fromLatin1(NSTextMovementKey)).toInt() == NSReturnTextMovement)
        okCancel_->performClick(0, 1);
}
