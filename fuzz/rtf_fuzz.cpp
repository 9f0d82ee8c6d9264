// Feeds arbitrary bytes to the RTF reader as text from a pasteboard or a document, then uses what it
// read: lays it out and draws it into a small image, and writes it again. What the writer makes must
// read back to the same text, and nothing may crash.
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/dps/RasterDrawContext.h"
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RTFReader::Limits limits;
    limits.maxLength = 20000;
    limits.maxRuns = 2000;
    RTFReader reader(limits);
    const AttributedString text = reader.read(bytes);

    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image));
    const TextLayout layout(text, 150);
    layout.draw(context, NSMakeRect(5, 5, 150, 110));

    const QByteArray again = RTFWriter::write(text);
    RTFReader rereader;
    if (!(rereader.read(again) == text) || !rereader.complete())
        std::abort();
    return 0;
}
