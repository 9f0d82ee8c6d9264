/*
 * Answers spelling questions from a dictionary that is made on the first question and then kept,
 * even when the maker gave null, so a missing one is not looked for again each time. A search cuts
 * the text at word boundaries, passes over what is no checkable word and asks isMisspelt, which
 * looks at the tag's ignored words before the dictionary. The panel gets its guesses from the same
 * dictionary.
 */
#include "platform/appkit/text/SpellChecker.h"
#include "platform/appkit/text/SpellingDictionary.h"
#include "platform/appkit/text/SpellingPanel.h"
#include <QLocale>
#include <QTextBoundaryFinder>

namespace {

std::unique_ptr<SpellingDictionary> installedDictionary()
{
    if (auto dictionary = SpellingDictionary::forLanguage(QLocale::system().name()))
        return dictionary;
    return SpellingDictionary::forLanguage(QStringLiteral("en_US"));
}

// Words with a letter and without digits are checked; numbers and codes are not words.
bool isCheckableWord(QStringView word)
{
    bool letter = false;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

}

SpellChecker::SpellChecker() : maker_(installedDictionary) {}

SpellChecker::~SpellChecker() = default;

SpellChecker& SpellChecker::shared()
{
    static SpellChecker* checker = new SpellChecker();
    return *checker;
}

SpellingDictionary* SpellChecker::dictionary()
{
    if (!dictionaryLoaded_) {
        dictionary_ = maker_ ? maker_() : nullptr;
        dictionaryLoaded_ = true;
    }
    return dictionary_.get();
}

bool SpellChecker::hasDictionary()
{
    return dictionary() != nullptr;
}

void SpellChecker::setDictionaryMaker(std::function<std::unique_ptr<SpellingDictionary>()> maker)
{
    maker_ = maker ? std::move(maker) : installedDictionary;
    // Clearing the flag as well makes the next question call the new maker. The ignored words and
    // the panel are kept.
    dictionary_.reset();
    dictionaryLoaded_ = false;
}

bool SpellChecker::isMisspelt(const QString& word, int tag)
{
    SpellingDictionary* words = dictionary();
    // Ignored words match exactly, so ignoring "Foo" leaves "foo" to the dictionary. A tag that
    // ignored nothing yields an empty set and adds no entry.
    return words && !ignored_.value(tag).contains(word) && !words->isCorrect(word);
}

TextRange SpellChecker::checkSpellingOfString(const QString& text, int start, int tag)
{
    if (!dictionary() || start < 0 || start >= text.size())
        return {};
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(start);
    // A start inside a word skips the rest of that word: in "helo wrld" a start of 2 moves to 4,
    // and "wrld" at 5 is the first word checked.
    if (!words.isAtBoundary())
        words.toNextBoundary();
    for (qsizetype from = words.position(); from >= 0 && from < text.size(); from = words.position()) {
        const qsizetype to = words.toNextBoundary();
        if (to < 0)
            break;
        const QString word = text.mid(from, to - from);
        if (isCheckableWord(word) && isMisspelt(word, tag))
            return {int(from), int(to - from)};
    }
    return {};
}

QStringList SpellChecker::guessesForWord(const QString& word)
{
    SpellingDictionary* words = dictionary();
    return words && !word.isEmpty() ? words->suggestions(word) : QStringList();
}

void SpellChecker::ignoreWord(const QString& word, int tag)
{
    if (!word.isEmpty())
        ignored_[tag].insert(word);
}

SpellingPanel* SpellChecker::spellingPanel()
{
    // Unlike the dictionary, a panel that failed to load is tried again at the next call, because
    // null is also the mark of not made yet.
    if (!panel_)
        panel_ = SpellingPanel::make();
    return panel_;
}

void SpellChecker::updateSpellingPanelWithMisspelledWord(const QString& word)
{
    if (SpellingPanel* panel = spellingPanel())
        panel->showWord(word, guessesForWord(word), hasDictionary());
}
