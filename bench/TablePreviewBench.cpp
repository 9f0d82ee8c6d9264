// The HTML table preview on a page of 1,000 graphics at zoom 1: redrawing the whole page into its cache,
// and one nudge step of one selected graphic (its move and the redraw that keeps the preview current),
// each with the preview shown and without it.
#include "app/documents/DocumentGravix.h"
#include "bench/BenchSupport.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/ApplicationServices.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "web/TablePreviewMode.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int pageShapes = 1000;

void prepare()
{
    static const bool done = [] {
        static int argc = 1;
        static char name[] = "quillo-bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        UserDefaults::Dictionary values;
        values.setObject(QStringLiteral("no"), QStringLiteral("Dont_Cache_Graphics"));
        values.setObject(QStringLiteral("1.0"), QStringLiteral("LineWidth"));
        UserDefaults::standardUserDefaults().registerDefaults(values);
        ApplicationServices::setShared(new NeutralApplicationServices);
        // Named here so that the web library, which sets the page mode when it loads, is linked.
        HtmlPageMode::set(&TablePreviewMode::shared());
        return true;
    }();
    (void)done;
}

// An HTML document whose one page holds the shapes, shown in a window, one shape selected.
struct PreviewPage {
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, pageWidth, pageHeight));
    Ref<GraphicViewGravix> view;
    Ref<DocumentGravix> document;

    explicit PreviewPage(bool preview)
    {
        prepare();
        view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
        document = makeRef<DocumentGravix>();
        document->setPageList({view}, 0);
        document->setIsHTML(true);
        document->setShowTables(preview);
        view->setDisplayDisabled(true);
        BenchNumbers n(11);
        for (int i = 0; i < pageShapes; ++i)
            view->insertGraphic(makeBenchShape(i, n, pageWidth, pageHeight).get());
        view->deselectAll(nullptr);
        view->selectGraphic(view->glist()[pageShapes / 2].get());
        window->setDelegate(document.get());
        window->contentView()->addSubview(view);
        view->setDisplayDisabled(false);
    }
    ~PreviewPage() { window->setDelegate(nullptr); }
};

void BM_WholePageRedraw(benchmark::State& state)
{
    PreviewPage page(state.range(0) != 0);
    for (auto _ : state)
        page.view->cache(page.view->bounds(), false);
}
BENCHMARK(BM_WholePageRedraw)->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneNudgeStep(benchmark::State& state)
{
    PreviewPage page(state.range(0) != 0);
    float step = 1;
    for (auto _ : state) {
        const NSPoint offset = NSMakePoint(step, 0);
        page.view->redrawGraphics(page.view->slist(), [&] { page.view->slist().front()->moveBy(&offset); });
        page.view->lastChanceInNudge();
        step = -step;
    }
}
BENCHMARK(BM_OneNudgeStep)->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}
