// The web export's writers beside the libraries' own and beside cjpeg, the table of a crowded page, and
// whole exports of documents of plain shapes.
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/appkit/Workspace.h"
#include "bench/BenchSupport.h"
#include "bench/GiflibReference.h"
#include "web/GifEncoder.h"
#include "web/HTMLExport.h"
#include "web/JpegEncoder.h"
#include "web/PageHtmlRecord.h"
#include "web/TableInfo.h"
#include <QGuiApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csetjmp>
#include <gif_lib.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <vector>

extern char** environ;

namespace {

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_WebExportBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* instance = new QGuiApplication(argc, argv);
    return *instance;
}

// A photograph-like picture: smooth shading, edges and grain.
const QImage& photograph()
{
    static const QImage image = [] {
        QImage picture(1024, 1024, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                const double u = x / 1024.0, v = y / 1024.0;
                const int grain = int(random.bounded(17)) - 8;
                auto channel = [grain](double value) { return std::clamp(int(value * 255) + grain, 0, 255); };
                picture.setPixel(x, y, qRgb(channel(0.5 + 0.5 * std::sin(6 * u + 2 * v)), channel(u * v + 0.3 * (x > 600)),
                                            channel(0.5 + 0.4 * std::cos(9 * v - 3 * u))));
            }
        return picture;
    }();
    return image;
}

double meanError(const QImage& a, const QImage& b)
{
    double error = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            error += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return error / (3.0 * a.width() * a.height());
}

QImage decoded(const QByteArray& data) { return QImage::fromData(data).convertToFormat(QImage::Format_RGB32); }

// A photograph of 1920 x 1080 as a camera gives it: a sky shading into haze, hills, lit round objects, a
// texture of several scales and the sensor's grain.
const QImage& photograph1080()
{
    static const QImage image = [] {
        constexpr int w = 1920, h = 1080;
        QImage picture(w, h, QImage::Format_RGB32);
        QRandomGenerator random(11);
        // Value noise on a grid of the size, smoothly interpolated: the hills' texture is two of them, a
        // coarse one and a fine one (foliage, stones).
        auto grid = [&random](int columns, int rows) {
            std::vector<float> values(size_t(columns) * size_t(rows));
            for (float& v : values)
                v = float(random.generateDouble());
            return [values, columns, rows](double x, double y) {
                const double gx = x / w * (columns - 1), gy = y / h * (rows - 1);
                const int ix = std::min(columns - 2, int(gx)), iy = std::min(rows - 2, int(gy));
                const double fx = gx - ix, fy = gy - iy;
                auto at = [&](int i, int j) { return double(values[size_t(j) * size_t(columns) + size_t(i)]); };
                return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) + (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
            };
        };
        const auto coarse = grid(64, 36), fine = grid(480, 270);
        auto texture = [&](double x, double y) { return 0.6 * coarse(x, y) + 0.4 * fine(x, y); };
        struct Ball {
            double x, y, r, red, green, blue;
        };
        const Ball balls[] = {{420, 700, 160, 0.85, 0.25, 0.2}, {1100, 760, 220, 0.2, 0.45, 0.8}, {1600, 640, 120, 0.9, 0.8, 0.3},
                              {760, 860, 90, 0.4, 0.75, 0.35}};
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const double u = double(x) / w, v = double(y) / h;
                const double horizon = 0.45 + 0.06 * std::sin(5 * u + 1) + 0.03 * std::sin(17 * u);
                double r, g, b;
                if (v < horizon) {
                    r = 0.35 + 0.5 * v;
                    g = 0.55 + 0.35 * v;
                    b = 0.9 - 0.2 * v;
                } else {
                    const double t = texture(x, y);
                    r = 0.25 + 0.25 * t + 0.2 * (v - horizon);
                    g = 0.4 + 0.3 * t - 0.1 * (v - horizon);
                    b = 0.15 + 0.1 * t;
                }
                for (const Ball& ball : balls) {
                    const double dx = (x - ball.x) / ball.r, dy = (y - ball.y) / ball.r, d = dx * dx + dy * dy;
                    if (d < 1) {
                        const double light = 0.35 + 0.65 * std::sqrt(1 - d) * (0.6 - 0.4 * dx - 0.4 * dy);
                        r = ball.red * light;
                        g = ball.green * light;
                        b = ball.blue * light;
                    }
                }
                // The grain: of brightness, and a little of each colour.
                const int grain = int(random.bounded(13)) - 6;
                auto channel = [&](double value) { return std::clamp(int(value * 255) + grain + int(random.bounded(7)) - 3, 0, 255); };
                const int red = channel(r), green = channel(g), blue = channel(b);
                row[x] = qRgb(red, green, blue);
            }
        }
        return picture;
    }();
    return image;
}

// In each iteration the program's GIF of the photograph and giflib's (its median cut and its writer), each
// in processor time; cpu_ratio is the program's time over giflib's. The mean errors are of a channel, 1
// being all of its range; size_ratio is the program's file over giflib's.
void BM_GifOfAPhotoVersusGiflib(benchmark::State& state)
{
    const QImage& image = photograph1080();
    QByteArray ours, theirs;
    double ourSeconds = 0, theirSeconds = 0;
    for (auto _ : state) {
        const double c0 = processorSeconds();
        ours = GifEncoder::encode(image);
        const double c1 = processorSeconds();
        theirs = giflibReference::gif(image);
        const double c2 = processorSeconds();
        ourSeconds += c1 - c0;
        theirSeconds += c2 - c1;
    }
    using benchmark::Counter;
    state.counters["ours_cpu_ms"] = Counter(ourSeconds * 1000, Counter::kAvgIterations);
    state.counters["giflib_cpu_ms"] = Counter(theirSeconds * 1000, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = ourSeconds / theirSeconds;
    state.counters["ours_mean_error"] = meanError(image, decoded(ours)) / 255;
    state.counters["giflib_mean_error"] = meanError(image, decoded(theirs)) / 255;
    state.counters["ours_MB"] = double(ours.size()) / 1e6;
    state.counters["giflib_MB"] = double(theirs.size()) / 1e6;
    state.counters["size_ratio"] = double(ours.size()) / double(theirs.size());
}
BENCHMARK(BM_GifOfAPhotoVersusGiflib)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

double childProcessorSeconds(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// cjpeg at quality 75 on the PPM file, as a child with fixed arguments: its processor time, negative
// when it failed.
double cjpegProcessorSeconds(const QString& ppm)
{
    const QByteArray in = QFile::encodeName(ppm);
    char program[] = "cjpeg", quality[] = "-quality", seventyFive[] = "75", outFlag[] = "-outfile", out[] = "/dev/null";
    char* argv[] = {program, quality, seventyFive, outFlag, out, const_cast<char*>(in.constData()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "cjpeg", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return childProcessorSeconds(usage);
}

QByteArray portablePixmap(const QImage& image)
{
    QByteArray ppm = QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1();
    // Pixel by pixel: a conversion of the whole picture would start Qt's threads, which a forked copy of
    // this process lacks (firstAndSecondJpegSeconds).
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ppm.append(char(qRed(row[x]))).append(char(qGreen(row[x]))).append(char(qBlue(row[x])));
    }
    return ppm;
}

// The processor time of the first JPEG a program writes, and of its second: measured in a child that
// is a copy of this process before it wrote any, so that each iteration sees a first call. This process
// must not have started Qt's thread pool (a whole picture's conversion does): the copy has none of its
// threads and would wait for them.
bool firstAndSecondJpegSeconds(const QImage& image, double* first, double* second)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The copy reaches each page of the picture through a fault of its own the first time, which a
        // program that made the picture itself does not pay: the pages are reached before the clock starts.
        volatile uchar touched = 0;
        for (qsizetype offset = 0; offset < image.sizeInBytes(); offset += 4096)
            touched = touched + image.constBits()[offset];
        double seconds[2];
        for (double& s : seconds) {
            const double c0 = processorSeconds();
            const QByteArray jpeg = JpegEncoder::encode(image, 75);
            s = jpeg.isEmpty() ? -1 : processorSeconds() - c0;
        }
        const bool sent = ::write(channel[1], seconds, sizeof seconds) == ssize_t(sizeof seconds);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    double seconds[2] = {-1, -1};
    const bool read = child > 0 && ::read(channel[0], seconds, sizeof seconds) == ssize_t(sizeof seconds);
    ::close(channel[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    *first = seconds[0];
    *second = seconds[1];
    return read && seconds[0] > 0 && seconds[1] > 0;
}

// Registered first, so that no JPEG was written in this process before (each group runs in a process
// of its own). In each iteration the first JPEG at quality 75 of the photograph that a program writes (in a fresh
// copy of this process), and cjpeg's run on it as a PPM file less its run on a PPM of one pixel (its
// start-up), each in processor time; cpu_ratio is the program's first call over cjpeg's work,
// second_cpu_ratio the same of the program's second call.
void BM_JpegFirstCallVersusCjpeg(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty()) {
        state.SkipWithError("cjpeg is not installed");
        return;
    }
    const QImage& image = photograph1080();
    QTemporaryDir folder;
    const QString ppm = folder.filePath(QStringLiteral("photo.ppm")), tiny = folder.filePath(QStringLiteral("pixel.ppm"));
    QFile photoFile(ppm), pixelFile(tiny);
    if (!photoFile.open(QIODevice::WriteOnly) || photoFile.write(portablePixmap(image)) < 0 || !pixelFile.open(QIODevice::WriteOnly)
        || pixelFile.write(QByteArrayLiteral("P6\n1 1\n255\n\x80\x80\x80")) < 0) {
        state.SkipWithError("could not write the PPM files");
        return;
    }
    photoFile.close();
    pixelFile.close();
    double first = 0, second = 0, cjpeg = 0, startup = 0;
    for (auto _ : state) {
        double f = 0, s = 0;
        const double empty = cjpegProcessorSeconds(tiny), whole = cjpegProcessorSeconds(ppm);
        if (!firstAndSecondJpegSeconds(image, &f, &s) || empty < 0 || whole < 0) {
            state.SkipWithError("a JPEG was not written");
            return;
        }
        first += f;
        second += s;
        cjpeg += whole - empty;
        startup += empty;
    }
    using benchmark::Counter;
    state.counters["first_cpu_ms"] = Counter(first * 1000, Counter::kAvgIterations);
    state.counters["second_cpu_ms"] = Counter(second * 1000, Counter::kAvgIterations);
    state.counters["cjpeg_cpu_ms"] = Counter(cjpeg * 1000, Counter::kAvgIterations);
    state.counters["cjpeg_startup_cpu_ms"] = Counter(startup * 1000, Counter::kAvgIterations);
    state.counters["cpu_ratio"] = first / cjpeg;
    state.counters["second_cpu_ratio"] = second / cjpeg;
}
BENCHMARK(BM_JpegFirstCallVersusCjpeg)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void OurGifWriter(benchmark::State& state)
{
    const QImage& image = photograph();
    QByteArray gif;
    for (auto _ : state)
        benchmark::DoNotOptimize(gif = GifEncoder::encode(image));
    state.counters["meanError"] = meanError(image, decoded(gif));
}
BENCHMARK(OurGifWriter)->Unit(benchmark::kMillisecond);

void GiflibQuantiseAndSpew(benchmark::State& state)
{
    const QImage& image = photograph();
    QByteArray gif;
    for (auto _ : state)
        benchmark::DoNotOptimize(gif = giflibReference::gif(image));
    state.counters["meanError"] = meanError(image, decoded(gif));
}
BENCHMARK(GiflibQuantiseAndSpew)->Unit(benchmark::kMillisecond);

void OurJpegWriter(benchmark::State& state)
{
    const QImage& image = photograph();
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(image, 75));
}
BENCHMARK(OurJpegWriter)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's compressor at quality 75 from RGB rows, with nothing around it.
void LibjpegCompressionAt75(benchmark::State& state)
{
    const QImage rgb = photograph().convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long length = 0;
        jpeg_mem_dest(&info, &buffer, &length);
        info.image_width = JDIMENSION(rgb.width());
        info.image_height = JDIMENSION(rgb.height());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 75, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(length);
        free(buffer);
    }
}
BENCHMARK(LibjpegCompressionAt75)->Unit(benchmark::kMillisecond);

Ref<GraphicViewGravix> crowdedPage(int graphics, int seed)
{
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
    QRandomGenerator random{quint32(seed)};
    for (int i = 0; i < graphics; ++i) {
        Ref<Graphic> oval = Graphic::make<Circle>();
        oval->setBounds(NSMakeRect(float(random.bounded(560)), float(random.bounded(740)), 8 + float(random.bounded(40)),
                                   8 + float(random.bounded(40))));
        page->insertGraphic(oval.get());
    }
    return page;
}

void TableOfAThousandGraphics(benchmark::State& state)
{
    app();
    Ref<GraphicViewGravix> page = crowdedPage(1000, 1);
    PageHtmlRecord record;
    TableData::Context context;
    context.view = page.get();
    for (auto _ : state) {
        TableInfo table(*page, record, [&](Graphic& g) { return TableData::geometryOnly(g, context); }, false);
        QString out;
        table.outputToStream(out, true);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(TableOfAThousandGraphics)->Unit(benchmark::kMillisecond);

void TwentyPagesOf200GraphicsAFilePerPage(benchmark::State& state)
{
    app();
    DocumentGravix::PageList pages;
    for (int i = 0; i < 20; ++i)
        pages.append(crowdedPage(200, 100 + i));
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList(pages, 0);
    document->setNameAndDirectory(QStringLiteral("Bench.quillo"), QStringLiteral("/tmp"));
    Workspace::setFileOpener([](const QString&) { return true; });
    for (auto _ : state) {
        QTemporaryDir folder;
        benchmark::DoNotOptimize(HTMLExport().exportTo(*document, folder.path(), 2, true, false));
    }
}
BENCHMARK(TwentyPagesOf200GraphicsAFilePerPage)->Unit(benchmark::kMillisecond)->Iterations(1);



// A document of plain shapes (rectangles, ovals, rounded boxes, boxes), 100 a page on a grid of 10 by 10
// that keeps them apart, as a page meant for the web is laid out.
Ref<DocumentGravix> plainShapesDocument(int graphics)
{
    BenchNumbers n(77);
    DocumentGravix::PageList pages;
    for (int first = 0; first < graphics; first += 100) {
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
        for (int i = first; i < std::min(graphics, first + 100); ++i) {
            Ref<Graphic> g;
            switch (i % 4) {
            case 0: g = Graphic::make<Rectangle>(); break;
            case 1: g = Graphic::make<Circle>(); break;
            case 2: g = Graphic::make<RoundBox>(); break;
            default: g = Graphic::make<BoxGraphic>(); break;
            }
            const int cell = i - first;
            g->setBounds(NSMakeRect(float(cell % 10) * 60 + 4, float(cell / 10) * 78 + 4, n.next(12, 50), n.next(12, 66)));
            const float width = n.next(0.5f, 3);
            g->setLineWidth(&width);
            g->changeColor(Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)));
            g->setFill(i % 3 == 0 ? 0 : 2);
            g->setFramed(true);
            g->deselect();
            page->insertGraphic(g.get());
        }
        pages.append(page);
    }
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList(pages, 0);
    document->setNameAndDirectory(QStringLiteral("Plain.quillo"), QStringLiteral("/tmp"));
    return document;
}

// Export as HTML of a document of plain shapes, a file a page with its table of contents, into a new
// folder each time (its removal untimed); cpu_us_per_graphic is the process's processor time over the
// number of graphics.
void BM_ExportAsHTMLOfPlainShapes(benchmark::State& state)
{
    app();
    Workspace::setFileOpener([](const QString&) { return true; });
    const int graphics = int(state.range(0));
    Ref<DocumentGravix> document = plainShapesDocument(graphics);
    double processor = 0;
    for (auto _ : state) {
        auto folder = std::make_unique<QTemporaryDir>();
        const double c0 = processorSeconds();
        if (!HTMLExport().exportTo(*document, folder->path(), 2, true, false))
            state.SkipWithError("the export failed");
        processor += processorSeconds() - c0;
        // Removing the files is no part of the export.
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_us_per_graphic"] = benchmark::Counter(processor * 1e6 / graphics, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExportAsHTMLOfPlainShapes)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}
