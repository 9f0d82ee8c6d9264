#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/CacheBudget.h"
#include "platform/appkit/Color.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/StringTable.h"
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

QUILLO_DEFINE_CLASS(BitmapImageRep, ImageRep)

namespace {

// Qt's readers refuse to allocate more than a limit of their own; it is raised to what a picture of
// MaxPixels takes at Qt's widest pixels (four 16-bit channels), so that the pixel count is the limit.
constexpr int readerAllocationLimitMB = int((BitmapImageRep::MaxPixels * 8) >> 20);

bool tooManyPixels(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() > BitmapImageRep::MaxPixels;
}

}

QByteArray BitmapImageRep::encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

BitmapImageRep::~BitmapImageRep()
{
    if (fromData_)
        CacheBudget::shared().release(this);
}

// The first frame, or a null image when the bytes do not decode or hold too many pixels.
QImage BitmapImageRep::decode(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(readerAllocationLimitMB);
    if (tooManyPixels(reader.size()))
        return {};
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > MaxPixels)
        return {};
    return image;
}

// The bytes are decoded once here, so that a picture that does not decode is refused at once.
Ref<BitmapImageRep> BitmapImageRep::imageRepWithData(const QByteArray& data)
{
    QImage image = decode(data);
    if (image.isNull())
        return nullptr;
    Ref<BitmapImageRep> rep = makeRef<BitmapImageRep>();
    rep->data_ = data;
    rep->fromData_ = true;
    rep->opaque_ = !image.hasAlphaChannel();
    rep->size_ = NSMakeSize(image.width(), image.height());
    rep->hold(std::move(image));
    return rep;
}

QString BitmapImageRep::refusalReason(const QString& path)
{
    const QSize size = QImageReader(path).size();
    if (!tooManyPixels(size))
        return {};
    return localized(QStringLiteral("Quillo"),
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
    rep->opaque_ = !image.hasAlphaChannel();
    rep->size_ = NSMakeSize(image.width(), image.height());
    return rep;
}

// A picture larger than the whole budget is not kept: it is decoded for each drawing.
void BitmapImageRep::hold(QImage image) const
{
    image_ = std::move(image);
    if (!CacheBudget::shared().admit(this, image_.sizeInBytes(), [this] { image_ = QImage(); }))
        image_ = QImage();
}

QImage BitmapImageRep::image() const
{
    if (!fromData_)
        return image_;
    if (!image_.isNull()) {
        CacheBudget::shared().touch(this);
        return image_;
    }
    QImage decoded = decode(data_);
    hold(decoded);
    return decoded;
}

void BitmapImageRep::drawInRect(DrawContext& context, const NSRect& rect) const
{
    // A JPEG file goes to PostScript as the DCT data it holds.
    const bool jpeg = data_.startsWith("\xff\xd8\xff");
    context.image(image(), QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height),
                  jpeg ? data_ : QByteArray());
}

QByteArray BitmapImageRep::data() const
{
    if (data_.isEmpty())
        data_ = encoded(image_, "png");
    return data_;
}

QByteArray BitmapImageRep::TIFFRepresentation() const
{
    if (data_.startsWith("II*") || data_.startsWith("MM\0*"))
        return data_;
    return encoded(image(), "tiff");
}

// ---- The pixels as a bitmap's samples

namespace {

bool isBlackThenWhite(const QImage& image)
{
    const QList<QRgb> table = image.colorTable();
    return table.size() == 2 && table[0] == qRgb(0, 0, 0) && table[1] == qRgb(255, 255, 255);
}

bool isGreyTable(const QImage& image)
{
    const QList<QRgb> table = image.colorTable();
    return !table.isEmpty() && std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); });
}

}

QImage::Format BitmapImageRep::readableFormat(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGBA8888:
        return image.format();
    case QImage::Format_Grayscale16:
        return QImage::Format_Grayscale8;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        if (isBlackThenWhite(image))
            return QImage::Format_Mono;
        break;
    default:
        break;
    }
    if (image.hasAlphaChannel())
        return QImage::Format_RGBA8888;
    return isGreyTable(image) ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
}

QImage BitmapImageRep::readable(const QImage& image)
{
    const QImage::Format format = readableFormat(image);
    return image.format() == format ? image : image.convertToFormat(format);
}

int BitmapImageRep::samplesPerPixel() const
{
    switch (readableFormat(image())) {
    case QImage::Format_RGB888: return 3;
    case QImage::Format_RGBA8888: return 4;
    default: return 1;
    }
}

int BitmapImageRep::bitsPerSample() const
{
    return readableFormat(image()) == QImage::Format_Mono ? 1 : 8;
}

// A converted image's rows are as Qt lays them out, each padded to whole 32-bit words.
qsizetype BitmapImageRep::bytesPerRow() const
{
    const QImage picture = image();
    if (readableFormat(picture) == picture.format())
        return picture.bytesPerLine();
    return (qsizetype(picture.width()) * bitsPerPixel() + 31) / 32 * 4;
}

qsizetype BitmapImageRep::bytesPerPlane() const
{
    return bytesPerRow() * image().height();
}

QString BitmapImageRep::colorSpaceName() const
{
    return Color::colorSpaceName(samplesPerPixel() >= 3 ? Color::CalibratedRGB : Color::CalibratedWhite);
}

bool BitmapImageRep::hasAlpha() const
{
    return readableFormat(image()) == QImage::Format_RGBA8888;
}
