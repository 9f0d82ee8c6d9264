// A page of 1,000 mixed shapes (rectangles, ovals, rounded boxes, boxes) in a window: showing the
// whole page from its offscreen cache, showing it drawn straight from the graphics, and redrawing a
// small rectangle into the cache and onto the screen.
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "platform/appkit/views/Window.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <cstdint>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000;


struct Page {
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, pageWidth, pageHeight));
    Ref<GraphicViewVorlanDesign> view = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, pageWidth, pageHeight));

    explicit Page(bool cached)
    {
        benchApplication();
        view->setTooBigToCache(!cached);
        view->setDisplayDisabled(true);
        BenchNumbers n(7);
        for (int i = 0; i < shapeCount; ++i)
            view->insertGraphic(makeBenchShape(i, n, pageWidth, pageHeight).get());
        window->contentView()->addSubview(view);
        view->setDisplayDisabled(false);
    }

    void show()
    {
        view->lockFocus();
        view->drawRect(view->bounds());
        view->unlockFocus();
    }
};

void BM_ShowPageFromCache(benchmark::State& state)
{
    Page page(true);
    for (auto _ : state)
        page.show();
}
BENCHMARK(BM_ShowPageFromCache)->Unit(benchmark::kMillisecond);

void BM_ShowPageDrawnDirectly(benchmark::State& state)
{
    Page page(false);
    for (auto _ : state)
        page.show();
}
BENCHMARK(BM_ShowPageDrawnDirectly)->Unit(benchmark::kMillisecond);

void BM_RedrawRectangleThroughCache(benchmark::State& state)
{
    Page page(true);
    for (auto _ : state)
        page.view->cache(NSMakeRect(200, 300, 100, 100));
}
BENCHMARK(BM_RedrawRectangleThroughCache)->Unit(benchmark::kMillisecond);

}
