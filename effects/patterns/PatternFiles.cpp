/*
 * Moves patterns between memory and files, the user's own folder and the pasteboard. All these
 * routes share one archive form, made by data and read by fromData. isAcceptableName guards the
 * paths built in fileInFolder and the names of patterns arriving on the pasteboard. Damaged data
 * raises out of read and readOld, while readFromPasteboard catches it and answers null.
 */
#include "effects/patterns/PatternFiles.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternRegistry.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/dps/PSSyntax.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <QDir>
#include <QFileInfo>

namespace {

// A pattern file is one tile of graphics: a file larger than this is not read.
constexpr qint64 MaxPatternFileSize = 64LL * 1024 * 1024;

bool& writeFailureReported()
{
    static bool reported = false;
    return reported;
}

}

QString PatternFiles::alertText(const char* english)
{
    // The English text itself is the lookup key, so rewording an alert also changes the key.
    return localized(QStringLiteral("vorlanLib"), QLatin1String(english));
}

bool PatternFiles::isAcceptableName(const QString& name)
{
    if (name.isEmpty() || name.size() > Pattern::MaxNameLength || name.startsWith(QLatin1Char('.')) || !PSSyntax::isValidName(name))
        return false;
    // The ranges are spelled out because QChar's own letter test also accepts letters of other
    // scripts. "Brick-2.a" passes this loop; "a b" and "a/b" do not.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!ascii && u != '_' && u != '-' && u != '.')
            return false;
    }
    return true;
}

QString PatternFiles::fileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isAcceptableName(name))
        return {};
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name + QLatin1Char('.') + Pattern::FileExtension);
    // The result must lie directly in the folder: for /p and Brick the path /p/Brick.pattern has
    // the parent /p. Both sides come from cleaned absolute paths, so they can be compared as text.
    return QFileInfo(path).absolutePath() == root ? path : QString();
}

void PatternFiles::refuseName(const QString& name)
{
    NSRunAlertPanel(alertText("Load Pattern"),
                    alertText("The pattern name %@ cannot be used: a name holds only letters, digits, \"_\", \"-\" and \".\", "
                         "and does not start with \".\".")
                        .replace(QLatin1String("%@"), name),
                    alertText("OK"), {}, {});
}

QByteArray PatternFiles::data(const Pattern& pattern) { return Archiver::archivedDataWithRootObject(&pattern); }

Ref<Pattern> PatternFiles::fromData(const QByteArray& data)
{
    Unarchiver reader(data);
    return reader.decodeObjectOfClass<Pattern>();
}

bool PatternFiles::write(const Pattern& pattern, const QString& path)
{
    const QByteArray bytes = data(pattern);
    // Checked before the file is touched, so an encoding that yields nothing does not replace an
    // existing pattern with an empty file.
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    QString error;
    if (AtomicFile::write(path, bytes, &error))
        return true;
    qWarning("PATTERN: could not write %s: %s", qPrintable(path), qPrintable(error));
    return false;
}

bool PatternFiles::writeOwn(const Pattern& pattern)
{
    const QString path = fileInFolder(PatternRegistry::userFolder(), pattern.patternName());
    // A missing user folder or an unacceptable name ends here, without an alert.
    if (path.isEmpty())
        return false;
    if (write(pattern, path))
        return true;
    if (!writeFailureReported()) {
        // Set before the panel opens, so that a save failing while it is up does not bring a
        // second one.
        writeFailureReported() = true;
        NSRunAlertPanel(alertText("Save Pattern"),
                        alertText("The pattern %@ could not be saved in your pattern folder; it is kept until you quit.")
                            .replace(QLatin1String("%@"), pattern.patternName()),
                        alertText("OK"), {}, {});
    }
    return false;
}

// Only a regular file of a pattern's size is read, and only once: a decoding failure reaches the caller.
Ref<Pattern> PatternFiles::read(const QString& path, bool offerRename)
{
    const QByteArray bytes = RegularFile::read(path, MaxPatternFileSize, RegularFile::FollowLinks);
    if (bytes.isNull())
        return {};
    Ref<Pattern> pattern = fromData(bytes);
    if (!pattern)
        return {};
    // Only the last extension is cut off, since names may hold dots: Brick.v2.pattern gives
    // Brick.v2.
    const QString fileName = QFileInfo(path).completeBaseName();
    if (offerRename && pattern->patternName() != fileName && isAcceptableName(fileName)) {
        const QString message =
            alertText("Pattern %@'s name was changed externally to %@. Update this change? This will be more consistent, "
                 "but some documents might have trouble finding the original named pattern.");
        QString filled = message;
        // Each round fills the first placeholder still left, so the stored name goes into the
        // first and the file name into the second; replacing all at once would put the stored name
        // in both.
        for (const QString& value : {pattern->patternName(), fileName})
            if (const qsizetype at = filled.indexOf(QLatin1String("%@")); at >= 0)
                filled.replace(at, 2, value);
        const int answer = NSRunAlertPanel(alertText("Load Pattern"), filled, alertText("OK"), alertText("Cancel"), {});
        if (answer == NSAlertDefaultReturn) {
            // Renaming also rebuilds the definition under the new name. On Cancel the pattern
            // keeps its stored name and the file is unchanged.
            pattern->setPatternName(fileName);
            write(*pattern, path);
        }
    }
    return pattern;
}

// Decodes just as read does, but a stored name that differs from the file's is left alone without
// asking.
Ref<Pattern> PatternFiles::readOld(const QString& path)
{
    const QByteArray bytes = RegularFile::read(path, MaxPatternFileSize, RegularFile::FollowLinks);
    return bytes.isNull() ? Ref<Pattern>() : fromData(bytes);
}

bool PatternFiles::writeToPasteboard(const Pattern& pattern, Pasteboard* pasteboard)
{
    if (!pasteboard)
        return false;
    const QByteArray bytes = data(pattern);
    if (bytes.isEmpty())
        return false;
    // Declared only once the bytes exist, so a failed encoding leaves the pasteboard as it was.
    pasteboard->declareTypes({Pattern::PasteboardType}, nullptr);
    return pasteboard->setData(bytes, Pattern::PasteboardType);
}

Ref<Pattern> PatternFiles::readFromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard || !pasteboard->types().contains(Pattern::PasteboardType))
        return {};
    Ref<Pattern> pattern;
    try {
        pattern = fromData(pasteboard->dataForType(Pattern::PasteboardType));
    } catch (const Exception& e) {
        qWarning("PATTERN: the pasteboard's pattern is damaged: %s", qPrintable(e.reason()));
        return {};
    }
    if (pattern && !isAcceptableName(pattern->patternName())) {
        refuseName(pattern->patternName());
        return {};
    }
    return pattern;
}
