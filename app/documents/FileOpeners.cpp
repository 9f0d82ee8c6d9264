/*
 * Maps file extensions to the callbacks that open such files, with one fallback for the rest. Keys
 * are lower-cased on insertion, lookup and removal alike, so "TIFF" and "tiff" share an entry, and
 * the later registration replaces the earlier.
 */
#include "app/documents/FileOpeners.h"
#include "platform/foundation/FolderHelpers.h"
#include <QFileInfo>
#include <algorithm>

void FileOpeners::setOpener(const QString& extension, Opener opener)
{
    if (opener)
        openers_.insert(extension.toLower(), {extension, std::move(opener)});
    else
        openers_.remove(extension.toLower());
}

// The answer points into the table or at the fallback member, so use it before registering
// anything else.
const FileOpeners::Opener* FileOpeners::openerFor(const QString& extension) const
{
    auto found = openers_.constFind(extension.toLower());
    if (found != openers_.constEnd()) return &found.value().opener;
    return fallback_ ? &fallback_ : nullptr;
}

bool FileOpeners::hasOpener(const QString& extension) const
{
    return openers_.contains(extension.toLower());
}

QStringList FileOpeners::extensions() const
{
    QStringList all;
    for (const Registered& registered : openers_) all << registered.extension;
    std::sort(all.begin(), all.end());
    return all;
}

QString FileOpeners::extensionOf(const QString& path)
{
    QString name = QFileInfo(withoutTrailingSlashes(path)).fileName();
    int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension: ".quillo" gives nothing, "a.b.eps" gives "eps".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}
