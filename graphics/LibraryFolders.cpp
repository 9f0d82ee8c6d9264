/*
 * Looks up each folder in the settings first and in the environment second, without checking that
 * it exists.
 */
#include "graphics/LibraryFolders.h"
#include "graphics/VDDefaults.h"
#include <QDir>

namespace {

QString configuredFolder(const QString& setting, const char* variable)
{
    QString configured = VDGetDefaultStringValue(setting);
    if (configured.isEmpty())
        configured = qEnvironmentVariable(variable);
    // cleanPath works on the text alone: "/a//b/../c/" becomes "/a/c", and a relative path stays
    // relative.
    return configured.isEmpty() ? QString() : QDir::cleanPath(configured);
}

}

QString LibraryFolders::localLibrary()
{
    const QString configured = configuredFolder(LocalLibrarySetting, LocalLibraryVariable);
    return configured.isEmpty() ? DefaultLocalLibrary : configured;
}

QString LibraryFolders::networkLibrary() { return configuredFolder(NetworkLibrarySetting, NetworkLibraryVariable); }
