/*
 * Finds the next misspelt word by trying the open editor first and then the page's other texts.
 * The editor is looked up anew through the window's first responder at each step, so a text opened
 * during the search is handled by the same code as one that was already being edited. The page's
 * spell document tag goes with every check. The search stops at the first hit, and the panel is
 * emptied only after a full round without one.
 */
#include "canvas/commands/SpellingSearch.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/ReadingOrder.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/SpellChecker.h"
#include "platform/appkit/text/SpellingPanel.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"

namespace {

TextView* editorOf(const GraphicViewGravix& page)
{
    Window* window = page.window();
    return window ? dynamic_cast<TextView*>(window->firstResponder()) : nullptr;
}

TextGraphic* editedText(const GraphicViewGravix& page)
{
    // The text graphic being edited is known as the delegate of its editor.
    TextView* editor = editorOf(page);
    return editor ? dynamic_cast<TextGraphic*>(editor->delegate()) : nullptr;
}

}

void SpellingSearch::checkSpelling(GraphicViewGravix& page)
{
    SpellChecker& checker = SpellChecker::shared();
    // With no dictionary no text is searched or opened; the panel just comes to the front with an
    // empty word.
    if (!checker.hasDictionary()) {
        checker.updateSpellingPanelWithMisspelledWord(QString());
        if (SpellingPanel* panel = checker.spellingPanel())
            panel->orderFront();
        return;
    }
    // Starting at the end of the selection steps past the word that the previous search left
    // selected.
    if (TextView* editor = editorOf(page); editor && searchEditedText(page, editor->selectedRange().end()))
        return;
    // The texts after the edited one, then round from the top to it again, which is searched whole.
    const QList<Ref<TextGraphic>> texts = textsInReadingOrder(page);
    TextGraphic* const edited = editedText(page);
    // When no text is edited the index is -1, and the round starts at 0. With three texts and the
    // edited one at 1, the order is 2, 0, 1, so the edited text comes last. With no texts the loop
    // body, and its division by the size, is not reached.
    const qsizetype editedIndex = texts.indexOf(Ref<TextGraphic>(edited));
    for (qsizetype n = 1; n <= texts.size(); ++n)
        if (searchText(page, *texts[(editedIndex + n) % texts.size()], edited))
            return;
    finish();
}

bool SpellingSearch::searchEditedText(GraphicViewGravix& page, int from)
{
    TextView* editor = editorOf(page);
    if (!editor)
        return false;
    SpellChecker& checker = SpellChecker::shared();
    const TextRange found = checker.checkSpellingOfString(editor->string(), from, page.spellDocumentTag());
    // A range of length zero means that no misspelt word was found.
    if (found.length == 0)
        return false;
    editor->setSelectedRange(found);
    checker.updateSpellingPanelWithMisspelledWord(editor->string().mid(found.location, found.length));
    return true;
}

bool SpellingSearch::searchText(GraphicViewGravix& page, TextGraphic& text, const TextGraphic* edited)
{
    if (&text == edited)
        return searchEditedText(page, 0);
    // Linked texts are passed over. The string is checked before anything is opened, so a text
    // without mistakes leaves the current editing alone.
    if (text.link() || SpellChecker::shared().checkSpellingOfString(text.stringValue(), 0, page.spellDocumentTag()).length == 0)
        return false;
    // The page takes over as first responder before the next text is opened for editing.
    if (Window* window = page.window())
        window->makeFirstResponder(&page);
    TextView* editor = text.edit(nullptr, page.editView()) ? text.fieldEditor() : nullptr;
    if (!editor)
        return false;
    editor->setSelectedRange({0, 0});
    return searchEditedText(page, 0);
}

void SpellingSearch::finish()
{
    SpellChecker::shared().updateSpellingPanelWithMisspelledWord(QString());
}

QList<Ref<TextGraphic>> SpellingSearch::textsInReadingOrder(const GraphicViewGravix& page)
{
    ReadingOrder::GraphicList graphics;
    const auto& onPage = page.glist();
    for (auto it = onPage.crbegin(); it != onPage.crend(); ++it)
        if (dynamic_cast<TextGraphic*>(it->get()))
            graphics.append(*it);
    ReadingOrder::sort(graphics);
    QList<Ref<TextGraphic>> texts;
    // The cast needs no check, as only graphics that passed the dynamic_cast above are in the
    // list.
    for (const Ref<Graphic>& graphic : graphics)
        texts.append(Ref<TextGraphic>(static_cast<TextGraphic*>(graphic.get())));
    return texts;
}
