/*
 * Tests the align, distribute and flip commands, and the readers of values shared by a selection,
 * on a drawing page with simple shapes. A test places shapes, sets the modes on the page, runs a
 * command by name and checks bounds, flags and the undo manager. The modes are numbers: 0 leaves a
 * direction alone, 2 is the centre, 1 is top or left, and 3 is bottom or right. The order of the
 * selection matters to align, which keeps the first shape fixed, while distribute goes by
 * position.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/commands/TextAttributeCommands.h"
#include "canvas/undo/Change.h"

namespace {

// Shapes on a drawing page, aligned, distributed and flipped.
class AlignmentCommands : public DrawingPageFixture {
protected:
    // Puts the shapes on the page, the first in front, and selects them all.
    void place(const QList<Ref<TestShape>>& shapes)
    {
        // Insertion runs from last to first because a newly inserted graphic goes in front of
        // those already there.
        for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
            page->insertGraphic(it->get());
        page->deselectAll(page.get());
        for (const Ref<TestShape>& shape : shapes)
            shape->select();
        // The shapes are selected directly and not through the page, so the page has to gather its
        // selection again before a command can use it.
        page->getSelection();
    }
    void snapToGrid(float spacing, bool on)
    {
        page->state().gridSpacing = spacing;
        // The page stores the opposite of what is passed: its flag says that the grid is off.
        page->state().flags.gridDisabled = !on;
    }
    // Gives an empty name when there is no change yet, so a comparison fails instead of reading
    // through null.
    QString lastChangeName() const { return manager->lastChange() ? manager->lastChange()->changeName() : QString(); }
};

TEST_F(AlignmentCommands, AlignRightEdgesKeepsTheFirstSelectedAndMovesTheOthersHorizontallyInOneUndo)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(100, 10, 50, 10), TestShape::at(0, 40, 20, 10),
                                       TestShape::at(300, 70, 30, 30)};
    place(shapes);
    // The first shape's right edge is at 100 + 50 = 150. The others keep their widths and move to
    // 150 - 20 = 130 and 150 - 30 = 120. The vertical mode is left at none, so no y changes.
    page->setAlignLeftRight(3);
    ASSERT_TRUE(enabled("align"));
    perform("align");

    EXPECT_EQ(shapes[0]->bounds(), NSMakeRect(100, 10, 50, 10));
    EXPECT_EQ(shapes[1]->bounds(), NSMakeRect(130, 40, 20, 10));
    EXPECT_EQ(shapes[2]->bounds(), NSMakeRect(120, 70, 30, 30));
    EXPECT_EQ(lastChangeName(), "Align");
    // One undo has to bring back both moved shapes, since the command records a single change for
    // them.
    manager->undoChange();
    EXPECT_EQ(shapes[1]->bounds(), NSMakeRect(0, 40, 20, 10));
    EXPECT_EQ(shapes[2]->bounds(), NSMakeRect(300, 70, 30, 30));
    manager->redoChange();
    EXPECT_EQ(shapes[2]->bounds(), NSMakeRect(120, 70, 30, 30));
}

// A graphic at (13, 27) sized 20 x 10 on a grid of 10: the chosen edge or centre goes onto the grid.
TEST_F(AlignmentCommands, AlignToTheGridPutsTheFirstSelectedGraphicsChosenEdgesOnTheGrid)
{
    struct Case {
        int topBottom, leftRight;
        NSPoint origin;
    } cases[] = {
        {1, 1, {10, 30}},  // top edge 37 to 40, left edge 13 to 10
        {2, 2, {10, 25}},  // centres (23, 32) to (20, 30)
        {3, 3, {10, 30}},  // bottom edge 27 to 30, right edge 33 to 30
        {0, 1, {10, 27}},  // no vertical move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topBottom << "/" << c.leftRight);
        // The page is emptied for each case, because a shape left from the last one would lie on
        // the grid already and stay on the page beside the new one.
        page->deselectAll(page.get());
        while (!page->glist().isEmpty())
            page->removeGraphic(page->glist().first().get());
        const Ref<TestShape> shape = TestShape::at(13, 27, 20, 10);
        place({shape});
        snapToGrid(10, true);
        page->setAlignToWhat(1);
        page->setAlignTopBottom(c.topBottom);
        page->setAlignLeftRight(c.leftRight);
        ASSERT_TRUE(enabled("align"));
        perform("align");
        EXPECT_EQ(shape->bounds().origin, c.origin);
    }
    EXPECT_EQ(lastChangeName(), "Align");
    // The page still has 1 stored as what to align to, yet with snapping off the getter answers 0,
    // and a single graphic then has no partner.
    snapToGrid(10, false);
    EXPECT_EQ(page->alignToWhat(), 0) << "aligning to the grid needs snapping";
    EXPECT_FALSE(enabled("align")) << "one graphic has nothing to align to";
}

TEST_F(AlignmentCommands, DistributeSpreadsTheMiddleGraphicsBetweenTheOuterOnesRoundingUp)
{
    // Centres 5, 50 and 116, selected out of order.
    const QList<Ref<TestShape>> shapes{TestShape::at(40, 0, 20, 10), TestShape::at(101, 50, 30, 10),
                                       TestShape::at(0, 100, 10, 10)};
    place(shapes);
    page->setAlignLeftRight(2);
    ASSERT_TRUE(enabled("distribute"));
    perform("distribute");
    EXPECT_EQ(NSMidX(shapes[2]->bounds()), 5);
    EXPECT_EQ(NSMidX(shapes[1]->bounds()), 116);
    // The middle of 5 and 116 is 60.5, which rounds up to 61. The shape is first in the selection
    // but lies between the others, so it is the one that moves.
    EXPECT_EQ(NSMidX(shapes[0]->bounds()), 61) << "halfway is 60.5";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shapes[i]->bounds().origin.y, 50 * i) << "nothing moves vertically";
    EXPECT_EQ(lastChangeName(), "Distribute");
    manager->undoChange();
    EXPECT_EQ(NSMidX(shapes[0]->bounds()), 50);

    // Bottom edges at 0, 13 and 90 spread to 0, 45 and 90.
    page->setAlignLeftRight(0);
    page->setAlignTopBottom(3);
    shapes[0]->setBounds(NSMakeRect(0, 90, 10, 10));
    // The edges are spread, not the gaps: the shape 30 high goes to y 45, halfway from 0 to 90,
    // whatever its height.
    shapes[1]->setBounds(NSMakeRect(0, 13, 10, 30));
    shapes[2]->setBounds(NSMakeRect(0, 0, 10, 5));
    perform("distribute");
    EXPECT_EQ(shapes[1]->bounds().origin.y, 45);
    EXPECT_EQ(shapes[0]->bounds().origin.y, 90);
    EXPECT_EQ(shapes[2]->bounds().origin.y, 0);
}

TEST_F(AlignmentCommands, DistributeWithTwoSelectedDoesNothing)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(50, 0)};
    place(shapes);
    page->setAlignLeftRight(1);
    // Two graphics have none between them to move. The command is also performed directly, and
    // must neither move a shape nor leave an undo entry.
    EXPECT_FALSE(enabled("distribute"));
    perform("distribute");
    EXPECT_EQ(shapes[1]->bounds().origin.x, 50);
    EXPECT_FALSE(manager->canUndo());
}

TEST_F(AlignmentCommands, FlipIsOneChangeWhoseUndoGivesEachGraphicItsOwnFlagBack)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(50, 0)};
    // One shape starts flipped, so an undo that set the same value on both would be noticed.
    shapes[1]->flipH();
    place(shapes);
    perform("flipH");
    EXPECT_TRUE(shapes[0]->hFlip());
    EXPECT_FALSE(shapes[1]->hFlip());
    EXPECT_EQ(lastChangeName(), "Flip Horizontal");
    manager->undoChange();
    EXPECT_FALSE(shapes[0]->hFlip());
    EXPECT_TRUE(shapes[1]->hFlip());
    EXPECT_FALSE(manager->canUndo()) << "one entry";
    manager->redoChange();
    EXPECT_TRUE(shapes[0]->hFlip());
    EXPECT_FALSE(shapes[1]->hFlip());

    perform("flipV");
    EXPECT_TRUE(shapes[0]->vFlip() && shapes[1]->vFlip());
    EXPECT_EQ(lastChangeName(), "Flip Vertical");
}

TEST_F(AlignmentCommands, TheDrawingPagesItemsAreEnabledByTheSelectionTheModesAndSnapping)
{
    // Align needs a mode, and either two graphics or one with snapping on, which then goes to the
    // grid. Distribute depends on the count alone, from three up, so it stays enabled even without
    // a mode. Flip needs at least one graphic, and selectAllOfType exactly one, which defines the
    // type.
    struct Case {
        int selected, topBottom, leftRight;
        bool snapping;
        bool align, distribute, flip, selectAllOfType;
    } cases[] = {
        {0, 1, 1, true, false, false, false, false},
        {1, 0, 0, true, false, false, true, true},
        {1, 2, 0, true, true, false, true, true},
        {1, 0, 2, false, false, false, true, true},
        {2, 1, 0, false, true, false, true, false},
        {3, 0, 3, false, true, true, true, false},
        {5, 0, 0, true, false, true, true, false},  // no mode: nothing to align, however many are selected
    };
    QList<Ref<TestShape>> shapes;
    for (int i = 0; i < 5; ++i)
        shapes.append(TestShape::at(20 * i, 0));
    place(shapes);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " selected, modes " << c.topBottom << "/" << c.leftRight);
        page->deselectAll(page.get());
        for (int i = 0; i < c.selected; ++i)
            shapes[i]->select();
        page->getSelection();
        page->setAlignTopBottom(c.topBottom);
        page->setAlignLeftRight(c.leftRight);
        snapToGrid(10, c.snapping);
        EXPECT_EQ(enabled("align"), c.align);
        EXPECT_EQ(enabled("distribute"), c.distribute);
        EXPECT_EQ(enabled("flipH"), c.flip);
        EXPECT_EQ(enabled("flipV"), c.flip);
        EXPECT_EQ(enabled("selectAllOfType"), c.selectAllOfType);
    }
}

TEST_F(AlignmentCommands, SettersKeepOnlyTheBitsOfTheirFields)
{
    // The two edge modes hold two bits and the target one bit: 7 & 3 is 3, -2 & 3 is 2, and 3 & 1
    // is 1. Snapping is switched on because the target otherwise reads as 0.
    page->setAlignTopBottom(7);
    page->setAlignLeftRight(-2);
    page->setAlignToWhat(3);
    snapToGrid(10, true);
    EXPECT_EQ(page->alignTopBottom(), 3);
    EXPECT_EQ(page->alignLeftRight(), 2);
    EXPECT_EQ(page->alignToWhat(), 1);
}

TEST_F(AlignmentCommands, SharedValueReadersAnswerTheMixedMarkerForNoneOrDifferingValues)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(50, 0)};
    place(shapes);
    using Commands = TextAttributeCommands;
    // An empty list and differing values give the same markers, -1 for an int and -1/3 for a
    // float, so a caller cannot tell the two cases apart.
    const Commands::GraphicList none;
    EXPECT_EQ(Commands::readIntAttribute(none, QStringLiteral("count")), -1);
    EXPECT_FLOAT_EQ(Commands::readFloatAttribute(none, QStringLiteral("weightPtr")), -1.0f / 3);

    shapes[0]->setCount(4);
    shapes[1]->setCount(4);
    EXPECT_EQ(page->readIntAttribute(QStringLiteral("count")), 4);
    shapes[1]->setCount(5);
    EXPECT_EQ(page->readIntAttribute(QStringLiteral("count")), -1);
    const float weights[] = {2.5f, 3};
    shapes[0]->changeWeight(&weights[0]);
    shapes[1]->changeWeight(&weights[0]);
    EXPECT_FLOAT_EQ(page->readFloatAttribute(QStringLiteral("weightPtr")), 2.5f);
    shapes[1]->changeWeight(&weights[1]);
    EXPECT_FLOAT_EQ(page->readFloatAttribute(QStringLiteral("weightPtr")), -1.0f / 3);

    // Colours: the no-colour value met before any other counts as none.
    const Ref<Color> red = Color::red();
    const Ref<Color> blue = Color::blue();
    // Black is passed as the no-colour value and is also the answer for mixed colours. Reading
    // starts with the last selected shape. A black there is passed over and the red in front is
    // returned; with red met first, a later black counts as a different colour, and the answer is
    // black.
    const auto shared = [&](const Ref<Color>& front, const Ref<Color>& back) {
        shapes[0]->changeStartColor(front);
        shapes[1]->changeStartColor(back);
        return Commands::readColorAttribute(page->selectedGraphics(), QStringLiteral("startColor"), Color::black());
    };
    EXPECT_TRUE(shared(red, red)->isEqual(red.get()));
    EXPECT_TRUE(shared(red, blue)->isEqual(Color::black().get()));
    EXPECT_TRUE(shared(red, Color::black())->isEqual(red.get())) << "the last selected, black, has none";
    EXPECT_TRUE(shared(Color::black(), red)->isEqual(Color::black().get())) << "black differs from red met first";
}

}
