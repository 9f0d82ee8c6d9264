/*
 * Gives panel controllers their common outlets and actions, the loading of an interface file and a
 * modal run. loadInterface comes before runWindow, since loading is what connects window_. ok
 * stops the modal session and revert aborts it, and runWindow returns the resulting answer.
 */
#include "app/panels/EditorController.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Panel.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(EditorController, InterfaceOwner)

EditorController::EditorController()
{
    addOutlet(QStringLiteral("okRevertMatrix"), &okRevertMatrix_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("ok"), [this](Object* s) { ok(s); });
    addAction(QStringLiteral("revert"), [this](Object* s) { revert(s); });
}

EditorController::~EditorController() = default;

void EditorController::ok(Object*)
{
    if (NSApp)
        NSApp->stopModal();
}

void EditorController::revert(Object*)
{
    if (NSApp)
        NSApp->abortModal();
}

bool EditorController::loadInterface(const QString& name)
{
    QString error;
    if (!InterfaceLoader::loadPanel(name, this, &error)) {
        qWarning().noquote() << "The panel" << name << "does not load:" << error;
        return false;
    }
    return true;
}

int EditorController::runWindow()
{
    // Without a window or an application, the caller gets the same answer as for a revert.
    if (!window_ || !NSApp)
        return NSRunAbortedResponse;
    const int answer = NSApp->runModalForWindow(window_.get());
    // The window is hidden after the session whichever way it ended.
    window_->orderOut();
    return answer;
}
