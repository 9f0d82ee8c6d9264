/*
 * Checks the life of the application's private temporary folder: where it is made and with which
 * mode and owner, that it is made again after it has vanished, and what its removal leaves alone.
 * Some tests go through the application, whose terminate() removes the folder; others use a
 * TemporaryFolder of their own and call remove() directly. The places named by path() belong to
 * the fixture and stand in for the runtime and temporary folders of the system.
 */
#include "AppTestSupport.h"
#include "platform/foundation/TemporaryFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& contents = "keep")
{
    // The file is closed, and its contents flushed, when the QFile goes out of scope, so the file
    // is complete once the helper returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

mode_t folderModeOf(const QString& path)
{
    // lstat describes a link itself and not its target, and the mask keeps the setuid, setgid and
    // sticky bits. A comparison with 0700 therefore also fails when one of those is set.
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 07777;
}

class TemporaryFolderTest : public AppTest {};

TEST_F(TemporaryFolderTest, IsPrivateUnguessableAndUnderTheRuntimeFolder)
{
    QString folder = app->temporaryDirectory();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).path(), path("runtime"));
    EXPECT_EQ(folderModeOf(folder), mode_t(0700));
    EXPECT_EQ(QFileInfo(folder).ownerId(), ::getuid());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("Quillo-"));
    EXPECT_EQ(app->temporaryDirectory(), folder) << "made once";

    TemporaryFolder other;
    EXPECT_NE(other.path(), folder) << "each folder has a name of its own";
    EXPECT_TRUE(other.remove());
}

TEST_F(TemporaryFolderTest, FallsBackToTmpdirAndIsMadeAnewWhenGone)
{
    // The variable names a folder that was not made, which leaves the temporary folder as the
    // place to use.
    qputenv("XDG_RUNTIME_DIR", path("missing").toUtf8());
    TemporaryFolder folder;
    QString first = folder.path();
    EXPECT_EQ(QFileInfo(first).path(), path("tmp"));
    // The folder is deleted behind the object's back; the next path() has to notice this and make
    // a usable one.
    ASSERT_TRUE(QDir(first).removeRecursively());
    QString second = folder.path();
    EXPECT_TRUE(QFileInfo(second).isDir());
    EXPECT_EQ(folderModeOf(second), mode_t(0700));
    EXPECT_TRUE(folder.remove());
}

TEST_F(TemporaryFolderTest, QuittingRemovesItWithoutFollowingPlantedLinks)
{
    QString folder = app->temporaryDirectory();
    QString outside = path("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/deeper"));
    writeFile(outside + "/precious.txt");
    writeFile(outside + "/deeper/precious.txt");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub/inner"));
    writeFile(folder + "/well.eps");
    writeFile(folder + "/sub/inner/frame.tiff");
    // One link points to a folder and lies at the top, the other points to a file and lies a level
    // down. Removal has to unlink both and never descend through the first.
    ASSERT_TRUE(QFile::link(outside, folder + "/linkToFolder"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", folder + "/sub/linkToFile"));

    app->terminate();

    EXPECT_TRUE(app->isTerminating());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(outside + "/precious.txt").isFile());
    EXPECT_TRUE(QFileInfo(outside + "/deeper/precious.txt").isFile());
}

TEST_F(TemporaryFolderTest, LeavesAFolderPutInItsPlace)
{
    TemporaryFolder folder;
    QString made = folder.path();
    // The new folder has the same path as the one that was made but is a different folder, so the
    // name alone cannot decide whether remove() may delete it.
    ASSERT_TRUE(QDir().rename(made, path("moved")));
    ASSERT_TRUE(QDir().mkdir(made));
    writeFile(made + "/someone-elses.txt");

    EXPECT_FALSE(folder.remove());
    EXPECT_TRUE(QFileInfo(made + "/someone-elses.txt").isFile());

    ASSERT_TRUE(QDir(made).removeRecursively());
    ASSERT_TRUE(QFile::link(path("outside-target"), made));
    EXPECT_FALSE(folder.remove()) << "a link in its place is not followed";
    // isSymLink looks at the link itself, so it holds even though nothing was made at the target.
    EXPECT_TRUE(QFileInfo(made).isSymLink());
}

}
