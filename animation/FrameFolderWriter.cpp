/*
 * Writes the frames of a run as numbered image files beside a base path, remembering each path so
 * that removeWritten can delete them again. Each write encodes the frame, then stores it through
 * AtomicFile; when it returns false, error_ holds the reason.
 */
#include "animation/FrameFolderWriter.h"
#include "animation/AnimationFrames.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StringTable.h"
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <utility>

namespace {

qint64 bytesFreeOnDisk(const QString& folder)
{
    const QStorageInfo disk(folder);
    // A negative result means the space is unknown, which hasRoomFor treats as enough.
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

FrameFolderWriter::FreeSpaceQuery& freeSpaceQuery()
{
    // One query shared by all writers; the returned reference lets setFreeSpaceQuery replace it.
    static FrameFolderWriter::FreeSpaceQuery query = bytesFreeOnDisk;
    return query;
}

QString megabytes(double bytes) { return QString::number(bytes / 1e6, 'f', 1); }

}

FrameFolderWriter::FrameFolderWriter(QString basePath, bool gif, int frameCount)
    : basePath_(std::move(basePath)), gif_(gif), frameCount_(frameCount)
{
}

void FrameFolderWriter::setFreeSpaceQuery(FreeSpaceQuery query)
{
    freeSpaceQuery() = query ? std::move(query) : FreeSpaceQuery(bytesFreeOnDisk);
}

bool FrameFolderWriter::write(const QImage& frame, int number)
{
    const QByteArray data = AnimationFrames::encode(frame, gif_);
    if (data.isEmpty()) {
        error_ = localized(QStringLiteral("Quillo"), QStringLiteral("The frame could not be drawn or encoded."));
        return false;
    }
    // Checked after encoding because the estimate needs a real frame's size, and only while no
    // file is recorded.
    if (written_.isEmpty() && !hasRoomFor(data.size()))
        return false;
    const QString path = AnimationFrames::framePath(basePath_, number, gif_);
    QString reason;
    if (!AtomicFile::write(path, data, &reason)) {
        error_ = reason.isEmpty() ? localized(QStringLiteral("Quillo"), QStringLiteral("The file could not be written."))
                                  : reason;
        return false;
    }
    // Recorded only after success, so removeWritten leaves alone a path whose write failed.
    written_.append(path);
    return true;
}

// The frames are about the size of the first; a tenth more leaves room for the ones that grow.
bool FrameFolderWriter::hasRoomFor(qint64 frameBytes)
{
    const qint64 free = freeSpaceQuery()(QFileInfo(basePath_).absolutePath());
    // With 100 frames of 50000 bytes this asks for 5.5 MB. The product is taken in double so that
    // it cannot overflow an integer.
    const double needed = double(frameBytes) * double(frameCount_) * 1.1;
    if (free < 0 || needed <= double(free))
        return true;
    error_ = localized(QStringLiteral("Quillo"), QStringLiteral("The frames need about %1 MB and the disk has %2 MB free."))
                 .arg(megabytes(needed), megabytes(double(free)));
    return false;
}

void FrameFolderWriter::removeWritten()
{
    for (const QString& path : std::as_const(written_))
        QFile::remove(path);
    written_.clear();
}
