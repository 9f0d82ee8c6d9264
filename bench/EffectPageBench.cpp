// A page of 1,000 effect shapes (rectangles, ovals and round boxes with copies, graduated fills, neon
// outlines and shadows) at zoom 1 and 4: drawn directly through the renderer, through each graphic's own
// cache, and shown from the page's cache; one step of dragging 100 of them; and Ghostscript rendering
// the same page's PostScript at the same size, its start-up (an empty job) timed apart.
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/drawAll.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include "bench/EffectShapes.h"
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000, draggedCount = 100;

QList<Ref<MetaGraphic>> makeShapes()
{
    BenchNumbers n(11);
    QList<Ref<MetaGraphic>> shapes;
    for (int i = 0; i < shapeCount; ++i)
        shapes << makeEffectShape(i, n, pageWidth, pageHeight);
    return shapes;
}

// From the back: the first shape made is drawn last, as a page's list has its front at index 0.
void drawShapes(const QList<Ref<MetaGraphic>>& shapes)
{
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
        (*it)->draw(NSRect{});
}

QSize pixelsAt(double zoom)
{
    return {int(std::lround(pageWidth * zoom)), int(std::lround(pageHeight * zoom))};
}

// The page drawn into the image at the zoom, as the page's own cache is drawn.
void drawPage(QImage& image, double zoom, const QList<Ref<MetaGraphic>>& shapes)
{
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
    DrawContext::Focus focus(context);
    PSInit();
    drawShapes(shapes);
}

// The page drawn into an image at the zoom, each graphic through the renderer (uncached) or through
// its own cache.
void BM_EffectPageRaster(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    const bool graphicCaches = state.range(1) != 0;
    benchDrawingServices().zoomFactor = float(zoom);
    const QList<Ref<MetaGraphic>> shapes = makeShapes();
    for (const Ref<MetaGraphic>& g : shapes)
        g->setCacheable(graphicCaches);
    QImage image(pixelsAt(zoom), QImage::Format_ARGB32_Premultiplied);
    auto drawPage = [&] { ::drawPage(image, zoom, shapes); };
    // Cached graphics are timed once their caches are made.
    if (graphicCaches)
        drawPage();
    for (auto _ : state) {
        drawPage();
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
}
BENCHMARK(BM_EffectPageRaster)->ArgNames({"zoom", "graphicCaches"})->Args({1, 0})->Args({4, 0})->Args({1, 1})
    ->Args({4, 1})->Unit(benchmark::kMillisecond);

// A page view of the shapes in a window of the zoomed page's size.
struct Page {
    Ref<Window> window;
    Ref<GraphicViewVorlanDesign> view = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, pageWidth, pageHeight));
    GraphicView::GraphicList dragged;
    NSRect dragRect;

    explicit Page(float zoom)
    {
        benchDrawingServices().zoomFactor = zoom;
        const QSize pixels = pixelsAt(zoom);
        window = makeRef<Window>(NSMakeRect(0, 0, pixels.width(), pixels.height()));
        view->setDisplayDisabled(true);
        for (const Ref<MetaGraphic>& g : makeShapes())
            view->insertGraphic(g.get());
        window->contentView()->addSubview(view);
        view->setZoom(zoom, false, 1000);
        view->setTooBigToCache(false);
        view->setDisplayDisabled(false);
        view->cache(view->bounds());
    }

    void show()
    {
        view->lockFocus();
        view->drawRect(view->bounds());
        view->unlockFocus();
    }

    // As a drag begins: the front 100 drawn into the selection cache and taken off the page's cache.
    void liftFront()
    {
        for (int i = 0; i < draggedCount; ++i)
            view->glist()[i]->select();
        view->getSelection();
        dragged = view->slist();
        dragRect = GraphicView::getBBoxOfArray(dragged);
        view->lockFocus();
        view->cacheSelection();
        for (const Ref<Graphic>& g : dragged)
            g->deactivate();
        view->cache(dragRect);
        view->unlockFocus();
    }

    // One step of the drag: the old place shown from the page's cache, the selection at the new one.
    void dragStep(float dx)
    {
        view->drawRect(dragRect);
        dragRect.origin.x += dx;
        view->moveDrawing(dragRect);
    }
};

void BM_EffectPageFromPageCache(benchmark::State& state)
{
    Page page(float(state.range(0)));
    for (auto _ : state)
        page.show();
}
BENCHMARK(BM_EffectPageFromPageCache)->ArgName("zoom")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_EffectPageDragStep(benchmark::State& state)
{
    Page page(float(state.range(0)));
    page.liftFront();
    float dx = 1;
    for (auto _ : state) {
        page.dragStep(dx);
        dx = -dx;
    }
    state.counters["drag_px"] = page.dragRect.size.width * float(state.range(0));
}
BENCHMARK(BM_EffectPageDragStep)->ArgName("zoom")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

QByteArray writePage()
{
    benchDrawingServices().zoomFactor = 1;
    const QList<Ref<MetaGraphic>> shapes = makeShapes();
    return writeBenchPage(QStringLiteral("EffectPageBench"), int(pageWidth), int(pageHeight), [&] { drawShapes(shapes); });
}

// Ghostscript's rendering of the page at the zoom, its start-up apart.
void BM_EffectPageGhostscript(benchmark::State& state)
{
    const QByteArray page = writePage();
    const double zoom = double(state.range(0));
    timeGhostscriptPage(state, page, pixelsAt(zoom), 72 * zoom);
    state.counters["ps_bytes"] = double(page.size());
}
BENCHMARK(BM_EffectPageGhostscript)->ArgName("zoom")->Arg(1)->Arg(4)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Ghostscript's rendering of the page beside the page drawn at the zoom in the same run, both in
// processor time: uncached (each graphic through the renderer) or its first display (new graphics
// that may make their caches, as a page opening draws them). Each round renders the page in
// Ghostscript once (its job less an empty one) and draws it five times; cpu_ratio is the drawing's
// time over Ghostscript's, and the repetitions' median is reported.
void BM_EffectPageVersusGhostscript(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    const bool firstDisplay = state.range(1) != 0;
    const QByteArray page = writePage();
    benchDrawingServices().zoomFactor = float(zoom);
    QImage image(pixelsAt(zoom), QImage::Format_ARGB32_Premultiplied);
    QList<Ref<MetaGraphic>> shapes = makeShapes();
    auto prepare = [&] {
        if (firstDisplay)
            shapes = makeShapes();
        for (const Ref<MetaGraphic>& g : shapes)
            g->setCacheable(firstDisplay);
    };
    timeDrawingAgainstGhostscript(state, page, rasterOptions(pixelsAt(zoom), 72 * zoom),
                                  [&] { drawPage(image, zoom, shapes); }, prepare);
}
BENCHMARK(BM_EffectPageVersusGhostscript)->ArgNames({"zoom", "firstDisplay"})->Args({1, 0})->Args({4, 0})
    ->Args({1, 1})->Args({4, 1})->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
