// A page of 1,000 mixed shapes (rectangles, ovals, rounded boxes, boxes) in a window: showing the
// whole page from its offscreen cache, showing it drawn straight from the graphics, and redrawing a
// small rectangle into the cache and onto the screen.
#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/BoxGraphic.h"
#include "graphics/Circle.h"
#include "graphics/Rectangle.h"
#include "graphics/RoundBox.h"
#include "platform/appkit/Window.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <cstdint>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000;

Ref<Graphic> makeShape(int i, BenchNumbers& n)
{
    Ref<Graphic> g;
    switch (i % 4) {
    case 0: g = Graphic::make<Rectangle>(); break;
    case 1: g = Graphic::make<Circle>(); break;
    case 2: g = Graphic::make<RoundBox>(); break;
    default: g = Graphic::make<BoxGraphic>(); break;
    }
    g->deselect();
    g->setBounds(NSMakeRect(n.next(0, pageWidth - 60), n.next(0, pageHeight - 60), n.next(4, 60), n.next(4, 60)));
    const float width = n.next(0, 3);
    g->setLineWidth(&width);
    g->changeColor(Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)));
    g->changeBorderColor(Color::black());
    g->setFill(i % 3 == 0 ? 0 : 2);
    g->setFramed(i % 2 == 0);
    if (i % 4 != 3 && i % 5 == 0)
        g->setRotation(n.next(0, 360));
    return g;
}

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
            view->insertGraphic(makeShape(i, n).get());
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
