#pragma once
#include <QString>

// Finds the program's resources folder (interface files, string tables, images, libraries). In order:
// $QUILLO_RESOURCES; beside the executable (../share/quillo/resources, resources, ../resources), when it
// holds the interface files (the build folder's resources hold only the tool bundles it builds); the
// folder the program was built with (setBuiltInDirectory); $QUILLO_SOURCE_DIR/resources.
class Resources {
public:
    // The first of the candidate folders that exists, or an empty string when none does.
    static QString directory();
    // The path of a resource named relative to the folder; empty when there is no folder or the name
    // would lead outside it.
    static QString pathFor(const QString& relativePath);
    // Whether the file lies in one of the program's resources folders (its samples, tutorials, manual):
    // such a file is never written over.
    static bool holds(const QString& path);
    // The source tree's resources folder, which the program passes in at start.
    static void setBuiltInDirectory(const QString& path);
};
