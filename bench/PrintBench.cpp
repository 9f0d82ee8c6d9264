// Printing a document of 20 pages of 1,000 shapes each to a PostScript file as one job, and beside it
// Ghostscript rendering that file, every sheet at 72 dpi.
#include "app/documents/BogonView.h"
#include "app/printing/VDPrintOperation.h"
#include "canvas/GraphicViewGravix.h"
#include "bench/BenchSupport.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void BM_Print20PagesOf1000ShapesToAFile(benchmark::State& state)
{
    BenchDocument& doc = document();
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
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = QSize(int(pageWidth), int(pageHeight));
    options.fastColor = true;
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

}
