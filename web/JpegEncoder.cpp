// JPEG encoding through libjpeg into memory; libjpeg's fatal errors return through longjmp.
#include "web/JpegEncoder.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <new>
#include <utility>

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

// The rows libjpeg reads: a picture of 32 bits a pixel as it lies in memory (its fourth byte ignored),
// or of three bytes red, green, blue.
struct Rows {
    QImage image;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
};

Rows rowsOf(const QImage& image)
{
    // Straight colours of 32 bits: their bytes, as libjpeg takes them, without a copy.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return {image, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB, 4};
    if (image.format() == QImage::Format_RGB888)
        return {image, JCS_RGB, 3};
    return {image.convertToFormat(QImage::Format_RGB888), JCS_RGB, 3};
}

// libjpeg's compressor, made on the first JPEG of a thread and kept for the life of the program, so that
// its set-up costs once. Its bytes go straight into the answer, grown as libjpeg fills it. Nothing with a
// destructor lives in a function that calls setjmp.
class Compressor {
public:
    static Compressor& ofThisThread()
    {
        thread_local Compressor compressor;
        return compressor;
    }

    ~Compressor()
    {
        if (created_)
            jpeg_destroy_compress(&info_);
    }

    // The bytes of the rows' JPEG at the quality; empty when libjpeg failed.
    QByteArray encode(const Rows& rows, int quality)
    {
        // About a bit a pixel at first, which most photographs need at middling qualities; grown when
        // that is not enough.
        out_ = QByteArray();
        if (!created_ || !grow(qsizetype(rows.image.width()) * rows.image.height() / 8 + 16384) || !compress(rows, quality)) {
            out_ = QByteArray();
            return {};
        }
        out_.truncate(used_);
        return std::exchange(out_, QByteArray());
    }

private:
    Compressor()
    {
        info_.err = jpeg_std_error(&trap_.manager);
        trap_.manager.error_exit = leaveOnError;
        trap_.manager.emit_message = stayQuiet;
        info_.client_data = this;
        destination_.init_destination = startOutput;
        destination_.empty_output_buffer = growOutput;
        destination_.term_destination = endOutput;
        created_ = create();
    }

    bool create()
    {
        if (setjmp(trap_.jump))
            return false;
        jpeg_create_compress(&info_);
        info_.dest = &destination_;
        return true;
    }

    bool compress(const Rows& rows, int quality)
    {
        if (setjmp(trap_.jump)) {
            jpeg_abort_compress(&info_);
            return false;
        }
        info_.image_width = JDIMENSION(rows.image.width());
        info_.image_height = JDIMENSION(rows.image.height());
        info_.input_components = rows.components;
        info_.in_color_space = rows.space;
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, quality, TRUE);
        jpeg_start_compress(&info_, TRUE);
        constexpr int batch = 16;
        JSAMPROW pointers[batch];
        while (info_.next_scanline < info_.image_height) {
            const int first = int(info_.next_scanline);
            const int count = std::min(batch, int(info_.image_height) - first);
            for (int i = 0; i < count; ++i)
                pointers[i] = const_cast<JSAMPROW>(rows.image.constScanLine(first + i));
            jpeg_write_scanlines(&info_, pointers, JDIMENSION(count));
        }
        jpeg_finish_compress(&info_);
        return true;
    }

    // The answer grown to the size (its bytes so far kept) and libjpeg pointed past them.
    bool grow(qsizetype size)
    {
        const qsizetype used = out_.size();
        try {
            out_.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        destination_.next_output_byte = reinterpret_cast<JOCTET*>(out_.data()) + used;
        destination_.free_in_buffer = size_t(size - used);
        return true;
    }

    static Compressor& of(j_compress_ptr info) { return *static_cast<Compressor*>(info->client_data); }

    static void startOutput(j_compress_ptr info)
    {
        Compressor& c = of(info);
        c.used_ = 0;
        c.destination_.next_output_byte = reinterpret_cast<JOCTET*>(c.out_.data());
        c.destination_.free_in_buffer = size_t(c.out_.size());
    }

    // The answer is full: twice its size; without the memory, libjpeg's error.
    static boolean growOutput(j_compress_ptr info)
    {
        Compressor& c = of(info);
        if (!c.grow(c.out_.size() * 2))
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        return TRUE;
    }

    static void endOutput(j_compress_ptr info)
    {
        Compressor& c = of(info);
        c.used_ = c.out_.size() - qsizetype(c.destination_.free_in_buffer);
    }

    jpeg_compress_struct info_{};
    ErrorTrap trap_{};
    jpeg_destination_mgr destination_{};
    QByteArray out_;
    qsizetype used_ = 0;
    bool created_ = false;
};

}

QByteArray JpegEncoder::encode(const QImage& image, int quality)
{
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide)
        return {};
    return Compressor::ofThisThread().encode(rowsOf(image), std::clamp(quality, 0, 100));
}
