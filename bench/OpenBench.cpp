// Opening a document of one page of 1,000, 10,000 and 100,000 effect shapes in the program, as
// `quillo --open-and-quit` does: the run's processor time and its peak memory. The document is saved
// with the small window a document never shown gets, or with a window as large as the page, which
// the screen then limits, so that the first display draws most of the page.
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

// The document saved once for each count and window, in a folder of the run.
QString savedDocument(int count, bool windowOfThePage)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Effects%1%2.quillo").arg(count).arg(windowOfThePage ? QStringLiteral("Shown") : QString()));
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
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList({page}, 0);
    if (windowOfThePage)
        document->setContentRect(NSMakeRect(0, 0, pageWidth + 40, pageHeight + 40));
    document->setName(path);
    return document->saveDocument() ? path : QString();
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

}
