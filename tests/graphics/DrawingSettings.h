/*
 * Redirects the standard defaults to a temporary folder while an object lives, then puts the
 * environment variable back; it must exist before the code under test reads a default, and set may
 * be called again to register further values.
 */
#pragma once
#include "platform/foundation/UserDefaults.h"
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

// Settings for drawing tests: a private, empty store for the test's lifetime, with values registered
// (never written) as the program registers its defaults.
class DrawingSettings {
public:
    DrawingSettings() : saved_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        // The variable has to change before the reset, so that defaults opened afterwards look in
        // the new folder. Its old value is already held by the initialiser list.
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        UserDefaults::resetStandardUserDefaults();
        set({{"DrawCenterMarks", "no"}, {"EnableAntialias", "no"}, {"AntiAliasAlways", "yes"},
             {"FastZoomAbove", "6."}});
    }
    ~DrawingSettings()
    {
        qputenv("QUILLO_CONFIG_HOME", saved_);
        UserDefaults::resetStandardUserDefaults();
    }
    DrawingSettings(const DrawingSettings&) = delete;
    DrawingSettings& operator=(const DrawingSettings&) = delete;

    void set(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        UserDefaults::Dictionary dictionary;
        for (const auto& [key, value] : values)
            dictionary.setObject(QString::fromLatin1(value), QString::fromLatin1(key));
        UserDefaults::standardUserDefaults().registerDefaults(dictionary);
    }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};
