#pragma once
// What a benchmark shares with the others: the Qt application and the application services it draws
// under (BenchServices), deterministic numbers, a page of PostScript, Ghostscript's timing of a page,
// and the timing of a drawing against Ghostscript in processor time. A new benchmark of pages starts
// with benchDrawingServices() and times itself against Ghostscript with timeDrawingAgainstGhostscript.
#include "graphics/ApplicationServices.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/RasterOptions.h"
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

// The Qt application a benchmark draws under, made on first use.
inline QGuiApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "quillo-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The application services a benchmark draws under: neutral, with the application's zoom, which effect
// graphics size their caches by, 1 unless the benchmark sets it.
class BenchServices : public NeutralApplicationServices {
public:
    float zoomFactor = 1;
    float zoom() const override { return zoomFactor; }
};

// The Qt application and the shared BenchServices, made and installed on first use.
inline BenchServices& benchServices()
{
    static BenchServices* shared = [] {
        benchApplication();
        auto* services = new BenchServices;
        ApplicationServices::setShared(services);
        return services;
    }();
    return *shared;
}

// benchServices() with the defaults pages of effect graphics are timed under, registered on first use:
// the fast zoom above 6, the graphics' own caches allowed, new lines 1 point wide.
inline BenchServices& benchDrawingServices()
{
    static BenchServices* shared = [] {
        benchApplication();
        UserDefaults::Dictionary values;
        values.setObject(QStringLiteral("6"), QStringLiteral("FastZoomAbove"));
        values.setObject(QStringLiteral("no"), QStringLiteral("Dont_Cache_Graphics"));
        values.setObject(QStringLiteral("1.0"), QStringLiteral("LineWidth"));
        UserDefaults::standardUserDefaults().registerDefaults(values);
        return &benchServices();
    }();
    return *shared;
}

// Deterministic numbers, so every run draws the same page.
class BenchNumbers {
public:
    explicit BenchNumbers(std::uint64_t seed) : state_(seed) {}
    float next(float low, float high)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * float(state_ >> 40) / float(1 << 24);
    }

private:
    std::uint64_t state_;
};

// One page of PostScript with the procedure set in its prologue, drawn by draw on a page of the size.
inline QByteArray writeBenchPage(const QString& title, int width, int height, const std::function<void()>& draw)
{
    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    writer.beginPrologueBBox(NSMakeRect(0, 0, width, height), {}, title, {}, {}, 1, {});
    writer.endHeaderComments();
    PSInit();
    writer.endPrologue();
    writer.beginPage(1, {}, NSMakeRect(0, 0, width, height), {});
    writer.beginPageSetupRect(NSMakeRect(0, 0, width, height), NSMakePoint(0, 0));
    writer.endPageSetup();
    draw();
    writer.endPage();
    writer.beginTrailer();
    writer.endTrailer();
    writer.flush();
    return writer.data();
}

// Times Ghostscript's rendering of the page at the resolution into an image of the size: per iteration
// the page's job less an empty one (the prologue alone, its start-up), which is reported apart as
// gs_startup_ms. The benchmark uses manual time.
inline void timeGhostscriptPage(benchmark::State& state, const QByteArray& page, QSize pixels, double resolution)
{
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    const GhostscriptRunner runner(rasterOptions(pixels, resolution));
    const QByteArray startup = page.left(page.indexOf("%%Page:"));
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); };
    double startupSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const GhostscriptRunner::Result empty = runner.run(startup);
        auto t1 = Clock::now();
        const GhostscriptRunner::Result result = runner.run(page);
        auto t2 = Clock::now();
        if (!empty.succeeded() || !result.succeeded() || result.pages.size() != 1) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        startupSeconds += seconds(t0, t1);
        state.SetIterationTime(std::max(seconds(t1, t2) - seconds(t0, t1), 1e-6));
    }
    state.counters["gs_startup_ms"] = benchmark::Counter(startupSeconds * 1000, benchmark::Counter::kAvgIterations);
}

// The processor time this process has used, in seconds.
inline double processorSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Ghostscript's processor time for the page: its job less an empty one (the prologue alone, its
// start-up), in seconds; negative when a run failed.
inline double ghostscriptPageProcessorSeconds(const GhostscriptRunner& runner, const QByteArray& page)
{
    const GhostscriptRunner::Result empty = runner.run(page.left(page.indexOf("%%Page:")));
    const GhostscriptRunner::Result result = runner.run(page);
    if (!empty.succeeded() || !result.succeeded() || result.pages.size() != 1)
        return -1;
    return result.processorSeconds - empty.processorSeconds;
}

// Times drawing a page against Ghostscript rendering its PostScript with the options, both in processor
// time, which a busy machine disturbs less than wall time. Each iteration renders the page in Ghostscript
// once (its job less an empty one) and draws it drawingsPerRound times, prepare (not timed) before each
// drawing; the iteration's time is the drawings' mean. Reports raster_cpu_ms, gs_render_cpu_ms and
// cpu_ratio, the drawing's processor time over Ghostscript's. The benchmark uses manual time.
inline void timeDrawingAgainstGhostscript(benchmark::State& state, const QByteArray& page,
                                          const GhostscriptRunner::Options& options,
                                          const std::function<void()>& draw,
                                          const std::function<void()>& prepare = {})
{
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    const GhostscriptRunner runner(options);
    constexpr int drawingsPerRound = 5;
    double drawing = 0, rendering = 0;
    for (auto _ : state) {
        const double rendered = ghostscriptPageProcessorSeconds(runner, page);
        if (rendered < 0) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        rendering += rendered;
        double drawn = 0;
        for (int i = 0; i < drawingsPerRound; ++i) {
            if (prepare)
                prepare();
            const double c0 = processorSeconds();
            draw();
            drawn += (processorSeconds() - c0) / drawingsPerRound;
        }
        drawing += drawn;
        state.SetIterationTime(std::max(drawn, 1e-6));
    }
    using benchmark::Counter;
    state.counters["raster_cpu_ms"] = Counter(drawing * 1000, Counter::kAvgIterations);
    state.counters["gs_render_cpu_ms"] = Counter(rendering * 1000, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = drawing / rendering;
}

// Shape i of a page of mixed shapes (rectangles, ovals, rounded boxes, boxes) of the page size.
inline Ref<Graphic> makeBenchShape(int i, BenchNumbers& n, float pageWidth, float pageHeight)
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
