#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The folder one web export writes into, and what the export has written there. A file that is there
// already and that this export did not write is replaced only after the person said so, asked once for
// the whole export; pictures a document names are copied only from the document's own folder (its
// package and what lies beside it), each source once under one name.
class ExportFolder {
public:
    // documentFolder: the folder that holds the document; empty for a document never saved.
    ExportFolder(const QString& folder, const QString& documentFolder);

    const QString& path() const { return folder_; }
    QString imagesPath() const;
    // False when "images" is a link or not a folder: nothing is written through it.
    bool imagesFolderIsOwn() const;

    // Whether the file may be written: it is new, this export wrote it, or the person allowed replacing
    // (asked at the first such file). False from the first refusal on.
    bool mayWrite(const QString& path);
    // Asks once, before anything is written, about those of the paths that are there already.
    bool mayWriteAll(const QStringList& paths);
    void wrote(const QString& path) { written_.insert(path); }
    // Writes a file of the export: whole under its name or not at all (a failed export leaves no part of a
    // file under a final name), not synced one by one: finish syncs them all at once. False (and why)
    // when it could not be written.
    bool write(const QString& path, const QByteArray& bytes, QString* why = nullptr);
    // Flushes what the export wrote to the disk, once at its end.
    void finish();
    bool refused() const { return refused_; }

    // The name under "images" of the alternate picture at the absolute path, copied there when this
    // export has not yet; empty when it is left out, and why.
    QString copyPicture(const QString& source, QString* whyNot);

private:
    bool existsUnwritten(const QString& path) const;
    bool askToReplace(const QString& example);
    bool insideDocumentFolder(const QString& canonical) const;

    QString folder_;
    QString documentFolder_;
    QSet<QString> written_;
    QHash<QString, QString> copiedPictures_;  // canonical source -> name under images
    bool asked_ = false;
    bool replaceAllowed_ = false;
    bool refused_ = false;
    bool unsynced_ = false;
};
