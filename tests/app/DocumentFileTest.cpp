/*
 * Saves and opens documents on a real disk and checks what is left there after success, failure
 * and sudden death of the process. A test builds a two-page document in a temporary folder, saves
 * it, and compares the file bytes with saved(), the encoding made in memory, and the folder
 * listing with the exact names expected. Failed writes come from a lowered file size limit or an
 * impossible path, and killed saves from a forked child that exits at a chosen step. Where an
 * alert is expected, its answer is queued before the call that raises it.
 */
#include "app/documents/DocumentFile.h"
#include "tests/app/DocumentTestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace doctest;

// Files written while the object lives fail beyond a few hundred bytes, as on a full disk.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so an object of this class should live only around
    // the save that has to fail; files the test writes itself belong outside its scope.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error instead, which the save can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
        // raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler; in the other order there would be a moment
    // when a long write could still end the test process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

class DocumentFileTest : public ::testing::Test {
protected:
    DocumentTestSettings settings;
    ScriptedAlerts alerts;
    QTemporaryDir folder;

    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    // Hidden entries are listed because the staging folders of a save begin with a dot and would
    // otherwise go unnoticed. Sorting by name lets a test compare the whole list with a literal
    // one.
    static QStringList entries(const QString& where)
    {
        return QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    Ref<DocumentGravix> documentAt(const QString& where)
    {
        Ref<DocumentGravix> document = twoPageDocument();
        document->setName(where);
        return document;
    }

    // Returns -1 when no document opens, which no page count can equal. Opening is not a pure
    // read: it also clears up or puts in place what a killed save left beside the path, and
    // several tests call this for that effect before they list the folder.
    static int pagesIn(const QString& where)
    {
        Ref<DocumentGravix> document = DocumentGravix::newFromFile(where);
        return document ? int(document->pageList().size()) : -1;
    }
};

TEST_F(DocumentFileTest, ANewDocumentIsAPackageHoldingOnlyItsArchive)
{
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    ASSERT_TRUE(document->saveDocument());
    EXPECT_TRUE(document->haveSavedDocument());
    EXPECT_TRUE(QFileInfo(path("Poster.quillo")).isDir());
    EXPECT_EQ(entries(path("Poster.quillo")), QStringList{QStringLiteral("document.quillo")});
    // The listing includes hidden names, so this also shows that no staging folder is left beside
    // the package.
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("Poster.quillo")});
    // The document is encoded a second time here, so the comparison also needs the encoding to
    // give the same bytes for an unchanged document.
    EXPECT_EQ(readFile(path("Poster.quillo/document.quillo")), saved(*document));
    EXPECT_EQ(QFileInfo(path("Poster.quillo")).permissions() & QFile::WriteOther, 0);
}

TEST_F(DocumentFileTest, AnExistingPlainFileIsRewrittenAsAPlainFileWithoutBackup)
{
    // Backups are switched on to show that a plain file gets none even then; the folder listing
    // below would contain Poster~.quillo otherwise.
    settings.set("SaveBackUpFile", "yes");
    // The old content is not an archive, so the save has to replace it without needing to read it
    // as a document.
    ASSERT_TRUE(writeFile(path("Poster.quillo"), "old"));
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    ASSERT_TRUE(document->saveDocument());
    EXPECT_TRUE(QFileInfo(path("Poster.quillo")).isFile());
    EXPECT_EQ(readFile(path("Poster.quillo")), saved(*document));
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("Poster.quillo")});
    EXPECT_EQ(pagesIn(path("Poster.quillo")), 2);
}

TEST_F(DocumentFileTest, WithBackupsTheBackupHoldsWhatThePreviousSaveWrote)
{
    settings.set("SaveBackUpFile", "yes");
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    ASSERT_TRUE(document->saveDocument());
    const QByteArray first = readFile(path("Poster.quillo/document.quillo"));
    EXPECT_FALSE(QFileInfo::exists(path("Poster~.quillo"))) << "a new package has nothing to back up";

    // The extra file marks the old package folder. It has to turn up in the backup and be absent
    // from the new package, which shows that the old folder became the backup as a whole and the
    // new one was built afresh.
    ASSERT_TRUE(writeFile(path("Poster.quillo/extra.txt"), "kept with the old package"));
    document->currentPage()->insertIntoGlist(rectangle(1, 1, 2, 2).get(), 0);
    ASSERT_TRUE(document->saveDocument());
    const QByteArray second = readFile(path("Poster.quillo/document.quillo"));
    EXPECT_NE(second, first);
    EXPECT_EQ(readFile(path("Poster~.quillo/document.quillo")), first);
    EXPECT_TRUE(QFileInfo::exists(path("Poster~.quillo/extra.txt")));
    EXPECT_EQ(entries(path("Poster.quillo")), QStringList{QStringLiteral("document.quillo")});

    // A third save, when a backup already exists: the package held the second version, so the
    // backup must now hold the second and no longer the first.
    document->currentPage()->insertIntoGlist(rectangle(3, 3, 2, 2).get(), 0);
    ASSERT_TRUE(document->saveDocument());
    EXPECT_EQ(readFile(path("Poster~.quillo/document.quillo")), second) << "an earlier backup is replaced";
    EXPECT_EQ(entries(folder.path()), (QStringList{QStringLiteral("Poster.quillo"), QStringLiteral("Poster~.quillo")}));
}

TEST_F(DocumentFileTest, OpeningTheInnerArchiveNamesTheDocumentAfterItsPackage)
{
    ASSERT_TRUE(documentAt(path("Poster.quillo"))->saveDocument());
    // Both the package and the archive inside it are accepted as the path to open, and both must
    // give the same name and directory.
    for (const char* opened : {"Poster.quillo", "Poster.quillo/document.quillo"}) {
        Ref<DocumentGravix> document = DocumentGravix::newFromFile(path(opened));
        ASSERT_TRUE(document) << opened;
        EXPECT_EQ(document->name(), QStringLiteral("Poster.quillo")) << opened;
        EXPECT_EQ(document->directory(), folder.path()) << opened;
        EXPECT_TRUE(document->haveSavedDocument());
    }
    // Saving a document that was opened by its inner path is the sharper check: had the package
    // been taken for its directory, this save would put a second package inside the first.
    Ref<DocumentGravix> inner = DocumentGravix::newFromFile(path("Poster.quillo/document.quillo"));
    inner->currentPage()->insertIntoGlist(rectangle(1, 1, 2, 2).get(), 0);
    ASSERT_TRUE(inner->saveDocument());
    EXPECT_EQ(entries(path("Poster.quillo")), QStringList{QStringLiteral("document.quillo")});
    EXPECT_EQ(readFile(path("Poster.quillo/document.quillo")), saved(*inner));
    // No alert answer is queued in this test, and the empty question list below confirms that a
    // missing path is reported by the null result alone.
    EXPECT_FALSE(DocumentGravix::newFromFile(path("Nothing.quillo"))) << "no file, no document and no alert";
    EXPECT_TRUE(alerts.presenter.questions().empty());
}

TEST_F(DocumentFileTest, BackupNamesPutTheTildeBeforeTheExtension)
{
    // The three cases are a plain path, a trailing slash that is dropped, and a name without an
    // extension. In the last one the dot in the folder name a.b is not taken for an extension, and
    // .quillo is added after the tilde.
    EXPECT_EQ(DocumentFile::backupPathFor(QStringLiteral("/a/Poster.quillo")), QStringLiteral("/a/Poster~.quillo"));
    EXPECT_EQ(DocumentFile::backupPathFor(QStringLiteral("/a/Poster.quillo/")), QStringLiteral("/a/Poster~.quillo"));
    EXPECT_EQ(DocumentFile::backupPathFor(QStringLiteral("/a.b/Poster")), QStringLiteral("/a.b/Poster~.quillo"));
}

TEST_F(DocumentFileTest, AWriteIntoAFileAsFolderFailsWithTheSaveAlert)
{
    ASSERT_TRUE(writeFile(path("plain"), "a file"));
    // The parent of the package is a regular file, so no folder can be created under it and the
    // save fails whatever the user's permissions are.
    Ref<DocumentGravix> document = documentAt(path("plain/Poster.quillo"));
    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(document->saveDocument());
    EXPECT_FALSE(document->haveSavedDocument());
    ASSERT_EQ(alerts.presenter.questions().size(), 1u);
    EXPECT_EQ(alerts.presenter.questions()[0].title, QStringLiteral("Save"));
    EXPECT_TRUE(alerts.presenter.questions()[0].message.startsWith(QStringLiteral("Cannot save ") + path("plain/Poster.quillo") + ": "));
    EXPECT_EQ(readFile(path("plain")), QByteArray("a file"));
}

TEST_F(DocumentFileTest, APathHoldingAPlaceholderIsShownAsItIsInTheSaveAlert)
{
    // The folder name contains the placeholder that the alert format itself uses. If the path were
    // put into the format before the other arguments, its own %@ would take up the reason and the
    // message would end in an unfilled %@; the last check looks for that.
    ASSERT_TRUE(writeFile(path("100%@"), "a file"));
    Ref<DocumentGravix> document = documentAt(path("100%@/Poster.quillo"));
    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(document->saveDocument());
    ASSERT_EQ(alerts.presenter.questions().size(), 1u);
    const QString message = alerts.presenter.questions()[0].message;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot save ") + path("100%@/Poster.quillo") + ": ")) << qPrintable(message);
    EXPECT_FALSE(message.endsWith(QStringLiteral("%@")));
}

TEST_F(DocumentFileTest, AFailedWriteLeavesThePreviousDocumentReadable)
{
    for (bool backups : {false, true}) {
        settings.set("SaveBackUpFile", backups ? "yes" : "no");
        // A new folder for each pass keeps the files of the pass without backups out of the
        // listing of the pass with them.
        QTemporaryDir place;
        const QString package = place.filePath(QStringLiteral("Poster.quillo"));
        Ref<DocumentGravix> document = documentAt(package);
        ASSERT_TRUE(document->saveDocument());
        const QByteArray before = readFile(package + "/document.quillo");

        // Fifty more rectangles make the new archive longer than the old one, whose size is the
        // limit set below. The write therefore starts normally and fails part of the way through.
        for (int i = 0; i < 50; ++i)
            document->currentPage()->insertIntoGlist(rectangle(float(i), 1, 2, 2).get(), 0);
        alerts.presenter.answerAlert(NSAlertDefaultReturn);
        {
            FileSizeLimit full(rlim_t(before.size()));
            EXPECT_FALSE(document->saveDocument()) << backups;
        }
        // The earlier save succeeded, yet after a failed one the document no longer counts as
        // saved.
        EXPECT_FALSE(document->haveSavedDocument());
        EXPECT_EQ(readFile(package + "/document.quillo"), before) << backups;
        EXPECT_EQ(entries(package), QStringList{QStringLiteral("document.quillo")}) << backups;
        // This must hold with backups on as well: a save that fails may not have moved the old
        // package to Poster~.quillo.
        EXPECT_EQ(entries(place.path()), QStringList{QStringLiteral("Poster.quillo")}) << "nothing half-written stays";
        EXPECT_EQ(pagesIn(package), 2);
    }
}

TEST_F(DocumentFileTest, ANewPackageThatCannotBeWrittenIsNotLeftEmpty)
{
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    {
        // 64 bytes are too few for the archive, so the failure comes while the first package is
        // being written and there is no older one to fall back on.
        FileSizeLimit full(64);
        EXPECT_FALSE(document->saveDocument());
    }
    EXPECT_TRUE(entries(folder.path()).isEmpty());
}

// Runs the save in a child process that ends at the step; true when it reached the step.
bool saveEndingAt(DocumentFile::SaveStep step, const QString& package, const QByteArray& archive, bool makeBackup)
{
    // The observer below captures nothing, so it can see the step only through a static variable.
    // It is assigned on each call, because an initialiser would run only once.
    static DocumentFile::SaveStep endAt;
    endAt = step;
    const pid_t child = fork();
    if (child == 0) {
        // _exit ends the child at once, without destructors or exit handlers. A normal exit or
        // return could let the child's copy of the test delete the temporary folder the parent
        // still needs, or print buffered test output twice.
        DocumentFile::setSaveStepObserver([](DocumentFile::SaveStep reached) {
            if (reached == endAt)
                _exit(0);
        });
        DocumentFile::save(package, archive, makeBackup);
        // Reached when the save ran to its end without reporting the step. The code 1 tells the
        // parent apart from the 0 of a child that stopped where it was asked to.
        _exit(1);
    }
    int status = 0;
    // The test on child comes first because a failed fork gives -1, and waitpid would take that as
    // a wait for any child.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A save killed at any step leaves a document at the path; what it left beside the package goes at the
// next open, and the next save works as usual.
TEST_F(DocumentFileTest, ASaveKilledAtAnyStepLeavesADocumentAtThePath)
{
    settings.set("SaveBackUpFile", "yes");
    for (DocumentFile::SaveStep step : {DocumentFile::SaveStep::Staged, DocumentFile::SaveStep::Exchanged,
                                        DocumentFile::SaveStep::BackedUp}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir place;
        const QString package = place.filePath(QStringLiteral("Poster.quillo"));
        Ref<DocumentGravix> document = documentAt(package);
        ASSERT_TRUE(document->saveDocument());
        document->currentPage()->insertIntoGlist(rectangle(1, 1, 2, 2).get(), 0);
        // Encoded but not yet saved: the path still holds the version without the added rectangle
        // when the child starts.
        const QByteArray next = saved(*document);

        ASSERT_TRUE(saveEndingAt(step, package, next, true)) << "the save did not reach the step";

        // This open has to come before the listing, since it is the open that removes the
        // leftovers the loop below looks for.
        EXPECT_EQ(pagesIn(package), 2);
        for (const QString& entry : entries(place.path()))
            EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << qPrintable(entry) << " was left after the open";
        ASSERT_TRUE(document->saveDocument());
        EXPECT_EQ(readFile(package + "/document.quillo"), saved(*document));
        EXPECT_EQ(entries(package), QStringList{QStringLiteral("document.quillo")});
    }
}

// A first save killed once its archive is complete beside the path leaves nothing at the path, and its
// hidden staging folder holds the only copy of the document: the next open of the path puts it in place
// and opens it; the next save of the path writes the new document and keeps the killed one as the backup.
TEST_F(DocumentFileTest, AFirstSaveKilledIsGivenBackByTheNextOpenOrSaveOfThePath)
{
    // Each way of recovering needs its own killed save, because the first open or save uses up the
    // staging folder.
    for (const bool openFirst : {true, false}) {
        SCOPED_TRACE(openFirst ? "open" : "save");
        QTemporaryDir place;
        const QString package = place.filePath(QStringLiteral("Poster.quillo"));
        Ref<DocumentGravix> document = documentAt(package);
        const QByteArray killed = saved(*document);
        ASSERT_TRUE(saveEndingAt(DocumentFile::SaveStep::Staged, package, killed, false));
        EXPECT_FALSE(QFileInfo::exists(package));
        // Asserted, not just expected, because front() on the next line needs an entry.
        ASSERT_EQ(entries(place.path()).size(), 1);
        // Only the start of the name is compared; the rest of it is not fixed here.
        EXPECT_TRUE(entries(place.path()).front().startsWith(QStringLiteral(".Poster.quillo.saving-")));

        if (openFirst) {
            EXPECT_EQ(pagesIn(package), 2);
            EXPECT_EQ(entries(place.path()), QStringList{QStringLiteral("Poster.quillo")});
            EXPECT_EQ(entries(package), QStringList{QStringLiteral("document.quillo")});
            EXPECT_EQ(readFile(package + "/document.quillo"), killed);
        } else {
            // The added rectangle makes the new archive differ from the killed one, so the last
            // two comparisons can tell which version is at the path and which is the backup.
            document->currentPage()->insertIntoGlist(rectangle(1, 1, 2, 2).get(), 0);
            ASSERT_TRUE(document->saveDocument());
            EXPECT_EQ(entries(place.path()), (QStringList{QStringLiteral("Poster.quillo"), QStringLiteral("Poster~.quillo")}));
            EXPECT_EQ(readFile(package + "/document.quillo"), saved(*document));
            EXPECT_EQ(readFile(place.filePath(QStringLiteral("Poster~.quillo/document.quillo"))), killed);
        }
    }
}

// With backups on, a save killed at any step leaves a complete backup: the one before, or the version
// the killed save replaced, which the next open makes the backup instead of deleting it.
TEST_F(DocumentFileTest, ASaveKilledAtAnyStepKeepsACompleteBackup)
{
    settings.set("SaveBackUpFile", "yes");
    for (DocumentFile::SaveStep step : {DocumentFile::SaveStep::Staged, DocumentFile::SaveStep::Exchanged,
                                        DocumentFile::SaveStep::BackedUp}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir place;
        const QString package = place.filePath(QStringLiteral("Poster.quillo"));
        const QString backup = place.filePath(QStringLiteral("Poster~.quillo"));
        Ref<DocumentGravix> document = documentAt(package);
        // Two saves set the scene: afterwards the path holds second and the backup holds first.
        // The child then tries to save third and is stopped.
        ASSERT_TRUE(document->saveDocument());
        const QByteArray first = saved(*document);
        document->currentPage()->insertIntoGlist(rectangle(1, 1, 2, 2).get(), 0);
        ASSERT_TRUE(document->saveDocument());
        const QByteArray second = saved(*document);
        document->currentPage()->insertIntoGlist(rectangle(3, 3, 2, 2).get(), 0);
        const QByteArray third = saved(*document);

        ASSERT_TRUE(saveEndingAt(step, package, third, true));
        // Both files are read before the path is opened, because opening may turn a leftover
        // version into the backup and hide the state at the moment of the kill.
        const QByteArray kept = readFile(backup + "/document.quillo");
        const QByteArray current = readFile(package + "/document.quillo");
        EXPECT_TRUE(kept == first || kept == second) << "the backup is whole at the moment of the kill";
        EXPECT_EQ(pagesIn(package), 2);
        // If the kill came before the new package reached the path, second is still there and the
        // backup must be first. If third is already there, the backup must be second. Checking for
        // just one fixed version would fail at some of the steps.
        EXPECT_EQ(readFile(backup + "/document.quillo"), current == third ? second : first)
            << "after the open the backup is the version before the one at the path";
        EXPECT_EQ(entries(backup), QStringList{QStringLiteral("document.quillo")});
        for (const QString& entry : entries(place.path()))
            EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << qPrintable(entry);
    }
}

// A member planted as a link is not followed: the document does not open through it, and a save puts a
// file of its own in the link's place, leaving what the link pointed at as it was.
TEST_F(DocumentFileTest, AnArchiveThatIsALinkIsNeitherReadNorWrittenThrough)
{
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    ASSERT_TRUE(document->saveDocument());
    const QByteArray archive = readFile(path("Poster.quillo/document.quillo"));
    // The target holds a valid archive, so a document would open if the link were followed. A
    // refusal can then only come from the link itself, not from unreadable content.
    ASSERT_TRUE(writeFile(path("precious.txt"), archive));
    ASSERT_TRUE(QFile::remove(path("Poster.quillo/document.quillo")));
    // A relative target is resolved from the folder holding the link, so ../precious.txt is the
    // file beside the package.
    ASSERT_TRUE(QFile::link(QStringLiteral("../precious.txt"), path("Poster.quillo/document.quillo")));

    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_EQ(pagesIn(path("Poster.quillo")), -1);
    ASSERT_FALSE(alerts.presenter.questions().empty()) << "the refusal is told";
    EXPECT_EQ(alerts.presenter.questions().back().message, QStringLiteral("Can't open file."));
    for (bool backups : {false, true}) {
        settings.set("SaveBackUpFile", backups ? "yes" : "no");
        ASSERT_TRUE(document->saveDocument()) << backups;
        EXPECT_FALSE(QFileInfo(path("Poster.quillo/document.quillo")).isSymLink()) << backups;
        EXPECT_EQ(readFile(path("precious.txt")), archive);
        EXPECT_EQ(pagesIn(path("Poster.quillo")), 2);
        // The save has replaced the link with a regular file, so the link is planted again for the
        // next pass.
        ASSERT_TRUE(QFile::remove(path("Poster.quillo/document.quillo")));
        ASSERT_TRUE(QFile::link(QStringLiteral("../precious.txt"), path("Poster.quillo/document.quillo")));
    }
    // Opening a FIFO for reading normally blocks until a writer appears. There is none here, so a
    // reader that did not refuse it would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.quillo")).constData(), 0600), 0);
    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_EQ(pagesIn(path("pipe.quillo")), -1) << "a FIFO is refused, not waited on";
}

// Run by the test below in a process of its own: opens the document named by the environment and saves
// it to a second path.
TEST(DocumentReopenHelper, ResaveNamedDocument)
{
    // In an ordinary run of the whole test program the variables are not set and the test is
    // skipped; the values come from the parent process in the test below.
    const QString from = qEnvironmentVariable("QUILLO_RESAVE_FROM"), to = qEnvironmentVariable("QUILLO_RESAVE_TO");
    if (from.isEmpty())
        GTEST_SKIP() << "only run by DocumentFileTest.ReopenedInANewProcessItSavesTheSameBytes";
    DocumentTestSettings settings;
    Ref<DocumentGravix> document = DocumentGravix::newFromFile(from);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageList().size(), 2);
    document->setName(to);
    ASSERT_TRUE(document->saveDocument());
}

TEST_F(DocumentFileTest, ReopenedInANewProcessItSavesTheSameBytes)
{
    Ref<DocumentGravix> document = documentAt(path("Poster.quillo"));
    // A graphic made elsewhere since: the stored counter is above every identifier of the document.
    rectangle(0, 0, 1, 1);
    ASSERT_TRUE(document->saveDocument());

    // A new process starts with its own identifier counter and no objects from this one. Equal
    // bytes therefore show that the file alone carries what a second save needs.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLO_RESAVE_FROM"), path("Poster.quillo"));
    environment.insert(QStringLiteral("QUILLO_RESAVE_TO"), path("Again.quillo"));
    child.setProcessEnvironment(environment);
    // The link at /proc/self/exe is resolved here, in the parent, and gives the path of this test
    // program; the filter makes the child run just the helper.
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=DocumentReopenHelper.ResaveNamedDocument")});
    ASSERT_TRUE(child.waitForFinished(-1));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData() << child.readAllStandardError().constData();
    // The exit code alone is not enough, since a skipped helper also ends with 0. Only a helper
    // that did its work leaves Again.quillo to compare.
    EXPECT_EQ(readFile(path("Again.quillo/document.quillo")), readFile(path("Poster.quillo/document.quillo")));
}

}

namespace {

TEST(DocumentDumpTest, TheDumpToolFollowsAPackageIntoItsArchive)
{
    DocumentTestSettings settings;
    QTemporaryDir folder;
    Ref<DocumentGravix> document = doctest::twoPageDocument();
    document->setName(folder.filePath(QStringLiteral("Poster.quillo")));
    ASSERT_TRUE(document->saveDocument());
    QProcess dump;
    // The tool is given the package folder, not the archive inside it, so it has to find
    // document.quillo itself.
    dump.start(QStringLiteral(QUILLO_BINARY_DIR "/quillo-archive-dump"), {folder.filePath(QStringLiteral("Poster.quillo"))});
    ASSERT_TRUE(dump.waitForFinished(-1));
    const QString out = QString::fromUtf8(dump.readAllStandardOutput());
    EXPECT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().constData();
    EXPECT_TRUE(out.contains(QStringLiteral("class #1 NSPrintInfo v1")));
    EXPECT_EQ(out.count(QRegularExpression(QStringLiteral("@ object #\\d+ GraphicViewGravix\n"))), 2) << "both pages";
    // The counter is the last item of the stream, so the dump ends with it. It is compared with
    // the live counter, so no graphic may be made between the save and this line.
    EXPECT_TRUE(out.endsWith(QStringLiteral("group \"i\"\n  i %1\n").arg(Graphic::currentGraphicIdentifier())));
}

}
