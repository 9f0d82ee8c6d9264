/*
 * Writes an encapsulated PostScript document for one page in a fixed order: header comments,
 * prologue, setup, drawing, trailer. The in-memory form runs the same sequence over a buffer. Most
 * section comments go through the page, whose hooks may come back to the default versions here,
 * and one flag shared by all pages turns the embedding of the selection off.
 */
#include "canvas/exchange/PageEPS.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/PostScriptWriter.h"
#include <QBuffer>
#include <QDateTime>
#include <QLocale>

namespace {
bool shouldNotEmbedEPS = false;
}

void PageEPS::setShouldNotEmbed(bool flag) { shouldNotEmbedEPS = flag; }
bool PageEPS::shouldNotEmbed() { return shouldNotEmbedEPS; }

QByteArray PageEPS::dataInsideRect(const NSRect& rect)
{
    QByteArray eps;
    QBuffer device(&eps);
    device.open(QIODevice::WriteOnly);
    writeInsideRect(rect, device);
    return eps;
}

bool PageEPS::writeInsideRect(const NSRect& rect, QIODevice& output)
{
    if (VDGetDefaultBoolValue(QStringLiteral("EmbedQuilloObjectsInEPS")) && !shouldNotEmbedEPS)
        page_.encodeSelection();
    PostScriptWriter writer(&output);
    writer.setEncapsulated(true);
    DrawContext::Focus focus(writer);
    writer.beginDocument();
    page_.beginPrologueBBox(writer, NSMakeRect(0, 0, rect.size.width, rect.size.height));
    writer.endHeaderComments();
    page_.writeEncodedObjects();
    page_.endPrologue();
    writer.endPrologue();
    page_.beginSetup(writer);
    writer.endSetup();
    writer.gsave();
    // A rectangle at (100, 50) of 200 by 80 has the header box (0, 0, 200, 80); this shift by
    // (-100, -50) brings its graphics into that box. The grestore below ends the shift before the
    // trailer.
    writer.translate(-rect.origin.x, -rect.origin.y);
    GraphicView::drawWithoutKnobs(page_.state().glist, rect);
    writer.grestore();
    page_.beginTrailer(writer);
    writer.endTrailer();
    return writer.endDocument();
}

void PageEPS::beginPrologueBBox(PostScriptWriter& writer, const NSRect& box)
{
    const QString date = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    writer.beginPrologueBBox(box, date, QStringLiteral("Quillo"), {}, {}, 1, page_.pageTitle());
}

void PageEPS::beginSetup(PostScriptWriter& writer) { writer.beginSetup(); }

void PageEPS::beginTrailer(PostScriptWriter& writer)
{
    page_.doShowPage();
    writer.beginTrailer();
}
