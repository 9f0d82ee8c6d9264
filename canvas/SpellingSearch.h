#pragma once
#include "platform/appkit/Geometry.h"
#include "platform/foundation/Ref.h"
#include <optional>

class GraphicViewGravix;
class TextGraphic;

// Check Spelling on a page: searches the text being edited from its selection on, then the page's
// texts in reading order (top edges from the top down, then left to right), each edited in turn,
// wrapping round once to where the search began. A misspelt word is selected and shown in the
// spelling panel; when none is left the panel shows an empty word.
class SpellingSearch {
public:
    static void checkSpelling(GraphicViewGravix& page);
    // The text that follows the position in reading order (a top below the given one, or the same
    // top and a left edge further right); null when none does.
    static TextGraphic* nextText(const GraphicViewGravix& page, float top, float left);

private:
    // Searches the text being edited; YES when it holds a misspelt word, now selected.
    static bool searchEditedText(GraphicViewGravix& page);
    // Ends any editing and starts editing the next text after the edited one (or after the text
    // passed over, at its left edge and top); answers whether the search goes on.
    static bool moveToNextText(GraphicViewGravix& page, std::optional<NSPoint>& passedOver);
    // Nothing more is misspelt: the panel shows an empty word.
    static void finish();

    // Where the search began, and whether it has not yet come round to it.
    static Ref<TextGraphic> startText_;
    static bool startFlag_;
};
