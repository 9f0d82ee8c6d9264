// Feeds arbitrary bytes to the pattern reader, as a pattern file, a drop or a document's pattern would
// reach it, then uses what it read: checks its name, builds its definition, draws its tile cell on
// the raster backend and writes it again, which must read back. Damage must end in an Exception; no
// step or box may stall the drawing.
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternTilePainter.h"
#include "platform/foundation/Exception.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// What the writer writes of a pattern the reader made, the reader must read.
void writeAgain(const Pattern& pattern)
{
    try {
        if (Pattern::readPatternFromData(Pattern::dataForPattern(pattern)))
            return;
        std::fprintf(stderr, "a pattern read from a file is written in a form that reads as no pattern\n");
    } catch (const Exception& e) {
        std::fprintf(stderr, "a pattern read from a file is written in a form the reader refuses: %s\n", e.what());
    }
    std::abort();
}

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
        writeAgain(*pattern);
    } catch (const Exception&) {
    }
    return 0;
}
