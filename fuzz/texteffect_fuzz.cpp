// Feeds arbitrary bytes to the text-effects graphic's reader, as a document or a pasted graphic would
// reach it, then uses what it read: measures it, sizes it, kerns it and writes it again. Damage must end
// in an Exception.
#include "effects/GXGraphic.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Faces load through QRawFont, which needs a QGuiApplication.
void startGui()
{
    static int argc = 1;
    static char name[] = "texteffect_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startGui(), true);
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
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
