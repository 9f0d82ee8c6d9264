#pragma once
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>

// The desktop's side of the program: opening addresses in the user's browser or mail program, and files
// in the desktop's program for their type.
class Workspace {
public:
    // Opens http, https, ftp and mailto addresses through the desktop; answers NO, opening nothing,
    // for an address of any other scheme or one that does not parse.
    static bool openURL(const QString& address);
    // Whether the address is one the program lets the desktop open.
    static bool isOpenableURL(const QUrl& url);
    // Tests replace the desktop with a recorder; an empty function restores it.
    static void setURLOpener(std::function<bool(const QUrl&)> opener);
    // Opens a file in the desktop's program for its type (an exported page in the user's browser);
    // answers NO when there is no such file.
    static bool openFile(const QString& path);
    static void setFileOpener(std::function<bool(const QString&)> opener);
    // The desktop icon theme's icon for the file's type (by its name), `side` pixels square; null when
    // the theme has none for the type or its generic kind.
    static QImage iconForFile(const QString& path, int side);
};
