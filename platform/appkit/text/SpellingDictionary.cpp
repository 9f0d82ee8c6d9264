/*
 * Puts a Hunspell handle behind the dictionary interface. forLanguage tries the system folders in
 * order and leaves each pair of files to fromFiles, which creates the handle and hands it to the
 * object that destroys it. Words cross the C interface through encode and decode, which both
 * follow the encoding found in the constructor.
 */
#include "platform/appkit/text/SpellingDictionary.h"
#include <QFileInfo>
#include <hunspell/hunspell.h>

namespace {

// Hunspell over its C interface; words go in and come out in the dictionary's own encoding.
class HunspellDictionary : public SpellingDictionary {
public:
    explicit HunspellDictionary(Hunhandle* handle) : handle_(handle)
    {
        const char* encoding = Hunspell_get_dic_encoding(handle_);
        utf8_ = !encoding || qstrnicmp(encoding, "UTF-8", 5) == 0;
    }
    ~HunspellDictionary() override { Hunspell_destroy(handle_); }

    bool isCorrect(const QString& word) const override
    {
        const QByteArray bytes = encode(word);
        // A word without bytes, either empty or not encodable, counts as wrong without Hunspell
        // being asked.
        return !bytes.isEmpty() && Hunspell_spell(handle_, bytes.constData()) != 0;
    }

    QStringList suggestions(const QString& word) const override
    {
        QStringList words;
        const QByteArray bytes = encode(word);
        if (bytes.isEmpty())
            return words;
        char** list = nullptr;
        const int count = Hunspell_suggest(handle_, &list, bytes.constData());
        for (int i = 0; i < count; ++i)
            words << decode(list[i]);
        // The list and its strings belong to Hunspell and must be freed by it; decode has copied
        // them into QStrings by now.
        Hunspell_free_list(handle_, &list, count);
        return words;
    }

private:
    // A word the dictionary's encoding cannot hold gives no bytes.
    QByteArray encode(const QString& word) const
    {
        if (utf8_)
            return word.toUtf8();
        for (QChar c : word)
            if (c.unicode() > 0xFF)
                return {};
        return word.toLatin1();
    }
    QString decode(const char* bytes) const { return utf8_ ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes); }

    Hunhandle* handle_;
    bool utf8_ = true;
};

}

std::unique_ptr<SpellingDictionary> SpellingDictionary::fromFiles(const QString& affixPath, const QString& dictionaryPath)
{
    // The files are checked first because Hunspell can return a handle even for files it could not
    // open, which would then pass for an installed dictionary.
    if (!QFileInfo(affixPath).isFile() || !QFileInfo(dictionaryPath).isFile())
        return nullptr;
    Hunhandle* handle = Hunspell_create(QFile::encodeName(affixPath).constData(), QFile::encodeName(dictionaryPath).constData());
    if (!handle)
        return nullptr;
    return std::make_unique<HunspellDictionary>(handle);
}

std::unique_ptr<SpellingDictionary> SpellingDictionary::forLanguage(const QString& language)
{
    for (const char* folder : {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"}) {
        // For "en_US" the first try is /usr/share/hunspell/en_US.aff with en_US.dic beside it. A
        // folder holding only one of the two is passed over.
        const QString base = QLatin1String(folder) + QLatin1Char('/') + language;
        if (auto dictionary = fromFiles(base + QLatin1String(".aff"), base + QLatin1String(".dic")))
            return dictionary;
    }
    return nullptr;
}
