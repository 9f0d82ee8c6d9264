/*
 * Keeps one table of patterns for the process, filled on first use and then changed along with the
 * files on disk. Lookups, additions and removals go through table(), so whichever comes first can
 * trigger the folder scan. Loading marks each pattern with the folder it came from, and pathFor()
 * later uses that mark to find the file to delete. New patterns go through the palette when there
 * is one and otherwise straight to enter().
 */
#include "effects/patterns/PatternRegistry.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternFiles.h"
#include "effects/patterns/PatternPaletteServices.h"
#include "graphics/ApplicationServices.h"
#include "graphics/LibraryFolders.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/Resources.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool& registryLoaded()
{
    static bool loaded = false;
    return loaded;
}

// Kept apart from table() so that forget() can empty it without first causing a load.
PatternRegistry::Table& registryStorage()
{
    static PatternRegistry::Table registry;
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

// ---- The table

PatternRegistry::Table& PatternRegistry::table()
{
    Table& registry = registryStorage();
    if (!registryLoaded()) {
        // Set before loading, so that a call to table() made while the folders are being read gets
        // the partly filled table instead of starting a second load.
        registryLoaded() = true;
        load(registry);
    }
    return registry;
}

void PatternRegistry::forget()
{
    registryStorage().clear();
    registryLoaded() = false;
}

Ref<Pattern> PatternRegistry::named(const QString& name)
{
    return name.isNull() ? Ref<Pattern>() : table().value(name);
}

bool PatternRegistry::exists(const QString& name) { return !name.isEmpty() && table().contains(name); }

void PatternRegistry::setNamed(const QString& name)
{
    const Ref<Pattern> pattern = named(name);
    if (!pattern)
        return;
    // A pattern that raises must not stop the drawing that asked for it, so the exception ends
    // here; an unknown name has already returned silently.
    try {
        pattern->set();
    } catch (const Exception&) {
        qWarning("PATTERN: %s: could not set - it might be damaged.", qPrintable(name));
    }
}

bool PatternRegistry::add(const Ref<Pattern>& pattern)
{
    if (!pattern || exists(pattern->patternName()))
        return false;
    pattern->setInitialized(false);
    PatternPaletteServices& palette = PatternPaletteServices::shared();
    // The palette registers the pattern and writes its file itself, so enter() is called only
    // without one; doing both would write the file twice.
    if (palette.available())
        palette.addPattern(pattern, QImage());
    else
        enter(pattern);
    return true;
}

void PatternRegistry::enter(const Ref<Pattern>& pattern)
{
    // Entered before it is written, and the write's result is not used: a pattern whose file
    // cannot be saved still works until the table is forgotten.
    table().insert(pattern->patternName(), pattern);
    PatternFiles::writeOwn(*pattern);
}

Ref<Pattern> PatternRegistry::check(const Ref<Pattern>& pattern)
{
    if (!pattern || pattern->XUID() != 1)
        return pattern;
    // Clearing the mark makes this a one-time step: a second check of the same object returns it
    // unchanged at the top.
    pattern->setXUID(0);
    PatternPaletteServices& palette = PatternPaletteServices::shared();
    if (palette.available()) {
        if (!palette.addPattern(pattern, QImage()))
            return nullptr;
    } else if (!exists(pattern->patternName())) {
        add(pattern);
    }
    // This need not be the object passed in. Without a palette, a dropped pattern whose name is
    // taken is not added, and the caller gets the one already registered.
    return named(pattern->patternName());
}

bool PatternRegistry::remove(const Ref<Pattern>& pattern)
{
    const auto text = &PatternFiles::alertText;
    if (!pattern || !exists(pattern->patternName()))
        return false;
    if (pattern->patternName() == Pattern::DefaultPatternName) {
        NSRunAlertPanel(text("Default Pattern"), text("The Default Pattern cannot be removed. Try editing it."),
                        text("OK"), {}, {});
        return false;
    }
    // Empty when the pattern's storage mark names none of the four folders; there is then no file
    // to delete, and the user is not asked.
    const QString path = pathFor(*pattern);
    if (path.isEmpty())
        return false;
    if (!ApplicationServices::shared().okToDeletePatternNamed(pattern->patternName()))
        return false;
    QFile file(path);
    // The file goes first and the table entry only after that succeeds. Otherwise a pattern whose
    // file could not be deleted would vanish now and come back with the next load.
    if (!file.remove()) {
        QString message = text("%s could not be deleted. %s.");
        message.replace(message.indexOf(QLatin1String("%s")), 2, path);
        // Searching from the end finds the second placeholder even when the path just inserted
        // contains "%s" itself.
        message.replace(message.lastIndexOf(QLatin1String("%s")), 2, file.errorString());
        NSRunAlertPanel(text("Delete Pattern"), message, text("OK"), {}, {});
        return false;
    }
    table().remove(pattern->patternName());
    PatternPaletteServices::shared().resizeMatrix();
    return true;
}

// ---- Folders

QString PatternRegistry::userFolder()
{
    const QString library = ApplicationServices::shared().libraryDirectory(true);
    if (library.isEmpty())
        return {};
    const QString folder = QDir(library).filePath(QStringLiteral("patterns"));
    // The folder is made when missing, so merely loading the table can create it.
    if (!createWritableDirectory(folder))
        return {};
    return folder;
}

QString PatternRegistry::libraryFolder(bool network)
{
    return libraryPatternFolder(network ? LibraryFolders::networkLibrary() : LibraryFolders::localLibrary());
}

QString PatternRegistry::ownFolder() { return Resources::pathFor(QStringLiteral("patterns")); }

QString PatternRegistry::folderFor(int whereStored)
{
    switch (whereStored) {
    case Pattern::UserFolder: return userFolder();
    case Pattern::LocalLibrary: return libraryFolder(false);
    case Pattern::NetworkLibrary: return libraryFolder(true);
    case Pattern::ApplicationFolder: return ownFolder();
    default: return {};
    }
}

QString PatternRegistry::pathFor(const Pattern& pattern)
{
    // The range test relies on UserFolder being the lowest and ApplicationFolder the highest of
    // the storage values.
    if (pattern.whereStored() < Pattern::UserFolder || pattern.whereStored() > Pattern::ApplicationFolder) {
        qWarning("Unknown path: %d for pattern %s", pattern.whereStored(), qPrintable(pattern.patternName()));
        return {};
    }
    return PatternFiles::fileInFolder(folderFor(pattern.whereStored()), pattern.patternName());
}

void PatternRegistry::load(Table& registry)
{
    // The order of the rows is the order of precedence, since loadFolder() never replaces a name
    // already in the table. Moving a row changes which file wins.
    const struct {
        QString folder;
        int whereStored;
    } folders[] = {
        {userFolder(), Pattern::UserFolder},
        {libraryFolder(true), Pattern::NetworkLibrary},
        {libraryFolder(false), Pattern::LocalLibrary},
        {ownFolder(), Pattern::ApplicationFolder},
    };
    for (const auto& f : folders)
        if (!f.folder.isEmpty())
            loadFolder(f.folder, registry, f.whereStored);
}

void PatternRegistry::loadFolder(const QString& folder, Table& registry, int whereStored)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Sorted by name so that the result is repeatable: when two files in one folder store the same
    // pattern name, the first in this order is kept.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The suffix is the text after the last dot and is compared with case. Hidden files are
        // listed, but names starting with a dot are dropped here.
        if (!entry.isFile() || entry.suffix() != Pattern::FileExtension || entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        Ref<Pattern> pattern;
        try {
            // False keeps the user from being asked about renaming while the folders load. A
            // damaged file is logged and skipped, so the rest still load.
            pattern = PatternFiles::read(entry.filePath(), false);
        } catch (const Exception& e) {
            qWarning("PATTERN: %s: skipped: %s", qPrintable(entry.filePath()), qPrintable(e.reason()));
            continue;
        }
        if (!pattern)
            continue;
        if (!PatternFiles::isAcceptableName(pattern->patternName())) {
            qWarning("PATTERN: %s: skipped: its name cannot be used", qPrintable(entry.filePath()));
            continue;
        }
        if (registry.contains(pattern->patternName()))
            continue;
        // Only loaded patterns that enter the table get the mark; the key is the name stored
        // inside the file, not the file's own name.
        pattern->setWhereStored(whereStored);
        registry.insert(pattern->patternName(), pattern);
    }
}
