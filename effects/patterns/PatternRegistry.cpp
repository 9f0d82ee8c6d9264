// The process-wide registry of named patterns and the four folders it is loaded from, in order of
// precedence: the user's, the network library's, the local library's and the program's own.
#include "effects/patterns/Pattern.h"
#include "graphics/ApplicationServices.h"
#include "graphics/LibraryFolders.h"
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "platform/appkit/Presenter.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool& registryLoaded()
{
    static bool loaded = false;
    return loaded;
}

Pattern::Registry& registryStorage()
{
    static Pattern::Registry registry;
    return registry;
}

QString libraryPatternFolder(const QString& library)
{
    if (library.isEmpty())
        return {};
    const QString folder = QDir(library).filePath(LibraryFolders::ProgramFolder + QStringLiteral("/patterns"));
    return QFileInfo(folder).isDir() ? folder : QString();
}

}

// ---- The registry

Pattern::Registry& Pattern::patternHash()
{
    Registry& registry = registryStorage();
    if (!registryLoaded()) {
        registryLoaded() = true;
        initializeHash(registry);
    }
    return registry;
}

void Pattern::forgetRegistry()
{
    registryStorage().clear();
    registryLoaded() = false;
}

int Pattern::patternCount() { return int(patternHash().size()); }

Ref<Pattern> Pattern::patternForName(const QString& name)
{
    return name.isNull() ? Ref<Pattern>() : patternHash().value(name);
}

bool Pattern::patternExists(const QString& name) { return !name.isEmpty() && patternHash().contains(name); }

bool Pattern::isPatternFile(const QString& extension) { return extension == FileExtension; }

void Pattern::setPatternNamed(const QString& name)
{
    const Ref<Pattern> pattern = patternForName(name);
    if (!pattern)
        return;
    try {
        pattern->set();
    } catch (const Exception&) {
        qWarning("PATTERN: %s: could not set - it might be damaged.", qPrintable(name));
    }
}

bool Pattern::addPattern(const Ref<Pattern>& pattern)
{
    if (!pattern || patternExists(pattern->patternName()))
        return false;
    pattern->setInitialized(false);
    patternHash().insert(pattern->patternName(), pattern);
    writePatternToOwnFile(*pattern);
    return true;
}

Ref<Pattern> Pattern::checkPattern(const Ref<Pattern>& pattern)
{
    if (!pattern || pattern->XUID() != 1)
        return pattern;
    pattern->setXUID(0);
    if (!patternExists(pattern->patternName()))
        addPattern(pattern);
    return patternForName(pattern->patternName());
}

bool Pattern::removePattern(const Ref<Pattern>& pattern)
{
    if (!pattern || !patternExists(pattern->patternName()))
        return false;
    if (pattern->patternName() == DefaultPatternName) {
        NSRunAlertPanel(alertText("Default Pattern"), alertText("The Default Pattern cannot be removed. Try editing it."),
                        alertText("OK"), {}, {});
        return false;
    }
    const QString path = pathForPattern(*pattern);
    if (path.isEmpty())
        return false;
    if (!ApplicationServices::shared().okToDeletePatternNamed(pattern->patternName()))
        return false;
    QFile file(path);
    if (!file.remove()) {
        NSRunAlertPanel(alertText("Delete Pattern"),
                        alertText("%s could not be deleted. %s.").replace(QLatin1String("%s"), QLatin1String("%1"))
                            .arg(path, file.errorString()),
                        alertText("OK"), {}, {});
        return false;
    }
    patternHash().remove(pattern->patternName());
    return true;
}

// ---- Defining and selecting a pattern in the current context

void Pattern::set()
{
    DrawContext* context = DrawContext::current();
    if (!context || !isUsableInCurrentTile(name_))
        return;
    // A paint procedure being made only selects the pattern: the job defines it beforehand.
    if (!isMakingTileCode()) {
        if (paintProc_.isNull())
            createProcedure();
        // Each context gets each definition once; a rebuilt definition is sent again.
        if (!context->hasDefinedPattern(name_, revision_)) {
            PSInit(*context);
            initProcInServer();
        }
        initialized_ = true;
    }
    PSSetPattern(name_);
}

void Pattern::initProcInServer()
{
    DrawContext* context = DrawContext::current();
    if (!context || !isAcceptableName(name_) || isMakingTileCode())
        return;
    // The patterns being defined, innermost last: a guard should the tiles change while one is sent.
    static QStringList defining;
    if (defining.contains(name_))
        return;
    if (paintProc_.isNull())
        createProcedure();
    // The patterns the paint procedure selects must be defined before it: a paint procedure cannot
    // define them itself. They are the tile's patterns that do not lead back to this one.
    {
        struct Defining {
            explicit Defining(const QString& name) { defining.append(name); }
            ~Defining() { defining.removeLast(); }
        } guard(name_);
        for (const QString& used : tilePatternNames()) {
            const Ref<Pattern> pattern = patternForName(used);
            if (pattern && used != name_ && !pattern->tileLeadsTo(name_)
                && !context->hasDefinedPattern(used, pattern->revision()))
                pattern->initProcInServer();
        }
    }
    context->writePostScript(paintProc_.toLatin1());
    context->noteDefinedPattern(name_, revision_);
}

// ---- Folders

QString Pattern::getPatternDir()
{
    const QString library = ApplicationServices::shared().libraryDirectory(true);
    if (library.isEmpty())
        return {};
    const QString folder = QDir(library).filePath(QStringLiteral("patterns"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return {};
    return folder;
}

QString Pattern::getLocalLibDirAlternate(bool network)
{
    return libraryPatternFolder(network ? LibraryFolders::networkLibrary() : LibraryFolders::localLibrary());
}

QString Pattern::getOwnPatterns() { return Resources::pathFor(QStringLiteral("patterns")); }

QString Pattern::folderFor(int whereStored)
{
    switch (whereStored) {
    case UserFolder: return getPatternDir();
    case LocalLibrary: return getLocalLibDirAlternate(false);
    case NetworkLibrary: return getLocalLibDirAlternate(true);
    case ApplicationFolder: return getOwnPatterns();
    default: return {};
    }
}

QString Pattern::pathForPattern(const Pattern& pattern)
{
    if (pattern.whereStored() < UserFolder || pattern.whereStored() > ApplicationFolder) {
        qWarning("Unknown path: %d for pattern %s", pattern.whereStored(), qPrintable(pattern.patternName()));
        return {};
    }
    return fileInFolder(folderFor(pattern.whereStored()), pattern.patternName());
}

void Pattern::initializeHash(Registry& registry)
{
    const struct {
        QString folder;
        int whereStored;
    } folders[] = {
        {getPatternDir(), UserFolder},
        {getLocalLibDirAlternate(true), NetworkLibrary},
        {getLocalLibDirAlternate(false), LocalLibrary},
        {getOwnPatterns(), ApplicationFolder},
    };
    for (const auto& f : folders)
        if (!f.folder.isEmpty())
            loadDirEntries(f.folder, registry, f.whereStored);
}

void Pattern::loadDirEntries(const QString& folder, Registry& registry, int whereStored)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || !isPatternFile(entry.suffix()) || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        Ref<Pattern> pattern;
        try {
            pattern = readPatternFromFile(entry.filePath(), false);
        } catch (const Exception& e) {
            qWarning("PATTERN: %s: skipped: %s", qPrintable(entry.filePath()), qPrintable(e.reason()));
            continue;
        }
        if (!pattern)
            continue;
        if (!isAcceptableName(pattern->patternName())) {
            qWarning("PATTERN: %s: skipped: its name cannot be used", qPrintable(entry.filePath()));
            continue;
        }
        if (registry.contains(pattern->patternName()))
            continue;
        pattern->setWhereStored(whereStored);
        registry.insert(pattern->patternName(), pattern);
    }
}
