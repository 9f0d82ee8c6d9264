#pragma once
#include "platform/appkit/text/AttributedString.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class SpellingDictionary;
class SpellingPanel;

// The program's shared spell checker: finds misspelt words in a text with the installed dictionary
// of the user's language (else American English), keeps the words each document told it to ignore,
// and owns the spelling panel.
class SpellChecker {
public:
    static SpellChecker& shared();

    // Whether a dictionary is there; without one nothing counts as misspelt.
    bool hasDictionary();
    // A new tag for a document's ignored words.
    int uniqueSpellDocumentTag() { return nextTag_++; }
    // The first misspelt word at or after the start, without wrapping round; length 0 when none.
    TextRange checkSpellingOfString(const QString& text, int start, int tag);
    bool isMisspelt(const QString& word, int tag);
    QStringList guessesForWord(const QString& word);
    void ignoreWord(const QString& word, int tag);

    // The panel shows the word (an empty one when the search found nothing more) and its guesses.
    void updateSpellingPanelWithMisspelledWord(const QString& word);
    // The panel, made on first use; null when its interface file does not load.
    SpellingPanel* spellingPanel();

    // Tests choose the dictionary (null for none); the panel is told. An empty maker restores the
    // installed one.
    void setDictionaryMaker(std::function<std::unique_ptr<SpellingDictionary>()> maker);

private:
    SpellChecker();
    ~SpellChecker();
    SpellingDictionary* dictionary();

    std::function<std::unique_ptr<SpellingDictionary>()> maker_;
    std::unique_ptr<SpellingDictionary> dictionary_;
    bool dictionaryLoaded_ = false;
    QHash<int, QSet<QString>> ignored_;
    int nextTag_ = 1;
    SpellingPanel* panel_ = nullptr;
};
