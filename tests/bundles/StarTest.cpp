// Stars and polygons from the star bundle: what each number of sides and step draws, the limits of both,
// the spare point past the vertices, flips, the archive, and creation and corner drags with their undo.
#include "effects/paths/PathResizeChange.h"
#include "effects/paths/MPolyLine.h"
#include "effects/paths/PathCommands.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/bundles/StarSupport.h"
#include "platform/appkit/Color.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/FakeServices.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/ScriptedEvents.h"
#include <numeric>

using namespace startest;

namespace {

// Checks stars built directly and stars drawn with a scripted mouse. Most tests take a finished
// star from completeStar, change it through its attribute setters, and compare its attributes, its
// point array or the joins that drawnPath reads from the recorded path. Points are in the star's
// own coordinates, and its translation places them on the page. The array of an n-sided star holds
// n vertices and one spare point, so the spare sits at indices 2n and 2n + 1. StarDrag adds a view
// and events, which must be queued before create or resize is called.
class StarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(starClass()) << "the star bundle did not load"; }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(StarTest, ANewStarWithoutSettingsIsTheEightPointedStarOfStepThree)
{
    // Step 3 is the largest that eight sides allow, (8 - 1) / 2 rounded down. As 8 and 3 share no
    // divisor, one closed line passes through all the vertices.
    Ref<MPoly> star = newStar();
    EXPECT_EQ(sides(*star), 8);
    EXPECT_EQ(step(*star), 3);
    EXPECT_FALSE(perimeter(*star));
    EXPECT_EQ(closedLines(*star), 1);
    // Cap 1 and join 1 are the round ones in PostScript's numbering.
    EXPECT_EQ(star->lineCap(), 1);
    EXPECT_EQ(star->lineJoin(), 1);
}

// Each vertex is joined to the one `step` places on, in gcd(n, step) closed lines; step 0 is the polygon,
// step 1 every diagonal.
TEST_F(StarTest, EachStepJoinsTheVerticesItNames)
{
    // The counted lines and the drawn subpaths agree for steps of 2 and more: {20/8} has gcd 4 and
    // gives four of both. Step 0 counts no lines yet draws the outline as one subpath. Step 1
    // counts gcd(5, 1) = 1, but the pentagon's five diagonals are five subpaths. A triangle has no
    // diagonals, so {3/1} draws its outline instead.
    const struct {
        int n, k;
        int lines;       // closed lines counted
        int subpaths;    // drawn
        bool perimeter;  // the perimeter switch
    } cases[] = {
        {8, 3, 1, 1, false},  {6, 2, 2, 2, false}, {15, 6, 3, 3, false}, {20, 8, 4, 4, false},
        {21, 9, 3, 3, false}, {25, 10, 5, 5, false}, {8, 0, 0, 1, true}, {6, 0, 0, 1, true},
        {5, 1, 1, 5, false},  {3, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.n << "/" << c.k << "}");
        Ref<MPoly> star = completeStar(c.n, c.k);
        // A step the setter had lowered would make the expected joins below describe another star,
        // so the case stops here.
        ASSERT_EQ(step(*star), c.k);
        EXPECT_EQ(closedLines(*star), c.lines);
        EXPECT_EQ(perimeter(*star), c.perimeter);
        const DrawnPath drawn = drawnPath(*star);
        EXPECT_EQ(drawn.subpaths, c.subpaths);
        EXPECT_EQ(drawn.strayPoints, 0);
        // A multiset keeps repeated pairs, so a line drawn twice fails the comparison even though
        // it looks the same on the page.
        std::multiset<std::pair<int, int>> expected;
        if (c.k == 1) {
            // Neighbours are left out as edges, by starting at i + 2 and by skipping the pair of
            // first and last vertex. For n = 5 that leaves 02, 03, 13, 14 and 24.
            for (int i = 0; i < c.n; ++i)
                for (int j = i + 2; j < c.n; ++j)
                    if (!(i == 0 && j == c.n - 1))
                        expected.insert({i, j});
        } else if (c.k > 1) {
            // The index wraps round and the smaller one goes first, as in drawnPath: in {8/3}
            // vertex 6 goes to 9 % 8 = 1 and is stored as {1, 6}. Steps here are below half the
            // sides, so no pair comes up twice.
            for (int i = 0; i < c.n; ++i)
                expected.insert({std::min(i, (i + c.k) % c.n), std::max(i, (i + c.k) % c.n)});
        }
        if (c.perimeter || c.k == 0 || c.n == 3)
            for (int i = 0; i < c.n; ++i)
                expected.insert({std::min(i, (i + 1) % c.n), std::max(i, (i + 1) % c.n)});
        EXPECT_EQ(drawn.joins, expected);
        if (c.k > 1) {
            EXPECT_EQ(drawn.closedSubpaths, c.lines) << "every line returns to its start";
        }
    }
    // Twelve floats are the five vertices and the spare point, two coordinates each; step 1 does
    // not lengthen the array for its separate lines.
    EXPECT_EQ(completeStar(5, 1)->points().size(), 12u);
    EXPECT_EQ(drawnPath(*completeStar(5, 1)).joins.size(), 5u) << "a pentagon has five diagonals";
}

TEST_F(StarTest, SidesStayBetweenThreeAndAThousandAndLowerALargerStep)
{
    Ref<MPoly> star = completeStar(25, 12);
    setInt(*star, "setNumberSides:", 20);
    EXPECT_EQ(step(*star), 9) << "20 sides take a step of at most 9";
    // Three sides allow a step of (3 - 1) / 2 = 1, so the step falls from 9 together with the
    // sides.
    setInt(*star, "setNumberSides:", 2);
    EXPECT_EQ(sides(*star), 3);
    EXPECT_EQ(step(*star), 1);
    // 1000 sides and the spare point make 1001 points, hence 2002 floats.
    setInt(*star, "setNumberSides:", 5000);
    EXPECT_EQ(sides(*star), 1000);
    EXPECT_EQ(star->points().size(), 2002u);

    // The setting is treated differently from the setter. Values below 3, however far below,
    // become 3, except for 0, which gives the default 8. Values above 1000 and nan also give 8,
    // where the setter limits 5000 to 1000.
    const struct {
        const char* value;
        int sides;
    } settingsCases[] = {{"1", 3}, {"2", 3}, {"-7", 3}, {"0", 8}, {"1001", 8}, {"3e9", 8}, {"-1e30", 3}, {"12", 12}, {"nan", 8}};
    for (const auto& c : settingsCases) {
        SCOPED_TRACE(c.value);
        settings.set("GeoSides", c.value);
        Ref<MPoly> made = newStar();
        EXPECT_EQ(sides(*made), c.sides);
        EXPECT_EQ(made->points().size(), std::size_t(2 * (c.sides + 1)));
        if (c.sides == 3) {
            EXPECT_TRUE(perimeter(*made)) << "a triangle starts as the polygon";
        }
        // The step that goes with these sides must still draw something, so a star made from an
        // odd setting is never invisible.
        EXPECT_FALSE(drawnPath(*completeStar(c.sides, step(*made))).joins.empty());
    }
}

TEST_F(StarTest, TheStepIsTakenModuloTheSidesAndANegativeOneIsTheUnderlyingPolygon)
{
    Ref<MPoly> star = completeStar(8, 3);
    // 11 modulo 8 is 3, so the drawing must match that of {8/3}.
    setInt(*star, "connectToVertex:", 11);
    EXPECT_EQ(closedLines(*star), 1);
    EXPECT_EQ(drawnPath(*star).joins, drawnPath(*completeStar(8, 3)).joins);
    // completeStar had switched the perimeter off for step 3. The negative step has to switch it
    // on again, or the polygon would have no line to draw.
    setInt(*star, "connectToVertex:", -4);
    EXPECT_EQ(step(*star), 0);
    EXPECT_TRUE(perimeter(*star));
    EXPECT_EQ(drawnPath(*star).subpaths, 1);
    // 16 modulo 8 is 0, which counts no closed lines, just as a plain step 0 does.
    setInt(*star, "connectToVertex:", 16);
    EXPECT_EQ(closedLines(*star), 0) << "a step of the sides' number is the polygon";
}

// The arrays keep one point past the n vertices: (0, 0), and neither a box nor a path command reads it.
TEST_F(StarTest, TheSparePointIsZeroAndLeftOutOfBoxesFlipsAndJoins)
{
    Ref<MPoly> star = completeStar(5, 2);
    // The translation is far from zero so that the spare point, if used by mistake, would land at
    // (200, 300) on the page, where no vertex lies.
    star->setTranslation(NSMakePoint(200, 300));
    star->updateAllRects();
    const auto spare = [&] { return NSMakePoint(star->points()[10], star->points()[11]); };
    EXPECT_EQ(spare(), NSMakePoint(0, 0));
    EXPECT_EQ(star->numPoints(), 5);
    EXPECT_EQ(star->lastPointIndex(), 4);
    // The circle's box starts at y 0, and the lowest vertex is at about 50 - 50 * cos 36° = 9.5. A
    // box that took in the spare point would reach down to 0.
    EXPECT_GT(star->drawRect().origin.y, 0) << "a pentagon's box does not reach down to its circle's box";

    const NSRect box = star->drawRect();
    const NSRect bounds = star->bounds();
    const float top = star->anchor(0).y;
    // The flip mirrors the vertices within their own box, so the first one moves from the top edge
    // to the bottom edge while box and bounds stay where they were. The values before the flip are
    // kept above for this comparison.
    star->flipV();
    EXPECT_EQ(spare(), NSMakePoint(0, 0));
    EXPECT_NEAR(star->anchor(0).y, box.origin.y, 0.01) << "the first vertex goes to the bottom";
    EXPECT_NEAR(top, NSMaxY(box), 0.01);
    EXPECT_NEAR(star->drawRect().origin.y, box.origin.y, 0.01) << "in place";
    EXPECT_NEAR(star->bounds().origin.x, bounds.origin.x, 0.01);
    EXPECT_NEAR(star->bounds().origin.y, bounds.origin.y, 0.01);
    // Changing the sides places new vertices, so the flip has to be applied again to them;
    // otherwise the first vertex would return to the top.
    setInt(*star, "setNumberSides:", 7);
    float lowest = star->anchor(0).y;
    for (int i = 1; i < 7; ++i)
        lowest = std::min(lowest, star->anchor(i).y);
    EXPECT_NEAR(star->anchor(0).y, lowest, 0.01) << "new vertices of a flipped star start at the bottom";
    star->flipH();
    // With seven sides the spare point has moved to index 7, which is floats 14 and 15.
    EXPECT_EQ(NSMakePoint(star->points()[14], star->points()[15]), NSMakePoint(0, 0));

    // Reversing the whole array would bring the spare point to the front and make it the first
    // vertex.
    star->reversePath();
    EXPECT_EQ(NSMakePoint(star->points()[14], star->points()[15]), NSMakePoint(0, 0)) << "reversed, the spare stays last";

    int length = 0;
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    // The length is the index of the last point, so 6 means seven vertices. Here the spare point
    // is left out, although the star's own length() counts it, as the 5 for a five-sided star in
    // the next test shows.
    star->copyLength(&length, &points, &ops);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(points.size(), 14u);

    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    line->setTranslation(NSMakePoint(0, 0));
    line->setLength(1, std::vector<float>{0, 0, 50, 50}, std::vector<std::uint8_t>{1, 3});
    Ref<MPoly> joined = refCast<MPoly>(PathCommands::joined(star.get(), line.get()));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->length(), 6 + 1 + 1) << "seven vertices, then the line's two points";
    // The loop includes length() itself, since that is a valid last index. Points are converted to
    // the view because the joined path may have another translation than the star.
    for (int i = 0; i <= joined->length(); ++i)
        EXPECT_NE(joined->convertPointToView(joined->anchor(i)), NSMakePoint(200, 300)) << "no point at the star's origin";

    Ref<MPoly> spline = refCast<MPoly>(PathCommands::splineOf(star.get()));
    ASSERT_TRUE(spline) << "Make Spline fits a curve through the vertices";
    EXPECT_EQ(spline->length(), 6) << "through the seven vertices, not the spare point";
    // vertexAt answers -1 for a point that is no vertex, so a curve through the spare point or a
    // displaced one fails here.
    for (int i = 0; i <= spline->length(); ++i)
        EXPECT_GE(vertexAt(*star, 7, spline->anchor(i).x, spline->anchor(i).y), 0) << i;
}

// Add Point, Delete Point and Split Path reach a path through its rows; a star's leave its vertices be
// and answer no, so that the Path menu leaves them off rather than record a step that changes nothing.
TEST_F(StarTest, PointCommandsLeaveTheVerticesAsTheyAre)
{
    Ref<MPoly> star = completeStar(5, 2);
    // Twelve floats cover the five vertices and the spare point, so a change to either shows.
    const std::vector<float> before(star->points().begin(), star->points().begin() + 12);
    const AttributeTable& rows = AttributeTable::shared();
    for (const char* command : {"addPoint", "deletePoint"}) {
        // The rows exist and accept the call; what matters is that nothing about the star differs
        // afterwards.
        EXPECT_TRUE(rows.set(*star, QString::fromLatin1(command), AttributeValue())) << command;
        EXPECT_EQ(star->length(), 5) << command;
        EXPECT_EQ(sides(*star), 5) << command;
        EXPECT_EQ(std::vector<float>(star->points().begin(), star->points().begin() + 12), before) << command;
    }
    // An absent row counts as yes through value_or(true), so the test passes only when the star
    // itself answers no.
    for (const char* question : {"canAddPoint", "canDeletePoint", "canBeSplit"})
        EXPECT_FALSE(rows.get(*star, QString::fromLatin1(question)).value_or(AttributeValue(true)).toBool()) << question;
}

TEST_F(StarTest, AStarReadsBackAsItWasWrittenAndADamagedOneIsRefused)
{
    Ref<MPoly> star = completeStar(12, 5);
    // completeStar leaves the perimeter off for step 5. It is switched on so that the flag read
    // back cannot be a mere default.
    ASSERT_TRUE(AttributeTable::shared().set(*star, QStringLiteral("setConnectOutside:"), AttributeValue(true)));
    const QByteArray bytes = Archiver::archivedDataWithRootObject(star.get());
    Ref<MPoly> read = refCast<MPoly>(Unarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->className(), QStringLiteral("Star"));
    EXPECT_EQ(sides(*read), 12);
    EXPECT_EQ(step(*read), 5);
    EXPECT_EQ(closedLines(*read), 1);
    EXPECT_TRUE(perimeter(*read));
    EXPECT_EQ(read->points(), star->points());
    EXPECT_EQ(drawnPath(*read).joins, drawnPath(*star).joins);
    EXPECT_EQ(read->bounds(), star->bounds());

    // A file that holds more sides than a star may have is refused, not drawn in half a million lines.
    std::vector<float> many(2 * 1502, 1.0f);
    std::vector<std::uint8_t> ops(1502, 3);
    // The qualified call runs MPoly's own version and not an override, which is how the star gets
    // past the limit of 1000 sides: last index 1501 stands for 1501 vertices and the spare point.
    star->MPoly::setLength(1501, many.data(), ops.data(), true);
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(star.get())), Exception);
}

class StarDrag : public StarTest {
protected:
    void SetUp() override
    {
        StarTest::SetUp();
        settings.set("Extra_Precise", "no");
        // DrawStatus is shared by all graphics, so a value left by an earlier test would carry
        // over into this drag.
        Graphic::DrawStatus = 0;
    }
    void dragTo(NSPoint to)
    {
        // The first move goes halfway between (10, 10) and the target, for example to (60, 80) on
        // the way to (110, 150), so the drag is followed through an intermediate size. The
        // mouse-up ends the drag, and the times rise in that order.
        events.script.mouse(NSLeftMouseDragged, 0, NSMakePoint((to.x + 10) / 2, (to.y + 10) / 2), 0.05);
        events.script.mouse(NSLeftMouseDragged, 0, to, 0.1);
        events.script.mouse(NSLeftMouseUp, 0, to, 0.15);
    }

    KnobFakePageView view;
    ScriptedEvents events;
};

// A new star follows the mouse as a square, and is made in the box the drag left.
TEST_F(StarDrag, ANewStarIsDrawnSquareInTheDraggedBox)
{
    Ref<MPoly> star = newStar();
    view.graphic = star.get();
    dragTo(NSMakePoint(110, 150));
    ASSERT_TRUE(star->create(events.press(NSMakePoint(10, 10)).get(), &view));
    EXPECT_TRUE(star->isSelected());
    // The drag spans 100 by 140, and the square takes the shorter side. Eight vertices touch all
    // four sides of the circle's box, so the vertices' box is square as well.
    const NSRect box = star->drawRect();
    EXPECT_NEAR(box.size.width, box.size.height, 1) << "kept square";
    EXPECT_NEAR(box.size.width, 100, 1);
    // The box is in the star's coordinates; adding the translation gives the page position, which
    // is where the press was.
    EXPECT_NEAR(star->translation().x + box.origin.x, 10, 1);
    EXPECT_EQ(NSMakePoint(star->points()[16], star->points()[17]), NSMakePoint(0, 0));
    // Its bounds are the box drawn with the outline's margin, as Size and Position and the knobs show.
    EXPECT_NEAR(star->bounds().size.width, box.size.width, 4);
    EXPECT_NEAR(star->bounds().size.height, box.size.height, 4);
    EXPECT_NEAR(star->bounds().origin.x, 10, 3);
}

// While it is drawn a new star shows in its outline's colour and width, the outline effect on or off;
// before it is complete its box is the box of its vertices.
TEST_F(StarDrag, ANewStarShowsItsOutlineColourAndWidthWhileItIsDrawn)
{
    for (bool outline : {false, true}) {
        SCOPED_TRACE(outline);
        Ref<MPoly> star = newStar();
        star->changeBorderColor(Color::red());
        const float width = 3;
        star->setLineWidth(&width);
        star->changeUseOutline(outline);
        // A false box far from the star is set first, so that the check below fails if
        // getReadyToDisplay leaves the old one in place.
        star->setDrawRect(NSMakeRect(-500, -500, 1, 1));
        star->getReadyToDisplay();
        const NSRect box = star->drawRect();
        EXPECT_EQ(NSMakePoint(box.origin.x, box.origin.y), NSMakePoint(star->bbox()[0], star->bbox()[1]))
            << "the box of the vertices";
        view.graphic = star.get();
        dragTo(NSMakePoint(110, 150));
        // The context takes the focus before create runs, so what the star draws during the drag
        // ends up in the recorded lines.
        RecordingDrawContext ctx(true);
        DrawContext::Focus focus(ctx);
        ASSERT_TRUE(star->create(events.press(NSMakePoint(10, 10)).get(), &view));
        const QStringList drawn = ctx.lines();
        const qsizetype red = drawn.indexOf(QStringLiteral("setrgbcolor 1 0 0"));
        ASSERT_GE(red, 0) << drawn.join(QLatin1Char('|')).toStdString();
        // The width must follow directly after the colour; a width elsewhere in the list would not
        // show that both belong to the same line.
        EXPECT_EQ(drawn.value(red + 1), QStringLiteral("L 3"));
        // The second pass starts with an empty script, so that it does not meet events of the
        // first.
        events.script.clear();
    }
}

// The vertices keep to the circle they were placed on, however often they are placed again: a star of
// an odd number of sides, whose vertices' box is lower than the circle, does not shrink.
TEST_F(StarTest, AnOddStarKeepsItsCircleThroughEveryRecompute)
{
    Ref<MPoly> star = completeStar(5, 2);
    // The mean of a regular polygon's vertices is the centre of its circle. The sum stops before
    // the spare point, which would pull the centre towards (0, 0).
    auto radius = [&star] {
        const std::vector<float>& p = star->points();
        const int n = sides(*star);
        double cx = 0, cy = 0;
        for (int i = 0; i < n; ++i)
            cx += p[std::size_t(2 * i)] / n, cy += p[std::size_t(2 * i + 1)] / n;
        return std::hypot(p[0] - cx, p[1] - cy);
    };
    const double before = radius();
    EXPECT_NEAR(before, 50, 0.5);
    // The box is about 50 + 50 * cos 36° = 90.5 high, not 100. Taking the radius from it would
    // give 45 after one recompute and less after the next, which the loop below would catch.
    EXPECT_LT(star->drawRect().size.height, 2 * before - 5) << "the five vertices' box is lower than the circle";
    for (int sides : {7, 5, 9, 5}) {
        setInt(*star, "setNumberSides:", sides);
        EXPECT_NEAR(radius(), before, 1e-3) << sides;
    }
}

// A corner drag keeps the star square and scales its vertices; its record gives back box and vertices.
TEST_F(StarDrag, ACornerDragKeepsItSquareAndItsUndoRestoresBoxAndVertices)
{
    Ref<MPoly> star = completeStar(8, 3);
    star->setTranslation(NSMakePoint(20, 20));
    star->updateAllRects();
    star->select();
    view.graphic = star.get();
    const std::vector<float> before = star->points();
    const NSRect bounds = star->bounds(), box = star->drawRect();

    Ref<PathResizeChange> change = makeRef<PathResizeChange>(nullptr, star.get());
    // The record is used without a page and without an undo manager, so undoDetails and
    // redoDetails are called by hand. The old state has to be saved before the drag.
    change->saveBeforeChange();
    dragTo(NSMakePoint(NSMaxX(bounds) + 50, NSMaxY(bounds) + 40));
    star->resize(events.press(NSMakePoint(NSMaxX(bounds), NSMaxY(bounds))).get(), Graphic::UpperRightKnob, &view);
    const NSRect grown = star->drawRect();
    EXPECT_NEAR(grown.size.width, grown.size.height, 1) << "a constrained drag stays square";
    EXPECT_GT(grown.size.width, box.size.width + 20);
    EXPECT_NEAR(star->bounds().origin.x, bounds.origin.x, 1) << "the dragged corner moves, the opposite stays";
    EXPECT_NEAR(star->bounds().origin.y, bounds.origin.y, 1);
    const std::vector<float> after = star->points();
    const NSRect afterBounds = star->bounds();
    // If the drag had changed nothing, the undo checks below would pass without testing anything.
    ASSERT_NE(after, before);

    // The comparison is exact because the record gives back saved values; scaling the points back
    // would leave rounding errors.
    change->undoDetails();
    EXPECT_EQ(star->points(), before);
    EXPECT_EQ(star->bounds(), bounds);
    EXPECT_EQ(star->drawRect(), box);
    change->redoDetails();
    EXPECT_EQ(star->points(), after);
    EXPECT_EQ(star->bounds(), afterBounds);

    // With Alternate the drag is free.
    dragTo(NSMakePoint(NSMaxX(afterBounds) + 60, NSMaxY(afterBounds)));
    // The pointer moves 60 to the right and not up, so a free drag widens the star while its
    // height stays about the same.
    star->resize(events.press(NSMakePoint(NSMaxX(afterBounds), NSMaxY(afterBounds)), NSAlternateKeyMask).get(),
                 Graphic::UpperRightKnob, &view);
    EXPECT_GT(star->drawRect().size.width, star->drawRect().size.height + 30);
}

} // namespace
