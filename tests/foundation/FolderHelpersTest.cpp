/*
 * Checks the helpers that find, name and create folders, and the permissions of the folders they
 * make. Expected modes are compared with what stat reports through modeOf. The Umask guard removes
 * the process's own mask for one test, so that a mode seen there comes from the helpers alone.
 */
#include "platform/foundation/FolderHelpers.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type,
    // so results compare directly with modes such as 0700.
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st.st_mode & 07777;
}

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

TEST(FolderHelpers, PathsToMake)
{
    QTemporaryDir root;
    const QString base = root.path();
    // The nearest existing ancestor is the answer here; the names below it, outermost first, are
    // what directoriesToAdd lists. A base that is not an ancestor gives an empty list.
    EXPECT_EQ(existingPath(base + "/a/b/c"), base);
    EXPECT_EQ(existingPath(base), base);
    EXPECT_EQ(directoriesToAdd(base + "/a/b/c", base), QStringList({"a", "b", "c"}));
    EXPECT_EQ(directoriesToAdd(base, base), QStringList());
    EXPECT_EQ(directoriesToAdd(base + "/a", "/elsewhere"), QStringList());
    EXPECT_EQ(directoriesToAdd(base + "/a", ""), QStringList());

    EXPECT_TRUE(createWritableDirectory(base + "/a/b/c"));
    EXPECT_EQ(modeOf(base + "/a"), mode_t(0700));
    EXPECT_EQ(modeOf(base + "/a/b/c"), mode_t(0700));
    EXPECT_TRUE(createWritableDirectory(base + "/a/b")) << "an existing folder";

    QFile file(base + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(directoryOK(base + "/plain"));
    EXPECT_FALSE(createWritableDirectory(base + "/plain/below"));
}

TEST(FolderHelpers, FoldersAreMadePrivateOrSharedWhateverTheUmaskAndModeAsked)
{
    Umask permissive(0);
    QTemporaryDir root;
    struct Case {
        mode_t asked;
        mode_t made;
    };
    // Only the shared mode yields a folder others can enter. A plain mkdir with 0775 under mask 0
    // would give 0775, but makeFolder must give 0700, as for 0777.
    const Case cases[] = {{PrivateFolderMode, 0700}, {SharedFolderMode, 0755}, {0777, 0700}, {0775, 0700}};
    int n = 0;
    for (const Case& test : cases) {
        const QString folder = root.filePath(QString::number(n++));
        ASSERT_TRUE(makeFolder(folder, test.asked));
        EXPECT_EQ(modeOf(folder), test.made) << std::oct << test.asked;
        const QString unique = makeUniqueFolder(root.path(), QStringLiteral("u-"), test.asked);
        ASSERT_FALSE(unique.isEmpty());
        EXPECT_TRUE(QFileInfo(unique).fileName().startsWith("u-"));
        EXPECT_EQ(modeOf(unique), test.made) << std::oct << test.asked;
    }
    EXPECT_TRUE(createWritableDirectory(root.filePath("deep/er")));
    EXPECT_EQ(modeOf(root.filePath("deep")), mode_t(0700));

    // Folder "0" was made by the first round of the loop.
    EXPECT_FALSE(makeFolder(root.filePath("0"), PrivateFolderMode)) << "it exists";
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(makeUniqueFolder(root.filePath("no such parent"), QStringLiteral("u-")).isEmpty());
}

}
