// Rich text from outside read and laid out as a dropped or pasted text block is: many paragraphs, many
// runs (every other word bold) and one long word, each at two sizes a tenth apart, so that the growth
// with the size shows beside the time. Every text stays inside the reader's limits, so all of it is
// laid out.
#include "platform/appkit/text/RichText.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

QByteArray paragraphsRTF(int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "Li\\par\n";
    return rtf + "}";
}

QByteArray runsRTF(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 ";
    for (int i = 0; i < runs; ++i)
        rtf += i % 2 ? "\\b0 word " : "\\b word ";
    return rtf + "}";
}

QByteArray longWordRTF(int length)
{
    return "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 " + QByteArray(length, 'w') + "}";
}

void readAndLayOut(benchmark::State& state, const QByteArray& rtf)
{
    benchApplication();
    for (auto _ : state) {
        RichText text;
        text.setContainerWidth(500);
        text.readRTF(rtf);
        if (text.readPastLimits()) {
            state.SkipWithError("the text is past the reader's limits");
            return;
        }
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

void BM_RTFLongWord(benchmark::State& state)
{
    readAndLayOut(state, longWordRTF(int(state.range(0))));
}
BENCHMARK(BM_RTFLongWord)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
