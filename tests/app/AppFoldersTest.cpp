/*
 * Checks where the application finds and makes its folders, which directory it starts from, and
 * how it keeps the page set-up in the library. The answers depend on environment variables,
 * settings and what exists on disk. The fixture points the variables at subfolders of one
 * temporary root, so a test changes a variable or setting and asks again.
 */
#include "AppTestSupport.h"
#include "app/printing/PrintInfoStore.h"
#include "graphics/LibraryFolders.h"
#include "graphics/VDDefaults.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    // Masks off the file type and keeps the permission bits: a folder with st_mode 040700 gives
    // 0700.
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st.st_mode & 07777;
}

class AppFolders : public AppTest {};

TEST_F(AppFolders, TheLibraryLiesInTheDataFolderUnlessTheSavePathNamesAFolder)
{
    const QString library = path("data/Quillo");
    EXPECT_EQ(app->libraryDirectory(), library);
    // The fixture makes only the data folder, so the application itself made the folder below it,
    // open to its owner alone.
    EXPECT_EQ(modeOf(library), mode_t(0700));
    EXPECT_EQ(VDGetDefaultStringValue(QStringLiteral("DefaultSavePath")), library)
        << "registered once the application can answer it";

    // A setting that names no existing folder is passed over. The tmp folder used next was made by
    // the fixture, so it is accepted.
    VDWriteDefaultStringValue(QStringLiteral("DefaultSavePath"), path("no such folder"));
    EXPECT_EQ(app->libraryDirectory(), library);
    VDWriteDefaultStringValue(QStringLiteral("DefaultSavePath"), path("tmp"));
    EXPECT_EQ(app->libraryDirectory(), path("tmp"));
    // With false the setting is left out, and the library is answered although the setting names a
    // valid folder.
    EXPECT_EQ(app->libraryDirectory(false), library);
    EXPECT_EQ(ApplicationServices::shared().libraryDirectory(true), path("tmp"));
}

TEST_F(AppFolders, WithoutAHomeThereIsNoLibraryAndNothingIsMadeElsewhere)
{
    qunsetenv("XDG_DATA_HOME");
    // Kept so that it can be put back at the end: the environment outlasts the test, and SetUp
    // sets XDG_DATA_HOME anew but not HOME.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("HOME");
    // A program started without a home registers no save folder either.
    UserDefaults::resetStandardUserDefaults();
    // SetUp has already registered a save folder, so registration is repeated on an empty store,
    // now without a home.
    DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    EXPECT_EQ(VDGetDefaultStringValue(QStringLiteral("DefaultSavePath")), "");
    EXPECT_EQ(app->libraryDirectory(), "");
    EXPECT_EQ(app->imageDirectory(), "");
    EXPECT_EQ(app->printInfoPath(), "");
    EXPECT_EQ(app->templateDirectory(false), "");
    qputenv("HOME", home);
}

TEST_F(AppFolders, ProductFoldersAreMadeInTheLibraries)
{
    EXPECT_EQ(app->imageDirectory(), path("data/Quillo/QuilloImages"));
    EXPECT_TRUE(QFileInfo(app->imageDirectory()).isDir());
    EXPECT_EQ(app->templateDirectory(false), path("data/Quillo/Templates"));
    EXPECT_EQ(app->printInfoPath(), path("data/Quillo/OS_PrintInfo"));

    const QString localTemplates = path("local/Quillo/Templates");
    EXPECT_EQ(app->templateDirectory(true), localTemplates);
    EXPECT_EQ(modeOf(localTemplates), mode_t(0755)) << "the local library is shared";
    EXPECT_EQ(modeOf(path("local/Quillo")), mode_t(0755));
    VDWriteDefaultStringValue(LibraryFolders::LocalLibrarySetting, path("elsewhere"));
    EXPECT_EQ(app->templateDirectory(true), localTemplates) << "computed once";
    EXPECT_EQ(app->localLibrary(), path("elsewhere")) << "the setting comes before the environment";
}

TEST_F(AppFolders, GroupArtIsTheSettingOnlyWhenItExists)
{
    EXPECT_EQ(app->localDirectory(), path("local/Quillo/QuilloImages")) << "the registered folder does not exist";
    VDWriteDefaultStringValue(QStringLiteral("GroupArtDirectory"), path("tmp"));
    EXPECT_EQ(app->localDirectory(), path("tmp"));
}

TEST_F(AppFolders, CurrentDirectoryIsTheDocumentsThenTheOpenPanelsThenHome)
{
    EXPECT_EQ(app->currentDirectory(), QDir::homePath());
    // The panel's directory does not count by itself; it is used once the opened-document flag is
    // set as well.
    app->setOpenPanelDirectory(path("tmp"));
    EXPECT_EQ(app->currentDirectory(), QDir::homePath()) << "no document opened through the panel yet";
    app->setHaveOpenedDocument(true);
    EXPECT_EQ(app->currentDirectory(), path("tmp"));
}

TEST_F(AppFolders, PageSetUpIsKeptInTheLibrary)
{
    EXPECT_TRUE(app->defaultPrintInfo()->isEqual(PrintInfo::defaultPrintInfo().get())) << "no file yet";
    Ref<PrintInfo> landscape = PrintInfo::defaultPrintInfo();
    landscape->setOrientation(PrintInfo::Landscape);
    landscape->setLeftMargin(20);
    // saveDefaultPrintInfo takes no argument and stores the shared object, so the changed one has
    // to be made shared first.
    PrintInfo::setSharedPrintInfo(landscape);

    EXPECT_TRUE(app->saveDefaultPrintInfo());
    Ref<PrintInfo> stored = app->defaultPrintInfo();
    EXPECT_TRUE(stored->isEqual(landscape.get()));
    // Equal content in a different object shows that the page set-up was read back from the file.
    EXPECT_NE(stored.get(), landscape.get());
    PrintInfo::setSharedPrintInfo(nullptr);
}

TEST_F(AppFolders, PageSetUpThatCannotBeReadOrSavedIsHandled)
{
    QFile damaged(app->printInfoPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x04\x0bstreamtyped garbage");
    damaged.close();
    // The store answers null for a damaged file, and the application turns that into the default
    // page set-up. The single question counted at the end shows that neither read raised an alert.
    EXPECT_EQ(PrintInfoStore::read(app->printInfoPath()), nullptr);
    EXPECT_TRUE(app->defaultPrintInfo()->isEqual(PrintInfo::defaultPrintInfo().get()));

    presenter.answerAlert(NSAlertDefaultReturn);
    // The damaged file has to go first, since mkpath cannot make a folder where a file stands.
    ASSERT_TRUE(QFile::remove(app->printInfoPath()));
    ASSERT_TRUE(QDir().mkpath(app->printInfoPath() + "/blocked"));
    EXPECT_FALSE(app->saveDefaultPrintInfo()) << "a folder stands where the file goes";
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().front().title, "Save Page Layout");
    EXPECT_EQ(presenter.questions().front().message, "Can't save file.");
}

}
