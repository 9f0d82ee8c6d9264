#include "platform/appkit/images/BitmapCompression.h"
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <tiffio.h>

namespace {

// TIFF bytes read in place through libtiff's client procedures.
struct TiffClientBytes {
    const QByteArray& data;
    toff_t at = 0;
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* bytes = static_cast<TiffClientBytes*>(handle);
    const toff_t length = toff_t(bytes->data.size());
    if (size <= 0 || bytes->at >= length) return 0;
    const tmsize_t taken = tmsize_t(std::min<toff_t>(toff_t(size), length - bytes->at));
    std::memcpy(buffer, bytes->data.constData() + bytes->at, size_t(taken));
    bytes->at += toff_t(taken);
    return taken;
}

tmsize_t tiffWriteNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* bytes = static_cast<TiffClientBytes*>(handle);
    const toff_t length = toff_t(bytes->data.size());
    toff_t base = 0;
    if (whence == SEEK_CUR) base = bytes->at;
    else if (whence == SEEK_END) base = length;
    // An offset past the bytes is refused; libtiff treats the answer as a failed seek.
    if (offset > length || base > length - offset) return toff_t(-1);
    bytes->at = base + offset;
    return bytes->at;
}

int tiffCloseNothing(thandle_t) { return 0; }
toff_t tiffSizeOf(thandle_t handle) { return toff_t(static_cast<TiffClientBytes*>(handle)->data.size()); }
int tiffMapNothing(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}
// libtiff's complaints about damaged bytes are answered here and go nowhere.
int tiffSilent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool startsAsTIFF(const QByteArray& data)
{
    return data.startsWith("II*\0") || data.startsWith("MM\0*") || data.startsWith("II+\0") || data.startsWith("MM\0+");
}

int tiffCompression(const QByteArray& data)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return BitmapCompression::None;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffSilent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffSilent, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 16 << 20);
    TiffClientBytes bytes{data};
    TIFF* tiff = TIFFClientOpenExt("bytes", "rm", &bytes, tiffRead, tiffWriteNothing, tiffSeek, tiffCloseNothing, tiffSizeOf,
                                   tiffMapNothing, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) return BitmapCompression::None;
    uint16_t compression = COMPRESSION_NONE;
    if (!TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression)) compression = COMPRESSION_NONE;
    TIFFClose(tiff);
    return compression;
}

}

int BitmapCompression::codeOfData(const QByteArray& data)
{
    if (startsAsTIFF(data)) return tiffCompression(data);
    if (data.startsWith("\xff\xd8\xff")) return JPEG;
    return None;
}
