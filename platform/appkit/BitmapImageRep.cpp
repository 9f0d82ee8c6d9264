/*
 * Turns encoded picture bytes or a ready QImage into a drawable rep, and gives the picture back as
 * bytes. A rep made from bytes keeps them beside the decoded image, so data() hands back the
 * original encoding; one made from a QImage has no bytes until data() first encodes it. Both
 * makers return null instead of a rep without a picture.
 */
#include "platform/appkit/BitmapImageRep.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/StringTable.h"
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

QUILLO_DEFINE_CLASS(BitmapImageRep, ImageRep)

namespace {

// Qt's readers refuse to allocate more than a limit of their own; it is raised to what a picture of
// MaxPixels takes at Qt's widest pixels (four 16-bit channels), so that the pixel count is the limit.
constexpr int readerAllocationLimitMB = int((BitmapImageRep::MaxPixels * 8) >> 20);

// A size the reader can't tell is invalid and passes here. The first factor is widened so that the
// product can't overflow an int: 8192 × 8192 is exactly MaxPixels and passes, 10000 × 10000 is
// refused.
bool tooManyPixels(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() > BitmapImageRep::MaxPixels;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(readerAllocationLimitMB);
    if (tooManyPixels(reader.size()))
        return nullptr;
    QImage image = reader.read();
    // Checked again on the decoded image, because a format that doesn't tell its size beforehand
    // got past the first check.
    if (image.isNull() || qint64(image.width()) * image.height() > MaxPixels)
        return nullptr;
    Ref<BitmapImageRep> rep = makeRef<BitmapImageRep>();
    rep->image_ = std::move(image);
    rep->data_ = data;
    rep->size_ = NSMakeSize(rep->image_.width(), rep->image_.height());
    return rep;
}

QString BitmapImageRep::refusalReason(const QString& path)
{
    // Asks only for the size, without decoding the picture; a file whose size can't be read gives
    // no reason.
    const QSize size = QImageReader(path).size();
    if (!tooManyPixels(size))
        return {};
    return localizedString(QStringLiteral("Quillo"),
                           QStringLiteral("The picture has %1 \u00d7 %2 pixels; Quillo takes pictures of up to %3 million pixels."))
        .arg(size.width())
        .arg(size.height())
        .arg(MaxPixels / 1000000);
}

Ref<BitmapImageRep> BitmapImageRep::imageRepWithImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    Ref<BitmapImageRep> rep = makeRef<BitmapImageRep>();
    rep->image_ = image;
    rep->size_ = NSMakeSize(image.width(), image.height());
    return rep;
}

void BitmapImageRep::drawInRect(DrawContext& context, const NSRect& rect) const
{
    context.image(image_, QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}

QByteArray BitmapImageRep::data() const
{
    // Encoded on first demand and kept, which is why data_ is mutable; if encoding fails it stays
    // empty and the next call tries again.
    if (data_.isEmpty())
        data_ = encoded(image_, "png");
    return data_;
}

QByteArray BitmapImageRep::TIFFRepresentation() const
{
    if (data_.startsWith("II*") || data_.startsWith("MM\0*"))
        return data_;
    return encoded(image_, "tiff");
}
