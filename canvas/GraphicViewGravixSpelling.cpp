// The product page's spelling commands, on the program's shared spell checker.
#include "canvas/GraphicViewGravix.h"
#include "canvas/SpellingSearch.h"
#include "platform/appkit/SpellChecker.h"
#include "platform/appkit/SpellingPanel.h"
#include "platform/appkit/TextField.h"
#include "platform/foundation/String.h"

namespace {

// The word may come from a text field or as a string object; another sender, or none, gives a null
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

int GraphicViewGravix::spellDocumentTag()
{
    // Zero means no tag was asked for yet. The tag is fetched on first use and then kept, so that
    // the words this page ignores are all filed under the same tag.
    if (spellDocTag_ == 0)
        spellDocTag_ = SpellChecker::shared().uniqueSpellDocumentTag();
    return spellDocTag_;
}

void GraphicViewGravix::ignoreSpelling(Object* sender)
{
    SpellChecker::shared().ignoreWord(stringValueOf(sender), spellDocumentTag());
}

void GraphicViewGravix::showGuessPanel(Object*)
{
    SpellChecker& checker = SpellChecker::shared();
    if (!checker.hasDictionary())
        checker.updateSpellingPanelWithMisspelledWord(QString());
    // The checker may have no panel, and then nothing is brought to the front.
    if (SpellingPanel* panel = checker.spellingPanel())
        panel->orderFront();
}

void GraphicViewGravix::checkSpelling(Object*)
{
    SpellingSearch::checkSpelling(*this);
}
