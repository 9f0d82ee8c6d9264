#include "platform/appkit/text/TextLayout.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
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

// What is made once for each face and size a text uses: kept for many texts, but not without bound,
// since every size of every face may come along.
template <typename Value>
class FaceCache {
public:
    template <typename Make>
    const Value& get(const QString& postScriptName, float size, Make make)
    {
        const QPair<QString, float> key(postScriptName, size);
        auto found = values_.constFind(key);
        if (found != values_.constEnd())
            return *found;
        if (values_.size() >= MaxFaces)
            values_.clear();
        return *values_.insert(key, make());
    }

private:
    static constexpr qsizetype MaxFaces = 4096;
    QHash<QPair<QString, float>, Value> values_;
};

// The character format of the face at the size.
const QTextCharFormat& charFormat(const QString& postScriptName, float size)
{
    static FaceCache<QTextCharFormat> formats;
    return formats.get(postScriptName, size, [&] {
        QTextCharFormat format;
        format.setFont(qtFont(postScriptName, size));
        return format;
    });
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

// The start of each run, so that the run at a position is found in logarithmic time.
std::vector<int> runStartsOf(const AttributedString& text)
{
    std::vector<int> starts;
    starts.reserve(size_t(text.runs().size()));
    int at = 0;
    for (const AttributedString::Run& run : text.runs()) {
        starts.push_back(at);
        at += run.length;
    }
    return starts;
}

class RunStarts {
public:
    RunStarts(const AttributedString& text, const std::vector<int>& starts) : text_(text), starts_(starts) {}

    // The run holding the position (the last one past the end), -1 without runs.
    int runAt(int position) const
    {
        return int(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
    }
    int count() const { return int(starts_.size()); }
    int start(int run) const { return starts_[size_t(run)]; }
    int end(int run) const { return start(run) + this->run(run).length; }
    const AttributedString::Run& run(int run) const { return text_.runs()[run]; }
    const TextAttributes& attributesAt(int position) const
    {
        const int r = runAt(position);
        return r < 0 ? text_.typingAttributes() : run(r).attributes;
    }

private:
    const AttributedString& text_;
    const std::vector<int>& starts_;
};

// Lengths are compared and added in the layout's fixed point, 64ths of a point (within a range no
// text reaches, so that sums of them cannot overflow).
qint64 fixed(double value)
{
    const double scaled = value * 64;
    return std::isfinite(scaled) ? qint64(std::llround(std::clamp(scaled, -1e15, 1e15))) : 0;
}

qint64 ceilToPoint(qint64 value)
{
    return (value + 63) & ~qint64(63);
}

qint64 roundToPoint(qint64 value)
{
    return (value + 32) & ~qint64(63);
}

// What a line needs above and below its baseline and the gap it leaves to the next, in 64ths of a
// point, with Qt's rules for joining the pieces of a line and stepping down from it.
struct LineMetrics {
    qint64 ascent = 0, descent = 0, leading = 0;

    // A face's extent as whole points: the ascent and the descent each rounded up, the line as tall as
    // both together rounded to the nearest point, which leaves a gap of a point less at most.
    static LineMetrics inWholePoints(qint64 ascent, qint64 descent)
    {
        const qint64 up = ceilToPoint(ascent), down = ceilToPoint(descent);
        return {up, down, roundToPoint(ascent + descent) - up - down};
    }
    // Joined as the pieces of one line are: the tallest ascent and descent, and the gap of the piece
    // that reaches lowest with it.
    void join(const LineMetrics& piece)
    {
        leading = std::max(leading + ascent, piece.leading + piece.ascent) - std::max(ascent, piece.ascent);
        ascent = std::max(ascent, piece.ascent);
        descent = std::max(descent, piece.descent);
    }
    // The line's own height: all of it, a positive gap included, rounded up to a whole point.
    qint64 height() const { return ceilToPoint(ascent + descent + std::max<qint64>(0, leading)); }
    // How far below its top the next line starts: a negative gap brings it closer.
    qint64 advance() const { return ceilToPoint(ascent + descent + leading); }
};

// The metrics come from the very face the text is drawn in, so that the same text has the same lines
// whichever of the files that share its family name the font system measures widths with.
LineMetrics metricsOf(const QString& postScriptName, float size)
{
    static FaceCache<LineMetrics> known;
    return known.get(postScriptName, size, [&] {
        qint64 ascent = 0, descent = 0;
        if (const FontFace* face = FontService::shared().face(postScriptName)) {
            const double scale = (size > 0 ? size : 12) / face->unitsPerEm();
            ascent = fixed(face->lineAscent() * scale);
            descent = fixed(face->lineDescent() * scale);
        } else {
            const QFontMetricsF font(qtFont(postScriptName, size), layoutDevice());
            ascent = fixed(font.ascent());
            descent = fixed(font.descent());
        }
        return LineMetrics::inWholePoints(ascent, descent);
    });
}

// The metrics of the characters from start to end: of each run they touch, or of the attributes
// given where they are none (an empty line).
LineMetrics metricsOf(const RunStarts& runs, int start, int end, const TextAttributes& empty)
{
    LineMetrics line;
    if (end <= start) {
        line.join(metricsOf(empty.fontName, empty.fontSize));
        return line;
    }
    for (int r = std::max(0, runs.runAt(start)); r < runs.count() && runs.start(r) < end; ++r)
        if (runs.end(r) > start && runs.run(r).length > 0)
            line.join(metricsOf(runs.run(r).attributes.fontName, runs.run(r).attributes.fontSize));
    return line;
}

// The attributes an empty paragraph takes its height from: those of the line break before it, the
// text's typing attributes for the first.
const TextAttributes& emptyParagraphAttributes(const RunStarts& runs, int start)
{
    return runs.attributesAt(start - 1);
}

QList<QTextLayout::FormatRange> formatsOf(const RunStarts& runs, int start, int end)
{
    QList<QTextLayout::FormatRange> formats;
    for (int r = std::max(0, runs.runAt(start)); r < runs.count() && runs.start(r) < end; ++r) {
        const int from = std::max(start, runs.start(r)), to = std::min(end, runs.end(r));
        if (to <= from)
            continue;
        const TextAttributes& attributes = runs.run(r).attributes;
        formats.append({from - start, to - from, charFormat(attributes.fontName, attributes.fontSize)});
    }
    return formats;
}

// A word at least this long may be wider than a line. A line that starts with one is broken anywhere
// first and by words only when the word fits, so that no long word is measured whole again at every
// line it spans, which would take time growing with the square of its length.
constexpr int LongWord = 64;

// Where the words of a paragraph end: the paragraph's line-break opportunities, walked forward only,
// as the lines' starts are asked for in order.
class WordEnds {
public:
    explicit WordEnds(const QString& paragraph) : paragraph_(paragraph) {}
    const QString& paragraph() const { return paragraph_; }

    // The first place past the position where a line may break (the paragraph's end at the latest).
    int after(int position)
    {
        if (paragraph_.size() < LongWord)
            return int(paragraph_.size());
        if (!finder_)
            finder_ = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Line, paragraph_);
        while (next_ >= 0 && next_ <= position)
            next_ = int(finder_->toNextBoundary());
        return next_ < 0 ? int(paragraph_.size()) : next_;
    }

private:
    QString paragraph_;
    std::unique_ptr<QTextBoundaryFinder> finder_;
    int next_ = 0;
};

bool onlySpaces(const QString& string, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (!string.at(i).isSpace())
            return false;
    return true;
}

// Breaks the line at the width as the platform's text system does: at a word boundary, or where a
// word wider than the line stops fitting. Answers whether the line was broken anywhere.
bool breakLine(QTextLayout& layout, QTextLine& line, qreal width, WordEnds& wordEnds)
{
    QTextOption option = layout.textOption();
    const int start = line.textStart();
    const int wordEnd = wordEnds.after(start);
    if (wordEnd - start >= LongWord) {
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        line.setLineWidth(width);
        if (!onlySpaces(wordEnds.paragraph(), start + line.textLength(), wordEnd))
            return true;
    }
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    line.setLineWidth(width);
    return false;
}

// How a paragraph is set, whichever stretch of it is laid out: its font, the alignment of its first
// character (the text's last, past its end), and whether it is in one run. A paragraph in one run is
// set in its font outright, which spares the layout a table of formats.
struct ParagraphStyle {
    QFont font;
    Qt::Alignment alignment;
    bool oneRun = false;
    // The indents and tab stops of its first character, as for the alignment.
    float firstLineIndent = 0, leftIndent = 0, rightIndent = 0;
    QList<float> tabStops;
};

ParagraphStyle paragraphStyle(const RunStarts& runs, int start, int end)
{
    const int run = runs.runAt(start);
    const bool oneRun = end > start && run >= 0 && runs.end(run) >= end;
    const TextAttributes& attributes = oneRun ? runs.run(run).attributes : emptyParagraphAttributes(runs, start);
    const TextAttributes& paragraph = runs.attributesAt(start);
    return {charFormat(attributes.fontName, attributes.fontSize).font(), qtAlignment(paragraph.alignment), oneRun,
            paragraph.firstLineIndent, paragraph.leftIndent, paragraph.rightIndent, paragraph.tabStops};
}

// A stretch of a paragraph broken into lines, and which of its lines were broken anywhere.
struct BrokenStretch {
    std::unique_ptr<QTextLayout> layout;
    std::vector<bool> brokenAnywhere;
};

// The text from start to end, a paragraph or the stretch of one from a line's start, broken into lines
// of the width. The lines' places across are the layout's; their places down are the caller's.
BrokenStretch breakStretch(const RunStarts& runs, const QString& string, const ParagraphStyle& style, int start, int end,
                           float width, bool startsParagraph)
{
    BrokenStretch broken{std::make_unique<QTextLayout>(string.mid(start, end - start), style.font, layoutDevice()), {}};
    QTextLayout& layout = *broken.layout;
    QTextOption option(style.alignment);
    option.setUseDesignMetrics(true);
    if (!style.tabStops.isEmpty()) {
        // Qt scales tab positions by the device's resolution against its 96 dpi; the layout's is 72.
        const qreal scale = 96.0 / qreal(layoutDevice()->logicalDpiX());
        QList<QTextOption::Tab> tabs;
        for (float stop : style.tabStops) tabs.append(QTextOption::Tab(qreal(stop) * scale, QTextOption::LeftTab));
        option.setTabs(tabs);
    }
    layout.setTextOption(option);
    if (!style.oneRun)
        layout.setFormats(formatsOf(runs, start, end));
    // The shaped glyphs stay for the places of the words asked for next, which would otherwise shape
    // the whole stretch again at each.
    layout.setCacheEnabled(true);

    // Each line stands at its indent and ends at the right indent; a line keeps at least a point.
    auto widthFrom = [&](float indent) { return std::max<qreal>(1, qreal(fixed(width - indent - style.rightIndent)) / 64); };
    WordEnds wordEnds(layout.text());
    layout.beginLayout();
    bool first = startsParagraph;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const float indent = first ? style.firstLineIndent : style.leftIndent;
        broken.brokenAnywhere.push_back(breakLine(layout, line, widthFrom(indent), wordEnds));
        line.setPosition(QPointF(qreal(indent), 0));
        first = false;
    }
    layout.endLayout();
    return broken;
}

// A long paragraph is laid out a stretch of this many characters at a time (more where one line needs
// more), which keeps what the layout holds small however long the paragraph is.
constexpr int StretchLength = 8192;
// A line of a stretch is the paragraph's own when the stretch goes on this far past the line and past
// the place the line's measuring looked ahead to, the next place a line may break.
constexpr int StretchMargin = 2 * LongWord;
// The shaper takes a word in pieces of this many characters from the word's start; a stretch that
// starts inside a longer word cuts it elsewhere, which could part two letters that join into one glyph.
constexpr int ShapedPieceLength = 4096;

// Characters of scripts whose lines break and whose glyphs are shaped by neighbouring characters
// alone, left to right, and that break no line by themselves.
bool breaksLocally(char16_t c)
{
    if (c == 0x0b || c == 0x0c || c == 0x85)
        return false;
    return c < 0x0590 || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205e) || (c >= 0x20a0 && c <= 0x20cf)
        || (c >= 0x2100 && c <= 0x214f);
}

// Whether a paragraph may be laid out a stretch at a time: a long one of such characters. A stretch may
// start at a line that starts a word, and inside a word unless the paragraph holds a word long enough
// for the shaper to cut with a letter f, the one that joins the next into a ligature.
struct Stretching {
    bool byStretches = false;
    bool insideWords = false;
};

Stretching stretchingOf(const QString& string, int start, int end)
{
    if (end - start <= StretchLength)
        return {};
    Stretching stretching{true, true};
    int wordLength = 0;
    bool wordHasF = false;
    for (int i = start; i < end; ++i) {
        const QChar c = string.at(i);
        if (!breaksLocally(c.unicode()))
            return {};
        if (c.isSpace()) {
            wordLength = 0;
            wordHasF = false;
            continue;
        }
        wordHasF = wordHasF || c == QLatin1Char('f');
        if (++wordLength >= ShapedPieceLength && wordHasF)
            stretching.insideWords = false;
    }
    return stretching;
}

// How many of the stretch's first lines are the paragraph's own, as it would break them whole: not its
// last line, and only up to a line after which the next stretch can start (not at white space).
int linesToKeep(const BrokenStretch& broken, const Stretching& stretching)
{
    const QTextLayout& layout = *broken.layout;
    const QString& text = layout.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (int l = layout.lineCount() - 2; l >= 0; --l) {
        const QTextLine line = layout.lineAt(l);
        const int end = line.textStart() + line.textLength();
        if (end <= 0 || end + StretchMargin > text.size() || text.at(end).isSpace()
            || (!stretching.insideWords && !text.at(end - 1).isSpace()))
            continue;
        if (broken.brokenAnywhere[size_t(l)])
            return l + 1;
        breaks.setPosition(end);
        const qsizetype next = breaks.toNextBoundary();
        if (next >= 0 && next + StretchMargin <= text.size())
            return l + 1;
    }
    return 0;
}

}

TextLayout::TextLayout(const AttributedString& text, float containerWidth)
    : text_(text), containerWidth_(containerWidth), runStarts_(runStartsOf(text))
{
    layOut();
}

TextLayout::~TextLayout() = default;

void TextLayout::layOut()
{
    // Fonts need the GUI application; a program without one (a tool reading archives) lays out nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        static const bool warned = (qWarning("TextLayout: no GUI application, so no text is laid out"), true);
        (void)warned;
        return;
    }
    const QString& string = text_.string();
    reserveFor(string);
    qint64 top = 0; // of the line, in 64ths of a point
    for (int start = 0;;) {
        const int newline = int(string.indexOf(QLatin1Char('\n'), start));
        layOutParagraph(start, newline < 0 ? int(string.size()) : newline, top);
        if (newline < 0)
            break;
        start = newline + 1;
    }
    used_ = NSMakeRect(usedLeft_, 0, usedRight_ - usedLeft_, anyText_ ? usedHeight_ : 0);
}

void TextLayout::layOutParagraph(int start, int end, qint64& top)
{
    const RunStarts runs(text_, runStarts_);
    const QString& string = text_.string();
    const ParagraphStyle style = paragraphStyle(runs, start, end);
    const Stretching stretching = stretchingOf(string, start, end);
    qint64 bottom = 0;
    for (int from = start, length = StretchLength;;) {
        const int to = stretching.byStretches ? int(std::min<qint64>(end, qint64(from) + length)) : end;
        const BrokenStretch broken = breakStretch(runs, string, style, from, to, containerWidth_, from == start);
        const int count = to == end ? broken.layout->lineCount() : linesToKeep(broken, stretching);
        if (count == 0) {
            length *= 2; // a line reaches past the stretch
            continue;
        }
        stretches_.push_back({start, end, from, to});
        placeLines(*broken.layout, stretches_.back(), count, top, bottom);
        if (to == end)
            break;
        from += broken.layout->lineAt(count).textStart();
        length = StretchLength;
    }
    // A paragraph ends below its last line's advance, or its height where that reaches lower.
    top = std::max(top, bottom);
}

void TextLayout::placeLines(const QTextLayout& layout, const Stretch& stretch, int count, qint64& top, qint64& bottom)
{
    const QString& string = text_.string();
    const RunStarts runs(text_, runStarts_);
    const int start = stretch.start;
    for (int l = 0; l < count; ++l) {
        const QTextLine line = layout.lineAt(l);
        const int lineStart = start + line.textStart();
        const int lineEnd = lineStart + line.textLength();
        const LineMetrics metrics = metricsOf(runs, lineStart, lineEnd, emptyParagraphAttributes(runs, stretch.paragraphStart));
        Line placed;
        placed.top = float(qreal(top) / 64);
        placed.height = float(qreal(metrics.height()) / 64);
        placed.baseline = float(qreal(top + metrics.ascent) / 64);
        bottom = top + metrics.height();
        top += metrics.advance();
        auto xAt = [&](int p) { return float(line.cursorToX(p - start)); };
        // The line's extent: its text without the white space it ends in, or all of it when it
        // holds nothing else.
        int extentEnd = lineEnd;
        while (extentEnd > lineStart && string.at(extentEnd - 1).isSpace())
            --extentEnd;
        if (extentEnd == lineStart)
            extentEnd = lineEnd;
        placed.left = xAt(lineStart);
        placed.right = xAt(extentEnd);
        placed.start = lineStart;
        placed.end = lineEnd;
        placed.stretch = int(stretches_.size()) - 1;
        placed.lineInStretch = l;
        lines_.append(placed);
        usedHeight_ = std::max(usedHeight_, placed.top + placed.height);
        if (placed.right > placed.left) {
            usedLeft_ = anyText_ ? std::min(usedLeft_, placed.left) : placed.left;
            usedRight_ = anyText_ ? std::max(usedRight_, placed.right) : placed.right;
            anyText_ = true;
        }
        int pos = lineStart;
        while (pos < lineEnd) {
            const int run = runs.runAt(pos);
            const TextAttributes& attributes = run < 0 ? text_.typingAttributes() : runs.run(run).attributes;
            const int runEnd = run < 0 ? lineEnd : std::min(lineEnd, runs.end(run));
            // Words: stretches without white space, each at the place the layout gave it.
            int w = pos;
            while (w < runEnd) {
                while (w < runEnd && string.at(w).isSpace())
                    ++w;
                int e = w;
                while (e < runEnd && !string.at(e).isSpace())
                    ++e;
                if (e > w)
                    words_.append({string.mid(w, e - w), xAt(w), placed.baseline, xAt(e) - xAt(w), &attributes});
                w = e;
            }
            if (attributes.underline) {
                int u = runEnd;
                while (u > pos && string.at(u - 1).isSpace())
                    --u;
                if (u > pos)
                    underlines_.append({{}, xAt(pos), placed.baseline, xAt(u) - xAt(pos), &attributes});
            }
            pos = runEnd;
        }
    }
}

void TextLayout::reserveFor(const QString& string)
{
    // At least a line for each paragraph and a word for each stretch without white space: reserved
    // at once, a long text's lists are not copied again and again as they grow.
    qsizetype paragraphs = 1, stretches = 0;
    bool inStretch = false;
    for (const QChar c : string) {
        paragraphs += c == QLatin1Char('\n');
        stretches += !inStretch && !c.isSpace();
        inStretch = !c.isSpace();
    }
    lines_.reserve(paragraphs);
    words_.reserve(stretches);
    stretches_.reserve(size_t(paragraphs));
}

const QTextLayout& TextLayout::stretchLayout(int number) const
{
    if (stretchShown_ != number || !stretch_) {
        const Stretch& stretch = stretches_[size_t(number)];
        const RunStarts runs(text_, runStarts_);
        const ParagraphStyle style = paragraphStyle(runs, stretch.paragraphStart, stretch.paragraphEnd);
        stretch_ = breakStretch(runs, text_.string(), style, stretch.start, stretch.end, containerWidth_,
                                stretch.start == stretch.paragraphStart).layout;
        stretchShown_ = number;
    }
    return *stretch_;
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
    const QTextLayout& layout = stretchLayout(line.stretch);
    return float(layout.lineAt(line.lineInStretch).cursorToX(index - stretches_[size_t(line.stretch)].start));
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
    const QTextLayout& layout = stretchLayout(line.stretch);
    const int at = layout.lineAt(line.lineInStretch).xToCursor(point.x) + stretches_[size_t(line.stretch)].start;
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
        const TextAttributes& a = *word.attributes;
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
        const TextAttributes& a = *line.attributes;
        setColor(a);
        const float shift = a.superscript * a.fontSize * ScriptShift;
        const float thickness = a.fontSize * UnderlineThickness;
        context.rectfill(left + line.x, top - line.baseline + shift - a.fontSize * UnderlineOffset - thickness,
                         line.width, thickness);
    }
    context.grestore();
}
