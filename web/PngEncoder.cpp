// PNG encoding through libpng into memory; libpng's fatal errors return through longjmp.
#include "web/PngEncoder.h"
#include <png.h>
#include <vector>

namespace {

void appendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// The bytes are already in memory. A null callback would make libpng use its own, which treats the
// io pointer as a FILE.
void flushNothing(png_structp) {}

// Serves for errors and warnings; when it returns from an error, libpng itself jumps to the setjmp
// in write().
void stayQuiet(png_structp, png_const_charp) {}

// Everything libpng's writer needs lives here, so that no object with a destructor spans setjmp.
struct Writing {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Writing() { png_destroy_write_struct(&png, &info); }
};

bool write(Writing& w, const QImage& pixels, bool alpha, bool interlaced, const std::vector<png_bytep>& rows, QByteArray& out)
{
    // A jump lands here with out possibly half filled; encode then drops it.
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &out, appendToBuffer, flushNothing);
    png_set_IHDR(w.png, w.info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    // png_write_image makes the seven passes of an interlaced picture itself.
    png_write_image(w.png, const_cast<png_bytepp>(rows.data()));
    png_write_end(w.png, w.info);
    return true;
}

}

QByteArray PngEncoder::encode(const QImage& image, bool interlaced)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // Both formats lay the bytes out as R, G, B and then A, the order libpng expects, on any
    // machine.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::vector<png_bytep> rows(size_t(pixels.height()));
    // Row pointers are taken singly because QImage pads rows to 4 bytes: 5 RGB pixels fill 15
    // bytes of 16. They point into pixels, which must outlive write().
    for (int y = 0; y < pixels.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels.constScanLine(y));
    Writing w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stayQuiet, stayQuiet);
    if (!w.png)
        return {};
    w.info = png_create_info_struct(w.png);
    QByteArray out;
    if (!w.info || !write(w, pixels, alpha, interlaced, rows, out))
        return {};
    return out;
}
