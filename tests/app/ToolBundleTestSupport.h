#pragma once
#include "app/tools/ToolManager.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The sample bundles the build makes, by name: SampleStar, SampleStar2 to SampleStar5 (distinct classes)
// and SampleStarOldAbi (built for another protocol version).
inline QString builtBundleLibrary(const QString& name)
{
    return QStringLiteral(QUILLO_BINARY_DIR "/bundles/%1.bundle/%1.so").arg(name);
}

// A Tools folder of its own for a test, into which copies of the sample bundles go.
class ToolsFolder {
public:
    ToolsFolder() : path_(dir_.path() + QStringLiteral("/Tools"))
    {
        QDir().mkpath(path_);
        chmod(QFile::encodeName(path_).constData(), 0755);
    }

    const QString& path() const { return path_; }
    QString outside() const { return dir_.path(); }

    // Copies a built bundle into a folder "asName.bundle" holding "asName.so", modes 0755.
    QString install(const QString& name, QString asName = {}, const QString& into = {}) const
    {
        if (asName.isEmpty()) asName = name;
        const QString folder = (into.isEmpty() ? path_ : into) + QLatin1Char('/') + asName + QStringLiteral(".bundle");
        QDir().mkpath(folder);
        chmod(QFile::encodeName(folder).constData(), 0755);
        const QString library = folder + QLatin1Char('/') + asName + QStringLiteral(".so");
        copy(name, library);
        return folder;
    }

    // Copies a built bundle's library as the plain file "asName.bundle".
    QString installAsFile(const QString& name, const QString& asName) const
    {
        const QString file = path_ + QLatin1Char('/') + asName + QStringLiteral(".bundle");
        copy(name, file);
        return file;
    }

private:
    static void copy(const QString& name, const QString& target)
    {
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(builtBundleLibrary(name), target)) << qPrintable(builtBundleLibrary(name));
        chmod(QFile::encodeName(target).constData(), 0755);
    }

    QTemporaryDir dir_;
    QString path_;
};

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::collect); }
    ~WarningLog()
    {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg) lines() << message;
    }
    QtMessageHandler previous_;
};

inline QStringList toolNames(const ToolManager& manager)
{
    QStringList names;
    for (const ToolBundle& tool : manager.classList()) names << tool.toolClass()->name();
    return names;
}
