// Feeds arbitrary bytes to the text-effects graphic's reader, as a document or a pasted graphic would
// reach it, then uses what it read as the program would, with the counts and sizes as read: measures
// it, sizes it, kerns it, draws it on a page image and as it prints, copies it and writes it again.
// Damage must end in an Exception.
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
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("texteffect_fuzz"), true);
    (void)ready;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<GXGraphic> g = refCast<GXGraphic>(Unarchiver::unarchiveObjectWithData(bytes));
        if (!g)
            return 0;
        float x = 0, y = 0, above = 0, below = 0, yOff = 0;
        g->getXY(&x, &y, &above, &below, &yOff);
        const GXGraphic::KernRange range{0, int(g->string().size()), 1};
        g->kernBy(&range);
        g->fixUpRects();
        drawOnPageAndInPrint(*g);
        (void)g->copy();
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
