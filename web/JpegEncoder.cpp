// JPEG encoding through libjpeg into memory; libjpeg's fatal errors return through longjmp.
#include "web/JpegEncoder.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void stayQuiet(j_common_ptr, int) {}

// Everything libjpeg's compressor needs lives here, so that no object with a destructor spans setjmp.
struct Compression {
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    unsigned char* buffer = nullptr;
    unsigned long length = 0;

    ~Compression()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

bool compress(Compression& c, const QImage& rgb, int quality)
{
    c.info.err = jpeg_std_error(&c.trap.manager);
    c.trap.manager.error_exit = leaveOnError;
    c.trap.manager.emit_message = stayQuiet;
    if (setjmp(c.trap.jump))
        return false;
    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.buffer, &c.length);
    c.info.image_width = JDIMENSION(rgb.width());
    c.info.image_height = JDIMENSION(rgb.height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

}

QByteArray JpegEncoder::encode(const QImage& image, int quality)
{
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Compression c;
    if (!compress(c, rgb, std::clamp(quality, 0, 100)) || !c.buffer)
        return {};
    return QByteArray(reinterpret_cast<const char*>(c.buffer), qsizetype(c.length));
}
