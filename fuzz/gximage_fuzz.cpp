// Feeds arbitrary bytes to the reader of the earlier product's "GXimage" files, as an opened or dropped
// file would reach it, then uses what it read: measures it, draws it as it prints, and writes it again
// as our own text effect. A file that does not decode must give no graphic, never a crash.
#include "effects/GXGraphic.h"
#include "platform/dps/RecordingDrawContext.h"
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
    static char name[] = "gximage_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Drawing repeats the text once per copy, fill step and petal: only modest counts are drawn, so that a
// run stays quick.
bool cheapToDraw(const GXGraphic& g)
{
    auto modest = [](int n) { return n >= 0 && n <= 32; };
    return modest(g.number()) && modest(g.numFillSteps()) && modest(g.numberRoseCopies())
        && g.string().size() <= 64;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startGui(), true);
    (void)ready;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Ref<GXGraphic> g = GXGraphic::newGXGfromGXImageData(bytes, NSMakePoint(50, 50));
    if (!g)
        return 0;
    try {
        float x = 0, y = 0, above = 0, below = 0, yOff = 0;
        g->getXY(&x, &y, &above, &below, &yOff);
        g->getReadyToDisplay();
        if (cheapToDraw(*g)) {
            RecordingDrawContext printing(false);
            DrawContext::Focus focus(printing);
            g->draw(NSRect());
        }
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get()));
    } catch (const Exception&) {
    }
    return 0;
}
