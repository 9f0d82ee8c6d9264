/*
 * Finds one string in another by plain offsets and keeps no state between calls. A selection is
 * turned into the stretches before and after it, and the range search is run on one and, when
 * wrapping, on the other.
 */
#include "app/panels/StringTextFinding.h"
#include <algorithm>

TextRange StringTextFinding::findInRange(const QString& text, const QString& target, TextRange range, unsigned options)
{
    const int start = std::clamp(range.location, 0, int(text.size()));
    // Never less than start, so a range at 12 in a text of 10 becomes the empty stretch 10 to 10.
    const int end = std::clamp(range.end(), start, int(text.size()));
    if (target.isEmpty() || end - start < target.size())
        return {};
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringView part = QStringView(text).mid(start, end - start);
    const qsizetype found = (options & Backwards) ? part.lastIndexOf(target, -1, cs) : part.indexOf(target, 0, cs);
    if (found < 0)
        return {};
    return {start + int(found), int(target.size())};
}

TextRange StringTextFinding::findString(const QString& text, const QString& target, TextRange selection,
                                        unsigned options, bool wrap)
{
    const int length = int(text.size());
    const int location = std::clamp(selection.location, 0, length);
    const int selectionEnd = std::clamp(selection.end(), location, length);
    const TextRange before{0, location};
    // With 3 characters selected at 4 in a text of 10, before is 0 to 4 and after is 7 to 10.
    const TextRange after{selectionEnd, length - selectionEnd};
    const bool backwards = options & Backwards;
    TextRange found = findInRange(text, target, backwards ? before : after, options);
    if (found.length == 0 && wrap)
        found = findInRange(text, target, backwards ? after : before, options);
    return found;
}
