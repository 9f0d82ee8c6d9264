/*
 * Checks the text dump of an archive at two levels: ArchiveDumper called in process through
 * dumped(), and the built command line tool run as a separate process. Both are compared with the
 * same stored dump of one fixture, so their output must agree byte for byte. The tool tests skip
 * themselves when the binary was not built. The remaining checks cover unknown class names and the
 * tool's failure on a cut file, a FIFO and a huge file.
 */
#include "ArchiveTestSupport.h"
#include "platform/foundation/ArchiveDumper.h"
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace archivetest;

namespace {

QByteArray dumped(const QByteArray& bytes)
{
    QByteArray text;
    ArchiveDumper dumper([&](int depth, const QString& item) { text += QByteArray(depth * 2, ' ') + item.toUtf8() + '\n'; });
    dumper.dump(bytes);
    return text;
}

QString toolPath() { return QStringLiteral(QUILLO_BINARY_DIR "/quillo-archive-dump"); }

TEST(ArchiveDump, PrintsTheStructureOfAFixture)
{
    EXPECT_EQ(dumped(fixture("NSDictionaryNested")), fixture("NSDictionaryNested.dump"));
}

TEST(ArchiveDump, WalksClassesItDoesNotKnow)
{
    // The new names are as long as the old ones, eight characters, so the name lengths stored in
    // the archive stay right.
    QByteArray unknown = fixture("NSArrayNested").replace("NSString", "XYString").replace("NSNumber", "XYNumber");
    QByteArray text = dumped(unknown);
    EXPECT_TRUE(text.contains("      @ object #3 XYString\n        class #4 XYString v1\n        class ref #2 NSObject\n"
                              "        group \"+\"\n          + \"top\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("* ref #9 \"q\"")) << text.constData();
}

TEST(ArchiveDump, ToolPrintsAndFailsWithOneLine)
{
    if (!QFile::exists(toolPath()))
        GTEST_SKIP() << "the dump tool is not built";
    QProcess tool;
    tool.start(toolPath(), {fixturePath("NSDictionaryNested")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(tool.readAllStandardOutput(), fixture("NSDictionaryNested.dump"));

    QTemporaryDir dir;
    QFile cut(dir.filePath("cut"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The first 100 bytes keep a valid beginning, so the failure comes from inside the archive and
    // carries a byte position.
    cut.write(fixture("NSDictionaryNested").left(100));
    cut.close();
    tool.start(toolPath(), {cut.fileName()});
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 1);
    QByteArray error = tool.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1);
    EXPECT_TRUE(error.startsWith("quillo-archive-dump: ") && error.contains(": damaged archive at byte ")) << error.constData();
}

// A FIFO would hold the tool forever and a huge file would be read whole: both are refused at once.
TEST(ArchiveDump, ToolRefusesSpecialAndOversizedFiles)
{
    if (!QFile::exists(toolPath()))
        GTEST_SKIP() << "the dump tool is not built";
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe"), huge = dir.filePath("huge");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile sparse(huge);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Resizing without writing gives a size of 3 GiB (3 << 30 bytes) while using hardly any disk
    // on file systems with sparse files.
    ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    sparse.close();
    const struct {
        QString path;
        const char* reason;
    } cases[] = {{fifo, "not a regular file"}, {huge, "larger than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        QProcess tool;
        tool.start(toolPath(), {c.path});
        ASSERT_TRUE(tool.waitForFinished(-1));
        EXPECT_EQ(tool.exitCode(), 1);
        EXPECT_TRUE(tool.readAllStandardError().contains(c.reason));
    }
}

} // namespace
