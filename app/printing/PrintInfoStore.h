#pragma once
#include "platform/appkit/printing/PrintInfo.h"
#include <QString>

// The default page set-up kept in a file: an archive whose root object is a print information object.
// Nothing else is read from the file.
class PrintInfoStore {
public:
    // The archived print information, or null when the file is absent, too large, damaged or holds
    // something else.
    static Ref<PrintInfo> read(const QString& path);
    // The stored print information, or the default one when there is none to read.
    static Ref<PrintInfo> readOrMakeDefault(const QString& path);
    // Writes the archive atomically; false when it cannot be made or written.
    static bool write(const PrintInfo* printInfo, const QString& path);

    static constexpr qint64 MaxFileSize = 1024 * 1024;
};
