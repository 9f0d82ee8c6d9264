/*
 * Checks where patterns are found, which names they may have and how they travel through files,
 * the pasteboard, saved pages and PostScript output. The fixture lays out four folders under one
 * temporary root and points the services, settings and environment at them, and tests plant files
 * there. Loaded patterns stay in a registry shared by the process, so a test that changes files
 * after a lookup calls forgetRegistry() to have the folders read again. Alerts are answered from a
 * queue filled beforehand. Two tests hand a saved page to a second process through environment
 * variables.
 */
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/PatternServices.h"
#include "effects/model/MetaGraphic.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "graphics/LibraryFolders.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/foundation/Resources.h"
#include "tests/effects/PatternTestSupport.h"
#include "tests/support/ChildTestRun.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Four pattern folders of a test's own: the user's library, the network and local libraries and the
// program's resources, and a scripted presenter for the alerts.
class PatternFolders : public ::testing::Test {
protected:
    // The settings name the library roots, and "Quillo/patterns" is looked for below them. The
    // user's patterns lie in "user/patterns", which is not made here, so tests that plant files
    // there create it first.
    PatternFolders()
    {
        for (const char* name : {"user", "network/Quillo/patterns", "local/Quillo/patterns", "resources/patterns"})
            QDir().mkpath(root.filePath(QLatin1String(name)));
        services.library = root.filePath(QStringLiteral("user"));
        settings.set(LibraryFolders::NetworkLibrarySetting, root.filePath(QStringLiteral("network")));
        settings.set(LibraryFolders::LocalLibrarySetting, root.filePath(QStringLiteral("local")));
        // An environment variable holds for the whole process, so the destructor removes it again
        // for the tests that follow.
        qputenv("QUILLO_RESOURCES", QFile::encodeName(root.filePath(QStringLiteral("resources"))));
        Presenter::setCurrent(&presenter);
    }
    // The body runs before the members are destroyed, so the current presenter is cleared while
    // the object still exists.
    ~PatternFolders() override
    {
        Presenter::setCurrent(nullptr);
        qunsetenv("QUILLO_RESOURCES");
    }

    // A square of 20 set 2 in from each edge of a 24 by 24 box. With the default step the tiles
    // meet edge to edge; tests pass another step to tell patterns of the same name apart.
    static Ref<Pattern> square(const QString& name, float step = 24)
    {
        Ref<Graphic> tile = Graphic::make<Rectangle>();
        tile->setBounds(NSMakeRect(2, 2, 20, 20));
        const float box[4] = {0, 0, 24, 24};
        return makeRef<Pattern>(name, box, 1, step, step, QList<Ref<Graphic>>{tile});
    }
    // Writes a pattern file of the pattern under the file name into a folder of the test.
    QString place(const char* folder, const QString& fileName, const Ref<Pattern>& pattern)
    {
        // The file name and the name inside the pattern are given separately, so a test can make
        // them differ.
        const QString path = QDir(root.filePath(QLatin1String(folder))).filePath(fileName + QStringLiteral(".pattern"));
        QFile file(path);
        // An ASSERT cannot be used here, as it returns without a value and this function returns a
        // string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and flushed when it goes out of scope on return, so callers can read
        // it at once.
        file.write(Pattern::dataForPattern(*pattern));
        return path;
    }
    QString userFolder() const { return root.filePath(QStringLiteral("user/patterns")); }

    // Declared first and so destroyed last: the folders outlast the services and settings that
    // point to them.
    QTemporaryDir root;
    PatternServicesForTest services;
    TestSettings settings;
    ScriptedPresenter presenter;
};

TEST_F(PatternFolders, TheFirstFolderToSupplyANameWins)
{
    // Listed in the order of search, which is also the order of the codes checked below.
    const char* folders[] = {"user/patterns", "network/Quillo/patterns", "local/Quillo/patterns", "resources/patterns"};
    QDir().mkpath(userFolder());
    // Each folder supplies "Shared" with its own step, and a name of its own.
    for (int i = 0; i < 4; ++i) {
        // The step tells which folder won: 10 for the user's, 11 for the network, 12 for the local
        // library and 13 for the program.
        place(folders[i], QStringLiteral("Shared"), square(QStringLiteral("Shared"), 10 + i));
        place(folders[i], QStringLiteral("Own%1").arg(i), square(QStringLiteral("Own%1").arg(i)));
    }
    // One "Shared", however many folders supply it, and the four names of their own.
    EXPECT_EQ(Pattern::patternCount(), 5);
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("Shared"))->xStep(), 10) << "the user's folder first";
    const int codes[] = {Pattern::UserFolder, Pattern::NetworkLibrary, Pattern::LocalLibrary, Pattern::ApplicationFolder};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pattern::patternForName(QStringLiteral("Own%1").arg(i))->whereStored(), codes[i]);

    // Without this the pattern already loaded, with step 10, would still answer after its file is
    // gone.
    Pattern::forgetRegistry();
    QFile::remove(QDir(userFolder()).filePath(QStringLiteral("Shared.pattern")));
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("Shared"))->xStep(), 11) << "then the network library";
    Pattern::forgetRegistry();
    // The network file is still on disk; emptying the setting takes its folder out of the search,
    // so the step becomes 12.
    settings.set(LibraryFolders::NetworkLibrarySetting, QString());
    EXPECT_EQ(Pattern::getLocalLibDirAlternate(true), QString()) << "no network library";
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("Shared"))->xStep(), 12) << "then the local library";
}

TEST_F(PatternFolders, DamagedFilesAndUnsafeNamesAreSkippedWhileLoading)
{
    QFile damaged(root.filePath(QStringLiteral("resources/patterns/Broken.pattern")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts like an archive and then turns to garbage, so the failure comes from decoding and
    // loading has to survive it.
    damaged.write("\x04\x0bstreamtyped\x81\xe8\x03\x84garbage");
    damaged.close();
    place("resources/patterns", QStringLiteral("Dots"), square(QStringLiteral("Dots")));
    // The file name is acceptable but the name inside is not, and it is the inner one that
    // decides.
    place("resources/patterns", QStringLiteral("Slash"), square(QStringLiteral("a/b")));
    // Just "Dots" is left: the two bad files neither count nor stop the others from loading.
    EXPECT_EQ(Pattern::patternCount(), 1);
    EXPECT_TRUE(Pattern::patternExists(QStringLiteral("Dots")));
    EXPECT_FALSE(Pattern::patternExists(QString()));
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("")));
}

// What is not a regular file of a pattern's size is passed over before any of it is read: a sparse
// file of 600 MB (which would otherwise be read whole and fail to decode), a pipe that nothing writes
// to and a folder.
TEST_F(PatternFolders, OnlyRegularFilesOfAPatternsSizeAreRead)
{
    const QString folder = root.filePath(QStringLiteral("user"));
    const QString huge = folder + QStringLiteral("/Huge.pattern");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The opening bytes look like an archive, so they give no ground for refusing the file; its
    // size does.
    file.write("\x04\x0bstreamtyped\x81\xe8\x03\x84");
    // Extends the file without writing the data, so the test needs little disk space where sparse
    // files are supported.
    ASSERT_TRUE(file.resize(600LL * 1024 * 1024));
    file.close();
    const QString pipe = folder + QStringLiteral("/Pipe.pattern");
    // Opening a pipe to read blocks until someone writes, so a reader that did not check the file
    // type first would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString inner = folder + QStringLiteral("/Folder.pattern");
    ASSERT_TRUE(QDir().mkpath(inner));
    for (const QString& path : {huge, pipe, inner}) {
        SCOPED_TRACE(qPrintable(path));
        Ref<Pattern> pattern;
        // The reference is declared outside so that the result can be looked at after the macro.
        // Passing false keeps the reader from asking about names.
        EXPECT_NO_THROW(pattern = Pattern::readPatternFromFile(path, false));
        EXPECT_FALSE(pattern);
    }
}

TEST_F(PatternFolders, AcceptableNames)
{
    // Hyphens, dots and digits are fine inside a name, as in the first case, but "123" and
    // ".hidden" show that they cannot all begin one. Characters with a meaning in paths or
    // PostScript, such as the slash, parenthesis and percent sign, are refused.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Bricks_2-b.v1", true}, {"", false}, {".hidden", false}, {"a/b", false}, {"../up", false},
        {"a b", false}, {"(paren", false}, {"pct%", false}, {"123", false}, {"\xc3\xa9t\xc3\xa9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pattern::isAcceptableName(QString::fromUtf8(c.name)), c.ok) << c.name;
    EXPECT_FALSE(Pattern::isAcceptableName(QString(Pattern::MaxNameLength + 1, QLatin1Char('x'))));
    // Joined to the folder, this name would climb out of it to "user/b", so an empty path is
    // returned.
    EXPECT_EQ(Pattern::fileInFolder(userFolder(), QStringLiteral("a/../../b")), QString());
}

TEST_F(PatternFolders, AddingWritesTheUsersFileAndTheDefaultCannotBeRemoved)
{
    Ref<Pattern> dots = square(QStringLiteral("Dots"));
    EXPECT_TRUE(Pattern::addPattern(dots));
    // Another object with the same name is refused, so it is the name that counts and not the
    // pattern object.
    EXPECT_FALSE(Pattern::addPattern(square(QStringLiteral("Dots")))) << "the name is taken";
    const QString file = QDir(userFolder()).filePath(QStringLiteral("Dots.pattern"));
    // The fixture does not make the user's pattern folder, so its file being there shows that the
    // folder was created along the way.
    EXPECT_TRUE(QFile::exists(file));

    EXPECT_TRUE(Pattern::removePattern(dots));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("Dots")));
    // The services hear of the deletion once, by name.
    EXPECT_EQ(services.deleted, QStringList{"Dots"});

    place("resources/patterns", Pattern::DefaultPatternName, square(Pattern::DefaultPatternName));
    // The default pattern was planted after the registry had been loaded, so the folders must be
    // read again to find it.
    Pattern::forgetRegistry();
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(Pattern::removePattern(Pattern::patternForName(Pattern::DefaultPatternName)));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, "Default Pattern");
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("resources/patterns/Default_Pattern.pattern"))));
}

TEST_F(PatternFolders, ARenamedFileOffersItsNameAndOkRewritesIt)
{
    for (int answer : {NSAlertDefaultReturn, NSAlertAlternateReturn}) {
        // Each round writes the file afresh with the old name inside, so the first answer does not
        // affect the second round.
        const QString path = place("user", QStringLiteral("NewName"), square(QStringLiteral("OldName")));
        presenter.answerAlert(answer);
        Ref<Pattern> pattern = Pattern::readPatternFromFile(path);
        ASSERT_TRUE(pattern);
        EXPECT_EQ(pattern->patternName(), answer == NSAlertDefaultReturn ? "NewName" : "OldName");
        // Reading with false asks nothing and shows what is on disk: "NewName" after OK, "OldName"
        // after the other answer.
        EXPECT_EQ(Pattern::readPatternFromFile(path, false)->patternName(), pattern->patternName()) << "written back";
    }
    // Four reads but two questions, as the checking reads did not ask.
    EXPECT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].title, "Load Pattern");
    // A file name that could not be a pattern's is not offered.
    const QString odd = place("user", QStringLiteral(".odd"), square(QStringLiteral("Fine")));
    EXPECT_EQ(Pattern::readPatternFromFile(odd)->patternName(), "Fine");
    // The count has not moved, so ".odd" was passed over without a question and the inner name
    // stayed.
    EXPECT_EQ(presenter.questions().size(), 2u);
}

TEST_F(PatternFolders, UnsafeNamesFromOutsideAreRefusedAndNothingIsWritten)
{
    QDir().mkpath(userFolder());
    for (const char* name : {"a/b", ".dot", "x(y)"}) {
        SCOPED_TRACE(name);
        Ref<Pattern> pattern = square(QString::fromLatin1(name));
        Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("PatternTest"));
        // Writing does not check the name; the refusal comes when the pattern is read back.
        ASSERT_TRUE(Pattern::writePatternToPasteboard(*pattern, pasteboard));
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(Pattern::readPatternFromPasteboard(pasteboard));

        const QString path = place("user", QStringLiteral("Outside"), pattern);
        // The file is called "Outside", which would be an acceptable name, so the offer comes
        // first. Declining it keeps the bad name, which is then refused with the second alert.
        presenter.answerAlert(NSAlertAlternateReturn);  // the rename offer
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(PatternLibrary::openPatternFile(path));
        QFile::remove(path);
        // The planted file lies one level up, in "user", so a file listed here would have been
        // written by the library.
        EXPECT_EQ(QDir(userFolder()).entryList(QDir::Files), QStringList());
        // Three answers were queued in this round, and none being left shows that the three alerts
        // really came up.
        EXPECT_EQ(presenter.unusedAnswers(), 0u);
    }
    EXPECT_EQ(Pattern::patternCount(), 0);
}

TEST_F(PatternFolders, APatternOnThePasteboardComesBack)
{
    Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("PatternTest"));
    ASSERT_TRUE(Pattern::writePatternToPasteboard(*square(QStringLiteral("Waves")), pasteboard));
    Ref<Pattern> back = Pattern::readPatternFromPasteboard(pasteboard);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->patternName(), "Waves");
    // The tile's contents must travel with the pattern, not just its name.
    EXPECT_EQ(back->graphics().size(), 1);
}

TEST_F(PatternFolders, EachContextDefinesAPatternOnce)
{
    PatternLibrary::install();
    ASSERT_TRUE(Pattern::addPattern(square(QStringLiteral("Dots"))));
    // Each round has a new writer. A definition made in one output does not exist in the next, so
    // it must be written again, but just once per output.
    for (int job = 0; job < 2; ++job) {
        PostScriptWriter writer;
        DrawContext::Focus focus(writer);
        PatternServices::shared().definePattern(QStringLiteral("Dots"));
        Pattern::setPatternNamed(QStringLiteral("Dots"));
        Pattern::setPatternNamed(QStringLiteral("Dots"));
        const QByteArray text = writer.data();
        EXPECT_EQ(text.count("makepattern /Dots exch def"), 1) << "job " << job;
        // Defining once and choosing twice gives one definition and two uses: choosing a pattern
        // again does not define it again.
        EXPECT_EQ(text.count("setpattern"), 2) << "job " << job;
    }
}

TEST_F(PatternFolders, APageBringsItsPatternBackIntoTheLibrary)
{
    PatternLibrary::install();
    ASSERT_TRUE(Pattern::addPattern(square(QStringLiteral("Dots"))));
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 200, 200));
    Ref<MetaGraphic> filled = Graphic::make<MetaGraphic>();
    filled->setPatternName(QStringLiteral("Dots"));
    page->addGraphics({filled});
    // Saved while the pattern is registered, so the archive carries the pattern itself; below it
    // is the one source left to restore it from.
    const QByteArray saved = Archiver::archivedDataWithRootObject(page.get());

    // Another session, whose library lost the pattern.
    const QString file = QDir(userFolder()).filePath(QStringLiteral("Dots.pattern"));
    ASSERT_TRUE(QFile::remove(file));
    Pattern::forgetRegistry();
    ASSERT_FALSE(Pattern::patternExists(QStringLiteral("Dots")));
    // Reading the page has a side effect: the pattern it carries is registered and written to the
    // user's folder.
    Ref<GraphicViewVorlanDesign> back = refCast<GraphicViewVorlanDesign>(Unarchiver::unarchiveObjectWithData(saved));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Pattern::patternExists(QStringLiteral("Dots")));
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(back->graphics().size(), 1);
    EXPECT_EQ(back->graphics()[0]->patternName(), "Dots");

    // And in a process of its own, which has drawn nothing and read no library yet.
    ASSERT_TRUE(QFile::remove(file));
    const QString pagePath = root.filePath(QStringLiteral("page.archive"));
    QFile pageFile(pagePath);
    ASSERT_TRUE(pageFile.open(QIODevice::WriteOnly) && pageFile.write(saved) == saved.size());
    // Closing flushes the page to disk before the child opens it.
    pageFile.close();
    // The child gets this test's library folder, so the file it writes there can be checked from
    // here.
    const ChildTestRun child = runTestInChild(QStringLiteral("PatternReopenHelper.ReadSavedPage"),
                                              {{QStringLiteral("QUILLO_PATTERN_PAGE"), pagePath},
                                               {QStringLiteral("QUILLO_PATTERN_LIBRARY"), services.library}});
    EXPECT_TRUE(child.passed()) << child.output.constData() << child.errors.constData();
    EXPECT_TRUE(QFile::exists(file));
}

// Run by the test above in a process of its own: reads the page the environment names, with the user's
// library in the folder it names, and prints the page.
TEST(PatternReopenHelper, ReadSavedPage)
{
    // An empty variable means an ordinary run, in which there is no page to read.
    const QString pagePath = qEnvironmentVariable("QUILLO_PATTERN_PAGE");
    if (pagePath.isEmpty())
        GTEST_SKIP() << "only run by PatternFolders.APageBringsItsPatternBackIntoTheLibrary";
    PatternServicesForTest services;
    // Set before the first lookup, so that this process searches and writes in the parent's
    // folder.
    services.library = qEnvironmentVariable("QUILLO_PATTERN_LIBRARY");
    TestSettings settings;
    PatternLibrary::install();
    ASSERT_FALSE(Pattern::patternExists(QStringLiteral("Dots")));
    QFile page(pagePath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    Ref<GraphicViewVorlanDesign> back = refCast<GraphicViewVorlanDesign>(Unarchiver::unarchiveObjectWithData(page.readAll()));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->graphics().size(), 1);
    EXPECT_EQ(back->graphics()[0]->patternName(), "Dots");
    ASSERT_TRUE(Pattern::patternExists(QStringLiteral("Dots")));
    EXPECT_TRUE(QFile::exists(QDir(services.library).filePath(QStringLiteral("patterns/Dots.pattern"))));
    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    // Writes the definitions the page needs, which must include the restored pattern exactly once.
    back->blastOutDefs();
    EXPECT_EQ(writer.data().count("makepattern /Dots exch def"), 1);
}

// A page whose pattern has a name that cannot be taken still opens: the pattern is not registered and
// nothing is written, while its graphic keeps the name.
TEST_F(PatternFolders, APageCarryingAnUnusableNameStillOpens)
{
    PatternLibrary::install();
    QDir().mkpath(userFolder());
    // Put straight into the registry, which gets a name in that the ordinary checks refuse.
    Pattern::patternHash().insert(QStringLiteral("a/b"), square(QStringLiteral("a/b")));
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 200, 200));
    Ref<MetaGraphic> filled = Graphic::make<MetaGraphic>();
    filled->setPatternName(QStringLiteral("a/b"));
    page->addGraphics({filled});
    const QByteArray saved = Archiver::archivedDataWithRootObject(page.get());
    // Makes sure the bad name really is in the archive; otherwise the checks below would prove
    // nothing.
    ASSERT_TRUE(saved.contains("a/b"));

    // With the registry emptied, the archive is the one place the pattern could come back from.
    Pattern::forgetRegistry();
    Ref<GraphicViewVorlanDesign> back = refCast<GraphicViewVorlanDesign>(Unarchiver::unarchiveObjectWithData(saved));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->graphics().size(), 1);
    EXPECT_EQ(back->graphics()[0]->patternName(), "a/b");
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("a/b")));
    EXPECT_EQ(QDir(userFolder()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(presenter.questions().empty()) << "a document's refusal is logged, not asked";
}

// Does not use the folder fixture, so the resources are not redirected and the pattern must come
// from those of the program itself.
TEST(PatternLibraryResources, TheProgramShipsItsDefaultPattern)
{
    PatternServicesForTest services;
    TestSettings settings;
    const Ref<Pattern> pattern = Pattern::patternForName(Pattern::DefaultPatternName);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->whereStored(), Pattern::ApplicationFolder);
    EXPECT_FALSE(pattern->graphics().isEmpty());
}

}
