// Opening a document of one page of 1,000, 10,000 and 100,000 effect shapes in the program, as
// `quillo --open-and-quit` does: the run's processor time and its peak memory. The document is saved
// with the small window a document never shown gets, or with a window as large as the page, which
// the screen then limits, so that the first display draws most of the page. Last, effect shapes beside
// plain ones, both made and saved under the settings the program registers at its start, as a person's
// documents are (every shape then carries the anti-aliasing option).
#include "app/DefaultsQL.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/PageState.h"
#include "platform/foundation/UserDefaults.h"
#include "bench/BenchSupport.h"
#include "bench/EffectShapes.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const float pageWidth = 612, pageHeight = 792;

QTemporaryDir& documentFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The page of graphics saved as a document at the path; the path, or empty when it was not saved.
QString saveDocument(const QString& path, const Ref<GraphicViewGravix>& page, bool windowOfThePage)
{
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList({page}, 0);
    if (windowOfThePage)
        document->setContentRect(NSMakeRect(0, 0, pageWidth + 40, pageHeight + 40));
    document->setName(path);
    return document->saveDocument() ? path : QString();
}

// The document saved once for each count and window, in a folder of the run, under bare settings.
QString savedDocument(int count, bool windowOfThePage)
{
    const QString path = documentFolder().filePath(QStringLiteral("Effects%1%2.quillo").arg(count).arg(windowOfThePage ? QStringLiteral("Shown") : QString()));
    if (QFile::exists(path))
        return path;
    benchApplication();
    UserDefaults::Dictionary values;
    values.setObject(QStringLiteral("no"), QStringLiteral("SaveBackUpFile"));
    UserDefaults::standardUserDefaults().registerDefaults(values);
    BenchNumbers numbers(36);
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    for (int i = 0; i < count; ++i)
        page->state().glist.prepend(makeEffectShape(i, numbers, pageWidth, pageHeight));
    return saveDocument(path, page, windowOfThePage);
}

// A document of count effect shapes, or of as many plain ones, made and saved under the settings the
// program registers at its start.
QString savedUnderTheProgramsSettings(int count, bool effects)
{
    const QString path = documentFolder().filePath(QStringLiteral("%1%2Registered.quillo").arg(effects ? "Effects" : "Plain").arg(count));
    if (QFile::exists(path))
        return path;
    benchApplication();
    DefaultsQL::initialize();
    BenchNumbers numbers(36);
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    for (int i = 0; i < count; ++i)
        page->state().glist.prepend(effects ? Ref<Graphic>(makeEffectShape(i, numbers, pageWidth, pageHeight))
                                            : makeBenchShape(i, numbers, pageWidth, pageHeight));
    return saveDocument(path, page, false);
}

struct Run {
    bool succeeded = false;
    double processorSeconds = 0;
    double peakMegabytes = 0;
};

// The largest resident memory of the running process so far, in kilobytes (VmHWM); 0 once it ended.
long residentHighWater(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The program run on the file with the offscreen platform: its processor time from wait4, its peak
// memory from its high-water mark, read while it runs. (wait4's maxrss would report this process's
// memory too: the program starts as a copy of it.)
Run openAndQuit(const QString& file)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/quillo"));
    const QByteArray path = QFile::encodeName(file);
    char option[] = "--open-and-quit";
    char* argv[] = {const_cast<char*>(program.constData()), option, const_cast<char*>(path.constData()), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pid_t child = 0;
    Run run;
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return run;
    int status = 0;
    rusage usage {};
    long peakKilobytes = 0;
    for (;;) {
        peakKilobytes = std::max(peakKilobytes, residentHighWater(child));
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        if (ended < 0)
            return run;
        usleep(1000);
    }
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = double(peakKilobytes) / 1024;
    return run;
}

// The time is the program's processor time; peak_MB its largest resident memory.
void openEffectShapes(benchmark::State& state, bool windowOfThePage)
{
    const QString file = savedDocument(int(state.range(0)), windowOfThePage);
    if (file.isEmpty()) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const Run run = openAndQuit(file);
        if (!run.succeeded) {
            state.SkipWithError("the program did not open the document");
            return;
        }
        peak = std::max(peak, run.peakMegabytes);
        state.SetIterationTime(run.processorSeconds);
    }
    state.counters["peak_MB"] = peak;
}

void BM_OpenEffectShapes(benchmark::State& state) { openEffectShapes(state, false); }
void BM_OpenEffectShapesInAWindowOfThePage(benchmark::State& state) { openEffectShapes(state, true); }

BENCHMARK(BM_OpenEffectShapes)->ArgName("shapes")->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenEffectShapesInAWindowOfThePage)->ArgName("shapes")->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);


// Effect shapes against as many plain ones, both saved under the program's settings, opened in turn:
// cpu_ratio is the effect document's processor time over the plain one's (the median of the rounds'
// ratios), memory_ratio the same of their peak memory.
void BM_OpenEffectShapesVersusPlainShapes(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString effects = savedUnderTheProgramsSettings(count, true), plain = savedUnderTheProgramsSettings(count, false);
    if (effects.isEmpty() || plain.isEmpty()) {
        state.SkipWithError("the documents could not be saved");
        return;
    }
    std::vector<double> timeRatios, memoryRatios;
    double effectSeconds = 0, plainSeconds = 0, effectPeak = 0, plainPeak = 0;
    for (auto _ : state) {
        const Run plainRun = openAndQuit(plain);
        const Run effectRun = openAndQuit(effects);
        if (!plainRun.succeeded || !effectRun.succeeded) {
            state.SkipWithError("the program did not open a document");
            return;
        }
        timeRatios.push_back(effectRun.processorSeconds / plainRun.processorSeconds);
        memoryRatios.push_back(effectRun.peakMegabytes / plainRun.peakMegabytes);
        effectSeconds += effectRun.processorSeconds;
        plainSeconds += plainRun.processorSeconds;
        effectPeak = std::max(effectPeak, effectRun.peakMegabytes);
        plainPeak = std::max(plainPeak, plainRun.peakMegabytes);
        state.SetIterationTime(effectRun.processorSeconds);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    using benchmark::Counter;
    state.counters["cpu_ratio"] = median(timeRatios);
    state.counters["memory_ratio"] = median(memoryRatios);
    state.counters["effect_cpu_ms"] = Counter(effectSeconds * 1000, Counter::kAvgIterations);
    state.counters["plain_cpu_ms"] = Counter(plainSeconds * 1000, Counter::kAvgIterations);
    state.counters["effect_peak_MB"] = effectPeak;
    state.counters["plain_peak_MB"] = plainPeak;
}

BENCHMARK(BM_OpenEffectShapesVersusPlainShapes)->ArgName("shapes")->Arg(10000)->Arg(100000)->UseManualTime()
    ->Iterations(5)->Unit(benchmark::kMillisecond);

}
