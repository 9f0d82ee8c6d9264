#pragma once
#include <QString>
#include <QStringList>
#include <memory>

// A spelling dictionary: whether a word is spelt right, and the words it might have been meant as.
class SpellingDictionary {
public:
    virtual ~SpellingDictionary() = default;
    virtual bool isCorrect(const QString& word) const = 0;
    virtual QStringList suggestions(const QString& word) const = 0;

    // The hunspell dictionary of the language (such as "en_US") from the system's dictionary
    // folders, null when none is installed.
    static std::unique_ptr<SpellingDictionary> forLanguage(const QString& language);
    // A hunspell dictionary from its two files, null when they do not load.
    static std::unique_ptr<SpellingDictionary> fromFiles(const QString& affixPath, const QString& dictionaryPath);
};
