// The walk over a rich text that writes its HTML.
#include "web/TextToHTML.h"
#include "graphics/VDDefaults.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/StandardFaces.h"
#include "web/PageHtmlRecord.h"

namespace {

bool contains(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Compares the components exactly and leaves alpha out, so text that differs only in opacity stays
// in the same FONT element.
bool sameRGB(const Color& a, const Color& b)
{
    return a.redComponent() == b.redComponent() && a.greenComponent() == b.greenComponent()
           && a.blueComponent() == b.blueComponent();
}

QString familyOf(const QString& postScriptName) { return StandardFaces::familyOf(postScriptName); }

}

// The open elements and the colours of one walk over the text.
struct TextToHTML::Walk {
    FontKey current, previous;
    bool haveFont = false;
    Ref<Color> colour;
    QString colourString, linkColourString;
    bool fontOpen = false, boldOpen = false, italicOpen = false, centerOpen = false, linkOpen = false;
    bool linkElement = false;  // the open link wrote an element (a link to nowhere writes none)
    int nextLink = 0;
};

QString TextToHTML::HTMLForTextGraphic(const TextGraphic& graphic, const PageHtmlRecord* record,
                                       const HTMLRecordDocument* document)
{
    return TextToHTML(graphic, record, document).spitOutHTMLCode();
}

// Matches part of the name in any case, and the first match wins. A family that matches nothing,
// an empty one included, gets the Arial list.
QString TextToHTML::otherFontsForFont(const QString& family)
{
    // Courier stands for the monospaced screen font, Times for the default serif font.
    if (contains(family, "Courier"))
        return QStringLiteral("Courier, Elite");
    if (contains(family, "Palatino"))
        return QStringLiteral("Palatino, Book Antigua");
    if (contains(family, "Times") || contains(family, "Garamond"))
        return QStringLiteral("Times-Roman, Times New Roman");
    if (contains(family, "Polo-SemiScript") || contains(family, "Lefty"))
        return QStringLiteral("Cursive, Script");
    return QStringLiteral("Arial, Helvetica");
}

// A family missing from its own list goes in front: "Courier New" gives "Courier New, Courier,
// Elite", while "Courier" gives "Courier, Elite" alone. An empty font name gives an empty text.
QString TextToHTML::faceStringForFont(const QString& postScriptName)
{
    if (postScriptName.isEmpty())
        return {};
    const QString family = familyOf(postScriptName);
    const QString list = otherFontsForFont(family);
    if (family.isEmpty() || list.contains(family, Qt::CaseInsensitive))
        return list;
    return family + QStringLiteral(", ") + list;
}

// Each limit is the largest point size for its HTML size, and anything above the last is 7. So 12
// points is size 2 by the normal limits and size 3 by the bigger ones, and 33 points is 7 by both.
int TextToHTML::htmlFontSizeForPointSize(float p)
{
    static constexpr float normal[] = {10, 12, 14, 18, 24, 32};
    static constexpr float bigger[] = {8, 10, 12, 14, 18, 24};
    const float* limits = VDGetDefaultBoolValue(QStringLiteral("HTML_BiggerFontSizes")) ? bigger : normal;
    for (int size = 1; size <= 6; ++size)
        if (p <= limits[size - 1])
            return size;
    return 7;
}

// The graphic is kept by reference and must outlive this object. The text and the encoding setting
// are read once here, so a later change to either does not reach this walk.
TextToHTML::TextToHTML(const TextGraphic& graphic, const PageHtmlRecord* record, const HTMLRecordDocument* document)
    : graphic_(graphic), record_(record), document_(document)
{
    const QByteArray& rtf = graphic.richTextData();
    if (RTFReader::isRTF(rtf)) {
        text_ = RTFReader().read(rtf);
        haveText_ = true;
    }
    encoding_ = VDGetDefaultIntValue(QStringLiteral("HTMLEncoding"));
}

QString TextToHTML::spitOutHTMLCode()
{
    if (!haveText_) {
        qWarning("TextToHTML: could not create an attributed string. Using old method.");
        return QStringLiteral("");
    }
    html_.clear();
    html_.reserve(200);
    getHTMLCode();
    return html_;
}

// FONT elements follow one another and do not nest, so the caller passes whether one is open. The
// face text is escaped because it can carry a family name from the document.
void TextToHTML::startFont(const FontKey& font, const QString& colour, bool closeOpen)
{
    if (closeOpen)
        html_ += QStringLiteral("</FONT>");
    html_ += QStringLiteral("<FONT SIZE=\"%1\" FACE=\"%2\" COLOR=\"%3\">")
                 .arg(htmlFontSizeForPointSize(font.size))
                 .arg(faceStringForFont(font.name).toHtmlEscaped(), colour);
}

// When it answers true, exactly one A element is left open. With both texts present the anchor's
// element is closed at once, so the caller's single "</A>" ends the link in every case.
bool TextToHTML::outputLink(const QString& href, const QString& anchor)
{
    const QString h = href.toHtmlEscaped(), a = anchor.toHtmlEscaped();
    if (!h.isEmpty() && !a.isEmpty())
        html_ += QStringLiteral("<A NAME=\"%1\"></A><A HREF=\"%2\">").arg(a, h);
    else if (!h.isEmpty())
        html_ += QStringLiteral("<A HREF=\"%1\">").arg(h);
    else if (!a.isEmpty())
        html_ += QStringLiteral("<A NAME=\"%1\">").arg(a);
    else
        return false;
    return true;
}

void TextToHTML::getHTMLCode()
{
    const QList<Ref<HTMLRecord>>* links = graphic_.htmlRecord() ? graphic_.htmlRecord()->chapterList() : nullptr;
    const Ref<Color> textColour0 = record_ && record_->textColor() ? record_->textColor() : Color::black();
    Walk w;
    w.colour = textColour0;
    w.colourString = colorStringFor(textColour0.get());
    w.linkColourString = colorStringFor(record_ ? record_->linkColor().get() : nullptr);
    const FontManager& fonts = FontManager::shared();
    for (int i = 0; i < text_.length(); ++i) {
        const TextAttributes& a = text_.attributesAt(i);
        const Ref<Color> colour = a.color ? a.color : textColour0;
        bool colourChanged = false;
        // The colour is tracked inside links too, although nothing is written for it there. The
        // FONT that follows the link then starts in the colour the text has by that point.
        if (!sameRGB(*colour, *w.colour)) {
            w.colour = colour;
            w.colourString = colorStringFor(colour.get());
            colourChanged = true;
        }
        if (a.alignment == TextAttributes::Center && !w.centerOpen) {
            html_ += QStringLiteral("<CENTER>");
            w.centerOpen = true;
        } else if (a.alignment != TextAttributes::Center && w.centerOpen) {
            html_ += QStringLiteral("</CENTER>");
            w.centerOpen = false;
        }
        // A colour change counts here only outside a link, since linked text keeps the link colour
        // throughout.
        const bool linkChange = a.underline != w.linkOpen || (colourChanged && !w.linkOpen);
        const FontKey font{a.fontName, a.fontSize};
        const bool bold = fonts.weightOfFont(font.name) > 8;
        const bool italic = (fonts.traitsOfFont(font.name) & FontManager::ItalicTrait) != 0;
        bool fontChanged = false;
        // The exact font is compared first, then what HTML can show of it. By the normal limits 13
        // and 14 points are both size 3, so going from one to the other in the same family writes
        // no new FONT. Going from a plain to a bold face of one family writes only the B element.
        if (!w.haveFont || font != w.current || linkChange) {
            fontChanged = !w.haveFont || htmlFontSizeForPointSize(w.current.size) != htmlFontSizeForPointSize(font.size)
                          || familyOf(w.current.name) != familyOf(font.name);
            // A link change also passes through here with the font unchanged, which makes previous
            // equal to current. The anchor test below relies on that to skip a needless FONT.
            w.previous = w.current;
            w.current = font;
            w.haveFont = true;
            // Italic and bold end here even if the new font still has them when a FONT or link
            // element may follow. The tests after the link step open them again inside it.
            if (w.italicOpen && (fontChanged || linkChange || !italic)) {
                html_ += QStringLiteral("</I>");
                w.italicOpen = false;
            }
            if (w.boldOpen && (fontChanged || linkChange || !bold)) {
                html_ += QStringLiteral("</B>");
                w.boldOpen = false;
            }
        }
        // One underlined stretch uses up one record, so stretches and records must run in the same
        // order. Two links with no plain character between them read as a single stretch, and
        // underlined text beyond the last record gets no link.
        if (!w.linkOpen && a.underline && links && w.nextLink < links->size()) {
            const Ref<HTMLRecord>& link = links->at(w.nextLink++);
            const bool anchorOnly = link->hasSourceAnchorOnly();
            // A record that is only an anchor keeps the text colour, and needs no FONT when the
            // font carries on from the character before.
            if (!(anchorOnly && w.previous == w.current)) {
                startFont(w.current, anchorOnly ? w.colourString : w.linkColourString, w.fontOpen);
                w.fontOpen = true;
            }
            w.linkElement = outputLink(link->HREFForDoc(document_), link->sourceAnchor());
            // Set even if no element was written. Otherwise the next character of the same stretch
            // would take the following record.
            w.linkOpen = true;
        } else if (w.linkOpen && !a.underline) {
            if (w.linkElement)
                html_ += QStringLiteral("</A>");
            w.linkOpen = false;
            // Written even if the font is the same, because the link's FONT may have set the link
            // colour.
            startFont(w.current, w.colourString, w.fontOpen);
            w.fontOpen = true;
        } else if (fontChanged || (colourChanged && !w.linkOpen)) {
            startFont(w.current, w.linkOpen ? w.linkColourString : w.colourString, w.fontOpen);
            w.fontOpen = true;
        }
        if (!w.boldOpen && bold) {
            html_ += QStringLiteral("<B>");
            w.boldOpen = true;
        }
        if (!w.italicOpen && italic) {
            html_ += QStringLiteral("<I>");
            w.italicOpen = true;
        }
        // Moves to the last unit written, so the loop's own step lands on the next sequence. Marks
        // take the attributes of their base character.
        i = writeCharacterAt(i);
    }
    if (w.linkOpen && w.linkElement)
        html_ += QStringLiteral("</A>");
    if (w.italicOpen)
        html_ += QStringLiteral("</I>");
    if (w.boldOpen)
        html_ += QStringLiteral("</B>");
    if (w.fontOpen)
        html_ += QStringLiteral("</FONT>");
    if (w.centerOpen)
        html_ += QStringLiteral("</CENTER>");
}

// Writes the character at the index, or the whole composed sequence that starts there (a surrogate pair,
// a letter with combining marks) together; answers the index of the sequence's last unit. A base that
// HTML reserves ("<", "&", a line break) is escaped as it is alone, and the marks after it are written
// as the page's encoding allows, so that no mark carries a raw reserved character out with it.
int TextToHTML::writeCharacterAt(int index)
{
    const QString& s = text_.string();
    int last = index;
    // A pair is copied whole, since analyzeAndOutput sees one unit at a time and half a pair is no
    // character. A surrogate without its partner goes through the other branch.
    if (s[index].isHighSurrogate() && index + 1 < s.size() && s[index + 1].isLowSurrogate()) {
        ++last;
        html_ += s.mid(index, 2);
    } else {
        analyzeAndOutput(s[index]);
    }
    // For "e" followed by the combining acute, U+0301, encoding 2 writes "e&#769;" and the answer
    // is index + 1.
    while (last + 1 < s.size() && s[last + 1].isMark())
        analyzeAndOutput(s[++last]);
    return last;
}

void TextToHTML::analyzeAndOutput(QChar c)
{
    const char16_t code = c.unicode();
    switch (code) {
    // Browsers run ordinary white space together, so a tab becomes four non-breaking spaces to
    // keep its width.
    case 9: html_ += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"); return;
    case 10: html_ += QStringLiteral("<BR>\n"); return;
    case '"': html_ += QStringLiteral("&quot;"); return;
    case '&': html_ += QStringLiteral("&amp;"); return;
    case '<': html_ += QStringLiteral("&lt;"); return;
    case '>': html_ += QStringLiteral("&gt;"); return;
    // Handled ahead of the encoding test, so a non-breaking space is written by name under every
    // encoding.
    case 160: html_ += QStringLiteral("&nbsp;"); return;
    default: break;
    }
    // Above 127: the character itself where the page's encoding is one of its own (the file writer makes
    // references for what that encoding lacks), its Unicode reference under the plain writing.
    if (code <= 127 || encoding_ > 2)
        html_ += c;
    else
        html_ += QStringLiteral("&#%1;").arg(uint(code));
}
