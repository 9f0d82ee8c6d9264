// Feeds arbitrary bytes to a page as data dropped from another program: the first byte picks the
// format the data arrives under (a colour, a named pattern, PNG, TIFF, plain or rich text), the rest is
// the data. The drop goes through the drag pasteboard onto a page holding an effect shape, and what
// it made is used: the page is drawn, the selection written as a graphic list and read back.
#include "canvas/page/GraphicViewGravix.h"
#include "effects/shapes/MRectangle.h"
#include "effects/patterns/PatternLibrary.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Exception.h"
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void startApplication()
{
    static int argc = 1;
    static char name[] = "drop_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        PatternLibrary::install();
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

const char* const formats[] = {
    "application/x-color",
    "application/x-quillo-vorlan-pattern-drag-and-drop-type",
    "image/png",
    "image/tiff",
    "text/plain",
    "text/rtf",
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    startApplication();
    QMimeData mime;
    mime.setData(QLatin1String(formats[data[0] % std::size(formats)]),
                 QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    Pasteboard::drag()->readFromMimeData(&mime);

    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 300, 300));
    Ref<MRectangle> shape = Graphic::make<MRectangle>();
    shape->setDrawRect(NSMakeRect(100, 100, 100, 100));
    shape->getReadyToDisplay();
    page->insertGraphic(shape.get());
    const int source = 0;  // as if dragged within the program, so that nothing waits for the run loop
    DraggingInfo info(Pasteboard::drag(), nullptr, NSMakePoint(150, 150), NSDragOperationCopy, 0, &source);
    try {
        if (page->draggingEntered(&info) != NSDragOperationNone && page->performDragOperation(&info))
            page->concludeDragOperation(&info);
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        page->cacheList(page->glist(), image);
        GraphicView::loadQuilloListFromData(page->copySelection());
    } catch (const Exception&) {
    }
    return 0;
}
