// The outline tracer on a 2,000 x 2,000 bitmap of text and shapes, beside potrace tracing the same bitmap
// as a PGM file (its start-up, timed on a 1 x 1 bitmap, taken off and reported apart). Both report wall
// and processor time; potrace's processor time is the child's own. Then an A4 page at 300 dpi of text and
// shapes in black and white, traced by the tracer alone and as the whole job of Auto Trace (the PNG file
// read, the page traced, the paths made), each against potrace tracing the page from a PBM file.
#include "bench/BenchSupport.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "trace/TracerControl.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerGuts.h"
#include "trace/TracerOwner.h"
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Black text and shapes on white, drawn without anti-aliasing, as 8-bit grey.
QImage textAndShapes(int side)
{
    benchApplication();
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    BenchNumbers n(7);
    for (int i = 0; i < 60; ++i) {
        const QRectF box(n.next(0, side * 0.9f), n.next(0, side * 0.9f), n.next(20, side * 0.12f), n.next(20, side * 0.12f));
        if (i % 3 == 0)
            painter.drawEllipse(box);
        else if (i % 3 == 1)
            painter.drawRect(box);
        else
            painter.drawPolygon(QPolygonF({box.topLeft(), box.bottomRight(), QPointF(box.left(), box.bottom())}));
    }
    QFont font(QStringLiteral("URW Bookman"), 28);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int line = 0; line < side / 50; ++line)
        painter.drawText(QPointF(20, 40 + line * 50), QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 ABCDEFG"));
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

class CountingOwner : public TracerOwner {
public:
    long steps = 0;
    long outlines = 0;
    bool percentageDone(float) override { return true; }
    void moveTo(float, float) override { ++outlines; }
    void lineTo(float, float) override { ++steps; }
    void curveTo(float, float, float, float, float, float) override { ++steps; }
    void closePathAndStrokeWithGray(float, float) override {}
    void closePathAndStroke() override {}
    void stroke() override {}
};

const float margin = float(15 * 0.017453277777777776);

void BM_TraceTextAndShapes(benchmark::State& state)
{
    const QImage image = textAndShapes(2000);
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(image);
    CountingOwner owner;
    for (auto _ : state) {
        owner = CountingOwner();
        TracerGuts::instance().traceImageRep(*bitmap, margin, 4, true, owner);
    }
    state.counters["outlines"] = double(owner.outlines);
    state.counters["steps"] = double(owner.steps);
}
BENCHMARK(BM_TraceTextAndShapes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

struct Run {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// potrace as a child, with fixed arguments (no shell): its wall time and its own processor time.
Run runPotrace(const QString& pgm, const QString& svg)
{
    const QByteArray in = QFile::encodeName(pgm), out = QFile::encodeName(svg);
    char program[] = "potrace";
    char backend[] = "-b", svgName[] = "svg", outFlag[] = "-o";
    char* argv[] = {program, backend, svgName, outFlag, const_cast<char*>(out.constData()), const_cast<char*>(in.constData()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "potrace", nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {true, wall, cpu};
}

void BM_PotraceTextAndShapes(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("potrace")).isEmpty()) {
        state.SkipWithError("potrace is not installed");
        return;
    }
    QTemporaryDir folder;
    const QString pgm = folder.filePath(QStringLiteral("page.pgm")), tiny = folder.filePath(QStringLiteral("tiny.pgm"));
    const QString svg = folder.filePath(QStringLiteral("out.svg"));
    if (!textAndShapes(2000).save(pgm, "PGM") || !QImage(1, 1, QImage::Format_Grayscale8).save(tiny, "PGM")) {
        state.SkipWithError("could not write the PGM files");
        return;
    }
    double startupWall = 0, startupCpu = 0, cpu = 0;
    for (auto _ : state) {
        const Run empty = runPotrace(tiny, svg);
        const Run page = runPotrace(pgm, svg);
        if (!empty.ok || !page.ok) {
            state.SkipWithError("potrace did not trace the bitmap");
            return;
        }
        startupWall += empty.wallSeconds;
        startupCpu += empty.cpuSeconds;
        cpu += page.cpuSeconds - empty.cpuSeconds;
        state.SetIterationTime(std::max(page.wallSeconds - empty.wallSeconds, 1e-6));
    }
    state.counters["startup_ms"] = benchmark::Counter(startupWall * 1000, benchmark::Counter::kAvgIterations);
    state.counters["startup_cpu_ms"] = benchmark::Counter(startupCpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["potrace_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PotraceTextAndShapes)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// An A4 page at 300 dpi in black and white: a band of shapes (discs, rings, boxes, triangles) above
// lines of text in three sizes, drawn without anti-aliasing.
QImage a4Page()
{
    benchApplication();
    const int width = 2480, height = 3508;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    BenchNumbers n(11);
    for (int i = 0; i < 40; ++i) {
        const QRectF box(n.next(100, width - 500), n.next(100, 1000), n.next(60, 400), n.next(60, 300));
        painter.setBrush(Qt::black);
        switch (i % 4) {
        case 0: painter.drawEllipse(box); break;
        case 1: painter.drawRect(box); break;
        case 2: painter.drawPolygon(QPolygonF({box.topLeft(), box.bottomRight(), QPointF(box.left(), box.bottom())})); break;
        default:
            painter.drawEllipse(box);
            painter.setBrush(Qt::white);
            painter.drawEllipse(box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4));
            break;
        }
    }
    painter.setPen(Qt::black);
    const QString body = QStringLiteral("The quick brown fox jumps over the lazy dog: 0123456789 ABCDEFGHIJ. Pack my box with five dozen jugs");
    int y = 1250;
    for (int line = 0;; ++line) {
        const int pixels = line % 12 == 0 ? 90 : line % 6 == 0 ? 60 : 42;
        y += pixels * 13 / 10;
        if (y > height - 150)
            break;
        QFont font(QStringLiteral("URW Bookman"));
        font.setPixelSize(pixels);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.drawText(QPointF(150, y), pixels == 42 ? body : QStringLiteral("Heading %1: Shapes and Text").arg(line));
    }
    painter.end();
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The A4 page as the PNG file a person traces and the PBM file potrace reads, with a 1 x 1 PBM for
// potrace's start-up; written once for the run.
struct A4Files {
    QTemporaryDir folder;
    QString png, pbm, tiny, svg;
    bool written = false;
};

const A4Files& a4Files()
{
    static A4Files files;
    if (files.png.isEmpty()) {
        files.png = files.folder.filePath(QStringLiteral("page.png"));
        files.pbm = files.folder.filePath(QStringLiteral("page.pbm"));
        files.tiny = files.folder.filePath(QStringLiteral("tiny.pbm"));
        files.svg = files.folder.filePath(QStringLiteral("out.svg"));
        const QImage page = a4Page();
        QImage tiny(1, 1, QImage::Format_Mono);
        tiny.fill(1);
        files.written = page.save(files.png, "PNG") && page.save(files.pbm, "PBM") && tiny.save(files.tiny, "PBM");
    }
    return files;
}

// The whole job of Auto Trace on the page's file: the file read as a picture, its bitmap traced by the
// tracer with the panel's settings (15 degrees, 4 pixels, filled) and a path made of each outline.
qsizetype traceA4File(const QString& png)
{
    QFile file(png);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const Ref<BitmapImageRep> picture = BitmapImageRep::imageRepWithData(file.readAll());
    const std::optional<TraceBitmap> bitmap = picture ? TraceBitmap::ofImageRep(*picture) : std::nullopt;
    if (!bitmap)
        return -1;
    Ref<TracerControl> control = makeRef<TracerControl>();
    TracerGuts::instance().traceImageRep(*bitmap, margin, 4, true, *control);
    return control->glist().size();
}

// Each round runs potrace on the page (less its start-up) and then our side, in processor time; cpu_ratio
// is the median over the rounds of ours over potrace's. wholeJob times traceA4File, else the tracer alone
// on the decoded bitmap.
void tracePageVersusPotrace(benchmark::State& state, bool wholeJob)
{
    if (QStandardPaths::findExecutable(QStringLiteral("potrace")).isEmpty()) {
        state.SkipWithError("potrace is not installed");
        return;
    }
    const A4Files& files = a4Files();
    if (!files.written) {
        state.SkipWithError("could not write the page's files");
        return;
    }
    const QImage decoded(files.png);
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(decoded);
    if (!bitmap) {
        state.SkipWithError("the page's file did not read as a bitmap");
        return;
    }
    std::vector<double> ratios;
    double oursSeconds = 0, potraceSeconds = 0;
    long paths = 0;
    for (auto _ : state) {
        const Run empty = runPotrace(files.tiny, files.svg);
        const Run traced = runPotrace(files.pbm, files.svg);
        if (!empty.ok || !traced.ok) {
            state.SkipWithError("potrace did not trace the page");
            return;
        }
        const double theirs = traced.cpuSeconds - empty.cpuSeconds;
        const double c0 = processorSeconds();
        if (wholeJob) {
            paths = long(traceA4File(files.png));
        } else {
            CountingOwner owner;
            TracerGuts::instance().traceImageRep(*bitmap, margin, 4, true, owner);
            paths = owner.outlines;
        }
        const double ours = processorSeconds() - c0;
        state.SetIterationTime(ours);
        ratios.push_back(ours / theirs);
        oursSeconds += ours;
        potraceSeconds += theirs;
    }
    std::sort(ratios.begin(), ratios.end());
    using benchmark::Counter;
    state.counters["cpu_ratio"] = ratios[ratios.size() / 2];
    state.counters["ours_cpu_ms"] = Counter(oursSeconds * 1000, Counter::kAvgIterations);
    state.counters["potrace_cpu_ms"] = Counter(potraceSeconds * 1000, Counter::kAvgIterations);
    state.counters[wholeJob ? "paths" : "outlines"] = double(paths);
}

void BM_TraceA4PageVersusPotrace(benchmark::State& state) { tracePageVersusPotrace(state, false); }
void BM_AutoTraceA4PageFileVersusPotrace(benchmark::State& state) { tracePageVersusPotrace(state, true); }
BENCHMARK(BM_TraceA4PageVersusPotrace)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoTraceA4PageFileVersusPotrace)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}
