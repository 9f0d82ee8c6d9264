// Opening the pattern palette over 500 registered patterns: the interface is loaded and every cell gets
// its swatch drawn from the pattern's tile. It should take under a second.
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "inspectors/patterns/PatternMatrix.h"
#include "inspectors/patterns/PatternPalette.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/views/Panel.h"
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// The swatch check in the benchmark names row 49, column 9, which in a grid of ten columns is
// index 49 * 10 + 9 = 499, the last pattern; change the two together.
constexpr int Patterns = 500;

QApplication& widgetsApplication()
{
    // The static initializer runs its body once, so repeated calls share one application.
    static QApplication* app = [] {
        // Qt reads the platform name while the QApplication is constructed, so this has to come
        // first; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QTemporaryDir settings;
        qputenv("QUILLO_CONFIG_HOME", settings.path().toUtf8());
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "quillo-bench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        new Application();
        PatternLibrary::install();
        return made;
    }();
    return *app;
}

// Tiles of a square and a circle, each pattern a little different.
void registerPatterns()
{
    Pattern::Registry& registry = Pattern::patternHash();
    // Drops whatever is already registered, so that the palette holds these 500 alone.
    registry.clear();
    for (int i = 0; i < Patterns; ++i) {
        Ref<Graphic> square = Graphic::make<Rectangle>();
        square->setBounds(NSMakeRect(1, 1, 4 + i % 12, 4 + i % 9));
        square->setFill(2);
        square->changeColor(Color::calibratedRGB(float(i % 7) / 7, 0.3f, 0.6f));
        Ref<Graphic> circle = Graphic::make<Circle>();
        // The circle is at most 13 wide and so ends by 23, inside the 24-point box.
        circle->setBounds(NSMakeRect(10, 10, 6 + i % 8, 6 + i % 8));
        const float box[4] = {0, 0, 24, 24};
        // Padding to three digits, as in Pattern007, makes the names sort in the order of i.
        const QString name = QStringLiteral("Pattern%1").arg(i, 3, 10, QLatin1Char('0'));
        registry.insert(name, makeRef<Pattern>(name, box, 1, 18 + i % 10, 20 + i % 6, QList<Ref<Graphic>>{square, circle}));
    }
}

void BM_OpenPatternPaletteOf500Patterns(benchmark::State& state)
{
    widgetsApplication();
    registerPatterns();
    for (auto _ : state) {
        // A new palette each round puts the interface's loading inside the measured time.
        Ref<PatternPalette> palette = makeRef<PatternPalette>();
        if (!palette->loadNib()) {
            state.SkipWithError("the palette does not load");
            break;
        }
        palette->loadMatrix();
        palette->window()->display();
        PatternMatrix* grid = palette->patternMatrix();
        benchmark::DoNotOptimize(grid);
        // The count is tested first, so the cell is looked up only in a grid of at least 500
        // cells.
        if (grid->numberOfRows() * grid->numberOfColumns() < Patterns || grid->cellAt(49, 9)->image.isNull())
            state.SkipWithError("not every pattern has its swatch");
        palette->window()->orderOut();
    }
}
BENCHMARK(BM_OpenPatternPaletteOf500Patterns)->Unit(benchmark::kMillisecond);

}
