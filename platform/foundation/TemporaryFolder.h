#pragma once
#include <QString>
#include <QStringList>
#include <sys/types.h>

// The program's private temporary folder. It is made on first use with mkdtemp (mode 0700, a name no
// one can guess) under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and made anew when it has gone. It is
// removed only while it is still the folder that was made, and links inside it are removed, never
// followed.
class TemporaryFolder {
public:
    explicit TemporaryFolder(QString prefix = QStringLiteral("Quillo"));
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder, made when needed; empty when no folder could be made.
    QString path();
    // The folder made last, whether or not it is still there; empty before the first path().
    const QString& madePath() const { return path_; }
    // Removes the folder with everything in it; answers whether it is gone.
    bool remove();

    // Where the folder may go, in order of preference.
    static QStringList parentCandidates();

private:
    bool isStillOurs() const;
    bool make();

    QString prefix_;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
