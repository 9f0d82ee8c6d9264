/*
 * Encodes an image as a TIFF held in memory. encode maps the compression code, has samplesOf bring
 * the pixels into the layout to be written, and opens libtiff over a TiffOutput whose callbacks
 * stand in for a file. writeDirectory then sets the tags, which must precede the first row, and
 * writes the rows and the directory. The bytes are returned after closing, and not at all when a
 * row or the directory failed.
 */
#include "platform/appkit/images/TIFFWriter.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <tiffio.h>

namespace {

// The bytes libtiff writes, kept in memory; it may seek back to rewrite the directory's offset.
struct TiffOutput {
    QByteArray data;
    toff_t at = 0;
};

tmsize_t readNothing(thandle_t, void*, tmsize_t) { return 0; }

tmsize_t writeBytes(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* out = static_cast<TiffOutput*>(handle);
    if (size <= 0)
        return 0;
    // Writes at the current position, growing the data when needed: 100 bytes at 8 make it 108
    // long, and 4 bytes written at 4 afterwards replace what was there. Past the int range nothing
    // is stored, and the 0 returned tells libtiff that the write failed.
    const toff_t end = out->at + toff_t(size);
    if (end > toff_t(std::numeric_limits<int>::max()))
        return 0;
    if (toff_t(out->data.size()) < end)
        out->data.resize(qsizetype(end));
    std::memcpy(out->data.data() + out->at, buffer, size_t(size));
    out->at = end;
    return size;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto* out = static_cast<TiffOutput*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = out->at;
    else if (whence == SEEK_END)
        base = toff_t(out->data.size());
    // Offsets are unsigned, so a negative one arrives as a huge number and is refused here.
    // Subtracting avoids a sum that could wrap; base itself stays within the int range because
    // writeBytes and this test keep it there.
    if (offset > toff_t(std::numeric_limits<int>::max()) - base)
        return toff_t(-1);
    out->at = base + offset;
    return out->at;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return toff_t(static_cast<TiffOutput*>(handle)->data.size()); }
// Zero tells libtiff that there is no memory mapping, so it uses the read and write callbacks.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}
// A nonzero answer marks the message as handled, which keeps libtiff from passing it to its global
// handler.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

uint16_t libtiffCompression(int code)
{
    switch (code) {
    case TIFFWriter::None: return COMPRESSION_NONE;
    case TIFFWriter::PackBits: return COMPRESSION_PACKBITS;
    case TIFFWriter::JPEG: return COMPRESSION_JPEG;
    default: return COMPRESSION_LZW;
    }
}

// The image in the layout of the samples written: grey, RGB, or RGB with unassociated alpha.
QImage samplesOf(const QImage& image, bool jpeg, int* samples)
{
    // Format_Grayscale8 alone counts as grey; an indexed or 16-bit grey image goes on to the
    // colour branches.
    if (image.format() == QImage::Format_Grayscale8) {
        *samples = 1;
        return image;
    }
    if (image.hasAlphaChannel() && !jpeg) {
        *samples = 4;
        // RGBA8888 is not premultiplied, which is what the EXTRASAMPLE_UNASSALPHA tag in
        // writeDirectory declares.
        return image.convertToFormat(QImage::Format_RGBA8888);
    }
    *samples = 3;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage flat(image.size(), QImage::Format_RGB888);
    // Transparency is flattened onto white: half-transparent black becomes a middle grey.
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

bool writeDirectory(TIFF* tiff, const QImage& pixels, int samples, uint16_t compression, float factor)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(pixels.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(pixels.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Set before the JPEG and predictor tags, which libtiff knows only once their codec is chosen.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (samples == 4) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, TIFFWriter::jpegQuality(factor));
        if (samples == 3) {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            // The file stores YCbCr while the rows handed over are RGB; this mode makes libtiff
            // convert them.
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        } else {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        if (compression == COMPRESSION_LZW)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    // JPEG strips hold whole 16-row blocks.
    uint32_t rows = TIFFDefaultStripSize(tiff, 0);
    if (compression == COMPRESSION_JPEG)
        rows = std::max<uint32_t>(16, rows / 16 * 16);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
    const int dpmX = pixels.dotsPerMeterX(), dpmY = pixels.dotsPerMeterY();
    if (dpmX > 0 && dpmY > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // Dots per metre become dots per inch: 11811 gives about 300.
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpmX * 0.0254));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpmY * 0.0254));
    }
    for (int y = 0; y < pixels.height(); ++y)
        if (TIFFWriteScanline(tiff, const_cast<uchar*>(pixels.constScanLine(y)), uint32_t(y), 0) < 0)
            return false;
    return TIFFWriteDirectory(tiff) != 0;
}

}

int TIFFWriter::jpegQuality(float factor)
{
    // Written as a negation so that NaN, which fails both comparisons, also gets the default.
    if (!(factor >= 1 && factor <= 255))
        factor = 10;
    // A straight line from 100 at factor 1 to 1 at factor 255; the default 10 gives 96.49, rounded
    // to 96.
    return std::clamp(int(std::lround(100 - (factor - 1) * 99.0 / 254.0)), 1, 100);
}

QByteArray TIFFWriter::encode(const QImage& image, int compression, float factor)
{
    if (image.isNull())
        return {};
    const uint16_t method = libtiffCompression(compression);
    int samples = 3;
    const QImage pixels = samplesOf(image, method == COMPRESSION_JPEG, &samples);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return {};
    // The handlers belong to this one open call, so libtiff's global ones stay as they are.
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TiffOutput out;
    TIFF* tiff = TIFFClientOpenExt("image", "w", &out, readNothing, writeBytes, seekTo, closeNothing, sizeOf,
                                   mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return {};
    const bool written = writeDirectory(tiff, pixels, samples, method, factor);
    // Closed even after a failed write, to free the handle, and before out.data is read, since
    // closing may still write through the callbacks.
    TIFFClose(tiff);
    return written ? out.data : QByteArray();
}
