// A page of 1,000 stars of 25 sides from the star bundle (steps 2 to 12, with copies, graduated fills,
// neon outlines and shadows): drawn directly through the renderer into an image, beside Ghostscript
// rendering the same page's PostScript, its start-up timed apart, and the two in processor time.
#include "app/tools/ToolManager.h"
#include "effects/paths/MPoly.h"
#include "graphics/AttributeTable.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Class.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int starCount = 1000, starSides = 25;

const Class* setUp()
{
    static const Class* star = [] {
        benchDrawingServices();
        ToolManager::sharedInstance();
        return Class::named(QStringLiteral("Star"));
    }();
    return star;
}

Ref<MPoly> makeStar(const Class& starClass, int i, BenchNumbers& n)
{
    Ref<MPoly> star = refCast<MPoly>(starClass.make());
    star->init();
    const float side = n.next(30, 70);
    star->setBounds(NSMakeRect(n.next(10, pageWidth - 80), n.next(10, pageHeight - 80), side, side));
    AttributeTable::shared().set(*star, QStringLiteral("setNumberSides:"), AttributeValue(starSides));
    AttributeTable::shared().set(*star, QStringLiteral("connectToVertex:"), AttributeValue(2 + i % 11));
    star->isValid();
    star->deselect();
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    star->changeOutColor(colour());
    star->changeOutEndColor(colour());
    star->changeMultipleStartColor(colour());
    star->changeMultipleEndColor(colour());
    star->changeFillStartColor(colour());
    star->changeFillEndColor(colour());
    switch (i % 4) {
    case 0: star->changeUseMultiple(true); star->changeNumber(4 + i % 5); break;
    case 1: star->changeUseFill(true); star->changeFillDirection(i % 16 / 4); star->changeNumFillSteps(20); break;
    case 2: star->changeUseNeon(true); break;
    default: star->changeUseShadow(true); break;
    }
    star->updateAllRects();
    star->setCacheable(false);
    return star;
}

QList<Ref<MPoly>> makeStars()
{
    QList<Ref<MPoly>> stars;
    const Class* starClass = setUp();
    if (!starClass)
        return stars;
    BenchNumbers n(25);
    for (int i = 0; i < starCount; ++i)
        stars << makeStar(*starClass, i, n);
    return stars;
}

void drawStars(const QList<Ref<MPoly>>& stars)
{
    for (auto it = stars.crbegin(); it != stars.crend(); ++it)
        (*it)->draw(NSRect{});
}

void drawPage(QImage& image, const QList<Ref<MPoly>>& stars)
{
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
    DrawContext::Focus focus(context);
    PSInit();
    drawStars(stars);
}

// The page into an image at 72 dpi, each star through the renderer.
void BM_StarPageRaster(benchmark::State& state)
{
    const QList<Ref<MPoly>> stars = makeStars();
    if (stars.isEmpty()) {
        state.SkipWithError("the star bundle did not load");
        return;
    }
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawPage(image, stars);
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * starCount);
}
BENCHMARK(BM_StarPageRaster)->Unit(benchmark::kMillisecond);

// Ghostscript's rendering of the same page at 72 dpi, its start-up apart.
void BM_StarPageGhostscript(benchmark::State& state)
{
    const QList<Ref<MPoly>> stars = makeStars();
    if (stars.isEmpty()) {
        state.SkipWithError("the star bundle did not load");
        return;
    }
    const QByteArray page = writeBenchPage(QStringLiteral("StarBench"), int(pageWidth), int(pageHeight),
                                           [&] { drawStars(stars); });
    timeGhostscriptPage(state, page, QSize(int(pageWidth), int(pageHeight)), 72);
    state.counters["ps_bytes"] = double(page.size());
}
BENCHMARK(BM_StarPageGhostscript)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Both in processor time, each round Ghostscript's job (less an empty one) once and the page drawn five
// times; cpu_ratio is the drawing's time over Ghostscript's, the repetitions' median reported.
void BM_StarPageVersusGhostscript(benchmark::State& state)
{
    const QList<Ref<MPoly>> stars = makeStars();
    if (stars.isEmpty() || GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError(stars.isEmpty() ? "the star bundle did not load" : "Ghostscript is not installed");
        return;
    }
    const QByteArray page = writeBenchPage(QStringLiteral("StarBench"), int(pageWidth), int(pageHeight),
                                           [&] { drawStars(stars); });
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    timeDrawingAgainstGhostscript(state, page, rasterOptions(QSize(int(pageWidth), int(pageHeight))),
                                  [&] { drawPage(image, stars); });
}
BENCHMARK(BM_StarPageVersusGhostscript)->UseManualTime()->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
