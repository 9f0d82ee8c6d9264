#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

class QIODevice;

// Writes a whole file so that readers see either the old contents or the new, never a part: the data
// goes to a temporary file beside the target, which replaces the target only when every byte is written.
class AtomicFile {
public:
    // NO when any byte could not be written or the file could not replace the target; the target is
    // then as it was, and errorText (when given) says why. Permissions, when given, are those of the
    // new file.
    static bool write(const QString& path, const QByteArray& data, QString* errorText = nullptr,
                      QFileDevice::Permissions permissions = {});
    // The same with the data written by contents onto the temporary file as it is made, so that a
    // large file is never held in memory whole; contents answers NO when it failed.
    static bool write(const QString& path, const std::function<bool(QIODevice& file)>& contents,
                      QString* errorText = nullptr);

    // The same for a member of a folder the program keeps (a document package): links are never
    // followed (a link at the path is replaced by the new file, what it points at stays as it was),
    // anything else that is not a regular file is refused, the new file is synced, and so is the
    // folder once the new file has its name. The temporary file is named
    // temporaryPrefixFor(file name) + six random characters, so that one left by a killed program can
    // be found and removed.
    // Sync::Later leaves the syncing to the caller, who writes many files and then syncs them all at
    // once (syncFileSystemOf): the file still reaches its name only once every byte is written.
    enum class Sync { Now, Later };
    static bool writeMember(const QString& path, const QByteArray& data, QString* errorText = nullptr,
                            Sync sync = Sync::Now);
    // ".name.saving-": the start of the names of temporary files and folders made for name.
    static QString temporaryPrefixFor(const QString& fileName);
    // Flushes a folder's entries (a rename in it) to the disk.
    static bool syncFolder(const QString& folder);
    // Flushes everything written to the file system that holds the folder, in one call.
    static bool syncFileSystemOf(const QString& folder);
};
