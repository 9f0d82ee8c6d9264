#pragma once
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>

class Pasteboard;
class Pattern;

// Pattern files and the pattern pasteboard type: both hold the typed-stream archive of one pattern.
// Names that come from outside become file names and PostScript names, so only safe ones are taken.
class PatternFiles {
public:
    // A name from outside: a PostScript name of ASCII letters, digits, "_", "-" and ".", not starting
    // with "." and at most Pattern::MaxNameLength long.
    static bool isAcceptableName(const QString& name);
    // The pattern file of the name in the folder; empty when the name is not acceptable or the path
    // would leave the folder.
    static QString fileInFolder(const QString& folder, const QString& name);
    // Tells the user that a pattern's name cannot be taken.
    static void refuseName(const QString& name);
    static QByteArray data(const Pattern& pattern);
    // Raises when the data is damaged.
    static Ref<Pattern> fromData(const QByteArray& data);
    static bool write(const Pattern& pattern, const QString& path);
    // Writes the user's copy; the first failure of a session is shown to the user.
    static bool writeOwn(const Pattern& pattern);
    // Null when the file cannot be read; raises when it is damaged. With offerRename, a stored name
    // that differs from an acceptable file name may be changed to it (the user is asked).
    static Ref<Pattern> read(const QString& path, bool offerRename);
    // A second reading of the file's bytes; a failure this time reaches the caller.
    static Ref<Pattern> readOld(const QString& path);
    static bool writeToPasteboard(const Pattern& pattern, Pasteboard* pasteboard);
    // Null when the pasteboard holds no pattern, a damaged one or one whose name cannot be taken.
    static Ref<Pattern> readFromPasteboard(Pasteboard* pasteboard);
    // The alerts' texts, from the vorlanLib table.
    static QString alertText(const char* english);
};
