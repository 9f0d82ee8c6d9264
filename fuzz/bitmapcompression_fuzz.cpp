// Feeds arbitrary bytes to the reader of a bitmap's compression, as a picture file dropped or pasted
// would reach the image inspector: damaged TIFF bytes must still answer a code, damaged JPEG markers a
// factor between 0 and 1, and the layout of
// whatever picture the bytes decode to is read as the inspector shows it.
#include "platform/appkit/images/BitmapCompression.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int code = BitmapCompression::codeOfData(bytes);
    if (code < 0 || code > 65535) __builtin_trap();
    const float factor = BitmapCompression::factorOfData(bytes);
    if (!(factor >= 0 && factor <= 1)) __builtin_trap();
    if (Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithData(bytes)) {
        if (rep->bytesPerRow() < 0 || rep->samplesPerPixel() > 4) __builtin_trap();
        (void)rep->colorSpaceName();
        (void)rep->hasAlpha();
        if (BitmapCompression::codeOfData(rep->data()) < 0) __builtin_trap();
    }
    return 0;
}
