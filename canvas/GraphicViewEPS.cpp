/*
 * Writes the part of the page inside a rectangle as an encapsulated PostScript document. A
 * PostScriptWriter becomes the current drawing context, so the usual drawing code produces the
 * output, between header, prologue, setup and trailer calls that must keep their order. The switch
 * against embedding is shared by all pages.
 */
#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/PostScriptWriter.h"
#include <QDateTime>
#include <QLocale>

namespace {
bool shouldNotEmbed_ = false;
}

void GraphicViewVorlanDesign::setShouldNotEmbed(bool flag) { shouldNotEmbed_ = flag; }
bool GraphicViewVorlanDesign::shouldNotEmbed() { return shouldNotEmbed_; }

QByteArray GraphicViewVorlanDesign::dataWithEPSInsideRect(const NSRect& rect)
{
    if (VDGetDefaultBoolValue(QStringLiteral("EmbedQuilloObjectsInEPS")) && !shouldNotEmbed_)
        encodeSelection();
    PostScriptWriter writer;
    writer.setEncapsulated(true);
    DrawContext::Focus focus(writer);
    writer.beginDocument();
    beginPrologueBBox(writer, NSMakeRect(0, 0, rect.size.width, rect.size.height));
    writer.endHeaderComments();
    writeEncodedObjects();
    endPrologue();
    writer.endPrologue();
    beginSetup(writer);
    writer.endSetup();
    writer.gsave();
    // Moves the rectangle's corner to the origin of the box declared above: for a rectangle at
    // (100, 50), page point (100, 50) lands on (0, 0).
    writer.translate(-rect.origin.x, -rect.origin.y);
    drawWithoutKnobs(glist_, rect);
    writer.grestore();
    beginTrailer(writer);
    writer.endTrailer();
    writer.endDocument();
    return writer.data();
}

void GraphicViewVorlanDesign::beginPrologueBBox(PostScriptWriter& writer, const NSRect& box)
{
    const QString date = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    writer.beginPrologueBBox(box, date, QStringLiteral("Quillo"), {}, {}, 1, pageTitle());
}

void GraphicViewVorlanDesign::beginSetup(PostScriptWriter& writer) { writer.beginSetup(); }

void GraphicViewVorlanDesign::beginTrailer(PostScriptWriter& writer)
{
    doShowPage();
    writer.beginTrailer();
}
