#pragma once
#include <QString>
#include <QStringList>

// The folders in which the files a document names by path (an older page's background picture) may
// lie, while that document is read: its own folder, and for a package the backup folder beside it. A
// named path that leads anywhere else, through "..", a link or an absolute path, is treated as a file
// that is not there, so a document cannot make the program read, show or save a file of its choosing.
class NamedFileFolders {
public:
    enum AnywhereTag { Anywhere };
    // The folders allowed while the object lives; scopes nest, the innermost one counts.
    class Scope {
    public:
        explicit Scope(QStringList folders);
        // Any path, as for a file the person chose.
        explicit Scope(AnywhereTag);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class NamedFileFolders;
        QStringList folders_;
        bool anywhere_ = false;
        const Scope* outer_;
    };

    // The existing file a document names, its links resolved, relative to the first folder; empty
    // when it is missing or lies outside every allowed folder. Outside a scope, or in one that allows
    // any path, the path itself.
    static QString resolve(const QString& namedPath);
};
