// Fitting the smooth Bezier path to freehand lines of 1,000 and 10,000 points, and turning brush strokes
// of as many points into their filled outlines. A stroke wanders as a hand does, so thinning removes
// most of its points one pass at a time; 10,000 points should take about ten times as long as 1,000.
#include "effects/paths/MBezier.h"
#include "effects/shapes/MScribble.h"
#include "effects/shapes/PaintBrush.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A hand-drawn stroke: steps of about 6 points whose direction drifts, with a little tremor.
template <class T>
Ref<T> stroke(int count)
{
    BenchNumbers n(49);
    Ref<T> line = Graphic::make<T>();
    line->init();
    std::vector<float> points;
    float x = 0, y = 0, heading = 0;
    for (int i = 0; i < count; ++i) {
        points.insert(points.end(), {x, y});
        heading += n.next(-0.3f, 0.3f);
        x += 6 * std::cos(heading) + n.next(-0.5f, 0.5f);
        y += 6 * std::sin(heading) + n.next(-0.5f, 0.5f);
    }
    line->setLength(count - 1, points, std::vector<std::uint8_t>(std::size_t(count), MPoly::LineTo));
    return line;
}

void BM_FitFreehandLine(benchmark::State& state)
{
    benchServices();
    Ref<MScribble> line = stroke<MScribble>(int(state.range(0)));
    int anchors = 0;
    for (auto _ : state) {
        Ref<MBezier> curve = Graphic::make<MBezier>();
        curve->interpolateBezierFrom(*line);
        anchors = curve->length() + 1;
        benchmark::DoNotOptimize(anchors);
    }
    state.counters["anchors"] = anchors;
}
BENCHMARK(BM_FitFreehandLine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OutlineBrushStroke(benchmark::State& state)
{
    benchServices();
    Ref<PaintBrush> brush = stroke<PaintBrush>(int(state.range(0)));
    std::vector<float> widths;
    for (int i = 0; i <= brush->length(); ++i)
        widths.push_back(float(2 + i % 49));
    brush->setWeights(widths.data());
    for (auto _ : state) {
        Ref<MScribble> outline = Graphic::make<MScribble>();
        outline->init();
        benchmark::DoNotOptimize(brush->transformIntoScribble(*outline));
    }
}
BENCHMARK(BM_OutlineBrushStroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}
