/*
 * Shows an information panel whose texts are set once, when make builds it; showPanel later only
 * brings it forward.
 */
#include "app/panels/Info.h"
#include "app/Version.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include <QtGlobal>
#include <pwd.h>
#include <unistd.h>

QUILLO_DEFINE_CLASS(Info, EditorController)

Info::Info()
{
    addOutlet(QStringLiteral("youAreField"), &youAreField_);
    addOutlet(QStringLiteral("versionField"), &versionField_);
    addAction(QStringLiteral("showPanel"), [this](Object* s) { showPanel(s); });
    // The panel only shows; its button puts it away.
    addAction(QStringLiteral("ok"), [this](Object*) {
        if (window_)
            window_->orderOut();
    });
}

Ref<Info> Info::make()
{
    Ref<Info> info = makeRef<Info>();
    // The fields are used without a test below, so a missing one fails the whole panel.
    if (!info->loadInterface(QStringLiteral("Info")) || !info->youAreField_ || !info->versionField_)
        return nullptr;
    info->youAreField_->setStringValue(loginName());
    if (Version* version = Version::shared())
        info->versionField_->setStringValue(version->versionString());
    return info;
}

QString Info::loginName()
{
    // The account of the real user id comes first; the USER variable serves only when that account
    // has no entry or name.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

void Info::showPanel(Object*)
{
    if (window_)
        window_->makeKeyAndOrderFront();
}
