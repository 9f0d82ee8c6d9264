// Feeds arbitrary bytes to the document reader, as if they were a document file opened by the user:
// the stream, the print settings, the pages with their graphics, layers, guides and web settings.
// Damage must end in a refused document, nothing worse.
#include "app/DocumentGravix.h"
#include "platform/foundation/Exception.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<DocumentGravix> document = makeRef<DocumentGravix>();
        NSRect frame;
        document->loadDocument(bytes, &frame);
    } catch (const Exception&) {
    }
    return 0;
}
