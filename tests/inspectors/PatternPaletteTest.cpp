/*
 * Checks the pattern palette together with the registry, the pattern files and the shapes that use
 * a pattern. The fixture empties the registry, loads a palette and makes it the shared one, so a
 * pattern added through Pattern or through the palette ends up in the same grid. Tests queue their
 * answers to alerts and panels, or script their mouse events, before the call that needs them,
 * since that call runs the whole exchange before it returns. Results are then read from three
 * places: the registered object, the grid cell and the file in the pattern folder.
 */
#include "app/documents/DocumentVorlanDesign.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "effects/shapes/MRectangle.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/PatternLibrary.h"
#include "app/panels/GetStringValue.h"
#include "canvas/scrolling/ScrollView.h"
#include "inspectors/patterns/AcceptingPatternView.h"
#include "inspectors/patterns/PatternMatrix.h"
#include "inspectors/patterns/PatternPalette.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Panel.h"
#include "tests/effects/PatternTestSupport.h"
#include "tests/inspectors/InspectorTestSupport.h"
#include <QFile>

namespace {

// A palette of the test's own over a user pattern folder of the test's own; the registry reaches it.
class PatternPaletteTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        // The registry holds only the test's patterns, none of the program's own.
        Pattern::patternHash().clear();
        // The palette is published as the shared one once its nib has loaded, so a palette that
        // failed to load is not registered.
        palette = makeRef<PatternPalette>();
        ASSERT_TRUE(palette->loadNib());
        PatternPaletteServices::setShared(palette.get());
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the palette is released, so the registry isn't left
        // pointing at a dead object. The drag runner goes too, because a test's runner refers to
        // that test's local variables.
        PatternPaletteServices::setShared(nullptr);
        DragSession::setRunner(nullptr);
        palette = nullptr;
        ScriptedAppTest::TearDown();
    }

    void registerPatterns(int count)
    {
        // Names are padded to two digits, P00 to P09 and on, so that order by name agrees with
        // order by number. The patterns go straight into the hash, past addPattern, so the grid
        // has to be told through loadMatrix.
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            Pattern::patternHash().insert(name, cornerPattern(name, 24));
        }
        palette->loadMatrix();
    }
    PatternMatrix* grid() const { return palette->patternMatrix(); }
    Pattern* patternAt(int row, int column) const { return PatternMatrix::patternOf(grid()->cellAt(row, column)); }
    QByteArray fileOf(const QString& name) const
    {
        // A file that can't be opened gives an empty array, so a non-empty result proves both that
        // it exists and that it has contents.
        QFile file(Pattern::fileInFolder(Pattern::getPatternDir(), name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Answers the string panel with the text, as a person typing it and pressing OK.
    void typeInStringPanel(const QString& text)
    {
        // Queued for later: the text is captured by value because the panel opens after this
        // helper has returned. ok() comes after the text is set, so the panel closes with it.
        presenter.answerModal([text](Window*) {
            GetStringValue::instance()->stringField()->setStringValue(text);
            GetStringValue::instance()->ok();
        });
    }
    NSPoint centreOfCell(int row, int column) const
    {
        // Converting to a null view gives window coordinates, which is what mouse events carry.
        const NSRect cell = grid()->cellFrameAt(row, column);
        return grid()->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    }

    PatternServicesForTest services;
    // Keeps the palette alive while it is the shared one, which is registered by plain pointer.
    Ref<PatternPalette> palette;
};

TEST_F(PatternPaletteTest, AnEleventhPatternInTenColumnsAddsARowOfBlankDisabledCells)
{
    // Ten patterns fill the single row exactly, so the next one has to open a second row.
    registerPatterns(10);
    ASSERT_EQ(grid()->numberOfRows(), 1);
    ASSERT_EQ(grid()->numberOfColumns(), PatternPalette::DefaultColumns);
    EXPECT_EQ(patternAt(0, 9), Pattern::patternForName(QStringLiteral("P09")).get());

    Ref<Pattern> eleventh = cornerPattern(QStringLiteral("Q"), 24);
    // Goes through Pattern, with no call on the palette: the new cell appears because the shared
    // palette is told.
    ASSERT_TRUE(Pattern::addPattern(eleventh));
    ASSERT_EQ(grid()->numberOfRows(), 2);
    EXPECT_EQ(patternAt(1, 0), eleventh.get());
    EXPECT_TRUE(grid()->cellAt(1, 0)->enabled);
    EXPECT_FALSE(grid()->cellAt(1, 0)->image.isNull());
    // The row is added whole, so the nine cells after the new pattern must be empty and unable to
    // take a click.
    for (int column = 1; column < 10; ++column) {
        EXPECT_FALSE(grid()->cellAt(1, column)->enabled) << column;
        EXPECT_TRUE(grid()->cellAt(1, column)->image.isNull()) << column;
    }
    EXPECT_FALSE(fileOf(QStringLiteral("Q")).isEmpty());
    EXPECT_EQ(eleventh->XUID(), 0);
}

TEST_F(PatternPaletteTest, TheWindowSnapsToWholeColumns)
{
    Panel* window = palette->window();
    // The part of the window's width that is not room for cells. Each case adds its own cell room
    // to it, so the table can speak of cells alone.
    const float extra = window->frame().size.width - palette->scrollView()->frame().size.width + 19;
    const float extraHeight = window->frame().size.height - palette->scrollView()->frame().size.height;
    // The results fit columns of 28 points rounded to the nearest, halves going up: 41 / 28 = 1.46
    // gives 1, 42 / 28 = 1.5 gives 2, and 294 / 28 = 10.5 gives 11. A room of 10 would round to
    // none, but one column is the least.
    const struct {
        float cellRoom;
        int columns;
    } cases[] = {{41, 1}, {42, 2}, {10, 1}, {280, 10}, {294, 11}};
    for (const auto& c : cases) {
        // A height of 2 is far too small, so the answer must be raised to the minimum checked
        // below.
        const NSSize size = palette->windowWillResizeToSize(window, NSMakeSize(extra + c.cellRoom, 2));
        EXPECT_EQ(palette->numberColumns(), c.columns) << c.cellRoom;
        EXPECT_FLOAT_EQ(size.width, extra + PatternPalette::CellSide * float(c.columns)) << c.cellRoom;
        EXPECT_FLOAT_EQ(size.height, extraHeight + 33) << c.cellRoom;
    }
    registerPatterns(3);
    // Room for 42 gives two columns, so three patterns need two rows and P02 starts the second.
    // The column count is chosen while the size is being proposed; the grid is checked after
    // windowDidResize has laid it out.
    palette->windowWillResizeToSize(window, NSMakeSize(extra + 42, 200));
    palette->windowDidResize(window);
    EXPECT_EQ(grid()->numberOfColumns(), 2);
    EXPECT_EQ(grid()->numberOfRows(), 2);
    EXPECT_EQ(patternAt(1, 0), Pattern::patternForName(QStringLiteral("P02")).get());
}

TEST_F(PatternPaletteTest, CancelOnATakenNameChangesNothingAndUpdateReplacesTheCellsPattern)
{
    registerPatterns(3);
    ASSERT_TRUE(PatternRegistry::exists(QStringLiteral("P01")));
    PatternRegistry::enter(Pattern::patternForName(QStringLiteral("P01")));
    // Fetched after enter, so the later comparison is with the object the registry holds at that
    // point.
    Ref<Pattern> registered = Pattern::patternForName(QStringLiteral("P01"));
    const QByteArray fileBefore = fileOf(QStringLiteral("P01"));
    ASSERT_FALSE(fileBefore.isEmpty());

    // The same name with a step of 40 instead of 24, so the two patterns can be told apart in the
    // file as well as by pointer.
    Ref<Pattern> dropped = cornerPattern(QStringLiteral("P01"), 40);
    // The alternate answer is the second button, Cancel. The registry, the cell and the file are
    // each compared, since leaving any one of them changed would put the three out of step.
    presenter.answerAlert(NSAlertAlternateReturn);
    EXPECT_FALSE(palette->addPattern(dropped, QImage()));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Add A Pattern"));
    EXPECT_EQ(presenter.questions().back().buttons, (QStringList{"Update", "Cancel", "Rename"}));
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("P01")), registered);
    EXPECT_EQ(patternAt(0, 1), registered.get());
    EXPECT_EQ(fileOf(QStringLiteral("P01")), fileBefore);

    // The default answer is Update: the new object takes over the name and the old cell, without
    // adding a cell or a row.
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_TRUE(palette->addPattern(dropped, QImage()));
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("P01")), dropped);
    EXPECT_EQ(patternAt(0, 1), dropped.get());
    EXPECT_EQ(grid()->numberOfRows(), 1);
    EXPECT_NE(fileOf(QStringLiteral("P01")), fileBefore);
    // Reading the file back shows that the new pattern was saved, and not merely that the bytes
    // differ.
    EXPECT_FLOAT_EQ(Pattern::readPatternFromData(fileOf(QStringLiteral("P01")))->xStep(), 40);
}

TEST_F(PatternPaletteTest, RenamingToAnotherTakenNameAsksAgain)
{
    registerPatterns(2);
    Ref<Pattern> dropped = cornerPattern(QStringLiteral("P00"), 24);
    // Answers are used in the order they are queued: Rename, then P01, which is taken too and
    // brings the same alert again, then Rename and a free name. Without the second question the
    // later answers would be left unused.
    presenter.answerAlert(NSAlertOtherReturn);
    typeInStringPanel(QStringLiteral("P01"));
    presenter.answerAlert(NSAlertOtherReturn);
    typeInStringPanel(QStringLiteral("Fresh one"));
    ASSERT_TRUE(palette->addPattern(dropped, QImage()));
    // The space in the typed name becomes an underscore, and the pattern is registered under that
    // changed name. The two existing names must still lead to their own patterns.
    EXPECT_EQ(dropped->patternName(), QStringLiteral("Fresh_one"));
    EXPECT_EQ(Pattern::patternForName(QStringLiteral("Fresh_one")), dropped);
    EXPECT_NE(Pattern::patternForName(QStringLiteral("P01")), dropped);
    EXPECT_NE(Pattern::patternForName(QStringLiteral("P00")), dropped);
    EXPECT_EQ(patternAt(0, 2), dropped.get());
    // Renaming also opens the pattern editor on the new name. Its window is ordered out so that it
    // doesn't stay open for the next test.
    ASSERT_TRUE(MakePattern::existing());
    EXPECT_EQ(MakePattern::existing()->nameField()->stringValue(), QStringLiteral("Fresh_one"));
    MakePattern::existing()->window()->orderOut();
}

TEST_F(PatternPaletteTest, AQuickClickOpensTheEditorAndALongerPressDragsThePattern)
{
    registerPatterns(2);
    palette->window()->makeKeyAndOrderFront();
    const int window = palette->window()->windowNumber();
    int drags = 0;
    QString dragged;
    // Takes the place of a real drag session: it counts the drags, reads the pattern's name off
    // the pasteboard and reports a copy.
    DragSession::setRunner([&](const DragSession::Request& request) {
        ++drags;
        dragged = Pattern::readPatternFromPasteboard(request.pasteboard)->patternName();
        return unsigned(NSDragOperationCopy);
    });
    const NSPoint second = centreOfCell(0, 1);
    // The release is queued before the press is sent, so mouseDown finds it waiting. The press is
    // stamped 0 and the release 0.15, which is short enough to be a click and opens the editor.
    script.mouse(NSLeftMouseUp, window, second, 0.15);
    grid()->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, second, 0, 0, window).get());
    runScript();
    EXPECT_EQ(drags, 0);
    ASSERT_TRUE(MakePattern::existing());
    EXPECT_EQ(MakePattern::existing()->nameField()->stringValue(), QStringLiteral("P01"));
    MakePattern::existing()->window()->orderOut();

    // This press is stamped with the current clock and released 0.5 later, so it counts as held
    // and starts a drag. The count of 1 also shows that the earlier click added none.
    const double now = EventClock::shared().now();
    const NSPoint first = centreOfCell(0, 0);
    script.mouse(NSLeftMouseUp, window, first, now + 0.5);
    grid()->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, first, 0, now, window).get());
    runScript();
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(dragged, QStringLiteral("P00"));
}

TEST_F(PatternPaletteTest, ADroppedPatternFileIsAddedWithItsSwatch)
{
    QTemporaryDir outside;
    const QString path = outside.filePath(QStringLiteral("Outside.pattern"));
    // Written outside the pattern folder, so the file found there at the end must have been made
    // by the drop.
    ASSERT_TRUE(Pattern::writePatternToFile(*cornerPattern(QStringLiteral("Outside"), 24), path));
    Pasteboard* pasteboard = Pasteboard::drag();
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    // The text file comes first in the list and was never created; the drop has to pass over it
    // and still take the pattern.
    pasteboard->setPropertyList({outside.filePath(QStringLiteral("notes.txt")), path}, NSFilenamesPboardType);
    DraggingInfo info(pasteboard, palette->window(), NSPoint(), NSDragOperationCopy, 0, nullptr);
    EXPECT_EQ(grid()->draggingEntered(&info), unsigned(NSDragOperationCopy));
    EXPECT_TRUE(grid()->performDragOperation(&info));
    EXPECT_TRUE(Pattern::patternExists(QStringLiteral("Outside")));
    // The registry started empty, so the first cell is where the new pattern belongs.
    EXPECT_EQ(patternAt(0, 0)->patternName(), QStringLiteral("Outside"));
    EXPECT_FALSE(fileOf(QStringLiteral("Outside")).isEmpty());
}

TEST_F(PatternPaletteTest, APatternDroppedOnTheDropFieldNamesItAndSendsTheFieldsAction)
{
    Ref<AcceptingPatternView> field = makeRef<AcceptingPatternView>(NSMakeRect(0, 0, 40, 40));
    Ref<TextField> text = makeRef<TextField>(NSMakeRect(0, 0, 100, 22));
    ActionLog log({"patternNamed"});
    // Setting the text of the field is not enough: whoever watches it is told through its action,
    // which the log records.
    text->setTarget(&log);
    text->setAction(QStringLiteral("patternNamed"));
    field->setTextField(text);
    Pasteboard* pasteboard = Pasteboard::drag();
    pasteboard->declareTypes({Pattern::PasteboardType}, nullptr);
    Pattern::writePatternToPasteboard(*cornerPattern(QStringLiteral("Unregistered"), 24), pasteboard);
    DraggingInfo info(pasteboard, nullptr, NSPoint(), NSDragOperationCopy, 0, nullptr);
    EXPECT_EQ(field->draggingEntered(&info), unsigned(NSDragOperationCopy));
    EXPECT_TRUE(field->performDragOperation(&info));
    EXPECT_EQ(text->stringValue(), QStringLiteral("Unregistered"));
    EXPECT_EQ(log.received, std::vector<std::string>{"patternNamed"});
    // The drop takes the name alone. The pattern itself is not added to the registry.
    EXPECT_FALSE(Pattern::patternExists(QStringLiteral("Unregistered")));
}

TEST_F(PatternPaletteTest, UpdateRedrawsTheShapesFilledWithThePattern)
{
    PatternLibrary::install();
    registerPatterns(1);
    Ref<DocumentVorlanDesign> document = DocumentVorlanDesign::newDocument();
    GraphicViewVorlanDesign* page = document->view();
    Ref<MRectangle> filled = Graphic::make<MRectangle>();
    // 48 points on a side, which is two tiles of 24 each way. The shape holds the pattern by name,
    // so replacing what the name stands for has to change its picture.
    filled->setDrawRect(NSMakeRect(0, 0, 48, 48));
    filled->getReadyToDisplay();
    filled->setPatternName(QStringLiteral("P00"));
    page->insertGraphic(filled.get());
    // Draws the page into its cache before the first sample, so the later one has something to
    // differ from.
    page->cleanUpDirt();
    // The corner pattern leaves the upper right quarter of each tile white.
    auto grey = [page] {
        // Samples page point (18, 18), inside the first tile's upper right quarter, which runs
        // from 12 to 24 both ways. The point is scaled by the zoom, and y is flipped because image
        // rows count from the top: at zoom 1 it is row height - 19. The cache is looked up at each
        // call, so a redraw is seen.
        const QImage& cache = page->state().cacheImage;
        const float zoom = page->zoom();
        return qGray(cache.pixel(int(18 * zoom), cache.height() - 1 - int(18 * zoom)));
    };
    ASSERT_GT(grey(), 200);

    // A black square over the whole tile, so the quarter that was white turns dark once the new
    // pattern is used.
    Ref<Graphic> whole = Graphic::make<Rectangle>();
    whole->setBounds(NSMakeRect(0, 0, 24, 24));
    whole->setFramed(false);
    whole->setFill(2);
    whole->changeColor(Color::black());
    // P00 is already taken, so adding it raises the alert, and the default answer, Update,
    // replaces it.
    presenter.answerAlert(NSAlertDefaultReturn);
    ASSERT_TRUE(palette->addPattern(tilePattern(QStringLiteral("P00"), {whole}, 24), QImage()));
    // No clean-up is asked for in between: the replacement itself must have redrawn the page's
    // cache.
    EXPECT_LT(grey(), 50);
    document->close();
}

}
