// A sample bundle a menu item of the dynamic menu list loads: its principal class answers "sayHello"
// and "doAction", and notes which it was asked on the application object.
#include "app/tools/ToolBundleEntry.h"
#include "platform/appkit/events/Responder.h"
#include "platform/foundation/Class.h"
#include <QCoreApplication>
#include <QVariant>

class SampleMenuAction : public Responder {
    QUILLO_CLASS(SampleMenuAction)
public:
    SampleMenuAction()
    {
        addAction(QStringLiteral("sayHello"), [](Object*) { note("sayHello"); });
        addAction(QStringLiteral("doAction"), [](Object*) { note("doAction"); });
    }

private:
    static void note(const char* action)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->setProperty("sampleMenuAction", QString::fromLatin1(action));
    }
};

Class& SampleMenuAction::staticClass()
{
    static Class record(QStringLiteral("SampleMenuAction"), &Responder::staticClass(),
                        [] { return Ref<Object>(new SampleMenuAction()); });
    return record;
}

QUILLO_TOOL_BUNDLE_EXPORT const int quilloToolBundleAbi = QuilloToolBundleAbiVersion;

QUILLO_TOOL_BUNDLE_EXPORT int quilloToolBundleEntry(int abiVersion, QuilloToolBundleRegistration* registration)
{
    if (abiVersion != QuilloToolBundleAbiVersion || !registration)
        return QuilloToolBundleWrongVersion;
    try {
        registration->toolClass = &SampleMenuAction::staticClass();
    } catch (...) {
        return QuilloToolBundleNameTaken;
    }
    return QuilloToolBundleLoaded;
}
