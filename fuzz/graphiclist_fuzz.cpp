// Feeds arbitrary bytes to the graphic-list reader, as the private pasteboard type and graphic-list
// files reach it, pastes them onto a page and uses what was pasted: its box, a second paste step, its
// drawing on a page image and as it prints, a copy, a list archive written again and read back. Damage
// must end in no graphic, never a crash. The program's tool bundles are loaded first, as at launch, so
// that lists holding their graphics (stars) are read too.
#include "app/tools/ToolManager.h"
#include "canvas/page/GraphicView.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "fuzz/support/GraphicUse.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Exception.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("graphiclist_fuzz"),
                               ToolManager::sharedInstance(), true);
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (Ref<Graphic> graphic = GraphicView::loadQuilloListFromData(bytes))
            (void)graphic->extendedBounds();
        Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("GraphicListFuzz"));
        pasteboard->declareTypes({GraphicListPboardType}, nullptr);
        pasteboard->setData(bytes, GraphicListPboardType);
        Ref<GraphicView> page = makeRef<GraphicView>(NSMakeRect(0, 0, 612, 792));
        const GraphicView::GraphicList pasted = page->pasteFromPasteboard(pasteboard);
        if (pasted.isEmpty())
            return 0;
        page->moveSlistIntoBounds();
        (void)GraphicView::getBBoxOfArray(page->glist());
        const GraphicView::GraphicList graphics = page->glist();
        for (const Ref<Graphic>& graphic : graphics) {
            drawOnPageAndInPrint(*graphic);
            (void)graphic->copy();
        }
        GraphicView::loadQuilloListFromData(GraphicView::writeQuilloList(page->glist(), page.get()));
    } catch (const Exception&) {
    }
    return 0;
}
