#pragma once
#include <QHash>
#include <QString>
#include <initializer_list>

// A table of user-visible texts keyed by their English text, read from a UTF-8 file of entries
//     "key" = "value";
// with C-style comments, backslash escapes (\" \\ \n \t \r \uXXXX) and the short form "key"; (the value
// is the key). The program's tables (vorlanLib, Quillo, vorlanLibOperations, Operations, FindPanel)
// live in strings/<table>.strings of the resources folder.
class StringTable {
public:
    StringTable() = default;

    // Parses the text; a damaged entry is logged (with the origin and line) and skipped.
    static StringTable fromText(const QString& text, const QString& origin = QString());
    // Reads a file; a missing or unreadable file gives an empty table.
    static StringTable fromFile(const QString& path);
    // The named table of the resources folder, read once per process.
    static const StringTable& named(const QString& table);

    // The entry for the key; else the fallback when it is not empty; else the key itself.
    QString lookup(const QString& key, const QString& fallback = QString()) const;
    bool contains(const QString& key) const { return entries_.contains(key); }
    int count() const { return int(entries_.size()); }

private:
    QHash<QString, QString> entries_;
};

// The text for key in the named table, falling back to value when it is not empty, else to the key.
QString localized(const QString& table, const QString& key, const QString& value = QString());

// A format with its "%@" placeholders filled in order by the arguments: only the format is searched,
// so an argument that itself holds "%@" stays as it is. Placeholders beyond the arguments are kept.
QString withArguments(const QString& format, std::initializer_list<QString> arguments);
