/*
 * Runs short PostScript programs through GhostscriptRunner and checks the Result that comes back:
 * page images, bounding boxes, captured text, exit state and the flags that tell which limit ended
 * the run. A test fills in an Options, hands the program to run() and reads the Result once the
 * call returns. Two tests also use the started callback, which gets the child's process id while
 * the child is still alive, to look it up under /proc. The programs either draw marks whose pixels
 * can be worked out by hand or push against one limit or access rule.
 */
#include "platform/dps/GhostscriptRunner.h"
#include "tests/support/QtPrinting.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

// The size is in device pixels: a page of 100 by 80 comes back as an image of 100 by 80. Fields
// not set here keep their defaults, so a test that depends on a limit sets that limit itself.
GhostscriptRunner::Options rasterOptions(QSize size)
{
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("png16m");
    options.pageSize = size;
    return options;
}

class GhostscriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so the bodies can take an
        // interpreter for granted.
        if (GhostscriptRunner::executable().isEmpty())
            GTEST_SKIP() << "Ghostscript is not installed";
    }
};

TEST_F(GhostscriptRunnerTest, RendersPagesFromAFileOrStandardInput)
{
    const QByteArray program = "0 0 1 setrgbcolor 0 0 50 50 rectfill showpage 1 0 0 setrgbcolor 0 0 10 10 rectfill showpage";
    for (bool standardInput : {false, true}) {
        GhostscriptRunner::Options options = rasterOptions(QSize(100, 80));
        options.programOnStandardInput = standardInput;
        GhostscriptRunner::Result result = GhostscriptRunner(options).run(program);
        ASSERT_TRUE(result.succeeded()) << result.error.toStdString() << result.standardOutput.toStdString();
        ASSERT_EQ(result.pages.size(), 2);
        const QImage& page = result.pages[0];
        EXPECT_EQ(page.size(), QSize(100, 80));
        // PostScript counts y upwards and QImage counts rows downwards. On a page 80 high, row 70
        // lies between y 9 and y 10, inside the blue square of 50, while column 60 lies to the
        // right of it. The mask drops the alpha byte before the colours are compared.
        EXPECT_EQ(page.pixel(10, 70) & 0xffffff, 0x0000ffu);
        EXPECT_EQ(page.pixel(60, 10) & 0xffffff, 0xffffffu);
        EXPECT_EQ(result.pages[1].pixel(5, 75) & 0xffffff, 0xff0000u);
    }
}

TEST_F(GhostscriptRunnerTest, ResolutionScalesThePage)
{
    GhostscriptRunner::Options options = rasterOptions(QSize(40, 40));
    options.resolution = 144;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("0 0 10 10 rectfill showpage");
    ASSERT_TRUE(result.succeeded());
    ASSERT_EQ(result.pages.size(), 1);
    // The page stays 40 by 40 pixels, and at 144 dpi a PostScript unit is two pixels wide. The
    // square of 10 units thus covers columns 0 to 19 and rows 20 to 39: (19, 21) is just inside
    // its upper right corner and (21, 19) just outside.
    EXPECT_EQ(result.pages[0].pixel(19, 21) & 0xffffff, 0u);
    EXPECT_EQ(result.pages[0].pixel(21, 19) & 0xffffff, 0xffffffu);
}

TEST_F(GhostscriptRunnerTest, PagesKeepTheirOrderPastAThousand)
{
    // Page i paints its one pixel with red i / 256 and green i % 256.
    GhostscriptRunner::Options options = rasterOptions(QSize(1, 1));
    // The for loop includes both of its ends, so 0 to 1029 makes 1030 pages, and the limit has to
    // leave room for them.
    options.maximumPages = 1100;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run(
        "0 1 1029 { dup 256 idiv 255 div exch 256 mod 255 div 0 setrgbcolor 0 0 1 1 rectfill showpage } for");
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    ASSERT_EQ(result.pages.size(), 1030);
    // The indices lie on both sides of the points where a page number gains a digit. Pages ordered
    // by name as plain text would put 10 ahead of 2 and go wrong there. Page 1029, for example,
    // must be red 4 and green 5.
    for (int i : {0, 9, 10, 99, 100, 999, 1000, 1029})
        EXPECT_EQ(result.pages[i].pixel(0, 0) & 0xffffff, qRgb(i / 256, i % 256, 0) & 0xffffff) << i;
}

TEST_F(GhostscriptRunnerTest, RunsPastTheirLimitsLoadNoPage)
{
    struct Case {
        const char* what;
        QByteArray program;
        int maximumPages;
        qint64 outputBytes;
        bool pageLimit, outputLimit;
    };
    // Each limit is set so that it is reached alone. Twenty pages of 24000 bytes come nowhere near
    // 256 MiB, so the first case ends at the page limit. The second allows the bytes of 100 raw
    // pages, which run out long before page 1000. The third finishes one page and then divides by
    // zero, which fails the run with neither flag set.
    const Case cases[] = {
        {"endless pages", "{showpage} loop", 20, qint64(256) << 20, true, false},
        {"pages past the output limit", "{showpage} loop", 1000, 100 * 3 * 100 * 80, false, true},
        {"an error after a page", "showpage 1 0 div", 20, qint64(256) << 20, false, false},
    };
    for (const Case& test : cases) {
        GhostscriptRunner::Options options = rasterOptions(QSize(100, 80));
        options.maximumPages = test.maximumPages;
        options.outputBytes = test.outputBytes;
        GhostscriptRunner::Result result = GhostscriptRunner(options).run(test.program);
        EXPECT_FALSE(result.succeeded()) << test.what;
        // Pages finished before the failure are withheld too, so a caller can't mistake part of a
        // document for the whole of it.
        EXPECT_TRUE(result.pages.isEmpty()) << test.what;
        EXPECT_EQ(result.pageLimitHit, test.pageLimit) << test.what;
        EXPECT_EQ(result.outputLimitHit, test.outputLimit) << test.what;
    }
}

TEST_F(GhostscriptRunnerTest, TheProgramCannotWriteIntoThePages)
{
    // What the program prints, a page header included, is its text; files it writes are not read.
    const QByteArray program = R"((P6 1 1 255\n\377\000\000) print (%stdout) (w) file (P6 1 1 255\n) writestring
(-) (w) file dup (P6 1 1 255\n\377\000\000) writestring closefile
0 0 1 setrgbcolor 0 0 10 10 rectfill showpage)";
    for (bool standardInput : {false, true}) {
        GhostscriptRunner::Options options = rasterOptions(QSize(10, 10));
        options.programOnStandardInput = standardInput;
        GhostscriptRunner::Result result = GhostscriptRunner(options).run(program);
        ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
        // A forged header taken for page data would add a page here, or make page 0 an image of
        // one by one pixel.
        ASSERT_EQ(result.pages.size(), 1);
        EXPECT_EQ(result.pages[0].size(), QSize(10, 10));
        EXPECT_EQ(result.pages[0].pixel(5, 5) & 0xffffff, 0x0000ffu);
        // The program is a raw string, so its \n and \377 reach the interpreter as escapes and
        // become bytes only there. The printed header therefore comes back in the text output,
        // with 0xff as the first byte of its pixel.
        EXPECT_TRUE(result.standardOutput.startsWith("P6 1 1 255\n\xff")) << result.standardOutput.toStdString();
    }
}

TEST_F(GhostscriptRunnerTest, DevicesGiveTheirPixelFormats)
{
    struct Case {
        const char* device;
        QImage::Format format;
        int cornerAlpha; // where nothing is painted
    };
    // pngalpha leaves unpainted paper transparent, so its corner has alpha 0; the other two
    // devices give opaque paper.
    const Case cases[] = {
        {"png16m", QImage::Format_RGB32, 255},
        {"pgmraw", QImage::Format_Grayscale8, 255},
        {"pngalpha", QImage::Format_ARGB32, 0},
    };
    for (const Case& test : cases) {
        GhostscriptRunner::Options options = rasterOptions(QSize(20, 10));
        options.device = QString::fromLatin1(test.device);
        GhostscriptRunner::Result result = GhostscriptRunner(options).run("0 setgray 0 0 5 5 rectfill showpage");
        ASSERT_TRUE(result.succeeded()) << test.device << result.error.toStdString();
        ASSERT_EQ(result.pages.size(), 1) << test.device;
        const QImage& page = result.pages[0];
        EXPECT_EQ(page.format(), test.format) << test.device;
        // pixel() converts from the image's own format to ARGB, so a grey page can be compared
        // with qRgb as well. Row 8 of 10 is between y 1 and y 2, inside the square of 5; the
        // corner sampled next, (15, 2), is outside it.
        EXPECT_EQ(page.pixel(2, 8), qRgb(0, 0, 0)) << test.device;
        EXPECT_EQ(qAlpha(page.pixel(15, 2)), test.cornerAlpha) << test.device;
    }
    GhostscriptRunner::Options options = rasterOptions(QSize(20, 10));
    // A device the runner does not take is refused before a process is started, and the reason is
    // left in error.
    options.device = QStringLiteral("tiff24nc");
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("showpage");
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(GhostscriptRunnerTest, TheBoundingBoxDeviceGivesEachPagesBoxOfMarks)
{
    GhostscriptRunner::Options options = rasterOptions(QSize(612, 792));
    options.device = QStringLiteral("bbox");
    const GhostscriptRunner::Result result = GhostscriptRunner(options).run(
        "120 140 moveto 300 260 lineto 4 setlinewidth stroke showpage showpage 10 20 30.5 40 rectfill showpage");
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString() << result.standardError.toStdString();
    // This device reports boxes instead of painting, so a run that succeeds still has no page
    // images.
    EXPECT_TRUE(result.pages.isEmpty());
    ASSERT_EQ(result.boundingBoxes.size(), 3);
    // The line runs 180 across and 120 up, a length of about 216.3, so half its width of 4 moves
    // the edges by about 1.1 in x and 1.7 in y. The marks span 118.9 to 301.1 and 138.3 to 261.7,
    // and rounding outwards gives 118, 138, 302 and 262.
    EXPECT_EQ(result.boundingBoxes[0], QRectF(QPointF(118, 138), QPointF(302, 262))) << "the line's ends reach 2 out";
    // The blank page keeps its place in the list, so an index into the boxes is still the page's
    // index.
    EXPECT_TRUE(result.boundingBoxes[1].isEmpty()) << "a page without marks";
    // The right edge at 10 + 30.5 = 40.5 is rounded out to 41, which makes the width 31.
    EXPECT_EQ(result.boundingBoxes[2], QRectF(10, 20, 31, 40)) << "whole device pixels at 72 dpi";
}

TEST_F(GhostscriptRunnerTest, ARunThatStopsReadingItsInputLeavesTheCallerRunning)
{
    GhostscriptRunner::Options options;
    options.programOnStandardInput = true;
    // quit ends the interpreter while most of the 8 MiB is still unwritten, far more than a pipe
    // holds. Writing to a pipe without a reader raises SIGPIPE, whose default action would end the
    // test process. The percent signs are one long PostScript comment, so they do nothing if they
    // are read.
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("quit\n" + QByteArray(8 << 20, '%'));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(GhostscriptRunnerTest, FilesOutsideAreOutOfReach)
{
    const QByteArray probe = QFile::encodeName(QDir::currentPath()) + "/gs-write-probe";
    // A probe left behind by an earlier run would fail the last check even when this run wrote
    // nothing.
    QFile::remove(QString::fromLocal8Bit(probe));
    struct Case {
        const char* what;
        QByteArray program;
    };
    // stopped catches the refusal, so the run itself succeeds and the program prints the name of
    // the error. Had the file been opened, the text would be (opened) instead.
    const Case cases[] = {
        {"read /etc/passwd", "{(/etc/passwd) (r) file} stopped {$error /errorname get ==} {(opened) ==} ifelse"},
        {"write a file", "{(" + probe + ") (w) file} stopped {$error /errorname get ==} {(opened) ==} ifelse"},
    };
    for (const Case& test : cases) {
        GhostscriptRunner::Result result = GhostscriptRunner().run(test.program);
        EXPECT_TRUE(result.succeeded()) << test.what;
        EXPECT_EQ(result.standardOutput.trimmed(), QByteArray("/invalidfileaccess")) << test.what;
    }
    // The disk is checked as well as the text, because a file could be created before the error is
    // raised.
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(probe)));
}

// The job folder is made under XDG_RUNTIME_DIR; what lies beside it there is neither read nor listed,
// and a walk of the whole file system lists nothing but the job's and the interpreter's own folders.
TEST_F(GhostscriptRunnerTest, NeitherReadsNorListingsReachBeyondTheJobFolder)
{
    QTemporaryDir base;
    const QByteArray place = QFile::encodeName(base.path());
    // This decoy folder begins with the same quillo-gs- as the job folders, so an access rule that
    // goes by that prefix alone would let the program into it.
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("quillo-gs-beside")));
    for (const char* name : {"beside.txt", "quillo-gs-beside/secret.txt"}) {
        QFile file(base.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("secret"));
    }
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    // This has to come before the runs, as the job folder is made under the variable's value at
    // that time.
    qputenv("XDG_RUNTIME_DIR", place);
    struct Case {
        const char* what;
        QByteArray program;
    };
    // The first two programs print what they manage to read, and stopped pop swallows a refusal.
    // The other two print one matching name to a line. What counts is the text, not whether the
    // run succeeds.
    const Case cases[] = {
        {"a file beside the job folder", "{(" + place + "/beside.txt) (r) file 100 string readstring pop print} stopped pop"},
        {"a folder beside the job folder", "{(" + place + "/quillo-gs-beside/secret.txt) (r) file 100 string readstring pop print} stopped pop"},
        {"a listing beside the job folder", "(" + place + "/*) {print (\n) print} 1000 string filenameforall"},
        {"the whole file system", "(/*) {print (\n) print} 1000 string filenameforall"},
    };
    const QByteArray allowed[] = {place + "/quillo-gs-", "/usr/share/ghostscript/", "/usr/share/fonts/", "/usr/share/poppler/",
                                  "/var/lib/ghostscript/", "/etc/ghostscript/"};
    for (const Case& test : cases) {
        GhostscriptRunner::Options options;
        // A walk of the whole file system can take long, so both clocks are kept short. The loop
        // below asks only that the run started and judges whatever was listed by then.
        options.cpuSeconds = 2;
        options.wallMilliseconds = 10000;
        GhostscriptRunner::Result result = GhostscriptRunner(options).run(test.program);
        EXPECT_TRUE(result.started) << test.what;
        EXPECT_FALSE(result.standardOutput.contains("secret")) << test.what;
        for (const QByteArray& line : result.standardOutput.split('\n')) {
            // The templates start with a slash and so do the names they match, so a line that
            // opens with a bracket is not a listed name.
            if (line.isEmpty() || line.startsWith('['))
                continue;
            const bool inside = std::any_of(std::begin(allowed), std::end(allowed),
                                            [&](const QByteArray& folder) { return line.startsWith(folder); });
            // The decoy folder also matches the first allowed prefix, so it has to be ruled out
            // separately.
            EXPECT_TRUE(inside && !line.contains("quillo-gs-beside")) << test.what << ": " << line.toStdString();
        }
    }
    qputenv("XDG_RUNTIME_DIR", previous);
}

// Each file is limited on its own; many files together are stopped at the folder's limit, and the
// job folder is gone once the run returns.
TEST_F(GhostscriptRunnerTest, AJobThatFillsItsFolderIsKilledAndItsFolderRemoved)
{
    GhostscriptRunner::Options options;
    options.folderBytes = 8 << 20;
    options.programOnStandardInput = true;
    QByteArray jobFolder;
    // The child's working directory is its job folder. The link in /proc can be read only while
    // the child exists, so the name is taken in this callback and kept for the check after the
    // run.
    options.started = [&](pid_t pid) {
        jobFolder = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/%1/cwd").arg(pid)));
    };
    // Each turn writes 16 strings of 65536 bytes, 1 MiB, into a new temporary file, so about eight
    // files reach the folder's limit while no single file is large.
    GhostscriptRunner::Result result = GhostscriptRunner(options).run(
        "/buffer 65536 string def {null (w) .tempfile exch pop 16 {dup buffer writestring} repeat flushfile} loop");
    EXPECT_TRUE(result.folderLimitHit);
    EXPECT_FALSE(result.succeeded());
    // Without a name the check below would pass without testing anything, since an empty path does
    // not exist either.
    ASSERT_FALSE(jobFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(jobFolder)));
}

// A flood of text keeps its first and last kilobytes and nothing between.
TEST_F(GhostscriptRunnerTest, FloodedTextKeepsOnlyItsStartAndEnd)
{
    // Each stream gets 5 + 200000 * 10 + 4 = 2000009 bytes. The distinct first and last words show
    // that both ends survive.
    const QByteArray program = "/o (%stdout) (w) file def /e (%stderr) (w) file def o (FIRST) writestring e (FIRST) writestring "
                               "200000 {o (0123456789) writestring e (0123456789) writestring} repeat "
                               "o (LAST) writestring e (LAST) writestring";
    GhostscriptRunner::Result result = GhostscriptRunner().run(program);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    for (const QByteArray* text : {&result.standardOutput, &result.standardError}) {
        EXPECT_TRUE(text->startsWith("FIRST0123456789")) << text->left(40).toStdString();
        EXPECT_TRUE(text->endsWith("0123456789LAST")) << text->right(40).toStdString();
        EXPECT_LE(text->size(), 2 * GhostscriptRunner::textBytesKept + 100);
    }
}

TEST_F(GhostscriptRunnerTest, EndlessLoopIsKilledAtTheProcessorLimit)
{
    GhostscriptRunner::Options options;
    options.cpuSeconds = 1;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{} loop");
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.succeeded());
    // The kernel sends SIGXCPU at the soft processor limit and SIGKILL at the hard one, so either
    // may end the run. processorLimitHit must be set in both cases.
    EXPECT_TRUE(result.signal == SIGXCPU || result.signal == SIGKILL) << result.signal;
    EXPECT_TRUE(result.processorLimitHit);
    EXPECT_FALSE(result.timedOut);
}

TEST_F(GhostscriptRunnerTest, ProcessGroupIsKilledAtTheWallClockLimit)
{
    GhostscriptRunner::Options options;
    // An endless loop uses processor time about as fast as wall time, so the processor limit is
    // set far beyond the half second at which the wall clock must strike.
    options.cpuSeconds = 60;
    options.wallMilliseconds = 500;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{} loop");
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.processorLimitHit);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_FALSE(result.succeeded());
}

TEST_F(GhostscriptRunnerTest, ProcessEnvironmentHoldsOnlyThePrivateTemporaryFolder)
{
    GhostscriptRunner::Options options;
    options.programOnStandardInput = true;
    QByteArray environment = "unread";
    bool readIt = false;
    // The child's environment shows once its exec has set up the new program, a moment after the
    // caller is let go; the child waits for its program on standard input until then.
    options.started = [&](pid_t pid) {
        // An empty read counts as not ready yet. Up to 200 tries with pauses of 10 ms bound the
        // wait to about two seconds.
        for (int attempt = 0; attempt < 200 && (!readIt || environment.isEmpty()); ++attempt) {
            if (attempt > 0)
                QThread::msleep(10);
            QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
            readIt = file.open(QIODevice::ReadOnly);
            environment = readIt ? file.readAll() : QByteArray();
        }
    };
    // The probe is put into the caller's own environment; a child that inherited it would show a
    // second variable.
    qputenv("QUILLO_SECRET_PROBE", "leaked");
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("(done) =");
    // Removed ahead of the assertions, because a failing ASSERT returns from the test and would
    // leave the probe set for later ones.
    qunsetenv("QUILLO_SECRET_PROBE");
    ASSERT_TRUE(readIt);
    // Entries in environ end with a null byte, so splitting leaves an empty item after the last
    // one.
    QList<QByteArray> variables = environment.split('\0');
    variables.removeAll(QByteArray());
    ASSERT_EQ(variables.size(), 1) << environment.toStdString();
    EXPECT_TRUE(variables[0].startsWith("TMPDIR=")) << variables[0].toStdString();
    EXPECT_NE(variables[0], QByteArray("TMPDIR=/tmp"));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput.trimmed(), QByteArray("done"));
}

// Minor faults are those served without reading from disk, copy-on-write copies among them.
// Counting this thread alone keeps the work of other threads out of the difference.
long minorFaultsOfThisThread()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Starting the interpreter must not leave the caller's pages copy-on-write: a forked start made the
// next drawing into a page image fault on every page it wrote, which cost more than the drawing.
TEST_F(GhostscriptRunnerTest, AStartLeavesTheCallersPagesWritable)
{
    constexpr std::size_t pageBytes = 4096, pages = 4096;
    // Filling the 16 MiB with ones touches each page before the run, so first-touch faults are not
    // counted later.
    std::vector<char> image(pages * pageBytes, 1);
    GhostscriptRunner::Result result = GhostscriptRunner().run("(done) =");
    ASSERT_TRUE(result.succeeded());
    const long before = minorFaultsOfThisThread();
    std::memset(image.data(), 2, image.size());
    // With the pages left copy-on-write, the memset would fault about once a page, 4096 times;
    // fewer than 409 are accepted.
    EXPECT_LT(minorFaultsOfThisThread() - before, long(pages / 10));
}

TEST_F(GhostscriptRunnerTest, TextOutputBeyondTheLimitStopsTheRun)
{
    GhostscriptRunner::Options options;
    // Each print adds 40 bytes, so the limit is reached after 2500 of them. It applies to printed
    // text as well as to page data.
    options.outputBytes = 100000;
    GhostscriptRunner::Result result = GhostscriptRunner(options).run("{(0123456789012345678901234567890123456789) print} loop");
    EXPECT_TRUE(result.outputLimitHit);
    EXPECT_FALSE(result.succeeded());
    EXPECT_LE(result.standardOutput.size(), 100000);
}

TEST_F(GhostscriptRunnerTest, PostScriptErrorsAreReported)
{
    GhostscriptRunner::Result result = GhostscriptRunner().run("1 0 div");
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.succeeded());
    // The two streams are joined because the test does not depend on which of them carries the
    // error message.
    EXPECT_TRUE((result.standardOutput + result.standardError).contains("undefinedresult"));
}

} // namespace
