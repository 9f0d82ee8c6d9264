/*
 * Supplies the default behaviour of the shared panels: shared returns the installed object or else
 * a local static one, and the defaults here pass their calls to the platform's panels or to the
 * application object. The hierarchy browser goes through a function pointer that is set separately
 * from setShared.
 */
#include "app/panels/ApplicationPanels.h"
#include "app/AppGravix.h"
#include "app/services/ServicesBus.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/text/FontPanel.h"

namespace {
ApplicationPanels* installedPanels = nullptr;
void (*hierarchyBrowserOpener)(ApplicationDocument*) = nullptr;
}

void ApplicationPanels::orderFrontHierarchyBrowser(ApplicationDocument* currentDocument)
{
    if (hierarchyBrowserOpener) hierarchyBrowserOpener(currentDocument);
}

void ApplicationPanels::setHierarchyBrowserOpener(void (*opener)(ApplicationDocument*))
{
    hierarchyBrowserOpener = opener;
}

ApplicationPanels& ApplicationPanels::shared()
{
    static ApplicationPanels standIn;
    // The choice is made anew at each call, so setShared takes effect at once, but a reference
    // obtained earlier still names the previous object.
    return installedPanels ? *installedPanels : standIn;
}

void ApplicationPanels::setShared(ApplicationPanels* panels)
{
    installedPanels = panels;
}

void ApplicationPanels::orderFrontColorPanel(bool showsAlpha)
{
    ColorPanel::shared().orderFront(showsAlpha);
}

void ApplicationPanels::orderFrontFontPanel(bool floating)
{
    FontPanel& panel = FontPanel::shared();
    panel.setFloating(floating);
    panel.orderFront();
}

void ApplicationPanels::fillFolderMenu(FolderMenu which, const QString& folder, const QString& extension)
{
    // When the application is absent or of another class, the cast gives null and nothing is
    // filled.
    if (auto* app = dynamic_cast<AppGravix*>(application())) app->fillFolderMenu(which, folder, extension);
}

void ApplicationPanels::registerServicesProvider()
{
    if (auto* app = dynamic_cast<AppGravix*>(NSApp))
        ServicesBus::offerOnSessionBus(*app);
}
