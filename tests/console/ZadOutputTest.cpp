/*
 * Runs PostScript through a console view in a real window and checks what a user would see: the
 * window title and the pixels of the view's cache. The fixture builds a window and a view of 612
 * by 792, so one PostScript unit is one pixel, and its helpers run code, read the title back and
 * look pixels up in PostScript coordinates. Runs that loop for ever need their ending arranged
 * beforehand, by a time limit or by input scripted to arrive while the run call is still blocking.
 * Settings are shared by the whole process, so tests that write them also depend on their removal.
 */
#include "console/ZadOutput.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/WindowTestEnvironment.h"
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QRegularExpression TimeTitle(QStringLiteral("^Postscript Output \\(Execution Time (\\d+) ms\\)$"));

class ZadOutputTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        // The skip returns from here with window and output still null; TearDown runs even so, and
        // touches neither.
        if (GhostscriptRunner::executable().isEmpty()) GTEST_SKIP() << "Ghostscript is not installed";
        // The pixel checks expect plain white around the drawing, so the grid stays off until a
        // test turns it on.
        VDWriteDefaultBoolValue(QStringLiteral("GridShownInUserPS"), false);
        window = makeKeyWindow(612, 792);
        output = makeRef<ZadOutput>(NSMakeRect(0, 0, 612, 792));
        window->contentView()->addSubview(output);
    }
    void TearDown() override
    {
        for (const char* key : {"GridShownInUserPS", "NSNetTimeout"})
            UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        ScriptedAppTest::TearDown();
    }

    // PostScript counts y upwards from the bottom and the image counts rows down from the top:
    // with a height of 792, y = 30 is row 761 and y = 791 is row 0.
    QRgb pixelAt(int x, int y) const { return output->cache().pixel(x, output->cache().height() - 1 - y); }
    // The title is read as soon as the call returns, so it already tells how this run ended.
    QString run(const char* code)
    {
        output->executePostScriptData(code);
        return window->title();
    }

    Ref<Window> window;
    Ref<ZadOutput> output;
};

TEST_F(ZadOutputTest, ShowpageDrawsTheTimeTitleHoldsTheUserTimeAndRunsShareNothing)
{
    const QString title = run("/foo 1 def 0 setgray 100 100 200 50 rectfill showpage");
    const QRegularExpressionMatch match = TimeTitle.match(title);
    // This has to be an ASSERT: a failed match captures an empty string, which toInt turns into 0,
    // and the next check would pass.
    ASSERT_TRUE(match.hasMatch()) << title.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 0);
    // The rectangle covers x from 100 to 300 and y from 100 to 150, so this point is inside it and
    // the next one outside.
    EXPECT_EQ(pixelAt(150, 120), qRgb(0, 0, 0));
    EXPECT_EQ(pixelAt(50, 50), qRgb(255, 255, 255));
    // The first run defined foo; finding it undefined here shows that no definitions carry over
    // between runs.
    EXPECT_EQ(run("foo pop"), QStringLiteral("%%[ Error: undefined; OffendingCommand: foo ]%%"));
}

TEST_F(ZadOutputTest, AnErrorTitlesTheNameAndCommandOverWhatWasDrawnAndTheNextRunWorks)
{
    // Numbers and an open dictionary are left on the stacks when the unknown name is reached, and
    // the title must still name the right command. There is no showpage either, yet the rectangle
    // drawn before the error must appear.
    EXPECT_EQ(run("0 setgray 10 10 40 40 rectfill 1 2 3 <<>> begin nosuchname 20 20 moveto"),
              QStringLiteral("%%[ Error: undefined; OffendingCommand: nosuchname ]%%"));
    EXPECT_EQ(pixelAt(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(run("(1) 2 add"), QStringLiteral("%%[ Error: typecheck; OffendingCommand: add ]%%"));
    EXPECT_EQ(pixelAt(20, 20), qRgb(255, 255, 255)) << "each run starts on a clear page";
    EXPECT_TRUE(TimeTitle.match(run("0 0 5 5 rectfill")).hasMatch());
}

// The limit holds both the wall-clock time and the processor time: the run stops at whichever the
// interpreter reaches first, and either ending is titled the same. The next run has the usual limit, so
// that a loaded machine cannot end it early.
TEST_F(ZadOutputTest, CodeThatNeverEndsStopsAtTheTimeLimitAndTheNextRunWorks)
{
    VDWriteDefaultIntValue(QStringLiteral("NSNetTimeout"), 2);
    EXPECT_EQ(run("0 0 30 30 rectfill {} loop"), QStringLiteral("Postscript Output (Stopped at the time limit of 2 s)"));
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("NSNetTimeout"));
    const QString next = run("0 0 5 5 rectfill");
    EXPECT_TRUE(TimeTitle.match(next).hasMatch()) << next.toStdString();
}

// The console runs code on this computer only: a display server named by the settings is noted once.
TEST_F(ZadOutputTest, SettingsNamingAnotherServerAreNotedOnceAndIgnored)
{
    VDWriteDefaultStringValue(QStringLiteral("NSHost"), QStringLiteral("far.example.org"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(TimeTitle.match(run("0 0 5 5 rectfill")).hasMatch());
    EXPECT_TRUE(TimeTitle.match(run("0 0 5 5 rectfill")).hasMatch());
    const std::string notes = testing::internal::GetCapturedStdout();
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("NSHost"));
    EXPECT_NE(notes.find("NSHost is ignored"), std::string::npos) << notes;
    // The first and last places of the name are the same only if it occurs once in the output of
    // both runs together.
    EXPECT_EQ(notes.find("NSHost"), notes.rfind("NSHost")) << "noted once: " << notes;
}

TEST_F(ZadOutputTest, UnfitTimeoutsFallBackToSixtySeconds)
{
    for (int unfit : {0, -5, 2000000000}) {
        VDWriteDefaultIntValue(QStringLiteral("NSNetTimeout"), unfit);
        script.key(NSKeyDown, window->windowNumber(), QString(QChar(NSEscapeCharacter)), 0.5);
        // This title names no time limit, so it was Escape that ended the loop. The last value,
        // counted in milliseconds, would not fit in a 32-bit int.
        EXPECT_EQ(run("{} loop"), QStringLiteral("Postscript Output (Stopped)")) << unfit;
    }
}

// While code loops for ever the window repaints what it is asked to, and Escape, the Stop button or a
// close of the window ends the run at once; input meant for others waits for the run's end.
TEST_F(ZadOutputTest, EscapeStopOrCloseEndARunThatNeverEnds)
{
    Ref<Button> stop = makeRef<Button>();
    stop->setFrame(NSMakeRect(500, 10, 80, 24));
    output->addSubview(stop);
    output->setStopButton(stop.get());
    QWidget* host = window->host();
    ASSERT_NE(host, nullptr);

    // Each way of stopping is given the time to act at, so one loop can put all three through the
    // same sequence.
    struct Stopper {
        const char* name;
        std::function<void(double)> schedule;
    };
    const std::vector<Stopper> stoppers = {
        {"escape", [&](double t) { script.key(NSKeyDown, window->windowNumber(), QString(QChar(NSEscapeCharacter)), t); }},
        {"stop button", [&](double t) { script.mouse(NSLeftMouseDown, window->windowNumber(), NSMakePoint(520, 20), t); }},
        {"stopRun, as a close of the window calls it", [&](double t) { script.at(t, [&] { output->stopRun(); }); }},
    };
    for (const Stopper& stopper : stoppers) {
        int paintsBefore = -1;
        int paints = 0;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) ++*count;
                // Returning false lets the paint go on to the window; the filter only counts it.
                return false;
            }
        } counter(&paints);
        host->installEventFilter(&counter);
        const double now = EventClock::shared().now();
        script.key(NSKeyDown, window->windowNumber(), QStringLiteral("a"), now + 0.1);
        // update() merely asks for a paint, so the count can rise above the value saved here only
        // if the window is served while the code is looping.
        script.at(now + 0.2, [&] {
            paintsBefore = paints;
            host->update();
        });
        stopper.schedule(now + 0.6);
        EXPECT_EQ(run("{} loop"), QStringLiteral("Postscript Output (Stopped)")) << stopper.name;
        EXPECT_GT(paints, paintsBefore) << stopper.name << ": the expose was not painted during the run";
        host->removeEventFilter(&counter);
        // One event left means the input that stopped the run was used up and the earlier key was
        // not. Taking that key out empties the queue for the next stopper.
        ASSERT_EQ(EventQueue::shared().count(), 1u) << stopper.name;
        EXPECT_EQ(EventQueue::shared().takeFirst()->characters(), QStringLiteral("a")) << "other input stays queued";
    }
}

// The console's page is what the interpreter draws on its own at the same size, over the white page and
// the grid.
TEST_F(ZadOutputTest, OutputIsTheInterpretersPageOverTheGrid)
{
    const QByteArray fixture = "0.2 0.4 0.8 setrgbcolor 100 100 moveto 300 500 lineto 500 120 lineto closepath fill\n"
                               "0 setgray 8 setlinewidth 50 700 moveto 560 650 lineto stroke\n";
    run(fixture.constData());
    GhostscriptRunner::Options options;
    // This device leaves unpainted areas transparent, so the page can be laid over white below
    // just as the console's page is.
    options.device = QStringLiteral("pngalpha");
    options.pageSize = QSize(612, 792);
    // Run alone, the interpreter puts out a page only at showpage, which the console did not need
    // for the same code.
    const GhostscriptRunner::Result alone = GhostscriptRunner(options).run(fixture + "showpage\n");
    ASSERT_TRUE(alone.succeeded()) << alone.error.toStdString();
    QImage expected(612, 792, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so the image is finished
    // before its pixels are read.
    QPainter(&expected).drawImage(0, 0, alone.pages.front());
    int differing = 0;
    for (int y = 0; y < 792; ++y)
        for (int x = 0; x < 612; ++x)
            if (output->cache().pixel(x, y) != expected.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "the same interpreter at the same size draws the same pixels";

    VDWriteDefaultBoolValue(QStringLiteral("GridShownInUserPS"), true);
    // Even empty code redraws the page, which leaves nothing but white and the grid to examine.
    run("");
    // Grey 5/6, whichever way the last bit rounds.
    auto isGrid = [](QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && std::abs(qRed(p) - 212) <= 1; };
    // Sampling at y = 30, between two horizontal lines, means only a vertical line can give grey;
    // the next loop does the same the other way round.
    for (int x = 0; x <= 576; x += 72) EXPECT_TRUE(isGrid(pixelAt(x, 30))) << "x " << x;
    for (int y = 0; y <= 720; y += 72) EXPECT_TRUE(isGrid(pixelAt(30, y))) << "y " << y;
    // 792 is 11 times 72, but the highest pixel has y = 791, so this last line is checked apart
    // from the loop.
    EXPECT_TRUE(isGrid(pixelAt(30, 791))) << "the line at y = 792 lies along the top row";
    EXPECT_EQ(pixelAt(36, 36), qRgb(255, 255, 255));
    EXPECT_EQ(pixelAt(73, 30), qRgb(255, 255, 255)) << "a line is one pixel wide";
    EXPECT_EQ(pixelAt(30, 71), qRgb(255, 255, 255)) << "a line is one pixel wide";
}

// A plain TEST suffices because the function is static: it needs no window and runs where
// Ghostscript is missing.
TEST(ZadOutputGeometry, RectangleBetweenTwoPointsHasItsOriginLowerLeft)
{
    EXPECT_EQ(ZadOutput::rectBetween(NSMakePoint(300, 400), NSMakePoint(100, 150)), NSMakeRect(100, 150, 200, 250));
    // The corners here are upper left and lower right, so x comes from the first point and y from
    // the second: the width is 30 - 10.5 = 19.5 and the height 20 - 5 = 15.
    EXPECT_EQ(ZadOutput::rectBetween(NSMakePoint(10.5f, 20), NSMakePoint(30, 5)), NSMakeRect(10.5f, 5, 19.5f, 15));
}

} // namespace
