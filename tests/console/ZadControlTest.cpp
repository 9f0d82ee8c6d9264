/*
 * Drives the console's controller and output window inside the application: page size limits, menu
 * enabling, the rubber band, stopping a run, and turning code into an image in a document. A code
 * window holds PostScript, execute() runs it for the output window, and makeGraphic() places its
 * picture in a document. Mouse drags, alert answers and the closing of a window are prepared
 * before the call that consumes them, because that call does not return until it has dealt with
 * them. Tests that need the interpreter are skipped where Ghostscript is not installed.
 */
#include "ConsoleAppTest.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/Graphic.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/ScriptedEvents.h"
#include <QGuiApplication>
#include <algorithm>
#include <QScreen>

namespace {

using Console = ConsoleAppTest;

TEST_F(Console, ThePaperSizeIsLimitedForTheOutputPageAndTheWindowKeepsItsTopOnTheScreen)
{
    const struct {
        NSSize paper;
        // Each side is limited on its own to the range 72 to 1728, so 10 by 3000 becomes 72 by
        // 1728 and 612 by 792 stays as it is.
        NSSize page;
    } cases[] = {{{10, 3000}, {72, 1728}}, {{612, 792}, {612, 792}}, {{2000, 50}, {1728, 72}}};
    for (const auto& c : cases) {
        console->printInfo()->setPaperSize(c.paper);
        // Reads the paper size, limits it and writes the result back to the print info, so it has
        // to follow setPaperSize().
        console->setPageSizeFromPrintInfo();
        EXPECT_EQ(console->outputView()->frame().size, c.page);
        EXPECT_EQ(console->printInfo()->paperSize(), c.page) << "the paper follows the limited page";
        // The cache holds one pixel per point of the page.
        EXPECT_EQ(console->outputView()->cache().size(), QSize(int(c.page.width), int(c.page.height)));
        EXPECT_LE(console->outputWindow()->contentSize().width, console->maxWindowSize().width);
        EXPECT_LE(console->outputWindow()->contentSize().height, console->maxWindowSize().height);
    }
    // The handler plays the user: it writes the new size through the request's paper pointer and
    // returns 1 to accept the panel. The size is outside the limits on purpose, to show that this
    // path applies them too.
    presenter.answerPageLayout([](const PageLayoutRequest& request) {
        request.paper->width = 10;
        request.paper->height = 3000;
        return 1;
    });
    console->changeLayout();
    EXPECT_EQ(console->outputView()->frame().size, NSMakeSize(72, 1728)) << "Page Layout... sets the output page";
    const NSSize proposed = console->windowWillResizeToSize(console->outputWindow(), {5000, 5000});
    EXPECT_EQ(proposed, console->maxWindowSize());

    const float screenTop = float(QGuiApplication::primaryScreen()->geometry().height());
    Window* output = console->outputWindow();
    // The origin is the lower-left corner and y grows upward, so this puts the whole window above
    // the screen. The move handler must bring the top edge down to the screen's top and leave x
    // alone.
    output->setFrameOrigin({30, screenTop + 100});
    console->windowDidMove(output);
    EXPECT_EQ(output->frame().origin.x, 30);
    EXPECT_EQ(output->frame().origin.y + output->frame().size.height, screenTop);
}

TEST_F(Console, TheConsoleCommandsAreEnabledOnlyWhileACodeWindowOrTheOutputWindowIsKey)
{
    ASSERT_TRUE(app->loadMainMenu());
    const char* commands[] = {"anotherWindow", "openPS", "savePS", "savePSAs", "execute", "clearAndExecute",
                              "emitHeader", "copyToPS", "pasteIn", "makeGraphic"};
    // A missing item counts as disabled, so a command absent from the menu fails in the states
    // that expect it to be on.
    auto enabled = [&](const char* action) {
        MenuItem* item = app->mainMenu()->itemWithAction(QString::fromLatin1(action));
        return item && Menu::validateItem(item);
    };
    ZadDocument* code = console->newWindow();
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    ASSERT_TRUE(document);
    struct {
        Window* key;
        bool on;
    } states[] = {{document->window(), false}, {code->window(), true}, {console->outputWindow(), true}};
    // Making each window key in turn is the one thing that changes between the states; the menu
    // and its items stay the same.
    for (const auto& state : states) {
        state.key->makeKeyAndOrderFront();
        for (const char* command : commands) EXPECT_EQ(enabled(command), state.on) << command << " " << state.key->title().toStdString();
    }
    EXPECT_TRUE(app->mainMenu()->itemWithAction(QStringLiteral("orderFrontUserCodeWindow")));
    document->close();
}

TEST_F(Console, TheToolsCommandOpensTheOutputWindowAndACodeWindow)
{
    // The fixture has already made a console, so it is released to prove that the command creates
    // one itself. Until sharedInstance() is called below, the console member must not be used.
    ZadControl::releaseShared();
    const size_t before = ZadDocument::openCodeWindows().size();
    app->orderFrontUserCodeWindow(nullptr);
    ASSERT_TRUE(ZadControl::exists());
    console = ZadControl::sharedInstance();
    EXPECT_TRUE(console->outputWindow()->isVisible());
    EXPECT_EQ(console->outputWindow()->title(), QStringLiteral("PS Output Window"));
    EXPECT_FALSE(console->outputWindow()->menu()) << "the output window shows no menu bar";
    ASSERT_EQ(ZadDocument::openCodeWindows().size(), before + 1);
    ZadDocument* code = ZadDocument::openCodeWindows().back();
    EXPECT_TRUE(code->window()->isKeyWindow());
    EXPECT_EQ(code->window()->menu(), app->mainMenu());
}

TEST_F(Console, MiniaturizingACodeWindowHidesTheOutputWindow)
{
    ZadDocument* code = console->newWindow();
    // Shown first, because the last check would otherwise pass even if miniaturizing did nothing.
    console->outputWindow()->orderFront();
    code->window()->miniaturize();
    EXPECT_TRUE(code->window()->isMiniaturized());
    EXPECT_FALSE(console->outputWindow()->isVisible());
}

// A drag from the right to the left and from the top down still gives the lower-left corner and a
// positive size.
TEST_F(Console, TheRubberBandKeepsTheDraggedRectangle)
{
    Window* output = console->outputWindow();
    output->makeKeyAndOrderFront();
    ZadOutput* view = console->outputView();
    // Events carry window coordinates, so points on the output page are converted; a null view
    // stands for the window.
    auto inWindow = [&](float x, float y) { return view->convertPointToView(NSMakePoint(x, y), nullptr); };
    const int number = output->windowNumber();
    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    // The drags and the release are queued before the press is delivered, since mouseDown()
    // follows the mouse until the button goes up and would otherwise have nothing to read.
    events.script.mouse(NSLeftMouseDragged, number, inWindow(250, 300), 0.1);
    events.script.mouse(NSLeftMouseDragged, number, inWindow(150, 200), 0.2);
    events.script.mouse(NSLeftMouseUp, number, inWindow(110, 180), 0.3);
    Ref<Event> press = Event::mouseEventWithType(NSLeftMouseDown, inWindow(300, 400), 0, 0, number);
    view->mouseDown(press.get());
    // Press at (300, 400) and release at (110, 180) give the corner (110, 180) and the size 190 by
    // 220. The points passed on the way do not count.
    EXPECT_EQ(view->copyRect(), NSMakeRect(110, 180, 190, 220));
    EXPECT_FALSE(output->acceptsMouseMovedEvents());
}

// The header's box is the one dragged out around the output, and the interpreter draws nothing outside it.
TEST_F(Console, TheHeadersBoxFromTheRubberBandHoldsEveryMarkTheCodeMakes)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ZadDocument* code = console->newWindow();
    // The line is 4 wide, so its marks reach at most 2 units beyond its end points and fit inside
    // the box dragged below.
    const QString drawing = QStringLiteral("0 0 1 setrgbcolor 120 140 moveto 300 260 lineto 4 setlinewidth stroke\n");
    code->setText(drawing);
    code->execute();
    Window* output = console->outputWindow();
    ZadOutput* view = console->outputView();
    auto inWindow = [&](float x, float y) { return view->convertPointToView(NSMakePoint(x, y), nullptr); };
    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    events.script.mouse(NSLeftMouseDragged, output->windowNumber(), inWindow(200, 200), 0.1);
    events.script.mouse(NSLeftMouseUp, output->windowNumber(), inWindow(305.5f, 265.5f), 0.2);
    // The half units show that the header's corners are cut to whole numbers: 114.5 becomes 114
    // and 305.5 becomes 305.
    Ref<Event> press = Event::mouseEventWithType(NSLeftMouseDown, inWindow(114.5f, 134.5f), 0, 0, output->windowNumber());
    view->mouseDown(press.get());
    // The box comes from the rubber band, so the header has to be made after the drag.
    code->emitHeader();
    EXPECT_TRUE(code->text().contains(QLatin1String("\n%%BoundingBox: 114 134 305 265\n")));

    GhostscriptRunner::Options options;
    // This device leaves unpainted pixels transparent, so a nonzero alpha means a mark of whatever
    // colour.
    options.device = QStringLiteral("pngalpha");
    options.pageSize = QSize(612, 792);
    const GhostscriptRunner::Result result = GhostscriptRunner(options).run(code->text().toLatin1() + "showpage\n");
    ASSERT_TRUE(result.succeeded() && result.pages.size() == 1) << result.error.toStdString();
    const QImage& page = result.pages.front();
    int inside = 0, outside = 0;
    for (int row = 0; row < page.height(); ++row)
        for (int x = 0; x < page.width(); ++x) {
            if (qAlpha(page.pixel(x, row)) == 0) continue;
            // Image rows count down from the top and PostScript's y counts up from the bottom, so
            // the last row is y 0.
            const int y = page.height() - 1 - row;
            (x >= 114 && x < 305 && y >= 134 && y < 265 ? inside : outside) += 1;
        }
    // The line is about 216 long and 4 wide, which covers roughly 865 pixels; 500 shows that it
    // was drawn without depending on the exact edge pixels.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);

    // The same code is measured a second time by the interpreter's own bounding box device, which
    // does not depend on counting pixels.
    options.device = QStringLiteral("bbox");
    const GhostscriptRunner::Result boxes = GhostscriptRunner(options).run(code->text().toLatin1() + "showpage\n");
    ASSERT_TRUE(boxes.succeeded() && boxes.boundingBoxes.size() == 1) << boxes.standardError.toStdString();
    const QRectF marks = boxes.boundingBoxes.front();
    EXPECT_FALSE(marks.isEmpty());
    EXPECT_TRUE(QRectF(QPointF(114, 134), QPointF(305, 265)).contains(marks))
        << "the bbox device finds the marks at " << marks.x() << " " << marks.y() << " " << marks.right() << " "
        << marks.bottom();
}

TEST_F(Console, ClosingTheOutputWindowEndsARunAtOnce)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ZadDocument* code = console->newWindow();
    // The loop never ends by itself, so execute() can return here just because the run was
    // stopped.
    code->setText(QStringLiteral("{} loop"));
    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    // Half a second later the window is closed while execute() is still waiting, which works only
    // if events are handled during the run.
    events.script.at(EventClock::shared().now() + 0.5, [&] { console->outputWindow()->performClose(); });
    code->execute();
    EXPECT_EQ(console->outputWindow()->title(), QStringLiteral("Postscript Output (Stopped)"));
    EXPECT_FALSE(console->outputWindow()->isVisible());
}

TEST_F(Console, MakeGraphicPastesOneImageIntoTheFrontDocumentOrANewOne)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ZadDocument* code = console->newWindow();
    // This code has no header, so makeGraphic() asks what to do, and the answer must be ready
    // before the call.
    code->setText(QStringLiteral("0 0 1 setrgbcolor 20 20 100 50 rectfill\n"));
    presenter.answerAlert(NSAlertDefaultReturn);  // "OK": nothing is made
    code->makeGraphic();
    EXPECT_TRUE(DocumentVorlanDesign::openDocuments().isEmpty());

    const QString drawing = QStringLiteral("0 0 1 setrgbcolor 20 20 100 50 rectfill\n"
                                           "1 0 0 setrgbcolor 70 45 20 0 360 arc fill\n"
                                           "0 setgray 3 setlinewidth 25 25 moveto 115 65 lineto stroke\n");
    // With a header present no question is asked. The box from 20 20 to 120 70 gives the image its
    // size of 100 by 50.
    code->setText(QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 20 20 120 70\n%%EndComments\n") + drawing);
    code->makeGraphic();
    ASSERT_EQ(DocumentVorlanDesign::openDocuments().size(), 1) << "with no document a new one comes first";
    auto* document = dynamic_cast<DocumentGravix*>(DocumentVorlanDesign::openDocuments().front().get());
    ASSERT_TRUE(document);
    ASSERT_EQ(document->currentPage()->graphics().size(), 1);
    const Graphic* image = document->currentPage()->graphics().front().get();
    EXPECT_EQ(image->className(), QStringLiteral("Image"));
    EXPECT_EQ(image->bounds().size, NSMakeSize(100, 50)) << "the picture of the code's bounding box";
    EXPECT_TRUE(document->window()->isKeyWindow());
    // Put where its box lies on the code's page, the picture draws as Ghostscript draws the code.
    Ref<Graphic> placed = document->currentPage()->graphics().front();
    placed->moveTo(NSMakePoint(20, 20));
    QImage drawn(QSize(612, 792), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the paper is painted white before drawing.
    drawn.fill(Qt::white);
    {
        // The context and its focus end with this block, so the drawing is finished before the
        // image is compared.
        RasterDrawContext context(drawn, RasterDrawContext::imageBaseMatrix(drawn, 1));
        DrawContext::Focus focus(context);
        placed->draw(NSRect{});
    }
    expectGhostscriptAgrees(drawing.toLatin1() + "showpage\n", drawn, QSize(612, 792), 1, QStringLiteral("make-graphic"));

    // The document's window became key when it took the first image, so the code window is brought
    // back to show that the document is still found behind it.
    code->window()->makeKeyAndOrderFront();
    code->makeGraphic();
    EXPECT_EQ(DocumentVorlanDesign::openDocuments().size(), 1) << "the front document takes it";
    EXPECT_EQ(document->currentPage()->graphics().size(), 2);

    // "Insert Header" before any box was dragged out: the header holds the whole output page.
    code->setText(drawing);
    // This answer is the alert's "Insert Header" button.
    presenter.answerAlert(NSAlertOtherReturn);
    code->window()->makeKeyAndOrderFront();
    code->makeGraphic();
    ASSERT_EQ(document->currentPage()->graphics().size(), 3);
    const auto& graphics = document->currentPage()->graphics();
    // Searches all graphics by size, so the check does not depend on where the new image stands in
    // the list.
    EXPECT_TRUE(std::any_of(graphics.begin(), graphics.end(),
                            [](const Ref<Graphic>& g) { return g->bounds().size == NSMakeSize(612, 792); }));
}

} // namespace
