/*
 * Layouts are checked once, when a view is made, and later reads rely on that check. ofImage
 * derives a layout from a QImage, passes it through view and then stores the image in the result,
 * so that the plane pointer stays valid. sample finds one sample inside its byte, and grey
 * averages samples into a level from 0 to 1.
 */
#include "trace/TraceBitmap.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include <algorithm>

namespace {

bool readableLayout(const TraceBitmap::Layout& layout)
{
    const int bits = layout.bitsPerSample;
    if (layout.width < 1 || layout.height < 1 || (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return false;
    // A packed value holds every sample with room for the outside's -1.
    if (layout.samplesPerPixel < 1 || layout.samplesPerPixel * bits > 32)
        return false;
    // grey divides by the number of colour samples, so alpha needs at least one sample beside it.
    if (layout.hasAlpha && layout.samplesPerPixel < 2)
        return false;
    return qint64(layout.width) * layout.height <= BitmapImageRep::MaxPixels;
}

// Rounds up to whole bytes: 10 pixels of three meshed 2-bit samples are 60 bits, so 8 bytes;
// planar, a row is 20 bits, so 3.
qsizetype bytesARowNeeds(const TraceBitmap::Layout& layout)
{
    const qint64 samplesInRow = qint64(layout.width) * (layout.planar ? 1 : layout.samplesPerPixel);
    return qsizetype((samplesInRow * layout.bitsPerSample + 7) / 8);
}

}

// Copies the plane pointers, not the pixels: the caller keeps the planes alive while the view is
// read.
std::optional<TraceBitmap> TraceBitmap::view(const Layout& layout, const std::vector<const uchar*>& planes,
                                             qsizetype bytesPerPlane)
{
    if (!readableLayout(layout) || layout.bytesPerRow < bytesARowNeeds(layout))
        return std::nullopt;
    // Dividing avoids an overflowing product. Three rows of 4 bytes in an 11-byte plane give 11 /
    // 3 = 3, so they are refused.
    if (layout.bytesPerRow > bytesPerPlane / layout.height)
        return std::nullopt;
    const size_t planeCount = layout.planar ? size_t(layout.samplesPerPixel) : 1;
    if (planes.size() != planeCount || std::find(planes.begin(), planes.end(), nullptr) != planes.end())
        return std::nullopt;
    TraceBitmap bitmap;
    bitmap.layout_ = layout;
    bitmap.planes_ = planes;
    bitmap.byteSamples_ = layout.bitsPerSample == 8 && !layout.planar;
    bitmap.bitSamples_ = layout.bitsPerSample == 1 && layout.samplesPerPixel == 1;
    return bitmap;
}

namespace {

bool isWhiteThenBlack(const QImage& image)
{
    const QList<QRgb> table = image.colorTable();
    return image.format() == QImage::Format_Mono && table.size() == 2 && table[0] == qRgb(255, 255, 255)
        && table[1] == qRgb(0, 0, 0);
}

}

std::optional<TraceBitmap> TraceBitmap::ofImage(const QImage& image)
{
    if (image.isNull() || qint64(image.width()) * image.height() > BitmapImageRep::MaxPixels)
        return std::nullopt;
    const bool complemented = isWhiteThenBlack(image);
    const QImage readable = complemented ? image : BitmapImageRep::readable(image);
    if (readable.isNull())
        return std::nullopt;
    Layout layout;
    layout.width = readable.width();
    layout.height = readable.height();
    layout.bitsPerSample = readable.format() == QImage::Format_Mono ? 1 : 8;
    // RGBA8888 gives 32 / 8 = 4 samples, Mono 1 / 1 = 1.
    layout.samplesPerPixel = readable.depth() / layout.bitsPerSample;
    layout.bytesPerRow = readable.bytesPerLine();
    layout.hasAlpha = readable.format() == QImage::Format_RGBA8888;
    std::optional<TraceBitmap> bitmap = view(layout, {readable.constBits()}, readable.sizeInBytes());
    if (bitmap) {
        // The QImage copy shares the pixels the plane pointer refers to, which keeps them alive.
        bitmap->keep_ = readable;
        bitmap->complement_ = complemented ? 1 : 0;
    }
    return bitmap;
}

std::optional<TraceBitmap> TraceBitmap::ofImageRep(const BitmapImageRep& rep)
{
    return ofImage(rep.image());
}

// The position must lie inside the bitmap. With three meshed 2-bit samples, x = 1 and s = 2 give
// index 5: byte 1, shift 8 - 2 * 2 = 4.
unsigned TraceBitmap::sample(int x, int y, int s) const
{
    const int bits = layout_.bitsPerSample;
    const int perByte = 8 / bits;
    const uchar* plane = planes_[layout_.planar ? size_t(s) : 0];
    const qsizetype index = layout_.planar ? x : qsizetype(x) * layout_.samplesPerPixel + s;
    const uchar byte = plane[y * layout_.bytesPerRow + index / perByte];
    const int shift = 8 - bits * int(index % perByte + 1);
    return ((byte >> shift) & ((1u << bits) - 1)) ^ complement_;
}

float TraceBitmap::grey(int x, int y) const
{
    const int colours = layout_.samplesPerPixel - (layout_.hasAlpha ? 1 : 0);
    double sum = 0;
    for (int s = 0; s < colours; ++s)
        sum += sample(x, y, s);
    const double mask = double((1u << layout_.bitsPerSample) - 1);
    return float(std::clamp(sum / colours / mask, 0.0, 1.0));
}
