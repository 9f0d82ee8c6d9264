// A page of 1,000 point paths of 50 points each (polylines, Bezier paths and poly-splines with copies,
// graduated fills, neon outlines and shadows): drawn directly through the renderer and through each
// path's own cache; Ghostscript rendering the same page's PostScript, its start-up timed apart; and one
// step of dragging a point of a polyline of 5,000 points.
#include "effects/paths/MBezier.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "graphics/PageViewServices.h"
#include "graphics/drawAll.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int pathCount = 1000, pointsPerPath = 50, longPathPoints = 5000;

// A wandering path of 50 points in a box of about 60 points, of one of the three kinds.
Ref<MPoly> makePath(int i, BenchNumbers& n)
{
    Ref<MPoly> path;
    const int kind = i % 3;
    if (kind == 0)
        path = Graphic::make<MPolyLine>();
    else if (kind == 1)
        path = Graphic::make<MBezier>();
    else
        path = Graphic::make<MPolyBez>();
    const int f = path->floatsPerSegment();
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    for (int p = 0; p < pointsPerPath; ++p) {
        const float x = n.next(0, 60), y = n.next(0, 60);
        for (int j = 0; j < f; j += 2)
            points.insert(points.end(), {x + float(j - 2), y + float(j - 2)});
        ops.push_back(p == 0 ? 1 : (kind == 2 && p % 2 ? 3 : (f == 6 ? 5 : 3)));
    }
    path->setTranslation(NSMakePoint(n.next(10, pageWidth - 80), n.next(10, pageHeight - 80)));
    path->setLength(pointsPerPath - 1, points, ops);
    path->deselect();
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    path->changeOutColor(colour());
    path->changeOutEndColor(colour());
    path->changeMultipleStartColor(colour());
    path->changeMultipleEndColor(colour());
    path->changeFillStartColor(colour());
    path->changeFillEndColor(colour());
    switch (i % 4) {
    case 0: path->changeUseMultiple(true); path->changeNumber(4 + i % 5); break;
    case 1: path->changeUseFill(true); path->changeFillDirection(i % 16 / 4); path->changeNumFillSteps(20); break;
    case 2: path->changeUseNeon(true); break;
    default: path->changeUseShadow(true); break;
    }
    path->updateAllRects();
    return path;
}

QList<Ref<MPoly>> makePaths()
{
    benchDrawingServices();
    BenchNumbers n(17);
    QList<Ref<MPoly>> paths;
    for (int i = 0; i < pathCount; ++i)
        paths << makePath(i, n);
    return paths;
}

void drawPaths(const QList<Ref<MPoly>>& paths)
{
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        (*it)->draw(NSRect{});
}

// The page into an image, each path through the renderer (uncached) or through its own cache.
void BM_PathPageRaster(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    const QList<Ref<MPoly>> paths = makePaths();
    for (const Ref<MPoly>& p : paths)
        p->setCacheable(cached);
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    auto drawPage = [&] {
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
        DrawContext::Focus focus(context);
        PSInit();
        drawPaths(paths);
    };
    if (cached)
        drawPage();
    for (auto _ : state) {
        drawPage();
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * pathCount);
}
BENCHMARK(BM_PathPageRaster)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ghostscript's rendering of the same page, its start-up apart.
void BM_PathPageGhostscript(benchmark::State& state)
{
    const QList<Ref<MPoly>> paths = makePaths();
    const QByteArray page = writeBenchPage(QStringLiteral("PathBench"), int(pageWidth), int(pageHeight),
                                           [&] { drawPaths(paths); });
    timeGhostscriptPage(state, page, QSize(int(pageWidth), int(pageHeight)), 72);
    state.counters["ps_bytes"] = double(page.size());
}
BENCHMARK(BM_PathPageGhostscript)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A page without a window that draws nothing: the drag step's own work is timed.
class QuietPage : public PageViewServices {
public:
    Window* window() const override { return nullptr; }
    NSPoint convertPointFromBase(NSPoint p) const override { return p; }
    float gridSpacing() const override { return 8; }
    NSPoint gridOrGuide(NSPoint p) override { return p; }
    NSPoint grid(NSPoint p) const override { return p; }
    void deselectAll(Object*) override {}
    void insertGraphic(Graphic*) override {}
    void cache(const NSRect&, bool) override {}
    void drawRect(NSRect) override {}
    void display() override {}
    void updateTrackedLinks(const NSRect&) override {}
    bool canScroll() const override { return false; }
    void scrollPointToVisible(NSPoint) override {}
    void updateRulers(VDRect*) override {}
    void lockFocus() override {}
    void unlockFocus() override {}
};

// One step of a point drag on a polyline of 5,000 points: the point moved, the dirty area grown and the
// path's outline drawn into a page image.
void BM_LongPolylineDragStep(benchmark::State& state)
{
    benchDrawingServices();
    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    std::vector<float> points;
    for (int i = 0; i < longPathPoints; ++i)
        points.insert(points.end(), {float(i) * 0.1f, 50 + 40 * std::sin(float(i) * 0.05f)});
    line->setTranslation(NSMakePoint(20, 300));
    line->setLength(longPathPoints - 1, points, std::vector<std::uint8_t>(std::size_t(longPathPoints), 3));
    line->setActivePoint(2 * 2500 + 1);
    QImage image(int(pageWidth), int(pageHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, 1));
    DrawContext::Focus focus(context);
    NSRect dirty = line->extendedBounds();
    float dy = 1;
    const int saved = Graphic::DrawStatus;
    Graphic::DrawStatus = 1;
    for (auto _ : state) {
        const NSPoint p = NSMakePoint(270, 350 + dy);
        line->moveCorner(2 * 2500 + 1, p, false);
        line->addPointToRect(p, &dirty, 2 * 2500 + 1);
        line->draw(NSRect{});
        dy = -dy;
    }
    Graphic::DrawStatus = saved;
}
BENCHMARK(BM_LongPolylineDragStep)->Unit(benchmark::kMicrosecond);

} // namespace
