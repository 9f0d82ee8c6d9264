// Feeds arbitrary bytes to the pattern reader, as a pattern file, a drop or a document's pattern would
// reach it, then uses what it read: checks its name, builds its definition and draws its tile cell on
// the raster backend. Damage must end in an Exception; no step or box may stall the drawing.
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternTilePainter.h"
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
        Ref<Pattern> pattern = Pattern::readPatternFromData(bytes);
        if (!pattern)
            return 0;
        Pattern::isAcceptableName(pattern->patternName());
        pattern->definitionText();
        QSizeF cellSize;
        PatternTilePainter::cell(*pattern, 2, &cellSize);
    } catch (const Exception&) {
    }
    return 0;
}
