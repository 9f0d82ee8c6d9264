#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes a whole file so that readers see either the old contents or the new, never a part: the data
// goes to a temporary file beside the target, which replaces the target only when every byte is written.
class AtomicFile {
public:
    // NO when any byte could not be written or the file could not replace the target; the target is
    // then as it was, and errorText (when given) says why. Permissions, when given, are those of the
    // new file.
    static bool write(const QString& path, const QByteArray& data, QString* errorText = nullptr,
                      QFileDevice::Permissions permissions = {});
};
