#pragma once
#include "platform/appkit/text/TextAttributes.h"
#include <QList>

// One change of the paragraph attributes (alignment, indents, tab stops) of a run of paragraphs, kept
// by paragraph number with each paragraph's attributes before and after, so that it can be taken back
// or made again after typing has moved the paragraphs' characters.
struct ParagraphStyleEdit {
    int firstParagraph = 0;
    QList<TextAttributes> before;
    QList<TextAttributes> after;
    // What a new paragraph typed into an empty text takes.
    TextAttributes typingBefore;
    TextAttributes typingAfter;

    bool changesAnything() const
    {
        if (!typingBefore.sameParagraphStyle(typingAfter))
            return true;
        for (int i = 0; i < before.size() && i < after.size(); ++i)
            if (!before[i].sameParagraphStyle(after[i]))
                return true;
        return false;
    }
};
