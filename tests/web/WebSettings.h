/*
 * Gives a test its own user defaults by pointing the configuration variable at a temporary folder,
 * and puts the old value back on destruction.
 */
#pragma once
#include "platform/foundation/UserDefaults.h"
#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

// A private settings store for the life of the object, with the given registered values.
class WebSettings {
public:
    WebSettings(std::initializer_list<std::pair<const char*, const char*>> registered)
        : savedHome_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        // Comes after the variable is changed, so that the defaults created next look in the new
        // folder.
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::Dictionary values;
        for (const auto& [key, value] : registered)
            values.setObject(QString::fromLatin1(value), QString::fromLatin1(key));
        UserDefaults::standardUserDefaults().registerDefaults(values);
    }
    ~WebSettings()
    {
        // Runs before the members are destroyed, so the variable has stopped naming the folder
        // when it is removed.
        qputenv("QUILLO_CONFIG_HOME", savedHome_);
        UserDefaults::resetStandardUserDefaults();
    }
    WebSettings(const WebSettings&) = delete;
    WebSettings& operator=(const WebSettings&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray savedHome_;
};
