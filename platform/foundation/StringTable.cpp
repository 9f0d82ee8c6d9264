/*
 * Turns strings files into hash tables and answers lookups from them. localized() asks named(),
 * which gets the path from Resources and, the first time that path is asked for, reads it through
 * fromFile() and the parser. The parser is a single cursor, a position and a line number, which
 * its reading methods move forward; after a damaged entry it goes on behind the next semicolon.
 */
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Resources.h"
#include <QFile>
#include <QtDebug>
#include <memory>
#include <optional>

namespace {

// Reads the entries of a strings file one token at a time.
class StringsParser {
public:
    StringsParser(const QString& text, const QString& origin) : text_(text), origin_(origin) {}

    // A key that occurs twice keeps its later value. The loop ends because each round moves the
    // cursor: a good entry takes up its key, and skipPastSemicolon steps over at least one
    // character.
    QHash<QString, QString> entries()
    {
        QHash<QString, QString> result;
        while (skipSpaceAndComments()) {
            // Noted before reading, as readEntry may move line_ on and the warning should name the
            // line where the entry began.
            int line = line_;
            auto entry = readEntry();
            if (entry)
                result.insert(entry->first, entry->second);
            else
                skipPastSemicolon(line);
        }
        return result;
    }

private:
    std::optional<std::pair<QString, QString>> readEntry()
    {
        auto key = readToken();
        if (!key || !skipSpaceAndComments())
            return std::nullopt;
        if (peek() == u';') {
            ++pos_;
            return std::pair(*key, *key);
        }
        if (peek() != u'=')
            return std::nullopt;
        ++pos_;
        if (!skipSpaceAndComments())
            return std::nullopt;
        auto value = readToken();
        if (!value)
            return std::nullopt;
        // A missing semicolon loses nothing: the cursor already stands at the next key, so "a" =
        // "b" "c" = "d"; still gives two entries.
        if (skipSpaceAndComments() && peek() == u';')
            ++pos_;
        else
            qWarning("StringTable: missing ';' after the entry at %s line %d", qPrintable(origin_), line_);
        return std::pair(*key, *value);
    }

    // A quoted string, or a bare word of letters, digits and _ . - : /
    std::optional<QString> readToken()
    {
        if (peek() == u'"')
            return readQuoted();
        QString word;
        // A slash counts as part of a word, so key//note is read as one word; a comment after a
        // bare word needs a space before it.
        while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || QStringLiteral("_.-:/").contains(text_[pos_])))
            word += text_[pos_++];
        if (word.isEmpty())
            return std::nullopt;
        return word;
    }

    // Expects the cursor on the opening quote. Line breaks inside the quotes stay in the string
    // and are counted, so that later warnings name the right line. Text that ends before the
    // closing quote gives no result.
    std::optional<QString> readQuoted()
    {
        ++pos_;
        QString s;
        while (pos_ < text_.size()) {
            QChar c = text_[pos_++];
            if (c == u'"')
                return s;
            if (c == u'\n')
                ++line_;
            if (c != u'\\') {
                s += c;
                continue;
            }
            if (pos_ >= text_.size())
                break;
            QChar e = text_[pos_++];
            switch (e.unicode()) {
            case 'n': s += u'\n'; break;
            case 't': s += u'\t'; break;
            case 'r': s += u'\r'; break;
            case 'u':
            case 'U': {
                bool ok = false;
                uint code = text_.mid(pos_, 4).toUInt(&ok, 16);
                if (!ok || text_.mid(pos_, 4).size() != 4)
                    return std::nullopt;
                pos_ += 4;
                s += QChar(char16_t(code));
                break;
            }
            default: s += e; break;  // \" \\ and anything else stand for themselves
            }
        }
        return std::nullopt;
    }

    // Skips white space and comments; false at the end of the text.
    bool skipSpaceAndComments()
    {
        while (pos_ < text_.size()) {
            QChar c = text_[pos_];
            if (c == u'\n') {
                ++line_;
                ++pos_;
            } else if (c.isSpace() || c == QChar(0xFEFF)) {
                // isSpace() does not cover U+FEFF, the byte order mark, which would otherwise be
                // taken for the start of a damaged entry.
                ++pos_;
            } else if (text_.mid(pos_, 2) == QLatin1String("//")) {
                while (pos_ < text_.size() && text_[pos_] != u'\n')
                    ++pos_;
            } else if (text_.mid(pos_, 2) == QLatin1String("/*")) {
                int end = text_.indexOf(QLatin1String("*/"), pos_ + 2);
                int stop = end < 0 ? int(text_.size()) : end + 2;
                line_ += text_.mid(pos_, stop - pos_).count(u'\n');
                pos_ = stop;
            } else {
                return true;
            }
        }
        return false;
    }

    void skipPastSemicolon(int line)
    {
        qWarning("StringTable: damaged entry at %s line %d skipped", qPrintable(origin_), line);
        while (pos_ < text_.size() && text_[pos_] != u';') {
            if (text_[pos_] == u'\n')
                ++line_;
            ++pos_;
        }
        // At the end of the text this leaves pos_ one past the size, which the loop tests and
        // peek() allow for.
        ++pos_;
    }

    // The null character given at the end equals none of those the callers compare with, so they
    // need no bounds check of their own.
    QChar peek() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }

    // Held by reference, so the text must outlive the parser.
    const QString& text_;
    QString origin_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

} // namespace

StringTable StringTable::fromText(const QString& text, const QString& origin)
{
    StringTable table;
    table.entries_ = StringsParser(text, origin.isEmpty() ? QStringLiteral("<text>") : origin).entries();
    return table;
}

StringTable StringTable::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(file.readAll()), path);
}

const StringTable& StringTable::named(const QString& table)
{
    // Entries are never removed, and the shared pointer keeps each table at its address when the
    // hash grows, so returned references stay valid. The key is the path rather than the name:
    // after a change of resources folder the table is read afresh. A missing file is remembered as
    // an empty table.
    static QHash<QString, std::shared_ptr<const StringTable>> cache;
    QString path = Resources::pathFor(QStringLiteral("strings/%1.strings").arg(table));
    auto& entry = cache[path];
    if (!entry)
        entry = std::make_shared<const StringTable>(path.isEmpty() ? StringTable() : fromFile(path));
    return *entry;
}

QString StringTable::lookup(const QString& key, const QString& fallback) const
{
    auto it = entries_.constFind(key);
    if (it != entries_.cend())
        return *it;
    return fallback.isEmpty() ? key : fallback;
}

QString localized(const QString& table, const QString& key, const QString& value)
{
    return StringTable::named(table).lookup(key, value);
}

QString withArguments(const QString& format, std::initializer_list<QString> arguments)
{
    QString result;
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        // For "%@ of %@" with "2" and "9", the first match is at 0 and from becomes 2; the next is
        // at 6, so " of " is copied between them, giving "2 of 9". Arguments left over when no
        // placeholder remains are dropped.
        qsizetype at = format.indexOf(QLatin1String("%@"), from);
        if (at < 0)
            break;
        result += QStringView(format).mid(from, at - from);
        result += argument;
        from = at + 2;
    }
    result += QStringView(format).mid(from);
    return result;
}
