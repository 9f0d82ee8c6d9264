// Feeds arbitrary bytes to the EPS header reader and uses what it found: the pixel size of the
// image at a few scales and the PostScript section's comments.
#include "platform/dps/EPSDocument.h"
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    std::optional<EPSDocument> document = EPSDocument::parse(bytes, &error);
    if (!document) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!(document->boundingBox.width() > 0) || !(document->boundingBox.height() > 0))
        __builtin_trap();
    volatile double pixels = 0;
    for (double scale : {0.25, 1.0, 4.0})
        pixels = pixels + std::ceil(document->boundingBox.width() * scale) * std::ceil(document->boundingBox.height() * scale);
    volatile qsizetype comments = document->program.count("%%");
    (void)comments;
    return 0;
}
