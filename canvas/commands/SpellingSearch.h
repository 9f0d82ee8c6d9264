#pragma once
#include "platform/foundation/Ref.h"
#include <QList>

class GraphicViewGravix;
class TextGraphic;

// Check Spelling on a page: searches the text being edited from its selection on, then the page's
// texts in reading order (top edges from the top down, then left to right), wrapping round once to
// the edited text. A misspelt word is selected in its text, now edited, and shown in the spelling
// panel; when none is left the panel shows an empty word. Texts are checked by their strings and
// only the one that holds a misspelt word is opened for editing, so the search is linear in the
// number of texts.
class SpellingSearch {
public:
    static void checkSpelling(GraphicViewGravix& page);
    // The page's texts in reading order; on equal tops and left edges the frontmost first.
    static QList<Ref<TextGraphic>> textsInReadingOrder(const GraphicViewGravix& page);

private:
    // Searches the text being edited from the index on; YES when it holds a misspelt word, now selected.
    static bool searchEditedText(GraphicViewGravix& page, int from);
    // Edits the text and selects its first misspelt word; NO when it has none or cannot be edited.
    // The text being edited (edited) is searched in its editor, from its start.
    static bool searchText(GraphicViewGravix& page, TextGraphic& text, const TextGraphic* edited);
    // Nothing more is misspelt: the panel shows an empty word.
    static void finish();
};
