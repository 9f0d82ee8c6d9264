// A page of 1,000 effect lines and curves with arrow heads, copies, neon outlines and shadows: drawn into
// a page image by the raster, and the same page's PostScript rendered by Ghostscript, its start-up timed
// apart. Each kind of graphic is one maker in the list below; a new kind joins by adding its maker. A
// second page of 1,000 effect arcs is timed the same way, and also on its first display, before any
// graphic has made its cache, and in processor time against Ghostscript's.
#include "effects/shapes/Arc.h"
#include "effects/paths/MCurve.h"
#include "effects/shapes/MLine.h"
#include "effects/shapes/MStraightLine.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int graphicCount = 1000;

// A graphic of one kind in a box of about 60 points at a place on the page.
using Maker = std::function<Ref<MetaGraphic>(BenchNumbers&, NSRect box)>;

Ref<MetaGraphic> effectLine(BenchNumbers& n, NSRect box)
{
    Ref<MLine> line = Graphic::make<MLine>();
    line->setBounds(box);
    line->setDownhill(n.next(0, 1) < 0.5f);
    return line;
}

Ref<MetaGraphic> effectCurve(BenchNumbers& n, NSRect box)
{
    Ref<MCurve> curve = Graphic::make<MCurve>();
    curve->setBounds(box);
    curve->setUp(n.next(0, 1) < 0.5f);
    return curve;
}

Ref<MetaGraphic> straightLine(BenchNumbers&, NSRect box)
{
    Ref<MStraightLine> line = Graphic::make<MStraightLine>();
    line->setBounds(NSMakeRect(box.origin.x, box.origin.y, box.size.width, 1));
    return line;
}

const std::vector<Maker>& makers()
{
    static const std::vector<Maker> list = {effectLine, effectCurve, straightLine};
    return list;
}

// The effects a person gives lines, in turn: copies, a neon outline, a shadow, a thick arrowed stroke.
void giveEffects(MetaGraphic& g, int i, BenchNumbers& n)
{
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    g.changeOutColor(colour());
    g.changeOutEndColor(colour());
    g.changeMultipleStartColor(colour());
    g.changeMultipleEndColor(colour());
    g.setLineArrow(1 + i % 3);
    switch (i % 4) {
    case 0: {
        g.changeUseMultiple(true);
        g.changeNumber(4 + i % 5);
        const NSPoint step = NSMakePoint(3, -2);
        g.changeDeltaXandY(&step);
        break;
    }
    case 1: {
        g.changeUseNeon(true);
        const float five = 5;
        g.changeOutEndWidth(&five);
        break;
    }
    case 2: {
        g.changeUseShadow(true);
        const NSPoint shear = NSMakePoint(0.5f, 0.5f);
        g.changeShadXandY(&shear);
        break;
    }
    default: {
        const float three = 3;
        g.setLineWidth(&three);
        break;
    }
    }
    g.deselect();
}

QList<Ref<MetaGraphic>> makePage()
{
    benchDrawingServices();
    BenchNumbers n(29);
    QList<Ref<MetaGraphic>> page;
    for (int i = 0; i < graphicCount; ++i) {
        const NSRect box = NSMakeRect(n.next(10, pageWidth - 80), n.next(10, pageHeight - 80), n.next(10, 60),
                                      n.next(10, 60));
        Ref<MetaGraphic> g = makers()[std::size_t(i) % makers().size()](n, box);
        giveEffects(*g, i, n);
        page << g;
    }
    return page;
}

void drawPage(const QList<Ref<MetaGraphic>>& page)
{
    for (auto it = page.crbegin(); it != page.crend(); ++it)
        (*it)->draw(NSRect{});
}

void BM_LineArcPageRaster(benchmark::State& state)
{
    const QList<Ref<MetaGraphic>> page = makePage();
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        PSInit();
        drawPage(page);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * graphicCount);
}
BENCHMARK(BM_LineArcPageRaster)->Unit(benchmark::kMillisecond);

// Ghostscript's rendering of the same page, its start-up apart.
void BM_LineArcPageGhostscript(benchmark::State& state)
{
    const QList<Ref<MetaGraphic>> page = makePage();
    const QByteArray postScript = writeBenchPage(QStringLiteral("LineArcBench"), int(pageWidth), int(pageHeight),
                                                 [&] { drawPage(page); });
    timeGhostscriptPage(state, postScript, QSize(int(pageWidth), int(pageHeight)), 72);
    state.counters["ps_bytes"] = double(postScript.size());
}
BENCHMARK(BM_LineArcPageGhostscript)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A page of 1,000 effect arcs: wedges and open arcs of every sweep and direction, with their outlines and
// in turn copies, a graduated fill, neon rings, a shadow and arrow heads.
Ref<MetaGraphic> effectArc(int i, BenchNumbers& n)
{
    Ref<Arc> arc = Graphic::make<Arc>();
    const float r = n.next(6, 40);
    const NSPoint c = NSMakePoint(n.next(50, pageWidth - 50), n.next(50, pageHeight - 50));
    arc->setStartAngle(n.next(-180, 180), n.next(-180, 180), r, NSMakeRect(c.x - r, c.y - r, 2 * r, 2 * r));
    arc->setIsArcn(i % 2 == 1);
    arc->changeClosePath(i % 3 != 0);
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    arc->changeColor(colour());
    arc->changeOutColor(colour());
    arc->changeOutEndColor(colour());
    arc->changeMultipleStartColor(colour());
    arc->changeMultipleEndColor(colour());
    arc->changeFillStartColor(colour());
    arc->changeFillEndColor(colour());
    switch (i % 5) {
    case 0: {
        arc->changeUseMultiple(true);
        arc->changeNumber(4 + i % 5);
        const NSPoint step = NSMakePoint(3, -2);
        arc->changeDeltaXandY(&step);
        break;
    }
    case 1:
        arc->changeUseFill(true);
        arc->changeFillDirection(i % 16 / 4);
        arc->changeNumFillSteps(20 + i % 21);
        break;
    case 2: {
        arc->changeUseNeon(true);
        const float five = 5;
        arc->changeOutEndWidth(&five);
        break;
    }
    case 3: {
        arc->changeUseShadow(true);
        const NSPoint shear = NSMakePoint(0.5f, 0.5f);
        arc->changeShadXandY(&shear);
        break;
    }
    default: {
        const float three = 3;
        arc->setLineWidth(&three);
        arc->setLineArrow(3);
        break;
    }
    }
    arc->deselect();
    return arc;
}

QList<Ref<MetaGraphic>> makeArcPage()
{
    benchDrawingServices();
    BenchNumbers n(17);
    QList<Ref<MetaGraphic>> page;
    for (int i = 0; i < graphicCount; ++i)
        page << effectArc(i, n);
    return page;
}

void BM_ArcPageRaster(benchmark::State& state)
{
    const QList<Ref<MetaGraphic>> page = makeArcPage();
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        PSInit();
        drawPage(page);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * graphicCount);
}
BENCHMARK(BM_ArcPageRaster)->Unit(benchmark::kMillisecond);

// The same page drawn on its first display: fresh arcs each time, with no caches made yet.
void BM_ArcPageRasterFirstDisplay(benchmark::State& state)
{
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        const QList<Ref<MetaGraphic>> page = makeArcPage();
        image.fill(Qt::white);
        state.ResumeTiming();
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        PSInit();
        drawPage(page);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * graphicCount);
}
BENCHMARK(BM_ArcPageRasterFirstDisplay)->Unit(benchmark::kMillisecond);

// Ghostscript's rendering of the arc page, its start-up apart.
void BM_ArcPageGhostscript(benchmark::State& state)
{
    const QList<Ref<MetaGraphic>> page = makeArcPage();
    const QByteArray postScript = writeBenchPage(QStringLiteral("ArcBench"), int(pageWidth), int(pageHeight),
                                                 [&] { drawPage(page); });
    timeGhostscriptPage(state, postScript, QSize(int(pageWidth), int(pageHeight)), 72);
    state.counters["ps_bytes"] = double(postScript.size());
}
BENCHMARK(BM_ArcPageGhostscript)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The arc page and Ghostscript in processor time, each round Ghostscript's job (less an empty one) once
// and the page drawn five times, redrawn (range 0) or on its first display (range 1, fresh arcs each
// time); cpu_ratio is the drawing's time over Ghostscript's, the repetitions' median reported.
void BM_ArcPageVersusGhostscript(benchmark::State& state)
{
    const bool firstDisplay = state.range(0) == 1;
    QList<Ref<MetaGraphic>> page = makeArcPage();
    const QByteArray postScript = writeBenchPage(QStringLiteral("ArcBench"), int(pageWidth), int(pageHeight),
                                                 [&] { drawPage(page); });
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    auto prepare = [&] {
        if (firstDisplay)
            page = makeArcPage();
        image.fill(Qt::white);
    };
    auto draw = [&] {
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        PSInit();
        drawPage(page);
        benchmark::DoNotOptimize(image);
    };
    timeDrawingAgainstGhostscript(state, postScript, rasterOptions(QSize(int(pageWidth), int(pageHeight))), draw,
                                  prepare);
}
BENCHMARK(BM_ArcPageVersusGhostscript)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
