/*
 * Loads the version panel once and formats the text of its fields. The constructor registers the
 * outlets by name, so that the loader can fill them in; shared() then checks the three fields that
 * versionString() reads without testing.
 */
#include "app/Version.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(Version, InterfaceOwner)

Version::Version()
{
    addOutlet(QStringLiteral("minorVersionField"), &minorVersionField_);
    addOutlet(QStringLiteral("majorVersionField"), &majorVersionField_);
    addOutlet(QStringLiteral("dateField"), &dateField_);
    addOutlet(QStringLiteral("window"), &window_);
}

Version::~Version() = default;

Version* Version::shared()
{
    // Held through a pointer that is never deleted, so the object is not destroyed at exit.
    static auto* kept = new Ref<Version>();
    if (!*kept) {
        Ref<Version> made = makeRef<Version>();
        QString error;
        if (!InterfaceLoader::loadPanel(QStringLiteral("Version"), made.get(), &error) || !made->majorVersionField_ || !made->minorVersionField_ || !made->dateField_) {
            qWarning().noquote() << "The version does not load:" << error;
            return nullptr;
        }
        *kept = made;
    }
    return kept->get();
}

QString Version::versionString() const
{
    return versionString(majorVersionField_->intValue(), minorVersionField_->floatValue(), dateField_->stringValue());
}

QString Version::versionString(int major, double minor, const QString& date)
{
    // For example 3, 1.5 and "May 2" give "V3 rev:1.5 May 2".
    return QStringLiteral("V%1 rev:%2 %3").arg(major).arg(minor, 0, 'f', 1).arg(date);
}
