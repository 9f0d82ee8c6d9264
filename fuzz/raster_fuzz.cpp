// Feeds arbitrary bytes, in pieces whose sizes the input picks, to the page stream reader in each of
// its encodings, then reads every pixel of the pages it accepted.
#include "platform/dps/RasterStream.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QSize pageSize(1 + data[0] % 8, 1 + data[1] % 8);
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const qint64 count = qint64(size - 2);
    for (RasterStream::Encoding encoding : {RasterStream::Encoding::RGB, RasterStream::Encoding::Gray, RasterStream::Encoding::PNG}) {
        RasterStream raster(encoding, pageSize, 4);
        for (qint64 at = 0, piece = 1; at < count; at += piece, piece = 1 + (piece * 7) % 61)
            if (!raster.append(bytes + at, std::min(piece, count - at)))
                break;
        raster.finish();
        quint64 sum = 0;
        for (const QImage& page : raster.takePages()) {
            if (page.size() != pageSize)
                __builtin_trap();
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    sum += page.pixel(x, y);
        }
        volatile quint64 used = sum;
        (void)used;
    }
    return 0;
}
