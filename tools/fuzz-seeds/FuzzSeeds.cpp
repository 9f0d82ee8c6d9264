// Writes the fuzz corpus's archive seeds again with the program's current writers, so that every seed
// reaches the readers its target feeds, or checks that every archive seed reads whole:
//   fuzz-seeds <corpus folder>
//   fuzz-seeds --check <corpus folder>
// Each seed that is an archive (at once, or after the byte by which its target picks a form) is read and
// its objects are written again. Seeds that keep an older form on purpose (their names say "Old",
// "Older", "Version" or "BigEndian") stay as they are. The seeds of every graphic kind (a pattern whose
// tile holds one graphic of each kind, and such a graphic list for the effects library) are made anew.
#include "app/QuilloApplication.h"
#include "app/tools/ToolManager.h"
#include "canvas/exchange/GraphicListArchive.h"
#include "effects/patterns/Pattern.h"
#include "graphics/Graphic.h"
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "program/ProgramInstall.h"
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// What a reader leaves out of a seed it reads leniently (a pattern's tile graphic that does not
// decode) it says in a warning naming the damage: a seed that brings one does not read whole either.
QStringList& warnings()
{
    static QStringList said;
    return said;
}

void noteWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("damaged archive")))
        warnings() << message;
}

// Every plain graphic kind a page holds, each given a box of its own; kinds that are read only from
// older files (stored PostScript, the earlier text effect) or need a picture are left out.
const char* const Kinds[] = {
    "BoxGraphic", "Circle", "Curve", "Curve2", "CurveUp", "GXGraphic", "Line", "MCircle", "MRectangle",
    "MRoundBox", "MetaGraphic", "Path", "Polygon", "Rectangle", "RoundBox", "Scribble", "StraightLine", "TextGraphic",
};

QList<Ref<Graphic>> everyKind()
{
    QList<Ref<Graphic>> graphics;
    float x = 2;
    for (const char* name : Kinds) {
        const Class* kind = Class::named(QLatin1String(name));
        Ref<Graphic> graphic = kind ? refCast<Graphic>(kind->make()) : nullptr;
        if (!graphic) {
            std::fprintf(stderr, "fuzz-seeds: no graphic kind %s\n", name);
            continue;
        }
        graphic->init();
        graphic->setBounds(NSMakeRect(x, 2, 10, 8));
        graphics << graphic;
        x += 12;
    }
    return graphics;
}

qsizetype archiveStart(const QByteArray& seed)
{
    for (qsizetype start : {0, 1})
        for (const char* signature : {"\x04\x0bstreamtyped", "\x04\x0btypedstream"})
            if (seed.mid(start, 13) == QByteArray(signature))
                return start;
    return -1;
}

bool keepsOlderForm(const QString& name)
{
    for (const char* mark : {"Old", "Version", "BigEndian"})
        if (name.contains(QLatin1String(mark)))
            return true;
    return false;
}

// The type strings of the archive's top-level groups, in order, read from its structure alone.
QStringList topLevelGroups(const QByteArray& archive)
{
    QStringList groups;
    ArchiveDumper([&groups](int depth, const QString& item) {
        if (depth == 0 && item.startsWith(QLatin1String("group \"")))
            groups << item.mid(7, item.size() - 8);
    }).dump(archive);
    return groups;
}

// The archive read by its top-level groups, values and objects alike, with each object decoded by its
// class, and written again the same way; empty, after a line on standard error, when a group does not
// read or bytes are left after the last.
QByteArray writtenAgain(const QString& seed, const QByteArray& archive)
{
    warnings().clear();
    try {
        Unarchiver reader(archive);
        Archiver writer;
        for (const QString& types : topLevelGroups(archive)) {
            const QByteArray codes = types.toLatin1();
            if (codes == "@")
                writer.encodeRootObject(reader.decodeObject());
            else
                writer.encodeValueList(codes.constData(), reader.decodeValueList(codes.constData()));
        }
        if (!warnings().isEmpty())
            std::fprintf(stderr, "fuzz-seeds: %s does not read whole: %s\n", qPrintable(seed), qPrintable(warnings().join(QLatin1String("; "))));
        else if (reader.isAtEnd())
            return writer.archiverData();
        else
            std::fprintf(stderr, "fuzz-seeds: %s: %lld bytes left after the last group\n", qPrintable(seed),
                     static_cast<long long>(reader.bytesLeft()));
    } catch (const Exception& e) {
        std::fprintf(stderr, "fuzz-seeds: %s does not read whole: %s\n", qPrintable(seed), qPrintable(e.reason()));
    }
    return {};
}

bool write(const QString& path, const QByteArray& bytes)
{
    if (AtomicFile::write(path, bytes))
        return true;
    std::fprintf(stderr, "fuzz-seeds: could not write %s\n", qPrintable(path));
    return false;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    QuilloApplication app(argc, argv);
    const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: fuzz-seeds [--check] <corpus folder>\n");
        return 1;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[argc - 1]));
    // Graphic lists and documents may hold the tool bundles' graphics, which load as at launch.
    ToolManager::sharedInstance();
    qInstallMessageHandler(noteWarning);
    bool ok = true;
    if (!check) {
        const float tile[4] = {0, 0, 220, 12};
        const Ref<Pattern> pattern = makeRef<Pattern>(QStringLiteral("EveryKind"), tile, 1, 230, 14, everyKind());
        ok = write(corpus.filePath(QStringLiteral("pattern_fuzz/EveryKind.pattern")), Pattern::dataForPattern(*pattern));
        ok = write(corpus.filePath(QStringLiteral("effectslibrary_fuzz/list_every_kind")),
                   QByteArray(1, '\x01') + GraphicListArchive::writeQuilloList(everyKind(), nullptr)) && ok;
    }
    int archives = 0;
    for (const QString& target : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(corpus.filePath(target));
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray seed = file.readAll();
            file.close();
            const qsizetype start = archiveStart(seed);
            if (start < 0)
                continue;
            ++archives;
            const QByteArray again = writtenAgain(target + QLatin1Char('/') + name, seed.mid(start));
            if (again.isEmpty())
                ok = false;
            else if (!check && !keepsOlderForm(name))
                ok = write(file.fileName(), seed.left(start) + again) && ok;
        }
    }
    std::printf("fuzz-seeds: %d archive seeds %s\n", archives, check ? "checked" : "read and written again");
    return ok && archives > 0 ? 0 : 1;
}
