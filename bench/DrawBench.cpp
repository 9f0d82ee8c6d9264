// A page of 1,000 mixed shapes of the procedure set, drawn by the raster backend at zoom 1 and 4,
// written as PostScript, and that PostScript rendered by Ghostscript at the same size as the zoom 1
// image. The last benchmark times both renderings in the same run and reports their ratio.
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <chrono>
#include <cstdint>

namespace {

const int pageWidth = 612, pageHeight = 792, shapeCount = 1000;

// Each shape as a graphic draws it: parameters and a saved state, colour, the shape, the restore.
void drawPage()
{
    DrawContext& c = *DrawContext::current();
    BenchNumbers n(42);
    for (int i = 0; i < shapeCount; ++i) {
        float x = n.next(0, pageWidth - 60), y = n.next(0, pageHeight - 60);
        float w = n.next(4, 60), h = n.next(4, 60), angle = n.next(0, 360), gray = n.next(0, 1);
        PSSetNewParameters(i % 3, i % 3, n.next(0, 4), 1, 10);
        c.setrgbcolor(n.next(0, 1), n.next(0, 1), n.next(0, 1));
        switch (i % 10) {
        case 0: PSOval2(gray, x, y, w, h); break;
        case 1: PSFilledOval(x, y, w, h); break;
        case 2: PSRectangle2(gray, x, y, w, h); break;
        case 3: PSFramedRectangle(x, y, w, h); break;
        case 4: PSRoundBox(gray, std::min(w, h) / 4, x, y, w, h); break;
        case 5: PSFramedRoundBox(std::min(w, h) / 4, x, y, w, h); break;
        case 6: PSrRectangle(gray, angle, x, y, w, h); break;
        case 7: PSrOval(gray, angle, x, y, w, h); break;
        case 8: PSrRoundBox(gray, angle, std::min(w, h) / 4, x, y, w, h); break;
        case 9:
            PSLine(x, y, w, h);
            PSArrow(x + w, y + h, std::atan2(h, w) * 180 / float(M_PI));
            break;
        }
        c.grestore();
    }
}

QImage drawRaster(double zoom)
{
    QImage image(int(pageWidth * zoom), int(pageHeight * zoom), QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoom));
    DrawContext::Focus focus(context);
    PSInit();
    drawPage();
    return image;
}

QByteArray writePage()
{
    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    writer.beginPrologueBBox(NSMakeRect(0, 0, pageWidth, pageHeight), {}, QStringLiteral("DrawBench"), {}, {}, 1, {});
    writer.endHeaderComments();
    PSInit();
    writer.endPrologue();
    writer.beginPage(1, {}, NSMakeRect(0, 0, pageWidth, pageHeight), {});
    writer.beginPageSetupRect(NSMakeRect(0, 0, pageWidth, pageHeight), NSMakePoint(0, 0));
    writer.endPageSetup();
    drawPage();
    writer.endPage();
    writer.beginTrailer();
    writer.endTrailer();
    writer.flush();
    return writer.data();
}

GhostscriptRunner ghostscript()
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = QSize(pageWidth, pageHeight);
    options.fastColor = true;
    return GhostscriptRunner(options);
}

void BM_RasterPage(benchmark::State& state)
{
    benchApplication();
    double zoom = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(drawRaster(zoom));
    state.SetItemsProcessed(state.iterations() * shapeCount);
}
BENCHMARK(BM_RasterPage)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_WritePostScriptPage(benchmark::State& state)
{
    benchApplication();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QByteArray page = writePage();
        bytes = std::size_t(page.size());
        benchmark::DoNotOptimize(page);
    }
    state.SetItemsProcessed(state.iterations() * shapeCount);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WritePostScriptPage)->Unit(benchmark::kMillisecond);

// Times Ghostscript's rendering of the written page (the measured time) and the raster backend's
// drawing of the same page at zoom 1 in each iteration; ratio is Ghostscript's time over ours.
void BM_GhostscriptVersusRaster(benchmark::State& state)
{
    benchApplication();
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    QByteArray page = writePage();
    GhostscriptRunner runner = ghostscript();
    double rasterSeconds = 0, ghostscriptSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(drawRaster(1));
        auto middle = std::chrono::steady_clock::now();
        GhostscriptRunner::Result result = runner.run(page);
        auto end = std::chrono::steady_clock::now();
        if (!result.succeeded() || result.pages.size() != 1) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        double gs = std::chrono::duration<double>(end - middle).count();
        rasterSeconds += std::chrono::duration<double>(middle - start).count();
        ghostscriptSeconds += gs;
        state.SetIterationTime(gs);
    }
    state.counters["raster_ms"] = benchmark::Counter(rasterSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ghostscript_ms"] = benchmark::Counter(ghostscriptSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ghostscriptSeconds / rasterSeconds;
}
BENCHMARK(BM_GhostscriptVersusRaster)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
