#pragma once
#include <QString>
#include <QStringList>
#include <sys/types.h>

// Folders the program makes are private to the user (0700) unless meant to be shared with a group
// (0755); never writable by others.
constexpr mode_t PrivateFolderMode = 0700;
constexpr mode_t SharedFolderMode = 0755;

// Makes one folder with the given mode (never one writable by others, whatever it is asked); answers
// whether it was made now. An existing file or folder at the path makes it fail, errno telling why.
bool makeFolder(const QString& path, mode_t mode);

// Makes a new folder of a name no one can guess, prefix followed by six random characters, in parent,
// with the given mode; answers its path, or an empty one with errno telling why.
QString makeUniqueFolder(const QString& parent, const QString& prefix, mode_t mode = PrivateFolderMode);

// True when the path is a folder; otherwise tries to make it one (one level) with the given mode and
// answers whether that worked. A plain file at the path makes it fail.
bool directoryOK(const QString& path, mode_t mode = PrivateFolderMode);

// The path with its last components stripped until what is left exists; empty when nothing does.
QString existingPath(const QString& path);

// The names of the folders below `existing` on the way to `path`, outermost first; empty when either is
// empty or `existing` does not lead to `path`.
QStringList directoriesToAdd(const QString& path, const QString& existing);

// The path without the slashes that end it; "/" stays "/".
QString withoutTrailingSlashes(QString path);

// The path or name without the extension of its last component: "a/b.c" gives "a/b"; a name that only
// starts with a dot (".profile") has none.
QString withoutExtension(const QString& path);

// True at once when the path is a writable folder; otherwise makes each missing folder on the way to it
// with directoryOK, and answers false at the first that fails.
bool createWritableDirectory(const QString& path, mode_t mode = PrivateFolderMode);
