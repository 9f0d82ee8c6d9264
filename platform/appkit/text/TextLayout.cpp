#include "platform/appkit/text/TextLayout.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Windows1252Encoding.h"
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
#include <vector>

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
        Face face;
        if (const FontFace* f = FontService::shared().face(postScriptName)) {
            auto known = facesByFile.constFind(f->fileName());
            if (known == facesByFile.constEnd()) {
                const int id = QFontDatabase::addApplicationFont(f->fileName());
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                QRawFont raw(f->fileName(), 12, QFont::PreferNoHinting);
                known = facesByFile.insert(f->fileName(), {families.isEmpty() ? raw.familyName() : families.first(),
                                                           raw.styleName()});
            }
            face = *known;
        }
        found = faces.insert(postScriptName, face);
    }
    QFont font(found->family);
    font.setStyleName(found->style);
    font.setPointSizeF(size > 0 ? size : 12);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setKerning(false);
    return font;
}

QPaintDevice* layoutDevice()
{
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

// The start of each run, so that the run at a position is found in logarithmic time.
class RunStarts {
public:
    explicit RunStarts(const AttributedString& text) : runs_(text.runs())
    {
        int at = 0;
        starts_.reserve(runs_.size());
        for (const AttributedString::Run& run : runs_) {
            starts_.push_back(at);
            at += run.length;
        }
    }

    // The run holding the position (the last one past the end), -1 without runs.
    int runAt(int position) const
    {
        return int(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
    }
    int start(int run) const { return starts_[size_t(run)]; }
    const AttributedString::Run& run(int run) const { return runs_[run]; }

private:
    const QList<AttributedString::Run>& runs_;
    std::vector<int> starts_;
};

// The whole text goes in within one edit block, so the document is laid out once at its end rather
// than again at every insertion.
void fillDocument(QTextDocument& document, const AttributedString& text, const RunStarts& runs)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const QString& string = text.string();
    auto alignmentAt = [&](int position) {
        const int run = runs.runAt(position);
        return run < 0 ? text.typingAttributes().alignment : runs.run(run).attributes.alignment;
    };
    setBlockAlignment(cursor, alignmentAt(0));
    int at = 0;
    for (const AttributedString::Run& run : text.runs()) {
        QTextCharFormat format;
        format.setFont(qtFont(run.attributes.fontName, run.attributes.fontSize));
        int from = at;
        const int end = at + run.length;
        while (from < end) {
            const int newline = int(string.indexOf(QLatin1Char('\n'), from));
            const int stop = newline < 0 || newline >= end ? end : newline;
            cursor.insertText(string.mid(from, stop - from), format);
            if (stop < end) {
                cursor.insertBlock(QTextBlockFormat(), format);
                setBlockAlignment(cursor, stop + 1 < string.size() ? alignmentAt(stop + 1) : run.attributes.alignment);
            }
            from = stop + 1;
        }
        at = end;
    }
    cursor.endEditBlock();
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
        static const bool warned = (qWarning("TextLayout: no GUI application, so no text is laid out"), true);
        (void)warned;
        return;
    }
    document_ = std::make_unique<QTextDocument>();
    QTextDocument& document = *document_;
    document.documentLayout()->setPaintDevice(layoutDevice());
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    document.setDefaultFont(qtFont(text.typingAttributes().fontName, text.typingAttributes().fontSize));
    const RunStarts runs(text);
    fillDocument(document, text, runs);
    document.setTextWidth(containerWidth);

    // Document positions count a block separator for every "\n", as the string does.
    float usedLeft = 0, usedRight = 0, usedHeight = 0;
    bool anyText = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            Line placed;
            placed.top = float(origin.y() + line.y());
            placed.height = float(line.height());
            placed.baseline = float(origin.y() + line.y() + line.ascent());
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            auto xAt = [&](int p) { return float(origin.x() + line.cursorToX(p - block.position())); };
            // The line's extent: its text without the white space it ends in, or all of it when it
            // holds nothing else.
            int extentEnd = lineEnd;
            while (extentEnd > lineStart && text.string().at(extentEnd - 1).isSpace())
                --extentEnd;
            if (extentEnd == lineStart)
                extentEnd = lineEnd;
            placed.left = xAt(lineStart);
            placed.right = xAt(extentEnd);
            placed.start = lineStart;
            placed.end = lineEnd;
            placed.block = block.blockNumber();
            placed.lineInBlock = l;
            lines_.append(placed);
            usedHeight = std::max(usedHeight, placed.top + placed.height);
            if (placed.right > placed.left) {
                usedLeft = anyText ? std::min(usedLeft, placed.left) : placed.left;
                usedRight = anyText ? std::max(usedRight, placed.right) : placed.right;
                anyText = true;
            }
            int pos = lineStart;
            while (pos < lineEnd) {
                const int run = runs.runAt(pos);
                const TextAttributes& attributes = run < 0 ? text.typingAttributes() : runs.run(run).attributes;
                const int end = run < 0 ? lineEnd : std::min(lineEnd, runs.start(run) + runs.run(run).length);
                // Words: stretches without white space, each at the place the layout gave it.
                int w = pos;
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
    used_ = NSMakeRect(usedLeft, 0, usedRight - usedLeft, anyText ? usedHeight : 0);
}

int TextLayout::lineOfIndex(int index) const
{
    if (lines_.isEmpty())
        return -1;
    // The first line that starts past the index follows the one that holds it; a line that ends in a
    // line break stops before it, so the next index starts the next line.
    auto after = std::upper_bound(lines_.begin(), lines_.end(), index, [](int i, const Line& line) { return i < line.start; });
    return std::max(0, int(after - lines_.begin()) - 1);
}

float TextLayout::caretX(const Line& line, int index) const
{
    const QTextBlock block = document_->findBlockByNumber(line.block);
    QTextLayout* layout = block.layout();
    return float(layout->position().x() + layout->lineAt(line.lineInBlock).cursorToX(index - block.position()));
}

NSRect TextLayout::caretRect(int index) const
{
    const int l = lineOfIndex(index);
    if (l < 0)
        return NSMakeRect(0, 0, 1, 0);
    const Line& line = lines_[l];
    return NSMakeRect(caretX(line, std::clamp(index, line.start, line.end)), line.top, 1, line.height);
}

int TextLayout::indexAt(NSPoint point) const
{
    if (lines_.isEmpty())
        return 0;
    int l = 0;
    while (l + 1 < lines_.size() && point.y >= lines_[l + 1].top)
        ++l;
    const Line& line = lines_[l];
    // The last position of a line that a break ends is before the break.
    int last = line.end;
    if (l + 1 < lines_.size() && lines_[l + 1].start > line.start && last >= lines_[l + 1].start)
        last = lines_[l + 1].start - 1;
    const QTextBlock block = document_->findBlockByNumber(line.block);
    QTextLayout* layout = block.layout();
    const int at = layout->lineAt(line.lineInBlock).xToCursor(point.x - layout->position().x()) + block.position();
    return std::clamp(at, line.start, last);
}

void TextLayout::draw(DrawContext& context, const NSRect& frame) const
{
    const float left = frame.origin.x, top = frame.origin.y + frame.size.height;
    context.gsave();
    if (!NSIsEmptyRect(frame))
        context.rectclip(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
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
        const float shift = a.superscript * a.fontSize * ScriptShift;
        context.moveto(left + word.x, top - word.baseline + shift);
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
        context.rectfill(left + line.x, top - line.baseline + shift - a.fontSize * UnderlineOffset - thickness,
                         line.width, thickness);
    }
    context.grestore();
}
