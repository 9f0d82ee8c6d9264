#include "app/ApplicationPanels.h"

namespace {
ApplicationPanels* installedPanels = nullptr;
}

ApplicationPanels& ApplicationPanels::shared()
{
    static ApplicationPanels standIn;
    return installedPanels ? *installedPanels : standIn;
}

void ApplicationPanels::setShared(ApplicationPanels* panels)
{
    installedPanels = panels;
}
