// Feeds arbitrary bytes to the reader of the earlier product's "GXimage" files, as an opened or dropped
// file would reach it, then uses what it read with its counts as read: measures it, draws it on a page
// image and as it prints, copies it and writes it again as our own text effect. A file that does not
// decode must give no graphic, never a crash.
#include "effects/text/GXGraphic.h"
#include "fuzz/support/GraphicUse.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("gximage_fuzz"), true);
    (void)ready;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Ref<GXGraphic> g = GXGraphic::newGXGfromGXImageData(bytes, NSMakePoint(50, 50));
    if (!g)
        return 0;
    try {
        float x = 0, y = 0, above = 0, below = 0, yOff = 0;
        g->getXY(&x, &y, &above, &below, &yOff);
        drawOnPageAndInPrint(*g);
        (void)g->copy();
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
