// Pasting 1,000, 10,000 and 100,000 copied shapes onto a page, building a page one shape at a time, and
// making the PostScript and TIFF types of such a copy as another program reading the clipboard would ask
// for them.
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/PageState.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "bench/BenchSupport.h"
#include <QSet>
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000;

// The count's shapes copied from a page onto a pasteboard of their own.
Pasteboard* copiedPage(int count = shapeCount)
{
    const QString name = QStringLiteral("PasteBench%1").arg(count);
    static QSet<QString> made;
    Pasteboard* board = Pasteboard::named(name);
    if (made.contains(name))
        return board;
    benchApplication();
    BenchNumbers numbers(27);
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    // The list is laid down at once: inserting each shape would redraw the page under it.
    for (int i = 0; i < count; ++i)
        page->state().glist.prepend(makeBenchShape(i, numbers, pageWidth, pageHeight));
    page->selectAll();
    page->copyToPasteboard(board);
    made.insert(name);
    return board;
}

// The shapes pasted onto an empty page; graphics_per_s shows whether the time grows with the count alone.
void BM_PasteGraphics(benchmark::State& state)
{
    const int count = int(state.range(0));
    Pasteboard* pasteboard = copiedPage(count);
    for (auto _ : state) {
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
        benchmark::DoNotOptimize(page->pasteFromPasteboard(pasteboard).size());
        state.PauseTiming();
        page = nullptr;
        state.ResumeTiming();
    }
    state.counters["graphics_per_s"] = benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PasteGraphics)->ArgName("shapes")->Arg(1000)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A page built one shape at a time through insertGraphic, as the page number markers, services and
// pasted pictures add theirs; graphics_per_s shows whether each insertion costs the same however many
// shapes the page holds.
void BM_InsertGraphicsOneByOne(benchmark::State& state)
{
    const int count = int(state.range(0));
    benchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        BenchNumbers numbers(27);
        QList<Ref<Graphic>> shapes;
        for (int i = 0; i < count; ++i)
            shapes.append(makeBenchShape(i, numbers, pageWidth, pageHeight));
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
        state.ResumeTiming();
        for (const Ref<Graphic>& shape : shapes)
            page->insertGraphic(shape.get());
        benchmark::DoNotOptimize(page->glist().size());
        state.PauseTiming();
        page = nullptr;
        state.ResumeTiming();
    }
    state.counters["graphics_per_s"] = benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertGraphicsOneByOne)->ArgName("shapes")->Arg(1000)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()
    ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Each round declares the copy anew, so that the type is made again rather than read back.
void renderType(benchmark::State& state, const QString& type)
{
    Pasteboard* pasteboard = copiedPage();
    Pasteboard* reader = Pasteboard::named(QStringLiteral("PasteBenchReader"));
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    page->pasteFromPasteboard(pasteboard);
    for (auto _ : state) {
        page->copyToPasteboard(reader);
        benchmark::DoNotOptimize(reader->dataForType(type).size());
    }
}

void BM_PostScriptTypeOf1000Graphics(benchmark::State& state) { renderType(state, NSPostScriptPboardType); }
void BM_TIFFTypeOf1000Graphics(benchmark::State& state) { renderType(state, NSTIFFPboardType); }
BENCHMARK(BM_PostScriptTypeOf1000Graphics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TIFFTypeOf1000Graphics)->Unit(benchmark::kMillisecond);

}
