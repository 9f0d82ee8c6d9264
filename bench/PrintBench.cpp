// Printing a document of 20 pages of 1,000 shapes each to a PostScript file as one job, and beside it
// Ghostscript rendering that file, every sheet at 72 dpi; and printing a page of 1,000 to 100,000
// effect shapes to a file, whose time a shape and memory should not grow with the job.
#include "app/documents/BogonView.h"
#include "app/printing/VDPrintOperation.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/PageState.h"
#include "bench/BenchSupport.h"
#include "bench/EffectShapes.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

const float pageWidth = 612, pageHeight = 792;
const int pageCount = 20;
const int shapesPerPage = 1000;

struct BenchDocument {
    QList<Ref<GraphicViewGravix>> pages;
    Ref<BogonView> sheets;
};

BenchDocument& document()
{
    static BenchDocument* made = [] {
        benchApplication();
        auto* doc = new BenchDocument;
        BenchNumbers numbers(34);
        QList<GraphicViewGravix*> list;
        for (int p = 0; p < pageCount; ++p) {
            Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
            for (int i = 0; i < shapesPerPage; ++i)
                page->insertGraphic(makeBenchShape(i, numbers, pageWidth, pageHeight).get());
            page->deselectAll();
            doc->pages.append(page);
            list.append(page.get());
        }
        doc->sheets = makeRef<BogonView>();
        doc->sheets->initFrame(NSMakeRect(0, 0, pageWidth, pageHeight), list, nullptr);
        return doc;
    }();
    return *made;
}

Ref<PrintInfo> letterWithoutMargins()
{
    Ref<PrintInfo> info = PrintInfo::defaultPrintInfo();
    info->setLeftMargin(0);
    info->setRightMargin(0);
    info->setTopMargin(0);
    info->setBottomMargin(0);
    return info;
}

QString jobPath()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("job.ps"));
}

// Each iteration prints the document's sheets to the job's file.
void printToAFile(benchmark::State& state, BenchDocument& doc)
{
    const Ref<PrintInfo> info = letterWithoutMargins();
    for (auto _ : state) {
        Ref<PrintOperation> job = VDPrintOperation::printOperationWithView(doc.sheets.get(), info.get(), jobPath());
        if (!job->runOperation()) {
            state.SkipWithError("the job did not print");
            return;
        }
        doc.sheets->removePage();
    }
    state.counters["file_MB"] = double(QFile(jobPath()).size()) / (1 << 20);
}

void BM_Print20PagesOf1000ShapesToAFile(benchmark::State& state)
{
    printToAFile(state, document());
}
BENCHMARK(BM_Print20PagesOf1000ShapesToAFile)->Unit(benchmark::kMillisecond);

void BM_GhostscriptRenders20PagesOf1000Shapes(benchmark::State& state)
{
    if (GhostscriptRunner::executable().isEmpty()) {
        state.SkipWithError("Ghostscript is not installed");
        return;
    }
    BenchDocument& doc = document();
    const Ref<PrintInfo> info = letterWithoutMargins();
    Ref<PrintOperation> job = VDPrintOperation::printOperationWithView(doc.sheets.get(), info.get(), jobPath());
    const QByteArray postScript = job->postScriptForView();
    doc.sheets->removePage();
    GhostscriptRunner::Options options = rasterOptions(QSize(int(pageWidth), int(pageHeight)));
    options.wallMilliseconds = 300000;
    options.cpuSeconds = 300;
    const GhostscriptRunner runner(options);
    for (auto _ : state) {
        const GhostscriptRunner::Result result = runner.run(postScript);
        if (!result.succeeded() || result.pages.size() != pageCount) {
            state.SkipWithError("Ghostscript did not render the 20 sheets");
            return;
        }
    }
}
BENCHMARK(BM_GhostscriptRenders20PagesOf1000Shapes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A document of one page of the count's effect shapes, as its sheets view prints it.
BenchDocument effectDocument(int count)
{
    benchApplication();
    BenchDocument doc;
    BenchNumbers numbers(35);
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, pageWidth, pageHeight));
    // The list is laid down at once: inserting each shape would redraw the page under it.
    for (int i = 0; i < count; ++i)
        page->state().glist.prepend(makeEffectShape(i, numbers, pageWidth, pageHeight));
    doc.pages.append(page);
    doc.sheets = makeRef<BogonView>();
    doc.sheets->initFrame(NSMakeRect(0, 0, pageWidth, pageHeight), {page.get()}, nullptr);
    return doc;
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// time_per_shape (processor seconds) stays level from 1,000 to 100,000 shapes when the job's time
// grows with the page alone; peak_growth_MB is how far the process's peak memory rose while printing, which holds the
// job when it is made whole in memory.
void BM_PrintEffectShapesToAFile(benchmark::State& state)
{
    const int count = int(state.range(0));
    BenchDocument doc = effectDocument(count);
    const double peakBefore = peakResidentMegabytes();
    printToAFile(state, doc);
    state.counters["time_per_shape"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
    state.counters["peak_growth_MB"] = peakResidentMegabytes() - peakBefore;
}
BENCHMARK(BM_PrintEffectShapesToAFile)->ArgName("shapes")->Arg(1000)->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}
