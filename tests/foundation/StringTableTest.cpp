/*
 * Checks the parser for string tables, the lookup and placeholder functions over them, and the
 * search for the resources folder. Parsing tests feed text straight to StringTable::fromText;
 * tests of named tables first point QUILLO_RESOURCES at a temporary folder. Lookups fall back to
 * the key, so the tests use values that differ from their keys wherever a lost entry has to show.
 */
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Points the resources folder at a temporary one for the life of the object.
class TemporaryResources {
public:
    // folder_ is a member and so already exists when this body runs. The old value is kept because
    // the variable belongs to the whole process and later tests read it as well.
    TemporaryResources() : saved_(qgetenv("QUILLO_RESOURCES")) { qputenv("QUILLO_RESOURCES", QFile::encodeName(folder_.path())); }
    ~TemporaryResources() { qputenv("QUILLO_RESOURCES", saved_); }
    QString path(const QString& relative) const { return folder_.filePath(relative); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
};

TEST(StringTable, ParsesEntriesEscapesAndComments)
{
    const QString text = QString::fromUtf8(
        "\xEF\xBB\xBF/* a block\n comment */\n"
        "\"Open\" = \"Öffnen\";\n"
        "// a line comment\n"
        "\"Say \\\"hi\\\"\" = \"Line\\none\\ttab \\\\ \\u00e9\";\n"
        "Bare_word = \"value\";\n"
        "\"Only key\";\n"
        "\"Spaced\"   =\n   \"across lines\"  ;\n");
    StringTable table = StringTable::fromText(text);
    EXPECT_EQ(table.count(), 5);
    EXPECT_EQ(table.lookup("Open"), QString::fromUtf8("Öffnen"));
    EXPECT_EQ(table.lookup("Say \"hi\""), QString::fromUtf8("Line\none\ttab \\ é"));
    EXPECT_EQ(table.lookup("Bare_word"), "value");
    EXPECT_EQ(table.lookup("Only key"), "Only key");
    EXPECT_EQ(table.lookup("Spaced"), "across lines");
}

TEST(StringTable, SkipsDamagedEntriesAndKeepsTheRest)
{
    // The damage always sits between two good entries. In the second text, skipping ahead to the
    // next semicolon would swallow "c" along with the entry that lacks its own, so the parser has
    // to pick up again at the next key.
    const char* texts[] = {
        "\"a\" = \"1\";\n\"broken\" \"2\";\n\"c\" = \"3\";",
        "\"a\" = \"1\";\n\"no semicolon\" = \"2\"\n\"c\" = \"3\";",
        "\"a\" = \"1\";\n= \"2\";\n\"c\" = \"3\";",
        "\"a\" = \"1\";\n\"bad escape\" = \"\\u12\";\n\"c\" = \"3\";",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        StringTable table = StringTable::fromText(QString::fromUtf8(text));
        EXPECT_EQ(table.lookup("a"), "1");
        EXPECT_EQ(table.lookup("c"), "3");
    }
    StringTable unterminated = StringTable::fromText("\"a\" = \"1\";\n\"b\" = \"never closed");
    EXPECT_EQ(unterminated.count(), 1);
}

TEST(StringTable, ArgumentsFillThePlaceholdersOfTheFormatOnly)
{
    // Filling must be a single pass over the format. In the first case a repeated search and
    // replace would find the %@ inside the inserted path and put "denied" there. Missing arguments
    // leave their placeholder standing, and surplus ones are dropped.
    struct Case {
        const char* format;
        std::initializer_list<QString> arguments;
        const char* filled;
    } cases[] = {
        {"Cannot save %@: %@", {"/a/100%@/b.quillo", "denied"}, "Cannot save /a/100%@/b.quillo: denied"},
        {"Cannot save %@: %@", {"%@%@", "%@"}, "Cannot save %@%@: %@"},
        {"%@ and %@", {"one"}, "one and %@"},
        {"no placeholder", {"unused"}, "no placeholder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withArguments(QString::fromLatin1(c.format), c.arguments), QString::fromLatin1(c.filled)) << c.format;
}

TEST(StringTable, FallsBackToTheValueThenTheKey)
{
    StringTable table = StringTable::fromText("\"Known\" = \"Bekannt\";");
    EXPECT_EQ(table.lookup("Known", "other"), "Bekannt");
    EXPECT_EQ(table.lookup("Unknown", "Default"), "Default");
    // An empty default counts as none, so the key is returned rather than a blank text.
    EXPECT_EQ(table.lookup("Unknown", ""), "Unknown");
    EXPECT_EQ(table.lookup("Unknown"), "Unknown");
}

TEST(StringTable, NamedTablesComeFromTheResourcesFolder)
{
    TemporaryResources resources;
    writeFile(resources.path("strings/Quillo.strings"), "\"Inspector\" = \"Inspektor\";");
    EXPECT_EQ(Resources::directory(), QDir(resources.path("")).canonicalPath());
    EXPECT_EQ(localized("Quillo", "Inspector"), "Inspektor");
    EXPECT_EQ(localized("Quillo", "Not there"), "Not there");
    EXPECT_EQ(localized("NoSuchTable", "Cancel"), "Cancel");
}

TEST(Resources, PathsStayInsideTheFolder)
{
    TemporaryResources resources;
    const QString folder = QDir(resources.path("")).canonicalPath();
    // Nothing was written into this folder, so the path is given whether or not the file exists.
    // The third path below starts inside the folder but climbs out: strings, back to the folder,
    // then above it.
    EXPECT_EQ(Resources::pathFor("strings/Quillo.strings"), folder + "/strings/Quillo.strings");
    EXPECT_EQ(Resources::pathFor("../outside"), "");
    EXPECT_EQ(Resources::pathFor("strings/../../outside"), "");
    EXPECT_EQ(Resources::pathFor("/etc/passwd"), "");
}

TEST(Resources, FallsBackToTheBuiltInFolderWhenTheVariableNamesNoFolder)
{
    QByteArray saved = qgetenv("QUILLO_RESOURCES");
    qputenv("QUILLO_RESOURCES", "/nonexistent/quillo/resources");
    Resources::setBuiltInDirectory(QUILLO_SOURCE_DIR "/resources");
    EXPECT_EQ(Resources::directory(), QDir(QUILLO_SOURCE_DIR "/resources").canonicalPath());
    qputenv("QUILLO_RESOURCES", saved);
}

// Every line of the program's own tables must be an entry that parses.
TEST(StringTable, TheProgramsTablesParseCompletely)
{
    for (const char* name : {"vorlanLib", "Quillo", "vorlanLibOperations", "Operations", "FindPanel"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/resources/strings/%1.strings").arg(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // fromText drops a damaged entry without an error, so the test counts the lines holding a
        // quoted key, an equals sign and a quoted value by itself and compares the totals. An
        // entry spread over two lines in these tables would upset the count.
        const int entryLines = int(text.split(u'\n').filter(QStringLiteral("\" = \"")).size());
        StringTable table = StringTable::fromText(text);
        EXPECT_GT(table.count(), 0);
        EXPECT_EQ(table.count(), entryLines);
    }
    EXPECT_EQ(StringTable::fromFile(QUILLO_SOURCE_DIR "/resources/strings/Operations.strings").lookup("Undo %@"), "Undo %@");
}

} // namespace
