/*
 * Tests aligning and distributing shapes through the inspector: which choices enable Do It, what
 * applying one does to the shapes and the page, and how the small preview draws it. The fixture
 * puts three rectangles on a drawing page, and choose() sets the controls before the checks. The
 * preview is tested on its own, through the drawing operations it records.
 */
#include "DrawingPageFixture.h"
#include "graphics/shapes/Rectangle.h"
#include "inspectors/geometry/AlignInspector.h"
#include "inspectors/geometry/AlignView.h"
#include "platform/dps/RecordingDrawContext.h"
#include <QRegularExpression>

namespace {

class AlignAndDistribute : public DrawingPageTest {
protected:
    void SetUp() override
    {
        // The controller and the page come from the base class, so its set-up has to run first.
        DrawingPageTest::SetUp();
        // Gives (20, 40, 40, 30), (110, 70, 50, 30) and (200, 100, 60, 30), so no two share an
        // edge or a centre line at the start.
        for (int i = 0; i < 3; ++i) shapes[i] = addTo<Rectangle>(NSMakeRect(20 + 90 * i, 40 + 30 * i, 40 + 10 * i, 30));
        inspector = dynamic_cast<AlignInspector*>(controller->alignInspector());
        ASSERT_TRUE(inspector && inspector->view());
        controller->loadAlignInspector(drawing.get());
        ASSERT_EQ(shown(), "AlignInspector");
    }
    // The left-right choices lie in one row and the top-bottom ones in one column, hence the
    // swapped arguments; 0 means no direction. updatePreview() comes last, when the three settings
    // belong together.
    void choose(int horizontal, int vertical, bool distribute)
    {
        inspector->alignOrDistributeMatrix()->selectCellWithTag(distribute ? 1 : 0);
        inspector->leftRightMatrix()->selectCellAt(0, horizontal);
        inspector->topBottomMatrix()->selectCellAt(vertical, 0);
        inspector->updatePreview();
    }

    Ref<Rectangle> shapes[3];
    // Points at the controller's inspector and does not own it.
    AlignInspector* inspector = nullptr;
};

TEST_F(AlignAndDistribute, DoItIsEnabledOnlyWhenTheChoiceCanApply)
{
    // Do It needs a direction, and three shapes to distribute, two to align, or one while the grid
    // is on. The grid switch follows snapping, but distributing turns it off.
    const struct {
        const char* name;
        int selected;
        bool snapping;
        bool distribute;
        int horizontal, vertical;
        bool doIt, gridSwitch;
    } cases[] = {
        {"one to the grid", 1, true, false, 1, 0, true, true},
        {"one without snapping", 1, false, false, 1, 0, false, false},
        {"two aligned", 2, false, false, 0, 2, true, false},
        {"no direction", 2, true, false, 0, 0, false, true},
        {"two distributed", 2, true, true, 1, 0, false, false},
        {"three distributed", 3, true, true, 0, 3, true, false},
        {"three, no direction", 3, false, true, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawing->setGridEnabled(c.snapping);
        selectOnDrawing(QList<Graphic*>{shapes[0].get(), shapes[1].get(), shapes[2].get()}.mid(0, c.selected));
        choose(c.horizontal, c.vertical, c.distribute);
        EXPECT_EQ(inspector->doItButton()->isEnabled(), c.doIt);
        EXPECT_EQ(inspector->toWhatMatrix()->isEnabled(), c.gridSwitch);
    }
}

// A choice moves nothing until Do It; the page keeps what was applied and shows it at the next load.
TEST_F(AlignAndDistribute, TheChoiceAppliesWithDoItAndThePageKeepsIt)
{
    drawing->setGridEnabled(false);
    selectOnDrawing({shapes[0].get(), shapes[1].get(), shapes[2].get()});
    const NSRect before[] = {shapes[0]->bounds(), shapes[1]->bounds(), shapes[2]->bounds()};
    choose(1, 0, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shapes[i]->bounds(), before[i]);
    EXPECT_EQ(drawing->alignLeftRight(), 0);
    const int entriesBefore = entries();
    inspector->doIt();
    // Applying the choice to three shapes adds a single entry.
    ASSERT_EQ(entries(), entriesBefore + 1);
    EXPECT_EQ(lastName(), "Align");
    for (int i = 1; i < 3; ++i) EXPECT_EQ(shapes[i]->bounds().origin.x, shapes[0]->bounds().origin.x);
    EXPECT_EQ(drawing->alignLeftRight(), 1);

    // This choice is not applied, so loading the inspector has to drop it and go back to column 1,
    // row 0.
    choose(0, 3, true);
    inspector->loadInspector({}, drawing.get());
    EXPECT_EQ(inspector->leftRightMatrix()->selectedColumn(), 1);
    EXPECT_EQ(inspector->topBottomMatrix()->selectedRow(), 0);
}

// Left edges on a 160 x 120 preview: the large square and the circle share their centre's x, the small
// square's left edge meets theirs.
TEST_F(AlignAndDistribute, ThePreviewPlacesItsShapesAsTheChoiceWould)
{
    auto centres = [](AlignView& view) {
        RecordingDrawContext recording(true);
        DrawContext::Focus focus(recording);
        view.drawRect(view.bounds());
        return recording.lines().filter(QRegularExpression(QStringLiteral("^(rectstroke|arc) ")));
    };
    AlignView preview(NSMakeRect(0, 0, 160, 120));
    EXPECT_TRUE(preview.isFlipped());
    preview.setLeftRightTopBottom(1, 0, false);
    const QStringList shapesDrawn = centres(preview);
    ASSERT_EQ(shapesDrawn.size(), 4) << shapesDrawn.join(QLatin1Char('|')).toStdString();
    // The checks begin at index 1 because the first of the four lines is not one of the three
    // shapes.
    EXPECT_EQ(shapesDrawn[1], "rectstroke 20 10 40 40");  // the large square about (40, 30)
    EXPECT_TRUE(shapesDrawn[2].startsWith(QStringLiteral("arc 40 60 20"))) << shapesDrawn[2].toStdString();
    EXPECT_EQ(shapesDrawn[3], "rectstroke 20 76 28 28");  // the small square about (34, 90)

    preview.setLeftRightTopBottom(2, 2, false);
    const QStringList centred = centres(preview);
    // Centred on (80, 60): 80 - 20 = 60 and 60 - 20 = 40 for the large square, 80 - 14 = 66 and 60
    // - 14 = 46 for the small one.
    EXPECT_EQ(centred[1], "rectstroke 60 40 40 40");
    EXPECT_EQ(centred[3], "rectstroke 66 46 28 28");
    preview.setLeftRightTopBottom(0, 1, true);
    const QStringList distributed = centres(preview);
    // Top edges meet at 60 - 20 = 40, and y grows downwards, so the small square's centre is at 40
    // + 14 = 54. Across, 2.5 × 40 - 14 = 86.
    EXPECT_EQ(distributed.last(), "rectstroke 86 40 28 28") << "(100, 54): 2.5 quarters across, 6 above the middle";
}

}
