// Pattern files and the pattern pasteboard type: both hold the typed-stream archive of one pattern.
// Names that come from outside become file names and PostScript names, so only safe ones are taken.
#include "effects/patterns/Pattern.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Presenter.h"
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

QString Pattern::alertText(const char* english)
{
    return localizedString(QStringLiteral("vorlanLib"), QLatin1String(english));
}

bool Pattern::isAcceptableName(const QString& name)
{
    if (name.isEmpty() || name.size() > MaxNameLength || name.startsWith(QLatin1Char('.')) || !PSSyntax::isValidName(name))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!ascii && u != '_' && u != '-' && u != '.')
            return false;
    }
    return true;
}

QString Pattern::fileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !isAcceptableName(name))
        return {};
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name + QLatin1Char('.') + FileExtension);
    return QFileInfo(path).absolutePath() == root ? path : QString();
}

void Pattern::refuseName(const QString& name)
{
    NSRunAlertPanel(alertText("Load Pattern"),
                    alertText("The pattern name %@ cannot be used: a name holds only letters, digits, \"_\", \"-\" and \".\", "
                         "and does not start with \".\".")
                        .replace(QLatin1String("%@"), name),
                    alertText("OK"), {}, {});
}

QByteArray Pattern::dataForPattern(const Pattern& pattern) { return Archiver::archivedDataWithRootObject(&pattern); }

Ref<Pattern> Pattern::readPatternFromData(const QByteArray& data)
{
    Unarchiver reader(data);
    return reader.decodeObjectOfClass<Pattern>();
}

bool Pattern::writePatternToFile(const Pattern& pattern, const QString& path)
{
    const QByteArray data = dataForPattern(pattern);
    if (data.isEmpty() || path.isEmpty())
        return false;
    QString error;
    if (AtomicFile::write(path, data, &error))
        return true;
    qWarning("PATTERN: could not write %s: %s", qPrintable(path), qPrintable(error));
    return false;
}

bool Pattern::writePatternToOwnFile(const Pattern& pattern)
{
    const QString path = fileInFolder(getPatternDir(), pattern.patternName());
    if (path.isEmpty())
        return false;
    if (writePatternToFile(pattern, path))
        return true;
    if (!writeFailureReported()) {
        writeFailureReported() = true;
        NSRunAlertPanel(alertText("Save Pattern"),
                        alertText("The pattern %@ could not be saved in your pattern folder; it is kept until you quit.")
                            .replace(QLatin1String("%@"), pattern.patternName()),
                        alertText("OK"), {}, {});
    }
    return false;
}

// Only a regular file of a pattern's size is read, and only once: a decoding failure reaches the caller.
Ref<Pattern> Pattern::readPatternFromFile(const QString& path, bool offerRename)
{
    const QByteArray data = RegularFile::read(path, MaxPatternFileSize, RegularFile::FollowLinks);
    if (data.isNull())
        return {};
    Ref<Pattern> pattern = readPatternFromData(data);
    if (!pattern)
        return {};
    const QString fileName = QFileInfo(path).completeBaseName();
    if (offerRename && pattern->patternName() != fileName && isAcceptableName(fileName)) {
        const QString message =
            alertText("Pattern %@'s name was changed externally to %@. Update this change? This will be more consistent, "
                 "but some documents might have trouble finding the original named pattern.");
        QString filled = message;
        for (const QString& value : {pattern->patternName(), fileName})
            if (const qsizetype at = filled.indexOf(QLatin1String("%@")); at >= 0)
                filled.replace(at, 2, value);
        const int answer = NSRunAlertPanel(alertText("Load Pattern"), filled, alertText("OK"), alertText("Cancel"), {});
        if (answer == NSAlertDefaultReturn) {
            pattern->setPatternName(fileName);
            writePatternToFile(*pattern, path);
        }
    }
    return pattern;
}

// A second reading of the file's bytes; a failure this time reaches the caller.
Ref<Pattern> Pattern::readPatternFromOldFile(const QString& path)
{
    const QByteArray data = RegularFile::read(path, MaxPatternFileSize, RegularFile::FollowLinks);
    return data.isNull() ? Ref<Pattern>() : readPatternFromData(data);
}

bool Pattern::writePatternToPasteboard(const Pattern& pattern, Pasteboard* pasteboard)
{
    if (!pasteboard)
        return false;
    const QByteArray data = dataForPattern(pattern);
    if (data.isEmpty())
        return false;
    pasteboard->declareTypes({PasteboardType}, nullptr);
    return pasteboard->setData(data, PasteboardType);
}

Ref<Pattern> Pattern::readPatternFromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard || !pasteboard->types().contains(PasteboardType))
        return {};
    Ref<Pattern> pattern;
    try {
        pattern = readPatternFromData(pasteboard->dataForType(PasteboardType));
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
