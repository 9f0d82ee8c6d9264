#pragma once
#include "platform/appkit/text/AttributedString.h"
#include <QString>

// Searching a text for a string from its selection, as the find panel does: forwards from the end of
// the selection, backwards from its start, optionally wrapping round; the selected characters
// themselves are never searched.
class StringTextFinding {
public:
    // The platform's string search options.
    enum Options : unsigned { CaseInsensitive = 1, Literal = 2, Backwards = 4 };

    // The range of the match, or one of length 0 when there is none.
    static TextRange findString(const QString& text, const QString& target, TextRange selection, unsigned options,
                                bool wrap);
    // The first (or with Backwards the last) occurrence that lies wholly within the range.
    static TextRange findInRange(const QString& text, const QString& target, TextRange range, unsigned options);
};
