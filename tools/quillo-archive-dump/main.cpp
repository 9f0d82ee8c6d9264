// quillo-archive-dump FILE: prints the structure of a typed-stream archive, one item a line,
// indented by nesting. Exits 1 with a one-line error when the file cannot be read or is damaged.
// A document package (a folder) is dumped through the archive it holds, its document.quillo. Only
// regular files up to MaxArchiveSize are read.
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RegularFile.h"
#include "program/ProgramInstall.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {
constexpr qint64 MaxArchiveSize = 512LL * 1024 * 1024;
}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillo-archive-dump FILE\n");
        return 2;
    }
    const char* path = argv[1];
    QString name = QString::fromLocal8Bit(path);
    if (QFileInfo(name).isDir())
        name = QDir(name).filePath(QStringLiteral("document.quillo"));
    QString error;
    const QByteArray data = RegularFile::read(name, MaxArchiveSize, RegularFile::FollowLinks, &error);
    if (data.isNull()) {
        std::fprintf(stderr, "quillo-archive-dump: %s: %s\n", path, qPrintable(error));
        return 1;
    }
    ArchiveDumper dumper([](int depth, const QString& item) {
        QByteArray line = QByteArray(depth * 2, ' ') + item.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    });
    try {
        dumper.dump(data);
    } catch (const Exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "quillo-archive-dump: %s: %s\n", path, qPrintable(e.reason()));
        return 1;
    }
    return 0;
}
