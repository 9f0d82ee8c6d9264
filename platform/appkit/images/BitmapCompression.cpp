/*
 * Reads compression facts from the structure of image bytes without decoding pixels. TIFF bytes
 * are opened by libtiff through callbacks over memory, and the tag is read from the first
 * directory. For JPEG, the marker segments are walked to the first quantisation table 0, whose sum
 * is compared with that of the standard table scaled for each quality from 1 to 100.
 */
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
    // At the end of the bytes the answer is 0, and near it a short count, so no read passes the
    // array.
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

// The bytes belong to the caller, so closing has nothing to free.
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
    // No single allocation may exceed 16 MiB, whatever sizes damaged bytes claim.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 16 << 20);
    // Lives on the stack, so the TIFF handle using it has to be closed before this function
    // returns.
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

// The standard luminance quantisation table; JPEG writers scale it by their quality setting.
constexpr int StandardLuminance[64] = {
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// The sum of the standard table's entries as a writer scales them for the quality (1 to 100).
long scaledLuminanceSum(int quality)
{
    // Quality 25 gives a scale of 200 percent, 50 gives 100 and 75 gives 50, which turns the entry
    // 16 into 8. Quality 0 would divide by zero.
    const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    long sum = 0;
    for (int entry : StandardLuminance)
        sum += std::clamp((entry * scale + 50) / 100, 1L, 255L);
    return sum;
}

// The sum of the entries of quantisation table 0 of JPEG bytes, or -1 when the markers before the
// scan hold none. Every segment's length is checked against the bytes left.
long luminanceTableSum(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    // Starts after the two-byte start marker.
    qsizetype at = 2;
    while (at + 4 <= size && bytes[at] == 0xff) {
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xda || marker == 0xd9) break;
        // The length is big-endian and counts its own two bytes but not the marker's, so the
        // segment ends at at + 2 + length.
        const qsizetype length = (qsizetype(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || length > size - at - 2) break;
        // One 0xdb segment may hold several tables, each a byte with the entry width above the
        // table number, then 64 entries: 65 bytes, or 129 with 16-bit entries.
        for (qsizetype t = at + 4; marker == 0xdb && t < at + 2 + length;) {
            const bool sixteenBits = (bytes[t] >> 4) != 0;
            const int table = bytes[t] & 0x0f;
            const qsizetype tableSize = 1 + 64 * (sixteenBits ? 2 : 1);
            if (t + tableSize > at + 2 + length) break;
            if (table == 0) {
                long sum = 0;
                // The file stores entries in zigzag order and the standard table is in rows, but a
                // sum does not depend on order.
                for (int i = 0; i < 64; ++i)
                    sum += sixteenBits ? (long(bytes[t + 1 + 2 * i]) << 8 | bytes[t + 2 + 2 * i]) : long(bytes[t + 1 + i]);
                return sum;
            }
            t += tableSize;
        }
        at += 2 + length;
    }
    return -1;
}

}

float BitmapCompression::factorOfData(const QByteArray& data)
{
    if (!data.startsWith("\xff\xd8\xff")) return 0;
    const long sum = luminanceTableSum(data);
    if (sum < 0) return 0;
    // The nearest sum wins, and on a tie the lower quality stays. A sum of 64, all entries 1,
    // matches only quality 100 and gives 1.0.
    int best = 1;
    for (int quality = 2; quality <= 100; ++quality)
        if (std::abs(scaledLuminanceSum(quality) - sum) < std::abs(scaledLuminanceSum(best) - sum))
            best = quality;
    return float(best) / 100;
}

int BitmapCompression::codeOfData(const QByteArray& data)
{
    if (startsAsTIFF(data)) return tiffCompression(data);
    if (data.startsWith("\xff\xd8\xff")) return JPEG;
    return None;
}
