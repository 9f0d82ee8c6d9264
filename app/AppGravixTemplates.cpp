/*
 * Starts documents from files that already exist. A chosen template goes through cloneFile and
 * becomes an unsaved copy, while the demonstration document is opened as itself and its pages are
 * animated. Both commands answer the resulting document or null.
 */
#include "app/AppGravix.h"
#include "app/DocumentGravix.h"
#include "app/OpenTemplateAccessory.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFileInfo>

namespace {
Ref<Object> documentOf(Window* window)
{
    return Ref<Object>(window ? dynamic_cast<Object*>(window->delegate()) : nullptr);
}

// An empty name is ruled out first because QDir would take it as the current folder. Folders named
// *.quillo count as well as files.
bool holdsTemplates(const QString& folder)
{
    return !folder.isEmpty()
        && !QDir(folder).entryList({QStringLiteral("*.quillo")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}
}

Ref<Object> AppGravix::newOrTemplate(Object*)
{
    if (!holdsTemplates(templateDirectory(false)) && !holdsTemplates(templateDirectory(true)))
        return documentOf(newDocument());
    OpenTemplateAccessory& accessory = OpenTemplateAccessory::shared();
    accessory.updatePath();
    // Cleared before each run so that a button press from an earlier panel does not count.
    noFileSelected_ = false;
    OpenPanelRequest request;
    request.title = localized("vorlanLib", "New From Template");
    request.directory = accessory.currentPath();
    request.allowedFileTypes = {QStringLiteral("quillo")};
    request.accessory = accessory.accessoryView();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    // Tested before the answer, since the button asks for a new document even when the panel
    // reports no file.
    if (noFileSelected_)
        return documentOf(newDocument());
    if (!answer.ok || answer.path().isEmpty())
        return nullptr;
    return cloneFile(answer.path());
}

// The demonstration document plays as a slide show; the art menus that would take its place come later.
Ref<Object> AppGravix::autoLoadEffects(Object*)
{
    const QString demo = Resources::pathFor(QStringLiteral("QuilloImages/Demo.quillo"));
    Ref<Object> opened = demo.isEmpty() ? nullptr : openFile(QFileInfo(demo).path(), QFileInfo(demo).fileName());
    // A null or differently typed result fails the cast and ends in the logged line below.
    if (auto* document = dynamic_cast<DocumentGravix*>(opened.get())) {
        document->animatePagesWithTime(VDGetDefaultIntValue(QStringLiteral("DemoTimeInterval")));
        return opened;
    }
    qInfo("The sample art has no demonstration document; the art menus are not built yet");
    return nullptr;
}
