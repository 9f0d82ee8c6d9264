/*
 * Checks how PageGrid rounds points, builds the path of grid lines, decides whether to draw the
 * grid and records changes to it for undo. The snapping and drawing tests write the state flags
 * directly, while the undo tests go through the setters and then read the fixture's change
 * manager. The tests count on the fixture's view starting with a spacing of 10 and a hidden grid.
 * A setter's effect shows in two places: the manager's list of done changes, and the view's cached
 * list, which grows by one entry for a redraw.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/PageGrid.h"
#include "canvas/undo/ValueChange.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/RecordingDrawContext.h"
#include <functional>

namespace {

class GridTest : public PageFixture {
protected:
    // The event lives only as long as the returned Ref, so a raw pointer taken from the temporary
    // lasts to the end of the calling expression and must not be kept.
    Ref<Event> withModifiers(unsigned flags)
    {
        return Event::mouseEventWithType(NSLeftMouseDown, {}, flags, 0, 1);
    }
};

TEST_F(GridTest, SnapsToSpacingOrWholePointsAndNotWhileCommandIsHeld)
{
    const NSPoint point = NSMakePoint(14.9f, 15.0f);
    view->state().flags.gridDisabled = false;
    // Each coordinate goes to the nearest multiple of 10: 14.9 is nearer to 10 than to 20, and
    // 15.0, exactly halfway, goes up to 20.
    EXPECT_EQ(PageGrid::grid(*view, point, nullptr), NSMakePoint(10, 20));
    EXPECT_EQ(PageGrid::gridSpacing(*view, nullptr), 10);
    // Command turns snapping off for this event even though the grid is enabled: the point comes
    // back with its fractions and the spacing is reported as 1. Alternate has no such effect.
    EXPECT_EQ(PageGrid::grid(*view, point, withModifiers(NSCommandKeyMask).get()), point);
    EXPECT_EQ(PageGrid::gridSpacing(*view, withModifiers(NSCommandKeyMask).get()), 1);
    EXPECT_EQ(PageGrid::grid(*view, point, withModifiers(NSAlternateKeyMask).get()), NSMakePoint(10, 20));

    view->state().flags.gridDisabled = true;
    // A disabled grid still rounds to whole points, so 14.9 becomes 15. The stored spacing of 10
    // is kept and can be read only through gridSpacingRegardless.
    EXPECT_EQ(PageGrid::grid(*view, point, nullptr), NSMakePoint(15, 15));
    EXPECT_EQ(PageGrid::gridSpacing(*view, nullptr), 1);
    EXPECT_EQ(PageGrid::gridSpacingIfRequired(*view), 1);
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 10);
}

TEST_F(GridTest, SpacingBelowOneSnapsGraphicsToWholePoints)
{
    view->state().flags.gridDisabled = false;
    view->setGridSpacing(0.5f);
    // The two getters differ below 1: gridSpacing raises 0.5 to 1, whereas gridSpacingIfRequired
    // returns the stored value.
    EXPECT_EQ(PageGrid::gridSpacing(*view, nullptr), 1);
    EXPECT_EQ(PageGrid::gridSpacingIfRequired(*view), 0.5f);
}

TEST_F(GridTest, UserPathHasOneLinePerSpacingInsideThePage)
{
    PageGrid::UserPath path;
    ASSERT_TRUE(PageGrid::resetGUP(path, NSMakeSize(612, 792), 10, 1));
    // Lines stand at 10 to 790 up the page, which makes 79, and at 10 to 610 across it, which
    // makes 61. Each needs two end points, so four floats: 4 * 140 = 560.
    EXPECT_EQ(path.length(), 4 * (79 + 61));
    // Two operators for each of the 140 lines.
    EXPECT_EQ(path.ops.size(), 280);
    EXPECT_EQ(path.ops.left(4), QByteArray("\x01\x03\x01\x03"));
    const QList<float> firstHorizontal{0, 10, 612, 10};
    const QList<float> firstVertical{10, 0, 10, 792};
    EXPECT_EQ(path.coords.mid(0, 4), firstHorizontal);
    // All the horizontal lines come before the vertical ones, so the first vertical line starts at
    // float 4 * 79 = 316.
    EXPECT_EQ(path.coords.mid(4 * 79, 4), firstVertical);
    // The box reaches one unit past the page size on both axes.
    EXPECT_EQ(path.bbox[2], 613);
    EXPECT_EQ(path.bbox[3], 793);

    // Too dense to draw: the previous path stays as it was.
    EXPECT_FALSE(PageGrid::resetGUP(path, NSMakeSize(100, 100), 10, 0.25f));
    // A spacing of 0 is refused whatever the scale. The call before it fails on density: 10 * 0.25
    // puts the lines only 2.5 device units apart.
    EXPECT_FALSE(PageGrid::resetGUP(path, NSMakeSize(100, 100), 0, 1));
    EXPECT_EQ(path.length(), 560);
}

TEST_F(GridTest, GridIsDrawnFromFourDeviceUnitsApart)
{
    Ref<ZoomablePage> page = makeRef<ZoomablePage>(NSMakeRect(0, 0, 100, 50));
    page->state().flags.showGrid = true;
    struct Case { float zoom; bool drawn; };
    // With a spacing of 10, zoom 0.4 puts lines exactly 4 device units apart, which is still
    // drawn, while 0.39 gives 3.9 and is not.
    for (const Case c : {Case{0.4f, true}, Case{0.39f, false}, Case{1, true}}) {
        SCOPED_TRACE(c.zoom);
        page->setZoomValue(c.zoom);
        RecordingDrawContext context;
        EXPECT_EQ(PageGrid::drawGrid(*page, context), c.drawn);
        // The return value has to agree with the output: a grid that is not drawn sends nothing at
        // all to the context.
        EXPECT_EQ(context.lines().isEmpty(), !c.drawn) << context.lines().join('\n').toStdString();
    }
    page->state().flags.showGrid = false;
    page->setZoomValue(1);
    RecordingDrawContext hidden;
    EXPECT_FALSE(PageGrid::drawGrid(*page, hidden));
    EXPECT_TRUE(hidden.lines().isEmpty());
}

TEST_F(GridTest, SettersRecordOnlyRealChangesAndRedrawWhenShown)
{
    // Zero and negative spacings are rejected, and the calls after them pass the values already in
    // force, so none of the five may leave a record.
    PageGrid::setGridSpacing(*view, 0);
    PageGrid::setGridSpacing(*view, -5);
    PageGrid::setGridSpacing(*view, 10);
    PageGrid::setGridColor(*view, view->gridColor());
    PageGrid::setGridEnabled(*view, PageGrid::gridIsEnabled(*view));
    EXPECT_FALSE(manager->canUndo());
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 10);

    PageGrid::setGridSpacing(*view, 20);
    // The grid is still hidden, so a new spacing has nothing to redraw.
    EXPECT_TRUE(view->cached.isEmpty());
    PageGrid::setGridVisible(*view, true);
    EXPECT_EQ(view->cached.size(), 1);
    PageGrid::setGridSpacing(*view, 30);
    EXPECT_EQ(view->cached.size(), 2);
    PageGrid::setGridEnabled(*view, false);
    // Enabling or disabling affects snapping, not the picture, so no redraw follows even though
    // the grid is visible.
    EXPECT_EQ(view->cached.size(), 2);
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);  // later grid changes merge into the first
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Grid Change"));
}

TEST_F(GridTest, ThePagesSpacingAndColorSettersEachMakeAGridChange)
{
    const struct {
        const char* name;
        std::function<void(GraphicView&)> set;
        std::function<bool(const GraphicView&)> undone;
    } cases[] = {
        {"spacing", [](GraphicView& v) { v.setGridSpacing(20); },
         [](const GraphicView& v) { return PageGrid::gridSpacingRegardless(v) == 10; }},
        {"colour", [](GraphicView& v) { v.setGridColor(Color::blue()); },
         [](const GraphicView& v) { return !v.gridColor()->isEqual(Color::blue().get()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Grid changes merge, so each case starts from an empty manager; the count of 1 then
        // belongs to this setter alone.
        manager->reset();
        c.set(*view);
        ASSERT_EQ(manager->numberOfDoneChanges(), 1);
        EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Grid Change"));
        manager->undoChange();
        EXPECT_TRUE(c.undone(*view));
    }
}

TEST_F(GridTest, OneUndoRestoresTheGridAsItWasBeforeMergedChanges)
{
    const Ref<Color> oldColor = view->gridColor();
    const bool oldEnabled = PageGrid::gridIsEnabled(*view);
    // Four calls touch spacing, colour, visibility and the enabled state, so the merged record has
    // to cover all four values.
    PageGrid::setGridSpacing(*view, 20);
    PageGrid::setGridSpacingAndColor(*view, 25, Color::black());
    PageGrid::setGridVisible(*view, true);
    PageGrid::enableGrid(*view);

    manager->undoChange();
    // One undo skips the spacing of 20 in between and goes straight back to 10.
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 10);
    EXPECT_TRUE(view->gridColor()->isEqual(oldColor.get()));
    EXPECT_FALSE(PageGrid::gridIsVisible(*view));
    EXPECT_EQ(PageGrid::gridIsEnabled(*view), oldEnabled);
    EXPECT_FALSE(manager->canUndo());  // restoring made no records of its own

    manager->redoChange();
    // Redo applies the final state of the merged changes, 25 and black, not the first step of 20.
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 25);
    EXPECT_TRUE(view->gridColor()->isEqual(Color::black().get()));
    EXPECT_TRUE(PageGrid::gridIsVisible(*view));
    EXPECT_EQ(PageGrid::gridIsEnabled(*view), !oldEnabled);
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
}

} // namespace
