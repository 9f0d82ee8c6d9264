#pragma once
#include "platform/foundation/Ref.h"
#include <QMap>
#include <QString>

class Pattern;

// The process-wide table from name to pattern, loaded from the four folders the first time it is used.
// The first file that supplies a name wins: the user's folder, then the network library, the local
// library and the program's own patterns.
class PatternRegistry {
public:
    using Table = QMap<QString, Ref<Pattern>>;

    static Table& table();
    // Forgets the table, so that the next use loads the folders again.
    static void forget();
    static Ref<Pattern> named(const QString& name);
    // NO for the empty name.
    static bool exists(const QString& name);
    // Makes the named pattern the current colour; a pattern that fails is logged and drawing goes on.
    static void setNamed(const QString& name);
    // Registers a new pattern and writes its file into the user's folder; NO when the name is taken.
    static bool add(const Ref<Pattern>& pattern);
    // Puts the pattern into the table under its name, in place of any of that name, and writes its file
    // into the user's folder.
    static void enter(const Ref<Pattern>& pattern);
    // A dropped pattern handed out by the editor's preview (XUID 1) is registered when its name is free;
    // answers the registered pattern of its name. Others come back unchanged.
    static Ref<Pattern> check(const Ref<Pattern>& pattern);
    // Deletes a pattern's file and forgets it; "Default_Pattern" stays (with an alert).
    static bool remove(const Ref<Pattern>& pattern);

    // ---- Folders; an empty answer means there is none.
    static QString userFolder();
    static QString libraryFolder(bool network);
    static QString ownFolder();
    static QString folderFor(int whereStored);
    static QString pathFor(const Pattern& pattern);
    static void load(Table& table);
    static void loadFolder(const QString& folder, Table& table, int whereStored);
};
