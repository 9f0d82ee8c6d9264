#pragma once
#include <QByteArray>
#include <QString>

// Reads whole files from outside only when they are regular files of a bounded size. The check is made
// on what was opened, and a FIFO or device is never waited on.
class RegularFile {
public:
    enum Links { FollowLinks, RefuseLinks };
    // The contents, or a null array when the path is not a regular file (or, with RefuseLinks, is a
    // link), is larger than maxSize, or cannot be read; errorText (when given) then says why. An
    // empty file gives an empty, non-null array.
    static QByteArray read(const QString& path, qint64 maxSize, Links links, QString* errorText = nullptr);
};
