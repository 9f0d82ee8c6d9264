// The layers of the source tree: a folder includes only its own headers and those of the folders it is
// built on, and the page and graphic layers name no class of a layer above them; a lower layer reaches a
// higher one only through the hooks program/ProgramInstall sets.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each folder and the folders it is built on directly, as CMakeLists.txt links them.
const QMap<QString, QStringList>& directlyBelow()
{
    static const QMap<QString, QStringList> below{
        {QStringLiteral("platform"), {}},
        {QStringLiteral("graphics"), {QStringLiteral("platform")}},
        {QStringLiteral("canvas"), {QStringLiteral("graphics")}},
        {QStringLiteral("app"), {QStringLiteral("canvas")}},
        {QStringLiteral("effects"), {QStringLiteral("canvas")}},
        {QStringLiteral("inspectors"), {QStringLiteral("effects"), QStringLiteral("app")}},
        {QStringLiteral("web"), {QStringLiteral("inspectors")}},
        {QStringLiteral("animation"), {QStringLiteral("web")}},
        {QStringLiteral("console"), {QStringLiteral("effects"), QStringLiteral("app")}},
        {QStringLiteral("trace"), {QStringLiteral("effects"), QStringLiteral("app")}},
    };
    return below;
}

QSet<QString> reachableFrom(const QString& folder)
{
    QSet<QString> reached{folder};
    QStringList pending{folder};
    while (!pending.isEmpty())
        for (const QString& lower : directlyBelow().value(pending.takeLast()))
            if (!reached.contains(lower)) {
                reached.insert(lower);
                pending.append(lower);
            }
    return reached;
}

QStringList sourcesOf(const QString& folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(QUILLO_SOURCE_DIR "/") + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

// Every include of a project folder in the file that the folder may not use, as "file: line".
QStringList upwardIncludes(const QString& path, const QSet<QString>& allowed)
{
    static const QRegularExpression include(QStringLiteral("^#include \"([a-z]+)/"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {path + QStringLiteral(": unreadable")};
    QStringList found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = include.match(QString::fromUtf8(line));
        if (match.hasMatch() && directlyBelow().contains(match.captured(1)) && !allowed.contains(match.captured(1)))
            found << QStringLiteral("%1: %2").arg(QDir(QStringLiteral(QUILLO_SOURCE_DIR)).relativeFilePath(path),
                                                  QString::fromUtf8(line));
    }
    return found;
}

// The classes the folder registers by name.
QSet<QString> classesOf(const QString& folder)
{
    static const QRegularExpression definition(QStringLiteral("QUILLO_DEFINE_(?:ABSTRACT_|NAMED_)?CLASS\\((\\w+)"));
    QSet<QString> names;
    for (const QString& path : sourcesOf(folder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        QRegularExpressionMatchIterator it = definition.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) names.insert(it.next().captured(1));
    }
    return names;
}

// Every string literal in the file that is one of the names, as "file: line"; texts shown to a person
// (looked up in a string table) are not class names.
QStringList literalsNaming(const QString& path, const QSet<QString>& names)
{
    static const QRegularExpression literal(QStringLiteral("\"(\\w+)\""));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {path + QStringLiteral(": unreadable")};
    QStringList found;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (line.contains(QLatin1String("localized"))) continue;
        QRegularExpressionMatchIterator it = literal.globalMatch(line);
        while (it.hasNext())
            if (names.contains(it.next().captured(1)))
                found << QStringLiteral("%1: %2").arg(QDir(QStringLiteral(QUILLO_SOURCE_DIR)).relativeFilePath(path),
                                                      line.trimmed());
    }
    return found;
}

}

TEST(SourceLayers, NoFolderIncludesAFolderAboveIt)
{
    for (auto it = directlyBelow().cbegin(); it != directlyBelow().cend(); ++it) {
        const QStringList files = sourcesOf(it.key());
        ASSERT_FALSE(files.isEmpty()) << qPrintable(it.key());
        QStringList upward;
        for (const QString& file : files) upward << upwardIncludes(file, reachableFrom(it.key()));
        EXPECT_TRUE(upward.isEmpty()) << qPrintable(upward.join(QLatin1Char('\n')));
    }
}

// The pages and the graphic model ask what a graphic can do (GraphicCapabilities), never whether its class
// is one named by a layer above them.
TEST(SourceLayers, ThePagesAndTheModelNameNoClassOfALayerAbove)
{
    for (const QString& folder : {QStringLiteral("graphics"), QStringLiteral("canvas")}) {
        QSet<QString> above;
        for (auto it = directlyBelow().cbegin(); it != directlyBelow().cend(); ++it)
            if (!reachableFrom(folder).contains(it.key())) above.unite(classesOf(it.key()));
        above.unite(classesOf(QStringLiteral("bundles")));
        ASSERT_TRUE(above.contains(QStringLiteral("MBezier"))) << "the effect graphics are above " << qPrintable(folder);
        QStringList named;
        for (const QString& file : sourcesOf(folder)) named << literalsNaming(file, above);
        EXPECT_TRUE(named.isEmpty()) << qPrintable(named.join(QLatin1Char('\n')));
    }
}
