#pragma once
#include <QString>

// The shared library folders beside the user's own: the local library of a site and the network
// library of a group. Each is named by a setting, else by an environment variable; the local library
// has a default folder, the network library none (an empty answer means there is none).
class LibraryFolders {
public:
    static inline const QString LocalLibrarySetting = QStringLiteral("LocalLibraryDirectory");
    static inline const char* const LocalLibraryVariable = "QUILLO_LOCAL_LIBRARY";
    static inline const QString DefaultLocalLibrary = QStringLiteral("/usr/local/share");
    static inline const QString NetworkLibrarySetting = QStringLiteral("NetworkLibraryDirectory");
    static inline const char* const NetworkLibraryVariable = "QUILLO_NETWORK_LIBRARY";
    // The program's folder inside a library.
    static inline const QString ProgramFolder = QStringLiteral("Quillo");

    static QString localLibrary();
    static QString networkLibrary();
};
