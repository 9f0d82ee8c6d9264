// A text effect of 200 characters laid out on a rose of 5 petals with 5 multiple copies: its layout (the
// metrics, the laid-out size and the covered rectangle after a change of text), its drawing by the
// raster backend at zoom 1 and the same drawing written as PostScript. Then a straight text effect of
// 2,000 and of 20,000 characters, each set, kerned, laid out and drawn: the time grows with the length, no faster.
#include "effects/text/GXGraphic.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "bench/BenchSupport.h"
#include <benchmark/benchmark.h>

namespace {

QString benchText(int length = 200)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Quillo rose %1 ").arg(i);
    return text.left(length);
}

Ref<GXGraphic> roseEffect()
{
    benchApplication();
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    g->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 12));
    g->setStringValue(benchText());
    g->setEffect(GXGraphic::Rose);
    g->changeNumberRoseCopies(5);
    g->changeUseMultiple(true);
    g->changeNumber(5);
    g->getReadyToDisplay();
    g->centerAt(NSMakePoint(1200, 1200));
    return g;
}

void BM_TextEffectRoseLayout(benchmark::State& state)
{
    Ref<GXGraphic> g = roseEffect();
    const QString texts[2] = {benchText(), benchText().replace(QLatin1Char('o'), QLatin1Char('e'))};
    int which = 0;
    for (auto _ : state) {
        g->setStringValue(texts[which ^= 1]);
        g->getReadyToDisplay();
        benchmark::DoNotOptimize(g->copyRect());
    }
}
BENCHMARK(BM_TextEffectRoseLayout)->Unit(benchmark::kMillisecond);

void BM_TextEffectRoseRaster(benchmark::State& state)
{
    Ref<GXGraphic> g = roseEffect();
    QImage image(2400, 2400, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image), false);
        DrawContext::Focus focus(context);
        context.gsave();
        g->setGraphicsState();
        g->emitPS();
        context.grestore();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_TextEffectRoseRaster)->Unit(benchmark::kMillisecond);

void BM_TextEffectRosePostScript(benchmark::State& state)
{
    Ref<GXGraphic> g = roseEffect();
    for (auto _ : state) {
        PostScriptWriter writer;
        DrawContext::Focus focus(writer);
        writer.gsave();
        g->setGraphicsState();
        g->emitPS();
        writer.grestore();
        benchmark::DoNotOptimize(writer.data());
    }
}
BENCHMARK(BM_TextEffectRosePostScript)->Unit(benchmark::kMillisecond);

void BM_TextEffectLongText(benchmark::State& state)
{
    benchApplication();
    const QString text = benchText(int(state.range(0)));
    QImage image(64, 64, QImage::Format_RGB32);
    for (auto _ : state) {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 12));
        g->setStringValue(text);
        g->changeUseKern(true);
        g->getReadyToDisplay();
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image), false);
        DrawContext::Focus focus(context);
        g->setGraphicsState();
        g->emitPS();
        benchmark::DoNotOptimize(g->copyRect());
    }
}
BENCHMARK(BM_TextEffectLongText)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}
