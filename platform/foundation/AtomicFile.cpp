#include "platform/foundation/AtomicFile.h"
#include <QSaveFile>

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* errorText,
                       QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen at the write and not lost in
    // a flush.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written && permissions)
        written = file.setPermissions(permissions);
    written = written && file.write(data) == data.size() && file.commit();
    if (!written) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
    }
    return written;
}
