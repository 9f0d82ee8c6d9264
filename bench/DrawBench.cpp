// A page of 1,000 mixed shapes of the procedure set, drawn by the raster backend at 72 and 300 dpi,
// written as PostScript, and that PostScript rendered by Ghostscript at the same resolutions. The last
// benchmarks time both renderings in the same run, with Ghostscript's start-up (an empty job) apart
// from its rendering, and report the raster backend's time over Ghostscript's rendering time: through
// the program's own runner of Ghostscript, and against Ghostscript as a whole process.
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterBuffer.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include "bench/ThousandShapes.h"
#include <benchmark/benchmark.h>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using thousandShapes::drawPage;
using thousandShapes::pageHeight;
using thousandShapes::pageWidth;
using thousandShapes::shapeCount;

double zoomAt(double dpi)
{
    return dpi / 72;
}

QSize pixelsAt(double dpi)
{
    return {int(std::lround(pageWidth * zoomAt(dpi))), int(std::lround(pageHeight * zoomAt(dpi)))};
}

// Into the buffer a page is printed or displayed into, reused from one drawing to the next.
const QImage& drawRaster(double dpi)
{
    static RasterBuffer buffer;
    QImage& image = buffer.image(pixelsAt(dpi), QImage::Format_RGB32, Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, zoomAt(dpi)));
    DrawContext::Focus focus(context);
    PSInit();
    drawPage();
    return image;
}

QByteArray writePage()
{
    return writeBenchPage(QStringLiteral("DrawBench"), pageWidth, pageHeight, drawPage);
}

GhostscriptRunner ghostscript(double dpi)
{
    return GhostscriptRunner(rasterOptions(pixelsAt(dpi), dpi));
}

void BM_RasterPage(benchmark::State& state)
{
    benchApplication();
    double dpi = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(drawRaster(dpi));
    state.SetItemsProcessed(state.iterations() * shapeCount);
}
BENCHMARK(BM_RasterPage)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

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

// Times in each iteration an empty job (Ghostscript's start-up and the prologue, no page), the page
// through Ghostscript and the raster backend's drawing of the page. The measured time is
// Ghostscript's rendering: the page's job less the empty one, the cost of one more page in a
// process that has started. The raster backend's time is the like of it, the mean of drawingsPerRound
// drawings one after the other; its first drawing after Ghostscript ran, whose caches Ghostscript
// has emptied, is reported apart as raster_first_ms. ratio is the raster backend's time over the
// rendering time; cpu_ratio the same in processor time, which a busy machine disturbs less.
void BM_GhostscriptVersusRaster(benchmark::State& state)
{
    benchApplication();
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    const double dpi = double(state.range(0));
    const QByteArray page = writePage();
    const QByteArray startup = page.left(page.indexOf("%%Page:"));
    GhostscriptRunner runner = ghostscript(dpi);
    constexpr int drawingsPerRound = 5;
    struct Totals {
        double raster = 0, rasterFirst = 0, startup = 0, render = 0;
    } wall, cpu;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); };
    for (auto _ : state) {
        auto t0 = Clock::now();
        GhostscriptRunner::Result started = runner.run(startup);
        auto t1 = Clock::now();
        GhostscriptRunner::Result result = runner.run(page);
        auto t2 = Clock::now();
        if (!started.succeeded() || !result.succeeded() || result.pages.size() != 1) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        for (int drawing = 0; drawing < drawingsPerRound; ++drawing) {
            const double c0 = processorSeconds();
            const auto d0 = Clock::now();
            benchmark::DoNotOptimize(drawRaster(dpi));
            const double drawn = seconds(d0, Clock::now()), drawnProcessor = processorSeconds() - c0;
            wall.raster += drawn / drawingsPerRound;
            cpu.raster += drawnProcessor / drawingsPerRound;
            if (drawing == 0) {
                wall.rasterFirst += drawn;
                cpu.rasterFirst += drawnProcessor;
            }
        }
        double render = std::max(seconds(t1, t2) - seconds(t0, t1), 1e-6);
        wall.startup += seconds(t0, t1);
        wall.render += render;
        cpu.startup += started.processorSeconds;
        cpu.render += result.processorSeconds - started.processorSeconds;
        state.SetIterationTime(render);
    }
    using benchmark::Counter;
    state.counters["raster_ms"] = Counter(wall.raster * 1000, Counter::kAvgIterations);
    state.counters["raster_first_ms"] = Counter(wall.rasterFirst * 1000, Counter::kAvgIterations);
    state.counters["gs_startup_ms"] = Counter(wall.startup * 1000, Counter::kAvgIterations);
    state.counters["gs_render_ms"] = Counter(wall.render * 1000, Counter::kAvgIterations);
    state.counters["ratio"] = wall.raster / wall.render;
    state.counters["raster_cpu_ms"] = Counter(cpu.raster * 1000, Counter::kAvgIterations);
    state.counters["raster_first_cpu_ms"] = Counter(cpu.rasterFirst * 1000, Counter::kAvgIterations);
    state.counters["gs_startup_cpu_ms"] = Counter(cpu.startup * 1000, Counter::kAvgIterations);
    state.counters["gs_render_cpu_ms"] = Counter(cpu.render * 1000, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = cpu.raster / cpu.render;
}
BENCHMARK(BM_GhostscriptVersusRaster)->Arg(72)->Arg(300)->UseManualTime()->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Ghostscript run on the file as a person runs it, `gs -sDEVICE=ppmraw -rDPI -o /dev/null` on a letter
// page: its own processor time in seconds, negative when it failed.
double ghostscriptProcessSeconds(const QString& file, double dpi)
{
    const QByteArray path = QFile::encodeName(file), resolution = "-r" + QByteArray::number(dpi);
    char program[] = "gs", quiet[] = "-q", safer[] = "-dSAFER", device[] = "-sDEVICE=ppmraw", paper[] = "-sPAPERSIZE=letter";
    char output[] = "-o", nowhere[] = "/dev/null";
    char* argv[] = {program, quiet, safer, device, paper, const_cast<char*>(resolution.constData()), output, nowhere,
                    const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "gs", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The page drawn as a page is displayed (into the buffer kept from one drawing to the next, cleared
// white) against Ghostscript as a whole process writing the page's pixels to nowhere, less the same
// process on the prologue alone (its start-up), both in processor time; each round draws the page once,
// after Ghostscript ran. cpu_ratio is the median of the rounds' ratios.
void BM_RasterVersusGhostscriptProcess(benchmark::State& state)
{
    benchApplication();
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    const double dpi = double(state.range(0));
    const QByteArray page = writePage();
    QTemporaryDir folder;
    const QString pageFile = folder.filePath(QStringLiteral("page.ps")), emptyFile = folder.filePath(QStringLiteral("empty.ps"));
    QFile pageOut(pageFile), emptyOut(emptyFile);
    if (!pageOut.open(QIODevice::WriteOnly) || pageOut.write(page) != page.size() || !emptyOut.open(QIODevice::WriteOnly)
        || emptyOut.write(page.left(page.indexOf("%%Page:"))) < 0) {
        state.SkipWithError("could not write the page's PostScript");
        return;
    }
    pageOut.close();
    emptyOut.close();
    std::vector<double> ratios;
    double ours = 0, theirs = 0, startup = 0;
    for (auto _ : state) {
        const double empty = ghostscriptProcessSeconds(emptyFile, dpi), whole = ghostscriptProcessSeconds(pageFile, dpi);
        if (empty < 0 || whole < 0) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        const double c0 = processorSeconds();
        benchmark::DoNotOptimize(drawRaster(dpi));
        const double drawn = processorSeconds() - c0;
        state.SetIterationTime(drawn);
        ratios.push_back(drawn / std::max(whole - empty, 1e-6));
        ours += drawn;
        theirs += whole - empty;
        startup += empty;
    }
    std::sort(ratios.begin(), ratios.end());
    using benchmark::Counter;
    state.counters["cpu_ratio"] = ratios[ratios.size() / 2];
    state.counters["raster_cpu_ms"] = Counter(ours * 1000, Counter::kAvgIterations);
    state.counters["gs_render_cpu_ms"] = Counter(theirs * 1000, Counter::kAvgIterations);
    state.counters["gs_startup_cpu_ms"] = Counter(startup * 1000, Counter::kAvgIterations);
}
BENCHMARK(BM_RasterVersusGhostscriptProcess)->Arg(72)->Arg(300)->UseManualTime()->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace
