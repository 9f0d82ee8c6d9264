#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Where a document's archive lives on disk and how it is written there. A document is a package folder
// "Poster.quillo" holding the archive "document.quillo", or the archive itself as a plain file of that
// name; with backups on, the previous package is kept as "Poster~.quillo".
//
// Writing never leaves a document that no longer opens, nor a path without a document: the new archive
// is written completely beside its target (and synced) before anything is renamed, a first save's
// package included; with a backup the new package and the old one swap places in one step, and only
// then does the old one swap places with the backup, which is therefore replaced only by a complete
// one; on any failure the previous document stays where it was. What a killed save left behind
// (temporary files, staging folders) is removed by the next save or open of the document, except a
// staging folder holding the previous version, which becomes the backup, and a first save killed
// before its rename, whose complete package is the only copy of the document: the next open of the path
// puts it in place and opens it, the next save of the path keeps it as the backup.
//
// The archive inside a package is a regular file: a link or anything else in its place is refused
// when reading and replaced (never written through) when saving.
class DocumentFile {
public:
    static inline const char* const Extension = "quillo";
    static inline const char* const ArchiveName = "document.quillo";
    // Archives larger than this are not documents.
    static constexpr qint64 MaxArchiveSize = 512LL * 1024 * 1024;

    // The archive to read for a path given to open, and the path the document is named after.
    struct Location {
        QString archivePath;
        QString documentPath;
    };
    static Location locateForOpening(const QString& path);
    // The archive of a saved document's own path: a folder means its document.quillo.
    static QString archivePathOf(const QString& documentPath);
    // "Poster.quillo" gives "Poster~.quillo" beside it.
    static QString backupPathFor(const QString& packagePath);
    // The folders in which files named by the document read from archivePath may lie: the folder
    // holding the archive (the package, for a package) and, for a package, its backup beside it.
    // None when archivePath is not an absolute path.
    static QStringList foldersForNamedFiles(const QString& archivePath);
    // Whether the archive is a readable regular file (not a folder, a pipe or a device) within the size limit.
    static bool canRead(const QString& archivePath);
    // The whole archive, or a null array when it cannot be read, is too large or is not a regular file.
    static QByteArray readArchive(const QString& archivePath);
    // Removes the temporary files and staging folders that a save of the document at path, killed
    // before it ended, left beside it or inside its package; while no document is at the path, a
    // staging folder holding a complete archive stays.
    static void removeLeftoversOf(const QString& documentPath);
    // With no document at the path (a ".quillo" one), the newest complete package a killed first save
    // left beside it becomes the document, or its backup when the backup's path is free; true when one did.
    enum class Recovery { AsDocument, AsBackup };
    static bool recoverUnfinishedFirstSave(const QString& documentPath, Recovery recovery);

    struct SaveResult {
        bool ok = false;
        // The package written (or the plain file when there is none): the path a failure names.
        QString reportedPath;
        QString errorText;
        // A backup was asked for and could not be made; the document was saved without one.
        bool backupFailed = false;
        QString backupPath;
    };
    // Writes the archive for the document at path: into its package when path is a folder, as a new
    // package when nothing is there, as the plain file when a plain file is there (or no folder can be
    // made). With makeBackup, an existing package is kept as its backup.
    static SaveResult save(const QString& path, const QByteArray& archive, bool makeBackup);

    // Sets the modification time of the file or folder to now; nothing for an empty path.
    static bool updateDirectoryTime(const QString& path);

    // The steps of a save with a backup (a first save reaches Staged only), for tests that stop a save
    // between two of them.
    enum class SaveStep { Staged, Exchanged, BackedUp };
    static void setSaveStepObserver(void (*observer)(SaveStep));

private:
    static SaveResult saveIntoPackage(const QString& package, const QByteArray& archive);
    static SaveResult saveNewPackageWithBackup(const QString& package, const QByteArray& archive);
    static SaveResult saveWhereNoPackage(const QString& path, const QByteArray& archive);
};
