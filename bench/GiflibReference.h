/*
 * Encodes a picture as a one-frame GIF in memory: its pixels are split into three colour planes,
 * giflib reduces these to palette indices, and its writer passes the encoded bytes to a callback
 * that appends them to the result.
 */
#pragma once
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gif_lib.h>
#include <vector>

// giflib's own median-cut quantiser and writer: the peer the program's GIF writers are measured beside.
namespace giflibReference {

// UserData is the array given to EGifOpen; returning the full length tells giflib that the write
// succeeded.
inline int toBytes(GifFileType* file, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

inline QByteArray gif(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<GifByteType> r(size_t(w) * h), g(r.size()), b(r.size()), out(r.size());
    // The planes giflib quantises, read from the rows as they lie (a 32-bit picture).
    const QImage rows = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(rows.constScanLine(y))[x];
            const size_t i = size_t(y) * w + x;
            r[i] = GifByteType(qRed(p));
            g[i] = GifByteType(qGreen(p));
            b[i] = GifByteType(qBlue(p));
        }
    int colours = 256;
    std::vector<GifColorType> map(256);
    GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, r.data(), g.data(), b.data(), out.data(), map.data());
    QByteArray data;
    data.reserve(qsizetype(w) * h / 2 + 1024);
    int error = 0;
    GifFileType* file = EGifOpen(&data, toBytes, &error);
    file->SWidth = w;
    file->SHeight = h;
    file->SColorResolution = 8;
    // All 256 entries are passed even if the quantiser lowered colours, because giflib accepts
    // only a power of two as the map's size.
    file->SColorMap = GifMakeMapObject(256, map.data());
    SavedImage* saved = GifMakeSavedImage(file, nullptr);
    saved->ImageDesc = GifImageDesc{0, 0, w, h, false, nullptr};
    saved->RasterBits = static_cast<GifByteType*>(malloc(out.size()));
    std::copy(out.begin(), out.end(), saved->RasterBits);
    // Writes everything set above through toBytes and, on success, closes the file too, so file
    // must not be used after this.
    EGifSpew(file);
    return data;
}

} // namespace giflibReference
