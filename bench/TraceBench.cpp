// The outline tracer on a 2,000 x 2,000 bitmap of text and shapes, beside potrace tracing the same bitmap
// as a PGM file (its start-up, timed on a 1 x 1 bitmap, taken off and reported apart). Both report wall
// and processor time; potrace's processor time is the child's own.
#include "bench/BenchSupport.h"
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

}
