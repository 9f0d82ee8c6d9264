#pragma once
#include <QString>
#include <QStringList>
#include <sys/types.h>

// Folders the program makes are private to the user (0700) unless meant to be shared with a group
// (0755); never writable by others.
constexpr mode_t PrivateFolderMode = 0700;
constexpr mode_t SharedFolderMode = 0755;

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

// True at once when the path is a writable folder; otherwise makes each missing folder on the way to it
// with directoryOK, and answers false at the first that fails.
bool createWritableDirectory(const QString& path, mode_t mode = PrivateFolderMode);
