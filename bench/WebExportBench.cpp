// The web export's writers beside the libraries' own, the table of a crowded page, and a whole export.
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Circle.h"
#include "platform/appkit/Workspace.h"
#include "bench/GiflibReference.h"
#include "web/GifEncoder.h"
#include "web/HTMLExport.h"
#include "web/JpegEncoder.h"
#include "web/PageHtmlRecord.h"
#include "web/TableInfo.h"
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csetjmp>
#include <gif_lib.h>
#include <jpeglib.h>
#include <vector>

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

}
