/*
 * Checks that AtomicFile::write either replaces the whole target or reports failure and leaves the
 * old file as it was. Tests work in a temporary folder of their own, where writeOld first puts a
 * file. The size-limit test forks, since a limit set in the test process itself would hold for
 * later tests too.
 */
#include "platform/foundation/AtomicFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeOld(const QString& path)
{
    ASSERT_TRUE(AtomicFile::write(path, "old contents"));
}

TEST(AtomicFileTest, AWriteCutShortByAFileSizeLimitFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    writeOld(path);

    // The limit applies only to a child, which reports the outcome through its exit status.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write past the
        // limit fail with EFBIG, an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The 1048576 bytes cannot fit in 4096. Status 0 means the write failed as wanted, and
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(AtomicFile::write(path, QByteArray(1 << 20, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was reported as success";
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"target"}) << "a partial file was left behind";
}

TEST(AtomicFileTest, AnUnwritableTargetFailsWithAReason)
{
    QTemporaryDir dir;
    writeOld(dir.filePath("plain"));
    QString error;
    // plain is a file, so no path can lead through it, whoever runs the test.
    EXPECT_FALSE(AtomicFile::write(dir.filePath("plain/inside"), "new", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AtomicFileTest, ReplacesContentsAndSetsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    writeOld(path);
    ASSERT_TRUE(AtomicFile::write(path, "new", nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readAll(path), "new");
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(path) & others);
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
}

}
