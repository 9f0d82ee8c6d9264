/*
 * Keeps text with attributes as one string plus a list of runs, each a length and its attributes.
 * The run lengths add up to the text length, and positions are found by walking the runs from the
 * start. Attribute edits clamp the range, split runs at its ends, change the runs between and
 * merge equal neighbours again. The typing attributes stand in when there is no text.
 */
#include "platform/appkit/text/AttributedString.h"
#include <algorithm>

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes) : typing_(attributes)
{
    append(text, attributes);
}

// An index on a boundary belongs to the run that starts there: with runs of 3 and 4, index 3 gives
// run 1 starting at 3. An index past the end gives the last run, and no runs give -1.
int AttributedString::runIndexAt(int index, int* runStart) const
{
    int start = 0;
    for (int i = 0; i < runs_.size(); ++i) {
        if (index < start + runs_[i].length) {
            if (runStart)
                *runStart = start;
            return i;
        }
        start += runs_[i].length;
    }
    if (runStart)
        *runStart = runs_.isEmpty() ? 0 : start - runs_.last().length;
    return int(runs_.size()) - 1;
}

const TextAttributes& AttributedString::attributesAt(int index, TextRange* runRange) const
{
    int start = 0;
    // The clamp makes the position after the last character answer for that character. The
    // returned reference points into the runs, so it should not be held across an edit.
    const int i = runIndexAt(std::clamp(index, 0, std::max(0, length() - 1)), &start);
    if (i < 0) {
        if (runRange)
            *runRange = {0, 0};
        return typing_;
    }
    if (runRange)
        *runRange = {start, runs_[i].length};
    return runs_[i].attributes;
}

void AttributedString::setTypingAttributes(const TextAttributes& attributes)
{
    typing_ = attributes;
}

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty())
        return;
    if (runs_.isEmpty())
        typing_ = attributes;
    text_ += text;
    // Extending an equal last run keeps neighbouring runs different, which also joins the seam
    // when another attributed string is appended.
    if (!runs_.isEmpty() && runs_.last().attributes == attributes)
        runs_.last().length += int(text.size());
    else
        runs_.append({int(text.size()), attributes});
}

void AttributedString::append(const AttributedString& other)
{
    int at = 0;
    for (const Run& run : other.runs_) {
        append(other.text_.mid(at, run.length), run.attributes);
        at += run.length;
    }
}

AttributedString AttributedString::attributedSubstring(TextRange range) const
{
    AttributedString result;
    // An empty result still carries the attributes found at the location; otherwise the first
    // append replaces them.
    result.typing_ = attributesAt(range.location);
    const int from = std::clamp(range.location, 0, length()), to = std::clamp(range.end(), from, length());
    int start = 0;
    for (const Run& run : runs_) {
        // The overlap of the run with the range. With runs of 3 and 4 and the range 2 to 5, the
        // pieces are 2 to 3 and 3 to 5.
        const int a = std::max(start, from), b = std::min(start + run.length, to);
        if (a < b)
            result.append(text_.mid(a, b - a), run.attributes);
        start += run.length;
    }
    return result;
}

void AttributedString::replaceCharacters(TextRange range, const QString& text)
{
    const int from = std::clamp(range.location, 0, length()), to = std::clamp(range.end(), from, length());
    AttributedString result = attributedSubstring({0, from});
    // Matters when all the text is deleted: nothing is appended then, and the empty string keeps
    // these typing attributes.
    result.typing_ = typing_;
    // New text takes the attributes of the first character replaced, or of the one after an
    // insertion point; at the end, of the last character.
    result.append(text, isEmpty() ? typing_ : attributesAt(from));
    result.append(attributedSubstring({to, length() - to}));
    *this = result;
}

void AttributedString::splitAt(int index)
{
    int start = 0;
    for (int i = 0; i < runs_.size(); ++i) {
        const int end = start + runs_[i].length;
        // An index on a boundary or outside the text splits nothing. A split leaves two equal
        // neighbours, so mergeRuns has to follow.
        if (index > start && index < end) {
            Run tail{end - index, runs_[i].attributes};
            runs_[i].length = index - start;
            runs_.insert(i + 1, tail);
            return;
        }
        start = end;
    }
}

void AttributedString::mergeRuns()
{
    // Goes backwards so that removing a run does not shift those still to be compared.
    for (int i = int(runs_.size()) - 1; i > 0; --i) {
        if (runs_[i].attributes == runs_[i - 1].attributes) {
            runs_[i - 1].length += runs_[i].length;
            runs_.removeAt(i);
        }
    }
    if (!runs_.isEmpty())
        typing_ = runs_.first().attributes;
}

void AttributedString::editAttributes(TextRange range, const std::function<void(TextAttributes&)>& edit)
{
    if (isEmpty()) {
        edit(typing_);
        return;
    }
    const int from = std::clamp(range.location, 0, length());
    const int to = std::clamp(range.end(), from, length());
    if (from == to)
        return;
    // After both splits no run straddles an end of the range, so testing a run's start is enough.
    // A run of 10 with the range 2 to 5 becomes 2, 3 and 5, and only the middle one is edited.
    splitAt(from);
    splitAt(to);
    int start = 0;
    for (Run& run : runs_) {
        if (start >= from && start < to)
            edit(run.attributes);
        start += run.length;
    }
    mergeRuns();
}

void AttributedString::setFont(TextRange range, const QString& postScriptName, float size)
{
    editAttributes(range, [&](TextAttributes& a) {
        a.fontName = postScriptName;
        a.fontSize = size;
    });
}

void AttributedString::setColor(TextRange range, const Ref<Color>& color)
{
    editAttributes(range, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::setUnderline(TextRange range, bool underline)
{
    editAttributes(range, [&](TextAttributes& a) { a.underline = underline; });
}

void AttributedString::setSuperscript(TextRange range, int level)
{
    editAttributes(range, [&](TextAttributes& a) { a.superscript = level; });
}

void AttributedString::setAlignment(TextRange range, int alignment)
{
    // Widened to whole paragraphs, so that a paragraph does not end up with two alignments.
    editParagraphs(range, [&](TextAttributes& a) { a.alignment = alignment; });
}

void AttributedString::editParagraphs(TextRange range, const std::function<void(TextAttributes&)>& edit)
{
    if (isEmpty()) {
        edit(typing_);
        return;
    }
    const TextRange first = paragraphRangeAt(range.location);
    // Looks at the last character inside the range, so a selection ending just after a newline
    // leaves the next paragraph alone. The max keeps an empty range at its own location.
    const TextRange last = paragraphRangeAt(std::max(range.location, range.end() - 1));
    editAttributes({first.location, last.end() - first.location}, edit);
}

void AttributedString::setLink(TextRange range, const QString& link)
{
    editAttributes(range, [&](TextAttributes& a) { a.link = link; });
}

TextRange AttributedString::linkRangeAt(int index, TextRange limit) const
{
    const int from = std::max(0, limit.location), to = std::min(length(), limit.end());
    if (index < from || index >= to)
        return {index, 0};
    // Neighbouring runs may share the link and differ in other attributes.
    int runStart = 0;
    const int runAt = runIndexAt(index, &runStart);
    const QString& link = runs_[runAt].attributes.link;
    int first = runStart, last = runStart + runs_[runAt].length;
    for (int i = runAt - 1; i >= 0 && runs_[i].attributes.link == link; --i)
        first -= runs_[i].length;
    for (int i = runAt + 1; i < runs_.size() && runs_[i].attributes.link == link; ++i)
        last += runs_[i].length;
    // The joined runs may reach beyond the limit. A link over 4 to 10 with a limit starting at 6
    // gives location 6, length 4.
    first = std::max(first, from);
    last = std::min(last, to);
    return {first, last - first};
}

TextRange AttributedString::paragraphRange(int number) const
{
    int start = 0;
    // Counts from 0 and stops at the end of the text: in "ab\ncd", number 1 gives {3, 2} and
    // number 2 gives {5, 0}.
    for (int i = 0; i < number && start < length(); ++i) {
        const int newline = int(text_.indexOf(QLatin1Char('\n'), start));
        start = newline < 0 ? length() : newline + 1;
    }
    return start < length() ? paragraphRangeAt(start) : TextRange{length(), 0};
}

TextRange AttributedString::paragraphRangeAt(int index) const
{
    index = std::clamp(index, 0, length());
    // The search starts before index, so a newline belongs to the paragraph it ends: in "ab\ncd",
    // index 2 gives {0, 3}. Index 0 is handled apart because a start of -1 would make lastIndexOf
    // search from the end.
    const int start = index > 0 ? int(text_.lastIndexOf(QLatin1Char('\n'), index - 1)) + 1 : 0;
    const int newline = int(text_.indexOf(QLatin1Char('\n'), index));
    const int end = newline < 0 ? length() : newline + 1;
    return {start, end - start};
}
