/*
 * Opens the path once and makes each check on the descriptor it got, so the file examined is the
 * file read, even if the path is replaced meanwhile. Type and size are settled before memory is
 * set aside for the contents.
 */
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemError.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray failure(QString* errorText, const QString& why)
{
    if (errorText)
        *errorText = why;
    return QByteArray();
}

}

QByteArray RegularFile::read(const QString& path, qint64 maxSize, Links links, QString* errorText)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // turn it down.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == RefuseLinks)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return failure(errorText, errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemError());
    struct stat status {};
    QByteArray data;
    QString why;
    if (::fstat(fd, &status) != 0) {
        why = systemError();
    } else if (!S_ISREG(status.st_mode)) {
        why = QStringLiteral("it is not a regular file");
    } else if (status.st_size > maxSize) {
        why = QStringLiteral("it is larger than %1 bytes").arg(maxSize);
    } else {
        data.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, std::size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the file ended before the size fstat gave; done then falls short and the
            // partial data is refused.
            if (n <= 0)
                break;
            done += n;
        }
        if (done != data.size())
            why = QStringLiteral("it changed while it was read");
    }
    ::close(fd);
    if (!why.isEmpty())
        return failure(errorText, why);
    // A null array tells callers of a failure, so an empty file must come back as a non-null one.
    return data.isNull() ? QByteArray("") : data;
}
