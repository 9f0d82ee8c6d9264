#pragma once
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// Writes the frames of one export beside a base path, and answers for what it wrote: before the first
// frame it checks that the folder's disk has room for all of them (the first frame's size times their
// count), a frame that cannot be written stops the export with the system's reason, and what this
// export wrote can be taken away again.
class FrameFolderWriter {
public:
    FrameFolderWriter(QString basePath, bool gif, int frameCount);

    // Writes frame number n (its file name from the base path); NO, with the reason in error(), when
    // there is not room for the frames or the file could not be written.
    bool write(const QImage& frame, int number);
    // Removes every frame file this writer wrote.
    void removeWritten();
    const QString& error() const { return error_; }
    const QStringList& written() const { return written_; }

    // The bytes free for the program on the disk of a folder, -1 when unknown; tests set another.
    using FreeSpaceQuery = std::function<qint64(const QString& folder)>;
    static void setFreeSpaceQuery(FreeSpaceQuery query);

private:
    bool hasRoomFor(qint64 frameBytes);

    QString basePath_;
    bool gif_;
    int frameCount_;
    QStringList written_;
    QString error_;
};
