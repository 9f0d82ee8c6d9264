// The product page's spelling commands, on the program's shared spell checker.
#include "canvas/commands/PageSpelling.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/commands/SpellingSearch.h"
#include "platform/appkit/text/SpellChecker.h"
#include "platform/appkit/text/SpellingPanel.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/String.h"

namespace {

// A text field is tried before a plain string; a null sender or one of another kind gives an empty
// string.
QString stringValueOf(Object* sender)
{
    if (auto* field = dynamic_cast<TextField*>(sender))
        return field->stringValue();
    if (auto* string = dynamic_cast<String*>(sender))
        return string->string();
    return {};
}

}

int PageSpelling::spellDocumentTag()
{
    // Zero means that no tag was obtained yet. The tag is kept in the page, so ignoreSpelling and
    // the searches of SpellingSearch pass the same one.
    if (page_.spellDocTag_ == 0)
        page_.spellDocTag_ = SpellChecker::shared().uniqueSpellDocumentTag();
    return page_.spellDocTag_;
}

void PageSpelling::ignoreSpelling(Object* sender)
{
    SpellChecker::shared().ignoreWord(stringValueOf(sender), spellDocumentTag());
}

void PageSpelling::showGuessPanel(Object*)
{
    SpellChecker& checker = SpellChecker::shared();
    // Without a dictionary the panel is first given an empty word, and only then fetched and
    // brought to the front.
    if (!checker.hasDictionary())
        checker.updateSpellingPanelWithMisspelledWord(QString());
    if (SpellingPanel* panel = checker.spellingPanel())
        panel->orderFront();
}

void PageSpelling::checkSpelling(Object*)
{
    SpellingSearch::checkSpelling(page_);
}
