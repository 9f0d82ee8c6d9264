/*
 * Starts a new document, either plain or as a copy of a template picked in an Open panel. The
 * panel is skipped when neither template folder holds a template. A press of the accessory's
 * button is passed on through a flag while the panel runs.
 */
#include "app/documents/TemplateChooser.h"
#include "app/AppGravix.h"
#include "app/documents/OpenTemplateAccessory.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/StringTable.h"
#include <QDir>

namespace {
Ref<Object> documentOf(Window* window)
{
    return Ref<Object>(window ? dynamic_cast<Object*>(window->delegate()) : nullptr);
}

bool holdsTemplates(const QString& folder)
{
    // The empty name is ruled out first because QDir takes it as the current folder. Folders are
    // listed too, so a template may be a package.
    return !folder.isEmpty()
        && !QDir(folder).entryList({QStringLiteral("*.quillo")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}
}

Ref<Object> TemplateChooser::newOrTemplate()
{
    if (!holdsTemplates(app_.templateDirectory(false)) && !holdsTemplates(app_.templateDirectory(true)))
        return documentOf(app_.newDocument());
    OpenTemplateAccessory& accessory = OpenTemplateAccessory::shared();
    // Brings currentPath() up to date before the request reads it.
    accessory.updatePath();
    noFileSelected_ = false;
    OpenPanelRequest request;
    request.title = localized("vorlanLib", "New From Template");
    request.directory = accessory.currentPath();
    request.allowedFileTypes = {QStringLiteral("quillo")};
    request.accessory = accessory.accessoryView();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    // Looked at before answer.ok: the button rejects the panel, which would otherwise pass for a
    // cancel.
    if (noFileSelected_)
        return documentOf(app_.newDocument());
    if (!answer.ok || answer.path().isEmpty())
        return nullptr;
    return app_.cloneFile(answer.path());
}
