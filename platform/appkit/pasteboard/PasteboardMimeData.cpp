/*
 * Serves a pasteboard's declared types to Qt under MIME names, holding no bytes of its own. Each
 * query compares the change count taken at construction with the pasteboard's present one, so
 * after a new declaration the object offers no formats and returns no data. A read maps the MIME
 * name back to a pasteboard type and goes through the pasteboard's own accessors.
 */
#include "platform/appkit/pasteboard/PasteboardMimeData.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QUrl>

PasteboardMimeData::PasteboardMimeData(Pasteboard* pasteboard, int changeCount)
    : pasteboard_(pasteboard), changeCount_(changeCount)
{
}

bool PasteboardMimeData::isCurrent() const
{
    return pasteboard_->changeCount_ == changeCount_;
}

QStringList PasteboardMimeData::formats() const
{
    QStringList formats;
    if (!isCurrent()) return formats;
    for (const QString& type : pasteboard_->types_) {
        QString mime = Pasteboard::mimeTypeForType(type);
        // Types that share a MIME name are listed once, at the place of the most preferred.
        if (!formats.contains(mime)) formats << mime;
    }
    return formats;
}

bool PasteboardMimeData::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant PasteboardMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!isCurrent()) return {};
    QString pbType = Pasteboard::typeForMimeType(mimeType);
    if (!pasteboard_->types_.contains(pbType)) return {};
    if (pbType == NSFilenamesPboardType) {
        QList<QVariant> urls;
        for (const QString& path : pasteboard_->propertyListForType(pbType)) urls << QUrl::fromLocalFile(path);
        return urls;
    }
    QByteArray data = pasteboard_->dataForType(pbType);
    if (pbType == NSStringPboardType && type.id() == QMetaType::QString) return QString::fromUtf8(data);
    return data;
}
