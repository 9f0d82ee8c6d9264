// Bitmaps of pictures for the image writers, and their bytes in the bitmap file types.
#include "web/ImageBitmaps.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/foundation/AtomicFile.h"
#include "web/GifEncoder.h"
#include "web/JpegEncoder.h"
#include "web/PngEncoder.h"
#include <QPainter>
#include <cmath>

namespace {

// Blends the image onto an opaque white sheet of the same size: clear pixels turn white, and
// half-transparent black turns mid-grey.
QImage overWhite(const QImage& image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

}

QImage ImageBitmaps::getBitmap(PlatformImage& image, bool alpha)
{
    // Rendering must succeed before cachedImage is read below.
    if (!image.renderCache()) {
        qWarning("in getBitMap : no NSBitmapImageRep of the right depth found");
        return {};
    }
    const QImage& cache = image.cachedImage();
    // A deep copy, so changes to the result cannot reach the picture's cache.
    return alpha ? cache.copy() : overWhite(cache);
}

// The alpha argument counts only for the getBitmap fallback; a bitmap found among the
// representations is returned as it is, transparency included.
QImage ImageBitmaps::bitmapRep(PlatformImage& image, bool alpha)
{
    const auto& reps = image.representations();
    for (auto rep = reps.rbegin(); rep != reps.rend(); ++rep) {
        if ((*rep)->kind() != ImageRep::Kind::Bitmap)
            continue;
        // The kind test above makes this static cast valid.
        const QImage bitmap = static_cast<BitmapImageRep*>(rep->get())->image();
        if (!bitmap.isNull() && bitmap.depth() > 2)
            return bitmap;
    }
    return getBitmap(image, alpha);
}

QByteArray ImageBitmaps::representation(const QImage& bitmap, BitmapFileType type, const BitmapProperties& properties)
{
    if (bitmap.isNull())
        return {};
    switch (type) {
    case BitmapFileType::GIF:
        return GifEncoder::encode(bitmap);
    case BitmapFileType::JPEG:
        // JPEG holds no transparency, so it is flattened first. The factor is rounded, not cut
        // off, back to a whole quality: 80 travels as 0.8 and arrives as 80.
        return JpegEncoder::encode(bitmap.hasAlphaChannel() ? overWhite(bitmap) : bitmap,
                                   int(std::lround(properties.compressionFactor * 100)));
    case BitmapFileType::PNG:
        return PngEncoder::encode(bitmap, properties.interlaced);
    case BitmapFileType::BMP:
        return BitmapImageRep::encoded(bitmap, "bmp");
    case BitmapFileType::TIFF:
        return BitmapImageRep::encoded(bitmap, "tiff");
    }
    // Reached only for a value outside the listed types.
    return {};
}

bool ImageBitmaps::saveJPEG(const QImage& bitmap, const QString& path, int quality)
{
    BitmapProperties properties;
    properties.compressionFactor = float(quality) / 100;
    const QByteArray data = representation(bitmap, BitmapFileType::JPEG, properties);
    // Stands as the reason when encoding gave no bytes, as for a null bitmap; in that case nothing
    // is written to the path.
    QString why = QStringLiteral("no JPEG data");
    if (!data.isEmpty() && AtomicFile::write(path, data, &why))
        return true;
    qWarning("Could not convert to JPEG:%s: %s.", qPrintable(path), qPrintable(why));
    return false;
}

bool ImageBitmaps::saveJPEG(PlatformImage& image, const QString& path, int quality)
{
    // Asks for alpha because representation puts white behind transparency anyway, so one place
    // does the flattening.
    return saveJPEG(bitmapRep(image, true), path, quality);
}
