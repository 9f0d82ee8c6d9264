// Feeds arbitrary bytes to the effect graphic's reader, as an effects file or a pasted graphic would
// reach it, then uses what it read as the program would, with the counts and values as read: builds
// the ramps the renderer builds from its counts and colours, draws it on a page image and as it prints,
// copies it, hands its effects to another graphic and writes it again. Damage must end in an Exception.
#include "effects/model/MetaGraphic.h"
#include "fuzz/support/GraphicUse.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void useRamps(const MetaGraphic& g)
{
    std::vector<Ref<Color>> colors(static_cast<std::size_t>(g.number()));
    g.fillColorsArray(colors.data(), g.number(), g.multipleStartColor(), g.multipleEndColor(), g.multipleStepMethod());
    std::vector<float> widths(static_cast<std::size_t>(g.outlineNeonNumber()));
    g.fillFloatArray(widths.data(), g.outlineNeonNumber(), g.linewidth(), g.outEndWidth(), g.outlineNeonStepMethod());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("effectgraphic_fuzz"), true);
    (void)ready;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<MetaGraphic> g = refCast<MetaGraphic>(Unarchiver::unarchiveObjectWithData(bytes));
        if (!g)
            return 0;
        useRamps(*g);
        drawOnPageAndInPrint(*g);
        Ref<Graphic> copy = g->copy();
        Ref<MetaGraphic> other = makeRef<MetaGraphic>();
        other->takeEffectsFrom(g.get());
        drawOnPageAndInPrint(*other);
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
