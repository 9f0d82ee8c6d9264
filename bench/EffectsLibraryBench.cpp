// Opening the effects library over a folder of 500 effects files: every file is listed, read and drawn
// as its thumbnail, and the grid is laid out in the panel. It should take well under a second.
#include "canvas/page/GraphicViewGravix.h"
#include "effects/FXManager.h"
#include "effects/shapes/MRectangle.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/views/Panel.h"
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int EffectsFiles = 500;

QApplication& widgetsApplication()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir settings;
        qputenv("QUILLO_CONFIG_HOME", settings.path().toUtf8());
        static int argc = 1;
        static char name[] = "quillo-bench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        new Application();
        return made;
    }();
    return *app;
}

// Effects of copies, outline and shadow, a little different in each file.
QString effectsFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        for (int i = 0; i < EffectsFiles; ++i) {
            Ref<MRectangle> shape = Graphic::make<MRectangle>();
            shape->setDrawRect(NSMakeRect(0, 0, 60 + i % 40, 40 + i % 20));
            shape->getReadyToDisplay();
            shape->changeUseMultiple(true);
            shape->changeNumber(4 + i % 8);
            shape->changeMultipleStartColor(Color::calibratedRGB(float(i % 7) / 7, 0.4f, 0.8f));
            shape->changeUseShadow(i % 2 == 0);
            GraphicViewGravix::saveGraphicToFXFile(shape.get(), folder.filePath(QStringLiteral("Effect%1.quilloFX").arg(i)));
        }
        return true;
    }();
    (void)written;
    return folder.path();
}

void BM_OpenEffectsLibraryOf500Files(benchmark::State& state)
{
    widgetsApplication();
    const QString folder = effectsFolder();
    QTemporaryDir personal;
    // Every file must read as an effect graphic, or the panel would only show the stand-in picture.
    for (int i = 0; i < EffectsFiles; ++i)
        if (!GraphicViewGravix::graphicFromFXFile(QStringLiteral("%1/Effect%2.quilloFX").arg(folder).arg(i))) {
            state.SkipWithError("an effects file does not read back");
            return;
        }
    for (auto _ : state) {
        Ref<FXManager> library = makeRef<FXManager>();
        library->setPersonalSaveDirectory(personal.path());
        library->setOtherFolders({folder});
        library->loadFXPanel();
        benchmark::DoNotOptimize(library->matrix());
        if (library->fxArray().size() != EffectsFiles)
            state.SkipWithError("not every file was listed");
        library->panel()->orderOut();
    }
}
BENCHMARK(BM_OpenEffectsLibraryOf500Files)->Unit(benchmark::kMillisecond);

}
