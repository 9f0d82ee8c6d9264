// The animator on a page of 1,000 graphics, 20 of them effect shapes it animates: 50 preview frames
// (each frame step and the redraw of what it changed into the page's cache), once in continuous play,
// where the page under the copies was drawn at the run's start, and once as a whole preview (the copies
// made, the page under them drawn, the frames, the clean-up), beside redrawing the whole page into its
// cache 50 times; and 50 GIF frames of 400 x 400 written by the animator beside the same frames through
// giflib's own quantiser and writer.
#include "animation/AnimationFrames.h"
#include "animation/AnimationRun.h"
#include "bench/BenchSupport.h"
#include "bench/GiflibReference.h"
#include "canvas/page/GraphicViewGravix.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/ApplicationServices.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/UserDefaults.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int pageShapes = 980, animatedShapes = 20, frames = 50;

void prepare()
{
    static const bool done = [] {
        benchApplication();
        UserDefaults::Dictionary values;
        values.setObject(QStringLiteral("no"), QStringLiteral("Dont_Cache_Graphics"));
        values.setObject(QStringLiteral("1.0"), QStringLiteral("LineWidth"));
        UserDefaults::standardUserDefaults().registerDefaults(values);
        ApplicationServices::setShared(new NeutralApplicationServices);
        return true;
    }();
    (void)done;
}

// An effect shape with an outline and four offset copies, inside the box.
Ref<Graphic> effectShape(int i, BenchNumbers& n, const NSRect& box)
{
    Ref<MetaGraphic> g = i % 2 ? Ref<MetaGraphic>(Graphic::make<MCircle>()) : Ref<MetaGraphic>(Graphic::make<MRectangle>());
    g->setDrawRect(NSMakeRect(box.origin.x + n.next(0, box.size.width - 60), box.origin.y + n.next(0, box.size.height - 60),
                              n.next(20, 60), n.next(20, 60)));
    g->changeColor(Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)));
    g->changeFillIfNeeded(true);
    g->changeUseMultiple(true);
    g->changeNumber(4);
    g->getReadyToDisplay();
    return g;
}

AnimationRecord::Parameters growAndTurn(const NSRect& box)
{
    AnimationRecord::Parameters p;
    p.bbox = box;
    p.bgColor = Color::white();
    p.numFrames = frames;
    p.sxStart = p.syStart = 0.25f;
    p.sxEnd = p.syEnd = 1;
    p.rotStart = 180;
    p.txEnd = 40;
    return p;
}

struct AnimatedPage {
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, pageWidth, pageHeight));
    Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    GraphicView::GraphicList animated;
    const NSRect box = NSMakeRect(100, 200, 400, 400);

    AnimatedPage()
    {
        prepare();
        view->setDisplayDisabled(true);
        BenchNumbers n(7);
        for (int i = 0; i < pageShapes; ++i)
            view->insertGraphic(makeBenchShape(i, n, pageWidth, pageHeight).get());
        for (int i = 0; i < animatedShapes; ++i) {
            animated.append(effectShape(i, n, box));
            view->insertGraphic(animated.last().get());
        }
        view->deselectAll(nullptr);
        window->contentView()->addSubview(view);
        view->setDisplayDisabled(false);
    }
};

void BM_FiftyPreviewFrames(benchmark::State& state)
{
    AnimatedPage page;
    AnimationRun run({page.view.get(), page.animated, AnimationRun::PanelParameters, growAndTurn(page.box)});
    for (auto _ : state) {
        run.doPrimaryTranslations();
        for (int k = 0; k < frames; ++k)
            run.redraw(run.nextStep(k));
        run.restoreGraphicsAfterLoop();
    }
}
BENCHMARK(BM_FiftyPreviewFrames)->Unit(benchmark::kMillisecond);

void BM_PreviewOfFiftyFramesFromItsStart(benchmark::State& state)
{
    AnimatedPage page;
    for (auto _ : state) {
        AnimationRun run({page.view.get(), page.animated, AnimationRun::PanelParameters, growAndTurn(page.box)});
        run.doPrimaryTranslations();
        for (int k = 0; k < frames; ++k)
            run.redraw(run.nextStep(k));
    }
}
BENCHMARK(BM_PreviewOfFiftyFramesFromItsStart)->Unit(benchmark::kMillisecond);

void BM_FiftyWholePageRedraws(benchmark::State& state)
{
    AnimatedPage page;
    for (auto _ : state)
        for (int k = 0; k < frames; ++k)
            page.view->cache(page.view->bounds(), false);
}
BENCHMARK(BM_FiftyWholePageRedraws)->Unit(benchmark::kMillisecond);

// The frames of the run as the animator renders them.
const std::vector<QImage>& renderedFrames()
{
    static const std::vector<QImage> images = [] {
        AnimatedPage page;
        AnimationRun run({page.view.get(), page.animated, AnimationRun::PanelParameters, growAndTurn(page.box)});
        std::vector<QImage> made;
        run.doPrimaryTranslations();
        for (int k = 0; k < frames; ++k) {
            run.nextStep(k);
            made.push_back(AnimationFrames::render(run.copies(), {page.box, false, Color::white(), true}));
        }
        return made;
    }();
    return images;
}

void BM_FiftyGifFramesWritten(benchmark::State& state)
{
    const std::vector<QImage>& images = renderedFrames();
    QTemporaryDir folder;
    for (auto _ : state)
        for (int k = 0; k < frames; ++k)
            AnimationFrames::write(images[size_t(k)], AnimationFrames::framePath(folder.filePath("Spin"), k, true), true);
}
BENCHMARK(BM_FiftyGifFramesWritten)->Unit(benchmark::kMillisecond);

void BM_FiftyGiflibFramesWritten(benchmark::State& state)
{
    const std::vector<QImage>& images = renderedFrames();
    QTemporaryDir folder;
    for (auto _ : state)
        for (int k = 0; k < frames; ++k) {
            QFile file(AnimationFrames::framePath(folder.filePath("Giflib"), k, true));
            if (file.open(QIODevice::WriteOnly))
                file.write(giflibReference::gif(images[size_t(k)]));
        }
}
BENCHMARK(BM_FiftyGiflibFramesWritten)->Unit(benchmark::kMillisecond);

}
