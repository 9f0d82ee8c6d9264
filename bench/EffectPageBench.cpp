// A page of 1,000 effect shapes (rectangles, ovals and round boxes with copies, graduated fills, neon
// outlines and shadows) at zoom 1 and 4: drawn directly through the renderer, through each graphic's own
// cache, and shown from the page's cache; one step of dragging 100 of them; and Ghostscript rendering
// the same page's PostScript at the same size, its start-up (an empty job) timed apart.
#include "canvas/GraphicViewVorlanDesign.h"
#include "effects/MCircle.h"
#include "effects/MRectangle.h"
#include "effects/MRoundBox.h"
#include "graphics/ApplicationServices.h"
#include "graphics/drawAll.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/UserDefaults.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000, draggedCount = 100;

// The application's zoom, which effect graphics size their caches by.
class BenchServices : public NeutralApplicationServices {
public:
    float zoomFactor = 1;
    float zoom() const override { return zoomFactor; }
};

BenchServices& services()
{
    static BenchServices* shared = [] {
        benchApplication();
        UserDefaults::Dictionary values;
        values.setObject(QStringLiteral("6"), QStringLiteral("FastZoomAbove"));
        values.setObject(QStringLiteral("no"), QStringLiteral("Dont_Cache_Graphics"));
        values.setObject(QStringLiteral("1.0"), QStringLiteral("LineWidth"));
        UserDefaults::standardUserDefaults().registerDefaults(values);
        auto* s = new BenchServices;
        ApplicationServices::setShared(s);
        return s;
    }();
    return *shared;
}

// Every shape has its outline; in turn copies, a graduated fill (each direction), neon rings and a
// shadow, and every fifth one a shadow as well.
Ref<MetaGraphic> makeShape(int i, BenchNumbers& n)
{
    Ref<MetaGraphic> g;
    switch (i % 3) {
    case 0: g = Graphic::make<MRectangle>(); break;
    case 1: g = Graphic::make<MCircle>(); break;
    default: g = Graphic::make<MRoundBox>(); break;
    }
    g->deselect();
    g->setDrawRect(NSMakeRect(n.next(10, pageWidth - 80), n.next(10, pageHeight - 80), n.next(8, 60), n.next(8, 60)));
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    g->changeColor(colour());
    g->changeOutColor(colour());
    g->changeOutEndColor(colour());
    g->changeMultipleStartColor(colour());
    g->changeMultipleEndColor(colour());
    g->changeFillStartColor(colour());
    g->changeFillEndColor(colour());
    g->changeShadColor(Color::calibratedRGB(0.6f, 0.55f, 0.5f));
    const NSPoint slant = NSMakePoint(0.4f, 0.5f);
    g->changeShadXandY(&slant);
    g->changeFillIfNeeded(true);
    switch (i % 4) {
    case 0: g->changeUseMultiple(true); g->changeNumber(4 + i % 5); break;
    case 1: g->changeUseFill(true); g->changeFillDirection(i % 16 / 4); g->changeNumFillSteps(20 + i % 21); break;
    case 2: g->changeUseNeon(true); break;
    default: g->changeUseShadow(true); break;
    }
    if (i % 5 == 0)
        g->changeUseShadow(true);
    g->getReadyToDisplay();
    return g;
}

QList<Ref<MetaGraphic>> makeShapes()
{
    BenchNumbers n(11);
    QList<Ref<MetaGraphic>> shapes;
    for (int i = 0; i < shapeCount; ++i)
        shapes << makeShape(i, n);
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

// The page drawn into an image at the zoom, each graphic through the renderer (uncached) or through
// its own cache.
void BM_EffectPageRaster(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    const bool graphicCaches = state.range(1) != 0;
    services().zoomFactor = float(zoom);
    const QList<Ref<MetaGraphic>> shapes = makeShapes();
    for (const Ref<MetaGraphic>& g : shapes)
        g->setCacheable(graphicCaches);
    QImage image(pixelsAt(zoom), QImage::Format_ARGB32_Premultiplied);
    auto drawPage = [&] {
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
        DrawContext::Focus focus(context);
        PSInit();
        drawShapes(shapes);
    };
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
        services().zoomFactor = zoom;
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
    services().zoomFactor = 1;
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

} // namespace
