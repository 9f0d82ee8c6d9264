// A 612 x 792 page filled with one pattern (black 12-point squares on a 24-point tile) on the raster
// backend at zoom 1 and 4, from a cold tile cell and from the cached one, beside Ghostscript rendering
// the same page's PostScript at the same sizes (its start-up, an empty job, timed apart).
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "effects/patterns/PatternTilePainter.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const int pageWidth = 612, pageHeight = 792;

void registerPattern()
{
    static const bool registered = [] {
        benchApplication();
        PatternLibrary::install();
        Ref<Graphic> square = Graphic::make<Rectangle>();
        square->setBounds(NSMakeRect(0, 0, 12, 12));
        square->setFramed(false);
        square->setFill(2);
        square->changeColor(Color::black());
        const float box[4] = {0, 0, 24, 24};
        Pattern::patternHash().insert(QStringLiteral("BenchSquares"),
                                      makeRef<Pattern>(QStringLiteral("BenchSquares"), box, 1, 24, 24, QList<Ref<Graphic>>{square}));
        return true;
    }();
    (void)registered;
}

void fillPage()
{
    Pattern::setPatternNamed(QStringLiteral("BenchSquares"));
    DrawContext::current()->rectfill(0, 0, pageWidth, pageHeight);
}

void BM_PatternFillRaster(benchmark::State& state)
{
    registerPattern();
    const double zoom = double(state.range(0));
    const bool cold = state.range(1) != 0;
    QImage image(int(pageWidth * zoom), int(pageHeight * zoom), QImage::Format_RGB32);
    for (auto _ : state) {
        if (cold)
            PatternTilePainter::forgetCells();
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
        DrawContext::Focus focus(context);
        fillPage();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PatternFillRaster)->Args({1, 0})->Args({4, 0})->Args({1, 1})->Args({4, 1})->Unit(benchmark::kMillisecond);

QByteArray writePage()
{
    return writeBenchPage(QStringLiteral("PatternFillBench"), pageWidth, pageHeight, fillPage);
}

// Ghostscript's rendering of the page, its start-up apart.
void BM_PatternFillGhostscript(benchmark::State& state)
{
    registerPattern();
    const double zoom = double(state.range(0));
    timeGhostscriptPage(state, writePage(), QSize(int(pageWidth * zoom), int(pageHeight * zoom)), 72 * zoom);
}
BENCHMARK(BM_PatternFillGhostscript)->Arg(1)->Arg(4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
