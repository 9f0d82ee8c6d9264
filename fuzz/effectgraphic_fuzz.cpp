// Feeds arbitrary bytes to the effect graphic's reader, as an effects file or a pasted graphic would
// reach it, then uses what it read: writes it again, hands its effects to another graphic and builds the
// ramps the renderer would build from its counts and colours. Damage must end in an Exception.
#include "effects/MetaGraphic.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void useRamps(const MetaGraphic& g)
{
    const int n = std::clamp(g.number(), 0, 64);
    std::vector<Ref<Color>> colors(static_cast<std::size_t>(n));
    g.fillColorsArray(colors.data(), n, g.multipleStartColor(), g.multipleEndColor(), g.multipleStepMethod());
    std::vector<float> widths(std::size_t(std::clamp(g.outlineNeonNumber(), 0, 64)));
    g.fillFloatArray(widths.data(), int(widths.size()), g.linewidth(), g.outEndWidth(), g.outlineNeonStepMethod());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<MetaGraphic> g = refCast<MetaGraphic>(Unarchiver::unarchiveObjectWithData(bytes));
        if (!g)
            return 0;
        useRamps(*g);
        Ref<MetaGraphic> other = makeRef<MetaGraphic>();
        other->takeEffectsFrom(g.get());
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
