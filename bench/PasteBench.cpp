// Pasting 1,000 copied shapes onto a page, and making the PostScript and TIFF types of such a copy as
// another program reading the clipboard would ask for them.
#include "canvas/GraphicViewGravix.h"
#include "canvas/PasteboardTypes.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int shapeCount = 1000;

// The 1,000 shapes copied from a page onto a pasteboard of their own.
Pasteboard* copiedPage()
{
    static Pasteboard* pasteboard = [] {
        benchApplication();
        BenchNumbers numbers(27);
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
        for (int i = 0; i < shapeCount; ++i)
            page->insertGraphic(makeBenchShape(i, numbers, pageWidth, pageHeight).get());
        page->selectAll();
        Pasteboard* board = Pasteboard::named(QStringLiteral("PasteBench"));
        page->copyToPasteboard(board);
        return board;
    }();
    return pasteboard;
}

void BM_Paste1000Graphics(benchmark::State& state)
{
    Pasteboard* pasteboard = copiedPage();
    for (auto _ : state) {
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
        benchmark::DoNotOptimize(page->pasteFromPasteboard(pasteboard).size());
    }
}
BENCHMARK(BM_Paste1000Graphics)->Unit(benchmark::kMillisecond);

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
