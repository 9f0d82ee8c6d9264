// The busy page of DrawBench as PostScript run through the console (its prologue and epilogue, the run
// with its waiting loop, the grid and the compositing of the page onto the output) beside the bare
// runner on the same PostScript and page size. Both include Ghostscript's start-up; ratio is the
// console's time over the bare run's.
#include "bench/ThousandShapes.h"
#include "console/ZadOutput.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/EventClock.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QByteArray busyPage()
{
    return writeBenchPage(QStringLiteral("ConsoleBench"), thousandShapes::pageWidth, thousandShapes::pageHeight,
                          thousandShapes::drawPage);
}

GhostscriptRunner bareRunner()
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("pngalpha");
    options.pageSize = QSize(thousandShapes::pageWidth, thousandShapes::pageHeight);
    return GhostscriptRunner(options);
}

void BM_ConsoleVersusBareRunner(benchmark::State& state)
{
    benchApplication();
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    EventClock::shared().useSystemTime();
    VDWriteDefaultBoolValue(QStringLiteral("GridShownInUserPS"), true);
    const QByteArray page = busyPage();
    Ref<ZadOutput> output = makeRef<ZadOutput>(NSMakeRect(0, 0, thousandShapes::pageWidth, thousandShapes::pageHeight));
    const GhostscriptRunner bare = bareRunner();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); };
    double consoleTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        output->executePostScriptData(page);
        const auto t1 = Clock::now();
        const GhostscriptRunner::Result alone = bare.run(page);
        const auto t2 = Clock::now();
        if (!alone.succeeded() || alone.pages.size() != 1) {
            state.SkipWithError("Ghostscript did not render the page");
            return;
        }
        consoleTotal += seconds(t0, t1);
        bareTotal += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    using benchmark::Counter;
    state.counters["console_ms"] = Counter(consoleTotal * 1000, Counter::kAvgIterations);
    state.counters["bare_ms"] = Counter(bareTotal * 1000, Counter::kAvgIterations);
    state.counters["ratio"] = consoleTotal / bareTotal;
}
BENCHMARK(BM_ConsoleVersusBareRunner)->UseManualTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
