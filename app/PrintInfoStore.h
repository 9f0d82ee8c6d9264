#pragma once
#include "platform/foundation/Ref.h"
#include <QString>

class Class;
class Object;

// The default page set-up kept in a file: an archive whose root object is a print information object
// (the class archived as "NSPrintInfo"). Nothing else is read from the file.
class PrintInfoStore {
public:
    // The archived print information, or null when the file is absent, too large, damaged or holds
    // something else.
    static Ref<Object> read(const QString& path);
    // The stored print information, or a new one when there is none to read (null while no print
    // information class is registered).
    static Ref<Object> readOrMakeDefault(const QString& path);
    // Writes the archive atomically; false when it cannot be made or written.
    static bool write(const Object* printInfo, const QString& path);

    static const Class* printInfoClass();
    static constexpr qint64 MaxFileSize = 1024 * 1024;
};
