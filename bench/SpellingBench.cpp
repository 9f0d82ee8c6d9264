// Check Spelling over a page of 5,000 small texts that are spelt right and one misspelt text below them
// all: one search from the top of the page walks every text and stops at the last. Beside it, hunspell's
// own checks of the same 5,001 words through its library, with the same dictionary.
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/documents/DocumentGravix.h"
#include "app/QuilloApplication.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/text/SpellChecker.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "bench/BenchSupport.h"
#include <QLocale>
#include <hunspell/hunspell.h>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int textCount = 5000;

// The program's application over settings and folders of the benchmark's own, with one document.
struct SpellingPage {
    SpellingPage()
    {
        static int argc = 1;
        static char name[] = "quillo-bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qt = std::make_unique<QuilloApplication>(argc, argv);
        for (const char* variable : {"QUILLO_CONFIG_HOME", "XDG_DATA_HOME", "QUILLO_LOCAL_LIBRARY"})
            qputenv(variable, QFile::encodeName(folder.path()));
        UserDefaults::resetStandardUserDefaults();
        EventClock::shared().useFakeTime(0);
        Presenter::setCurrent(&presenter);
        app = std::make_unique<AppGravix>();
        DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
        document = DocumentGravix::newDocument();
        page = dynamic_cast<GraphicViewGravix*>(document->view());
        NSApp->setMainWindow(document->window());
        for (int i = 0; i < textCount; ++i)
            addText(QStringLiteral("good"), float(i % 50) * 12, 780 - float(i / 50) * 7.5f);
        addText(QStringLiteral("lsat"), 10, -40);
    }
    void addText(const QString& string, float x, float top)
    {
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        text->setBounds(NSMakeRect(x, top - 6, 10, 6));
        text->setText(string, Font::fontWithName(QStringLiteral("Helvetica"), 3), 0, nullptr);
        text->deselect();
        page->insertIntoGlist(text.get(), 0);
    }

    QTemporaryDir folder;
    ScriptedPresenter presenter;
    std::unique_ptr<QuilloApplication> qt;
    std::unique_ptr<AppGravix> app;
    Ref<DocumentGravix> document;
    GraphicViewGravix* page = nullptr;
};

void BM_CheckSpellingOf5000Texts(benchmark::State& state)
{
    static SpellingPage* fixture = new SpellingPage();
    if (!SpellChecker::shared().hasDictionary()) {
        state.SkipWithError("no spelling dictionary is installed");
        return;
    }
    for (auto _ : state) {
        fixture->document->window()->makeFirstResponder(fixture->page);
        fixture->page->checkSpelling(nullptr);
        auto* editor = dynamic_cast<TextView*>(fixture->document->window()->firstResponder());
        if (!editor || editor->selectedRange().length != 4)
            state.SkipWithError("the misspelt word was not found");
    }
}
BENCHMARK(BM_CheckSpellingOf5000Texts)->Unit(benchmark::kMillisecond);

// The dictionary the program checks with, opened by hunspell itself; null when none is installed.
Hunhandle* hunspellOfTheProgramsLanguage()
{
    for (const QString& language : {QLocale::system().name(), QStringLiteral("en_US")})
        for (const char* folder : {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
            const QByteArray base = QFile::encodeName(QLatin1String(folder) + QLatin1Char('/') + language);
            if (QFile::exists(QString::fromLocal8Bit(base + ".aff")) && QFile::exists(QString::fromLocal8Bit(base + ".dic")))
                return Hunspell_create((base + ".aff").constData(), (base + ".dic").constData());
        }
    return nullptr;
}

// In each iteration one Check Spelling over the page and hunspell's checks of its 5,001 words, each in
// processor time; cpu_ratio is the program's time over hunspell's.
void BM_CheckSpellingVersusHunspell(benchmark::State& state)
{
    static SpellingPage* fixture = new SpellingPage();
    static Hunhandle* hunspell = hunspellOfTheProgramsLanguage();
    if (!SpellChecker::shared().hasDictionary() || !hunspell) {
        state.SkipWithError("no spelling dictionary is installed");
        return;
    }
    double ours = 0, theirs = 0;
    int misspelt = 0;
    for (auto _ : state) {
        const double c0 = processorSeconds();
        fixture->document->window()->makeFirstResponder(fixture->page);
        fixture->page->checkSpelling(nullptr);
        const double c1 = processorSeconds();
        misspelt = 0;
        for (int i = 0; i < textCount; ++i)
            misspelt += Hunspell_spell(hunspell, "good") == 0;
        misspelt += Hunspell_spell(hunspell, "lsat") == 0;
        const double c2 = processorSeconds();
        ours += c1 - c0;
        theirs += c2 - c1;
        auto* editor = dynamic_cast<TextView*>(fixture->document->window()->firstResponder());
        if (!editor || editor->selectedRange().length != 4 || misspelt != 1)
            state.SkipWithError("the misspelt word was not found");
    }
    using benchmark::Counter;
    state.counters["ours_cpu_ms"] = Counter(ours * 1000, Counter::kAvgIterations);
    state.counters["hunspell_cpu_ms"] = Counter(theirs * 1000, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = ours / theirs;
}
BENCHMARK(BM_CheckSpellingVersusHunspell)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}
