// The star tool bundle: the Star drawing class and its inspector, with the tool's cell image.
#include "app/tools/ToolBundleEntry.h"
#include "bundles/Star/Star.h"
#include "bundles/Star/StarInspector.h"

QUILLO_TOOL_BUNDLE_EXPORT const int quilloToolBundleAbi = QuilloToolBundleAbiVersion;

QUILLO_TOOL_BUNDLE_EXPORT int quilloToolBundleEntry(int abiVersion, QuilloToolBundleRegistration* registration)
{
    if (abiVersion != QuilloToolBundleAbiVersion || !registration)
        return QuilloToolBundleWrongVersion;
    // The registry refuses a second class of either name.
    try {
        Class& star = Star::staticClass();
        StarInspector::staticClass();
        star.setVersion(Star::ClassVersion);
        star.setArchivable(true);
        Star::registerAttributes();
        registration->toolClass = &star;
        registration->image = Star::image();
    } catch (...) {
        return QuilloToolBundleNameTaken;
    }
    return QuilloToolBundleLoaded;
}
