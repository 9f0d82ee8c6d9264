/*
 * Parses RTF bytes in one pass into attributed text. The parser keeps a stack of group states: an
 * opening brace copies the top one, a closing brace drops it, and control words change it. Bytes
 * go where the current group's destination sends them: into the text, a font name, a colour entry
 * or nowhere. Text gathers in three stages, from characters of equal formatting to a paragraph to
 * the result, and paragraph formatting is applied only when a paragraph ends. Reaching a limit
 * stops the loop, and what was gathered so far is still returned.
 */
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QHash>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>

namespace {

// Decides what a group's plain bytes mean. It is part of the group state, so a nested group
// inherits it and the closing brace restores the outer one.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;
    float size = 12;
    int color = 0;
    bool bold = false, italic = false, underline = false;
    int superscript = 0;
    int alignment = TextAttributes::Left;
    // Indents in points: the first line's relative to the others', as RTF keeps it.
    float leftIndent = 0, firstLineOffset = 0, rightIndent = 0;
    QList<float> tabStops;
    int unicodeSkip = 1;

    void resetParagraph()
    {
        alignment = TextAttributes::Left;
        leftIndent = firstLineOffset = rightIndent = 0;
        tabStops.clear();
    }
};

// An indent or a tab stop in twips, in points; nothing for one beyond what a text may have.
std::optional<float> paragraphPoints(bool hasParameter, int twips)
{
    // There are 20 twips to a point, so 720 gives 36 points. A word without a number gives nothing
    // too, which lets the caller keep its old value.
    if (!hasParameter || std::abs(double(twips)) / 20 > TextAttributes::LargestIndent) return std::nullopt;
    return float(twips) / 20;
}

// Destinations whose text is not part of the document.
const char* const skippedDestinations[] = {
    "info", "stylesheet", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl",
    "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "generator", "filetbl",
    "NeXTGraphic", "pn", "annotation", "bkmkstart", "bkmkend", "xe", "tc", "txe", "template", "private",
};

bool isSkippedDestination(const QByteArray& word)
{
    for (const char* name : skippedDestinations)
        if (word == name)
            return true;
    return false;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything but a hexadecimal digit, which controlSymbol uses to detect a broken
// escape.
int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Serves for a single run: the position and tables are not reset, and run moves the result out. It
// holds only a view of the input, so the bytes must outlive it.
class Parser {
public:
    Parser(QByteArrayView input, const RTFReader::Limits& limits) : in_(input), limits_(limits) {}

    AttributedString run(bool* complete, bool* pastLimits)
    {
        stack_.append(GroupState{});
        while (pos_ < in_.size() && !stopped_ && !finished_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else {
                ++pos_;
                if (c != '\r' && c != '\n')
                    byte(static_cast<unsigned char>(c));
            }
        }
        // Input that ran out before the outermost group closed is damaged and counts as
        // incomplete.
        if (!finished_)
            stopped_ = true;
        // This comes before the flags are read, because flushing the last characters can itself
        // reach the run limit.
        endParagraph();
        *complete = !stopped_;
        *pastLimits = pastLimits_;
        return std::move(result_);
    }

private:
    GroupState& state() { return stack_.last(); }

    void openGroup()
    {
        // The stack already holds the base state, so a maxDepth of 200 admits 200 nested groups
        // and the 201st opening brace stops the reading.
        if (stack_.size() > limits_.maxDepth) {
            stopAtLimit();
            return;
        }
        stack_.append(stack_.last());
        skipCount_ = 0;
    }

    void closeGroup()
    {
        // This must run before the state is dropped, since it looks at the closing group's
        // destination to know whether a font name is pending.
        finishTableEntry();
        skipCount_ = 0;
        if (stack_.size() <= 1) {
            finished_ = true;
            return;
        }
        stack_.removeLast();
        // Only the base state is left once the outermost group has closed; bytes after it are not
        // read.
        finished_ = stack_.size() == 1;
        attributesDirty_ = true;
    }

    // Font names in the font table end at ";" or where their group ends.
    void finishTableEntry()
    {
        if (state().destination != Destination::FontTable)
            return;
        const QString name = fontName_.trimmed();
        // A repeated index replaces the earlier name. Once the table is full, further names are
        // dropped, and text using them falls back to the default font.
        if (!name.isEmpty() && fonts_.size() < limits_.maxFonts)
            fonts_.insert(fontIndex_, name);
        fontName_.clear();
    }

    // Reads the optional number after a control word and returns 0 when there is none; present
    // tells \b from \b0. A minus sign is taken only when a digit follows it, otherwise it stays in
    // the input as text.
    int number(bool* present)
    {
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        long long value = 0;
        int digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            // Digits after the tenth are consumed but not counted, so value cannot overflow. The
            // cap below then makes it fit an int: 12345678901 is gathered as 1234567890 and
            // becomes 1000000000.
            if (digits++ < 10)
                value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        *present = digits > 0;
        value = std::min(value, 1000000000LL);
        return int(negative ? -value : value);
    }

    void controlSequence()
    {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32)
            ++pos_;
        const QByteArray word = in_.sliced(start, pos_ - start).toByteArray();
        bool hasParameter = false;
        const int parameter = number(&hasParameter);
        // One space after a control word only ends it and is not text. In "\fs24 Hello" the word
        // is fs, the number 24 and the text "Hello"; a second space would be kept.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\': case '{': case '}': byte(static_cast<unsigned char>(c)); break;
        case '\'': {
            const int high = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
            const int low = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
            // A broken escape loses only its backslash and quote; the characters after them are
            // read as ordinary input.
            if (high < 0 || low < 0)
                return;
            pos_ += 2;
            byte(static_cast<unsigned char>(high * 16 + low));
            break;
        }
        // Marks the group as skippable; if a font or colour table word follows, controlWord
        // replaces this destination.
        case '*': state().destination = Destination::Skip; break;
        case '~': character(0x00a0); break;
        case '_': character('-'); break;
        case '\n': case '\r': paragraph(); break;
        default: break;
        }
    }

    // The order of the tests matters. Destination words come first because they are recognised
    // anywhere, then colour components, then \f, which names a table entry inside the font table
    // and selects a font elsewhere. Other words count only where text is being read.
    void controlWord(const QByteArray& w, bool hasParameter, int n)
    {
        GroupState& s = state();
        // A toggle word is on when it stands alone or has a nonzero number: \b and \b1 switch bold
        // on, \b0 switches it off.
        const bool on = !hasParameter || n != 0;
        if (w == "fonttbl") s.destination = Destination::FontTable;
        else if (w == "colortbl") s.destination = Destination::ColorTable;
        else if (isSkippedDestination(w)) s.destination = Destination::Skip;
        else if (s.destination == Destination::ColorTable) colorWord(w, n);
        else if (w == "f") {
            if (s.destination == Destination::FontTable) {
                // A name gathered so far still belongs to the previous index, so it is stored
                // before the index changes.
                finishTableEntry();
                fontIndex_ = n;
            } else {
                s.font = n;
                attributesDirty_ = true;
            }
        } else if (s.destination != Destination::Text) return;
        else if (w == "deff") defaultFont_ = n;
        else if (w == "par" || w == "line") paragraph();
        else if (w == "tab") character('\t');
        else if (w == "u") unicode(n);
        else if (w == "uc") s.unicodeSkip = std::clamp(n, 0, 8);
        else if (w == "emdash") character(0x2014);
        else if (w == "endash") character(0x2013);
        else if (w == "bullet") character(0x2022);
        else if (w == "lquote") character(0x2018);
        else if (w == "rquote") character(0x2019);
        else if (w == "ldblquote") character(0x201c);
        else if (w == "rdblquote") character(0x201d);
        else if (w == "enspace" || w == "emspace") character(' ');
        else formatWord(w, hasParameter, n, on);
    }

    void formatWord(const QByteArray& w, bool hasParameter, int n, bool on)
    {
        GroupState& s = state();
        attributesDirty_ = true;
        // RTF gives sizes in half points, so \fs24 is 12 points. A missing, zero or negative size
        // leaves the current one.
        if (w == "fs") { if (hasParameter && n > 0) s.size = std::min(n, 32000) / 2.0f; }
        else if (w == "cf") s.color = n;
        else if (w == "b") s.bold = on;
        else if (w == "i") s.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") s.underline = on;
        else if (w == "ulnone") s.underline = false;
        else if (w == "super") s.superscript = 1;
        else if (w == "sub") s.superscript = -1;
        else if (w == "nosupersub") s.superscript = 0;
        else if (w == "up") s.superscript = on ? 1 : 0;
        else if (w == "dn") s.superscript = on ? -1 : 0;
        else if (w == "plain") plain(s);
        else if (w == "pard") s.resetParagraph();
        else if (w == "li") s.leftIndent = paragraphPoints(hasParameter, n).value_or(s.leftIndent);
        else if (w == "fi") s.firstLineOffset = paragraphPoints(hasParameter, n).value_or(s.firstLineOffset);
        else if (w == "ri") s.rightIndent = paragraphPoints(hasParameter, n).value_or(s.rightIndent);
        else if (w == "tx") addTabStop(s, paragraphPoints(hasParameter, n));
        else if (w == "ql") s.alignment = TextAttributes::Left;
        else if (w == "qr") s.alignment = TextAttributes::Right;
        else if (w == "qc") s.alignment = TextAttributes::Center;
        else if (w == "qj") s.alignment = TextAttributes::Justified;
        else attributesDirty_ = false;
    }

    // Keeps the stops in ascending order without duplicates: \tx720\tx360\tx720 leaves 18 and 36.
    // A stop that is missing, out of range, negative or beyond the allowed number is ignored.
    static void addTabStop(GroupState& s, std::optional<float> at)
    {
        if (!at || *at < 0 || s.tabStops.size() >= TextAttributes::MostTabStops) return;
        const auto place = std::lower_bound(s.tabStops.begin(), s.tabStops.end(), *at);
        if (place == s.tabStops.end() || *place != *at) s.tabStops.insert(place, *at);
    }

    // Returns the character formatting to the values a new GroupState has, and leaves indents,
    // alignment and tab stops to \pard.
    static void plain(GroupState& s)
    {
        s.font = -1;
        s.size = 12;
        s.color = 0;
        s.bold = s.italic = s.underline = false;
        s.superscript = 0;
    }

    void colorWord(const QByteArray& w, int n)
    {
        const int value = std::clamp(n, 0, 255);
        if (w == "red") red_ = value;
        else if (w == "green") green_ = value;
        else if (w == "blue") blue_ = value;
        else return;
        colorSet_ = true;
    }

    void unicode(int n)
    {
        // RTF writes the number as a signed 16-bit value, so characters from U+8000 up may come as
        // negative: -3913 becomes 61623, which is U+F0B7.
        if (n < 0)
            n += 65536;
        // Control characters other than the tab are not text, as with bytes.
        if ((n >= 0x20 && n < 65536) || n == '\t')
            character(char16_t(n));
        skipCount_ = state().unicodeSkip;
    }

    void byte(unsigned char b)
    {
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        switch (state().destination) {
        case Destination::Text:
            if (b >= 0x20 || b == '\t')
                character(Windows1252Encoding::decodeByte(b));
            break;
        case Destination::FontTable:
            if (b == ';')
                finishTableEntry();
            else if (fontName_.size() < 256)
                fontName_ += QChar(Windows1252Encoding::decodeByte(b));
            break;
        case Destination::ColorTable:
            if (b == ';')
                finishColor();
            break;
        case Destination::Skip:
            break;
        }
    }

    void finishColor()
    {
        // An entry without components gives a null colour, meaning the automatic one. In
        // "\colortbl;\red255\green0\blue0;" index 0 is null and index 1 is red.
        if (colors_.size() < limits_.maxTableEntries)
            colors_.append(colorSet_ ? Color::calibratedRGB(red_ / 255.0f, green_ / 255.0f, blue_ / 255.0f) : Ref<Color>());
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
    }

    const TextAttributes& attributes()
    {
        if (!attributesDirty_)
            return attributes_;
        const GroupState& s = state();
        FontManager& fonts = FontManager::shared();
        // Falls back from the group's font to the document's default one, then to Helvetica when
        // the table has neither.
        QString name = fonts_.value(s.font, fonts_.value(defaultFont_, QStringLiteral("Helvetica")));
        name = fonts.standardFaceFor(name);
        const int traits = (s.bold ? FontManager::BoldTrait : 0) | (s.italic ? FontManager::ItalicTrait : 0);
        if (traits)
            name = fonts.fontWithAddedTraits(name, traits);
        attributes_.fontName = name;
        attributes_.fontSize = s.size;
        attributes_.color = s.color >= 0 && s.color < colors_.size() ? colors_[s.color] : Ref<Color>();
        attributes_.underline = s.underline;
        attributes_.superscript = s.superscript;
        // Alignment stays constant here because endParagraph sets the real one; a change of it
        // therefore does not split a run.
        attributes_.alignment = TextAttributes::Left;
        attributesDirty_ = false;
        return attributes_;
    }

    void character(char16_t c)
    {
        if (state().destination != Destination::Text || stopped_)
            return;
        const TextAttributes& a = attributes();
        if (!(a == pendingAttributes_)) {
            // The gathered characters must be stored under their old attributes before the new
            // ones replace them.
            flushPending();
            if (stopped_)
                return;
            pendingAttributes_ = a;
        }
        pending_ += QChar(c);
        // Kept because the group holding these settings may close, and its state be dropped,
        // before endParagraph needs them.
        lastParagraph_ = state();
        // The character is already added, so the text never exceeds maxLength, but a text that
        // just reaches it also counts as past the limit.
        if (result_.length() + paragraph_.length() + pending_.size() >= limits_.maxLength)
            stopAtLimit();
    }

    void flushPending()
    {
        if (pending_.isEmpty())
            return;
        paragraph_.append(pending_, pendingAttributes_);
        pending_.clear();
        if (result_.runs().size() + paragraph_.runs().size() >= limits_.maxRuns)
            stopAtLimit();
    }

    void stopAtLimit()
    {
        stopped_ = pastLimits_ = true;
    }

    void paragraph()
    {
        if (state().destination != Destination::Text)
            return;
        // The line break is added first, so it belongs to the paragraph it ends and takes part in
        // that paragraph's formatting.
        character('\n');
        endParagraph();
    }

    // A paragraph takes the alignment, indents and tab stops in force at its last character: at its \par,
    // or, for the last one, where its text ends.
    void endParagraph()
    {
        flushPending();
        if (paragraph_.isEmpty())
            return;
        const GroupState& p = lastParagraph_;
        paragraph_.editParagraphs(paragraph_.wholeRange(), [&p](TextAttributes& a) {
            a.alignment = p.alignment;
            a.leftIndent = p.leftIndent;
            // RTF gives the first line relative to the others, the attributes hold it absolute:
            // \li720\fi-360 is 36 and -18, so the first line starts at 18. The sum is clamped
            // because two allowed values can add up to one that is not.
            a.firstLineIndent = std::clamp(p.leftIndent + p.firstLineOffset, -TextAttributes::LargestIndent, TextAttributes::LargestIndent);
            a.rightIndent = p.rightIndent;
            a.tabStops = p.tabStops;
        });
        // The first paragraph is the text so far: taken whole, a long one is not copied run by run.
        if (result_.isEmpty())
            result_ = std::move(paragraph_);
        else
            result_.append(paragraph_);
        paragraph_ = AttributedString();
    }

    QByteArrayView in_;
    RTFReader::Limits limits_;
    qsizetype pos_ = 0;
    QVector<GroupState> stack_;
    // finished_ means the outermost group closed, stopped_ that reading ended early. pastLimits_
    // is raised only together with stopped_.
    bool stopped_ = false, finished_ = false, pastLimits_ = false;
    GroupState lastParagraph_;
    int skipCount_ = 0;

    QHash<int, QString> fonts_;
    int fontIndex_ = 0, defaultFont_ = 0;
    QString fontName_;
    QVector<Ref<Color>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    TextAttributes attributes_, pendingAttributes_;
    bool attributesDirty_ = true;
    QString pending_;
    AttributedString paragraph_, result_;
};

}

AttributedString RTFReader::read(QByteArrayView rtf)
{
    // Input that is too large is refused before any parsing. Otherwise run sets both flags afresh,
    // so one reader can read several texts in turn.
    if (rtf.size() > limits_.maxBytes) {
        complete_ = false;
        pastLimits_ = true;
        return {};
    }
    Parser parser(rtf, limits_);
    return parser.run(&complete_, &pastLimits_);
}

AttributedString RTFReader::readPlainText(QByteArrayView bytes, const TextAttributes& attributes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return AttributedString(Windows1252Encoding::decode(nul < 0 ? bytes : bytes.first(nul)), attributes);
}
