// Feeds arbitrary bytes to the readers of web links from other programs: the first byte picks the form
// (Mozilla's URL-and-title lines, a URI list, or the text links copied with text), the rest is the data.
// A dropped link is applied to a page holding a shape and to empty canvas, and the record it made is
// archived; copied text links are laid on a text, collected again and archived again.
#include "canvas/exchange/DroppedLink.h"
#include "canvas/page/GraphicViewGravix.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkPasteboard.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Archiver.h"
#include "web/LinkDrops.h"
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void startApplication()
{
    static int argc = 1;
    static char name[] = "weblink_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

void dropLink(const char* format, const QByteArray& bytes)
{
    QMimeData mime;
    mime.setData(QLatin1String(format), bytes);
    Pasteboard::drag()->readFromMimeData(&mime);
    const std::optional<DroppedLink> link = DroppedLink::fromPasteboard(Pasteboard::drag());
    if (!link || link->url.isEmpty()) return;
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 300, 300));
    Ref<MRectangle> shape = Graphic::make<MRectangle>();
    shape->setDrawRect(NSMakeRect(100, 100, 100, 100));
    shape->getReadyToDisplay();
    page->insertGraphic(shape.get());
    LinkDrops::acceptsURL(*page, link->url, link->title, NSMakePoint(150, 150));
    LinkDrops::acceptsURL(*page, link->url, link->title, NSMakePoint(20, 20));
    for (const Ref<Graphic>& graphic : page->graphics())
        if (graphic->htmlRecord()) (void)Archiver::archivedDataWithRootObject(graphic->htmlRecord().get());
}

void pasteLinks(const QByteArray& bytes)
{
    constexpr int length = 40;
    const QList<Ref<HTMLRecord>> links = TextLinkPasteboard::decode(bytes, length);
    AttributedString text(QString(length, QLatin1Char('x')));
    TextGraphic::insertLinks(&links, text, 0);
    const QList<Ref<HTMLRecord>> again = TextGraphic::linkListInRange(text.wholeRange(), text);
    (void)TextLinkPasteboard::archive(again);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    startApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: dropLink("text/x-moz-url", bytes); break;
    case 1: dropLink("text/uri-list", bytes); break;
    default: pasteLinks(bytes); break;
    }
    // What the input made and let go by deleteLater goes now: no event loop runs here to delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
