/*
 * Measures attributed text with a temporary QTextDocument and copies the result into lines, words,
 * underlines and a used rectangle. The document is gone once layOut returns; caret queries, hit
 * tests and drawing read the copies. Stored y values grow downward from the top of the text, and
 * draw() turns them into the upward y of the drawing context. Indices are positions in the
 * attributed string, which match document positions because a line break and a block separator
 * both count as one.
 */
#include "platform/appkit/TextLayout.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/dps/Windows1252Encoding.h"
#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Superscripts sit a third of the size above the baseline per level, subscripts below.
constexpr float ScriptShift = 1.0f / 3;
// Underlines: a twentieth of the size thick, a tenth below the baseline.
constexpr float UnderlineThickness = 0.05f, UnderlineOffset = 0.1f;

// The Qt font of the very file the drawing context sets the face from, at a point size that is one
// pixel per point on the 72 dpi layout device.
QFont qtFont(const QString& postScriptName, float size)
{
    struct Face {
        QString family, style;
    };
    // Each file is given to Qt once, however many names stand in for it.
    static QHash<QString, Face> facesByFile;
    static QHash<QString, Face> faces;
    auto found = faces.find(postScriptName);
    if (found == faces.end()) {
        // A name without a face keeps an empty family and style. That result is cached too, so the
        // service is not asked again.
        Face face;
        if (const FontFace* f = FontService::shared().face(postScriptName)) {
            auto known = facesByFile.constFind(f->fileName());
            if (known == facesByFile.constEnd()) {
                const int id = QFontDatabase::addApplicationFont(f->fileName());
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                QRawFont raw(f->fileName(), 12, QFont::PreferNoHinting);
                // If Qt registers no family for the file, the name read from the raw font takes
                // its place.
                known = facesByFile.insert(f->fileName(), {families.isEmpty() ? raw.familyName() : families.first(),
                                                           raw.styleName()});
            }
            face = *known;
        }
        found = faces.insert(postScriptName, face);
    }
    QFont font(found->family);
    font.setStyleName(found->style);
    // Qt does not accept a point size of zero or less, so such sizes become 12.
    font.setPointSizeF(size > 0 ? size : 12);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Widths come from this face's own outlines: a missing glyph is not borrowed from another
    // font, and with kerning off a pair of letters is as wide as its two advances.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(false);
    return font;
}

QPaintDevice* layoutDevice()
{
    // One pixel is enough, as only the resolution is used: 2835 dots per metre / 39.37 inches per
    // metre is 72 per inch, so a 12 point font measures 12 pixels.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);  // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

Qt::Alignment qtAlignment(int alignment)
{
    switch (alignment) {
    case TextAttributes::Right: return Qt::AlignRight;
    case TextAttributes::Center: return Qt::AlignHCenter;
    case TextAttributes::Justified: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

void setBlockAlignment(QTextCursor& cursor, int alignment)
{
    QTextBlockFormat block;
    block.setAlignment(qtAlignment(alignment));
    cursor.setBlockFormat(block);
}

void fillDocument(QTextDocument& document, const AttributedString& text)
{
    QTextCursor cursor(&document);
    const QString& string = text.string();
    // A new document already has its first block, so that one gets its alignment here and later
    // ones when they are inserted.
    setBlockAlignment(cursor, text.attributesAt(0).alignment);
    int at = 0;
    for (const AttributedString::Run& run : text.runs()) {
        QTextCharFormat format;
        format.setFont(qtFont(run.attributes.fontName, run.attributes.fontSize));
        int from = at;
        const int end = at + run.length;
        while (from < end) {
            // A break found past the run's end belongs to a later run. For "ab\ncd" in one run,
            // the loop inserts "ab", a new block, then "cd".
            const int newline = int(string.indexOf(QLatin1Char('\n'), from));
            const int stop = newline < 0 || newline >= end ? end : newline;
            cursor.insertText(string.mid(from, stop - from), format);
            if (stop < end) {
                // The empty block format starts the paragraph afresh, and the character format
                // gives it a height even if it stays empty.
                cursor.insertBlock(QTextBlockFormat(), format);
                // A paragraph takes the alignment of its first character. After a final break
                // there is no such character, so the run that held the break supplies it.
                setBlockAlignment(cursor, stop + 1 < string.size() ? text.attributesAt(stop + 1).alignment
                                                                    : run.attributes.alignment);
            }
            from = stop + 1;
        }
        at = end;
    }
}

}

TextLayout::TextLayout(const AttributedString& text, float containerWidth)
{
    layOut(text, containerWidth);
}

TextLayout::~TextLayout() = default;

void TextLayout::layOut(const AttributedString& text, float containerWidth)
{
    // Fonts need the GUI application; a program without one (a tool reading archives) lays out nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The static is initialised once, so the warning is printed once. The layout stays empty:
        // caretRect then gives a rectangle of no height and indexAt gives 0.
        static const bool warned = (qWarning("TextLayout: no GUI application, so no text is laid out"), true);
        (void)warned;
        return;
    }
    QTextDocument document;
    // The device must be set before text is measured, or sizes would follow the screen's
    // resolution.
    document.documentLayout()->setPaintDevice(layoutDevice());
    document.setUseDesignMetrics(true);
    // Qt's default margin would shift the coordinates away from zero.
    document.setDocumentMargin(0);
    document.setDefaultFont(qtFont(text.typingAttributes().fontName, text.typingAttributes().fontSize));
    fillDocument(document, text);
    document.setTextWidth(containerWidth);

    // Document positions count a block separator for every "\n", as the string does.
    float usedLeft = 0, usedRight = 0, usedHeight = 0;
    bool anyText = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        // Line positions are relative to their block, so its origin is added to reach document
        // coordinates.
        const QPointF origin = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            Line placed;
            placed.top = float(origin.y() + line.y());
            placed.height = float(line.height());
            placed.baseline = float(origin.y() + line.y() + line.ascent());
            // textStart() counts from the block's start; adding the block's position gives an
            // index into the string.
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            auto xAt = [&](int p) { return float(origin.x() + line.cursorToX(p - block.position())); };
            // The line's extent: its text without the white space it ends in, or all of it when it
            // holds nothing else.
            int extentEnd = lineEnd;
            // For "ab  " from 0 to 4 the extent ends at 2; for a line of three spaces it stays at
            // 3.
            while (extentEnd > lineStart && text.string().at(extentEnd - 1).isSpace())
                --extentEnd;
            if (extentEnd == lineStart)
                extentEnd = lineEnd;
            placed.left = xAt(lineStart);
            placed.right = xAt(extentEnd);
            placed.start = lineStart;
            placed.end = lineEnd;
            // One caret per position including the end, so a line of three characters has four.
            // caretRect and indexAt index this list by position minus line start.
            for (int p = lineStart; p <= lineEnd; ++p)
                placed.carets.append(xAt(p));
            lines_.append(placed);
            usedHeight = std::max(usedHeight, placed.top + placed.height);
            // A line without width adds to the height but does not pull the left edge towards its
            // own. The first line with width sets both edges, since the initial zeros are no real
            // bounds.
            if (placed.right > placed.left) {
                usedLeft = anyText ? std::min(usedLeft, placed.left) : placed.left;
                usedRight = anyText ? std::max(usedRight, placed.right) : placed.right;
                anyText = true;
            }
            int pos = lineStart;
            while (pos < lineEnd) {
                TextRange runRange;
                const TextAttributes& attributes = text.attributesAt(pos, &runRange);
                // A run can continue on later lines, so the piece is cut at this line's end.
                const int end = std::min(lineEnd, runRange.end());
                // Words: stretches without white space, each at the place the layout gave it.
                int w = pos;
                // A change of attributes also splits a word: "ab" with a bold "b" makes two
                // pieces. White space is not stored, because the x of the next word already
                // accounts for it.
                while (w < end) {
                    while (w < end && text.string().at(w).isSpace())
                        ++w;
                    int e = w;
                    while (e < end && !text.string().at(e).isSpace())
                        ++e;
                    if (e > w)
                        words_.append({text.string().mid(w, e - w), xAt(w), placed.baseline, xAt(e) - xAt(w), attributes});
                    w = e;
                }
                // One underline covers the whole piece, including spaces between its words, but
                // not the white space it ends in. A piece of white space alone gets none.
                if (attributes.underline) {
                    int u = end;
                    while (u > pos && text.string().at(u - 1).isSpace())
                        --u;
                    if (u > pos)
                        underlines_.append({{}, xAt(pos), placed.baseline, xAt(u) - xAt(pos), attributes});
                }
                pos = end;
            }
        }
    }
    // Text that has no line with any width, such as bare line breaks, uses an empty rectangle.
    used_ = NSMakeRect(usedLeft, 0, usedRight - usedLeft, anyText ? usedHeight : 0);
}

// Gives -1 when there are no lines, the first line for a negative index and the last for one past
// the end. In "ab\ncd" the lines span 0 to 2 and 3 to 5, so index 2 is on the first. If "ab cd"
// wraps after the space, both lines touch index 3 and the second one gets it.
int TextLayout::lineOfIndex(int index) const
{
    for (int l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        // A line that ends in a line break stops before it: the next index starts the next line.
        const bool last = l + 1 == lines_.size();
        if (index <= line.end && (last || index < lines_[l + 1].start))
            return l;
    }
    return int(lines_.size()) - 1;
}

NSRect TextLayout::caretRect(int index) const
{
    const int l = lineOfIndex(index);
    if (l < 0)
        return NSMakeRect(0, 0, 1, 0);
    const Line& line = lines_[l];
    // Clamping puts an index outside the text at the nearer end of its line.
    const int at = std::clamp(index, line.start, line.end) - line.start;
    const float x = at < line.carets.size() ? line.carets[at] : line.left;
    return NSMakeRect(x, line.top, 1, line.height);
}

int TextLayout::indexAt(NSPoint point) const
{
    if (lines_.isEmpty())
        return 0;
    // A point above the text picks the first line and one below it the last.
    int l = 0;
    while (l + 1 < lines_.size() && point.y >= lines_[l + 1].top)
        ++l;
    const Line& line = lines_[l];
    // The last position of a line that a break ends is before the break.
    int last = line.end;
    // A wrapped line ends where the next one starts, and that position would show its caret on the
    // next line. With "ab cd" wrapped at 3, the last position here is 2.
    if (l + 1 < lines_.size() && lines_[l + 1].start > line.start && last >= lines_[l + 1].start)
        last = lines_[l + 1].start - 1;
    int best = line.start;
    float bestDistance = std::numeric_limits<float>::max();
    for (int p = line.start; p <= last && p - line.start < line.carets.size(); ++p) {
        const float distance = std::fabs(line.carets[p - line.start] - point.x);
        // The strict comparison keeps the earlier position when two are equally near.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

void TextLayout::draw(DrawContext& context, const NSRect& frame) const
{
    // The frame's upper edge is the layout's zero: with y 100 and height 50, a baseline 12 down is
    // drawn at 138.
    const float left = frame.origin.x, top = frame.origin.y + frame.size.height;
    context.gsave();
    // An empty frame sets no clip; the text is still drawn from its corner.
    if (!NSIsEmptyRect(frame))
        context.rectclip(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    // A piece without a colour is drawn black.
    auto setColor = [&](const TextAttributes& a) {
        float r = 0, g = 0, b = 0, alpha = 1;
        if (a.color)
            a.color->getRed(&r, &g, &b, &alpha);
        context.setrgbcolor(r, g, b);
    };
    for (const Piece& word : words_) {
        const TextAttributes& a = word.attributes;
        setColor(a);
        context.selectfont(a.fontName, a.fontSize);
        // At size 12, level 1 raises the text by 4 and level -1 lowers it by 4.
        const float shift = a.superscript * a.fontSize * ScriptShift;
        context.moveto(left + word.x, top - word.baseline + shift);
        // Text that fits the single-byte encoding is shown as bytes; other text goes to the
        // context as Unicode.
        if (Windows1252Encoding::canEncode(word.text))
            context.show(Windows1252Encoding::encode(word.text));
        else
            context.showGlyphs(word.text);
    }
    for (const Piece& line : underlines_) {
        const TextAttributes& a = line.attributes;
        setColor(a);
        const float shift = a.superscript * a.fontSize * ScriptShift;
        const float thickness = a.fontSize * UnderlineThickness;
        // The y given is the lower edge. At size 20 the bar's top lies 2 below the baseline and it
        // is 1 thick, so it starts 3 below.
        context.rectfill(left + line.x, top - line.baseline + shift - a.fontSize * UnderlineOffset - thickness,
                         line.width, thickness);
    }
    context.grestore();
}
