// Rich text from outside read and laid out as a dropped or pasted text block is: many paragraphs, and
// many runs (every other word bold), each at two sizes a tenth apart, so that the growth with the size
// shows beside the time.
#include "platform/appkit/text/RichText.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

QByteArray paragraphsRTF(int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "Line\\par\n";
    return rtf + "}";
}

QByteArray runsRTF(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 ";
    for (int i = 0; i < runs; ++i)
        rtf += i % 2 ? "\\b0 word " : "\\b word ";
    return rtf + "}";
}

void readAndLayOut(benchmark::State& state, const QByteArray& rtf)
{
    benchApplication();
    for (auto _ : state) {
        RichText text;
        text.setContainerWidth(500);
        text.readRTF(rtf);
        benchmark::DoNotOptimize(text.usedRect());
    }
}

void BM_RTFParagraphs(benchmark::State& state)
{
    readAndLayOut(state, paragraphsRTF(int(state.range(0))));
}
BENCHMARK(BM_RTFParagraphs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RTFRuns(benchmark::State& state)
{
    readAndLayOut(state, runsRTF(int(state.range(0))));
}
BENCHMARK(BM_RTFRuns)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
