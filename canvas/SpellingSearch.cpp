/*
 * Finds the next misspelled word in a page's texts, going down the page and from left to right,
 * and starts again at the top after the last text. checkSpelling alternates two steps:
 * searchEditedText checks the text being edited, and moveToNextText opens the following one. The
 * static startText_ and startFlag_ are shared by all pages and mark where the round began; a found
 * word or finish clears them.
 */
#include "canvas/SpellingSearch.h"
#include "canvas/GraphicViewGravix.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/SpellChecker.h"
#include "platform/appkit/SpellingPanel.h"
#include "platform/appkit/TextView.h"
#include "platform/appkit/Window.h"
#include <limits>
#include <optional>

Ref<TextGraphic> SpellingSearch::startText_;
bool SpellingSearch::startFlag_ = false;

namespace {

// Before any text: a top above every page and no left edge.
constexpr float TopOfEverything = 10000;

// The text being edited is known by the window's first responder, so this is null whenever
// something other than a TextView has the focus.
TextView* editorOf(const GraphicViewGravix& page)
{
    Window* window = page.window();
    return window ? dynamic_cast<TextView*>(window->firstResponder()) : nullptr;
}

float topOf(const Graphic& graphic)
{
    return NSMaxY(graphic.bounds());
}

}

void SpellingSearch::checkSpelling(GraphicViewGravix& page)
{
    SpellChecker& checker = SpellChecker::shared();
    if (!checker.hasDictionary()) {
        checker.updateSpellingPanelWithMisspelledWord(QString());
        if (SpellingPanel* panel = checker.spellingPanel())
            panel->orderFront();
        return;
    }
    // Each turn searches one text; a page of many texts is walked by a loop, not by calls within calls.
    // A text that cannot be edited (a linked one) is passed over from where it stands.
    std::optional<NSPoint> passedOver;
    for (;;) {
        if (searchEditedText(page))
            return;
        if (!moveToNextText(page, passedOver))
            return;
    }
}

bool SpellingSearch::searchEditedText(GraphicViewGravix& page)
{
    TextView* editor = editorOf(page);
    if (!editor)
        return false;
    SpellChecker& checker = SpellChecker::shared();
    // Starting at the selection's end keeps the word found last from being found again: with 4
    // characters selected at 10, the search goes on from 14.
    const TextRange found = checker.checkSpellingOfString(editor->string(), editor->selectedRange().end(), page.spellDocumentTag());
    if (found.length == 0)
        return false;
    editor->setSelectedRange(found);
    checker.updateSpellingPanelWithMisspelledWord(editor->string().mid(found.location, found.length));
    startText_ = nullptr;
    startFlag_ = false;
    return true;
}

bool SpellingSearch::moveToNextText(GraphicViewGravix& page, std::optional<NSPoint>& passedOver)
{
    // An edited text, read below, takes precedence over a passed-over one; with neither, the
    // search starts at the top of the page.
    NSPoint position = passedOver.value_or(NSMakePoint(0, TopOfEverything));
    TextView* editor = editorOf(page);
    if (auto* edited = editor ? dynamic_cast<TextGraphic*>(editor->delegate()) : nullptr) {
        position = NSMakePoint(NSMinX(edited->bounds()), topOf(*edited));
        if (!startText_) {
            startText_ = Ref<TextGraphic>(edited);
            startFlag_ = true;
        }
    }
    Ref<TextGraphic> next(nextText(page, position.y, position.x));
    // Takes the focus from the old editor before the next one opens, so the old text's position
    // has to be read before this.
    if (Window* window = page.window())
        window->makeFirstResponder(&page);
    passedOver.reset();
    if (next) {
        TextView* nextEditor = next->edit(nullptr, page.editView()) ? next->fieldEditor() : nullptr;
        if (nextEditor)
            nextEditor->setSelectedRange({0, 0});
        else
            passedOver = NSMakePoint(NSMinX(next->bounds()), topOf(*next));
    }
    // The first return to the start text only clears the flag, so that the part before the
    // original caret is checked too; the second ends the round. Started in A with a lower text B,
    // the moves go to B, none, A, B, none, A. When no text can be opened, next and startText_ are
    // both null in the end, which also finishes.
    if (next == startText_) {
        if (!startFlag_) {
            finish();
            return false;
        }
        startFlag_ = false;
    }
    return true;
}

void SpellingSearch::finish()
{
    SpellChecker::shared().updateSpellingPanelWithMisspelledWord(QString());
    startText_ = nullptr;
    startFlag_ = false;
}

// The best top starts below every text, so that texts whose top lies below the page's origin are
// checked too.
TextGraphic* SpellingSearch::nextText(const GraphicViewGravix& page, float top, float left)
{
    TextGraphic* best = nullptr;
    float bestTop = -std::numeric_limits<float>::infinity(), bestLeft = TopOfEverything;
    const auto& graphics = page.glist();
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        auto* text = dynamic_cast<TextGraphic*>(it->get());
        if (!text)
            continue;
        const float t = topOf(*text), x = NSMinX(text->bounds());
        // Both comparisons are strict, so a text never follows itself. From top 700 and left 50, a
        // text at top 700 and left 200 comes before one at top 650 and left 20.
        const bool after = t < top || (t == top && x > left);
        if (!after)
            continue;
        if (!best || t > bestTop || (t == bestTop && x < bestLeft)) {
            best = text;
            bestTop = t;
            bestLeft = x;
        }
    }
    return best;
}
