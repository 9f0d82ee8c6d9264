/*
 * Hands out a private temporary folder, made when path() is first called and again when the
 * remembered one no longer passes isStillOurs(). make() records the folder's device and inode, and
 * both isStillOurs() and remove() compare with them, so another folder under the same name is
 * neither used nor emptied. Removal works through open descriptors, so what is emptied is the
 * folder that was checked.
 */
#include "platform/foundation/TemporaryFolder.h"
#include "platform/foundation/FolderHelpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Deeper trees than this are not ours: the program writes flat files into the folder.
constexpr int deepestFolder = 64;

bool usableParent(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Collects the names before the caller removes anything, so that unlinking does not disturb a
// running readdir.
std::vector<std::string> entryNames(int folder)
{
    std::vector<std::string> names;
    // closedir also closes the descriptor under it, so the listing gets a duplicate and the caller
    // keeps its own. The two share one read position, so a second listing of the same descriptor
    // would not start at the beginning.
    int listing = ::dup(folder);
    if (listing < 0) return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

// Removes everything inside the open folder. Entries are examined without following links: a link is
// unlinked itself, whatever it points at.
void removeEntries(int folder, int depth)
{
    for (const std::string& name : entryNames(folder)) {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(folder, name.c_str(), 0);
            continue;
        }
        // A folder skipped here keeps those above it from being removed, as AT_REMOVEDIR takes
        // only empty ones, and remove() then answers false.
        if (depth >= deepestFolder) continue;
        // The entry may have changed since fstatat; these flags make the open fail if a link or a
        // file has taken its place.
        int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        removeEntries(sub, depth + 1);
        ::close(sub);
        ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

}

TemporaryFolder::TemporaryFolder(QString prefix) : prefix_(std::move(prefix)) {}

QStringList TemporaryFolder::parentCandidates()
{
    QStringList parents;
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        QString path = qEnvironmentVariable(variable);
        if (usableParent(path)) parents << QDir::cleanPath(path);
    }
    // Added without the test the others pass, so the list is never empty.
    parents << QStringLiteral("/tmp");
    parents.removeDuplicates();
    return parents;
}

QString TemporaryFolder::path()
{
    if (!path_.isEmpty() && isStillOurs()) return path_;
    if (make()) return path_;
    qWarning("Couldn't create a private temporary folder in %s", qPrintable(parentCandidates().join(", ")));
    // Forgets a folder that failed the check, so that a later remove() has nothing to do.
    path_.clear();
    return {};
}

bool TemporaryFolder::make()
{
    for (const QString& parent : parentCandidates()) {
        const QString made = makeUniqueFolder(parent, prefix_ + QLatin1Char('-'));
        if (made.isEmpty()) continue;
        struct stat st;
        if (::lstat(QFile::encodeName(made).constData(), &st) != 0) continue;
        path_ = made;
        device_ = st.st_dev;
        inode_ = st.st_ino;
        return true;
    }
    return false;
}

bool TemporaryFolder::isStillOurs() const
{
    struct stat st;
    if (::lstat(QFile::encodeName(path_).constData(), &st) != 0) return false;
    // The mask 07777 takes in the setuid, setgid and sticky bits, so a change to those counts as
    // well as one to the ordinary permissions.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == PrivateFolderMode
        && st.st_dev == device_ && st.st_ino == inode_;
}

// path_ is kept after a removal: the next path() finds the folder missing and makes another.
bool TemporaryFolder::remove()
{
    if (path_.isEmpty()) return true;
    QFileInfo info(path_);
    QByteArray parentPath = QFile::encodeName(info.path());
    QByteArray name = QFile::encodeName(info.fileName());
    // The open parent serves both openat and unlinkat, so both act in the same folder even if its
    // path is renamed in between.
    int parent = ::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    bool gone = false;
    int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (folder >= 0 && ::fstat(folder, &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) {
        removeEntries(folder, 0);
        gone = ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
    } else if (folder < 0 && errno == ENOENT) {
        // A folder that is already gone counts as removed. errno is still openat's here, since a
        // negative descriptor skips the fstat.
        gone = true;
    }
    if (folder >= 0) ::close(folder);
    ::close(parent);
    return gone;
}
