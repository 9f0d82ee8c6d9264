// HTML page mode on the canvas: the border at the HTML margins, the table preview kept current, Align to
// Table as one undoable change, and the HTML menu's page commands.
#include "canvas/undo/MoveDifferentChange.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/dps/RecordingDrawContext.h"
#include "graphics/VDDefaults.h"
#include "tests/app/MainMenuFixture.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include "web/TablePreviewMode.h"

namespace {

// A page that remembers the areas it was asked to redraw.
class RecordingPage : public GraphicViewGravix {
public:
    using GraphicViewGravix::GraphicViewGravix;
    // The area is noted before the base class draws, so redrawn keeps the order of the requests
    // even if drawing asks for more: front() is the first area asked for and back() the last.
    void cache(const NSRect& rect, bool updateLinks) override
    {
        redrawn.push_back(rect);
        GraphicViewGravix::cache(rect, updateLinks);
    }
    // A graphic put in front is drawn over the cache; its area counts as redrawn.
    void cacheInFront(Graphic* graphic, const NSRect& rect) override
    {
        redrawn.push_back(rect);
        GraphicViewGravix::cacheInFront(graphic, rect);
    }
    // Grows with each request and is not emptied here. A test clears it right before the step it
    // measures, otherwise areas from the setup would count too.
    std::vector<NSRect> redrawn;
};

// Gives the document a single RecordingPage in HTML mode, so that menu commands and direct calls
// act on a page whose redraws can be read back.
class HtmlPageModeTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        html = makeRef<RecordingPage>(NSMakeRect(0, 0, 612, 792));
        document->setPageList({html}, 0);
        document->setIsHTML(true);
        // Starts from a grid size of 0. The tests of Align to Table set 3 themselves, which is
        // more than the 2 points between their boxes.
        master()->setGridSize(0);
    }

    // Needs a document whose manager is a PageHtmlManager. The pointer is borrowed, and no
    // reference is taken for the caller.
    PageHtmlRecord* master() const { return dynamic_cast<PageHtmlManager*>(document->pageHtmlManager())->master().get(); }

    // A filled box without outline, whose best bounding box is its bounds, in front of the others.
    Ref<Graphic> box(float x, float y, float w, float h)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(NSMakeRect(x, y, w, h));
        r->setFill(2);
        const float none = 0;
        r->setLineWidth(&none);
        r->changeUseOutline(false);
        html->insertGraphic(r.get());
        return r;
    }

    // The title follows the document's state and is brought up to date by validating the item, so
    // validation has to come before the title is read.
    QString undoTitle() const
    {
        MenuItem* undo = item("undoChange");
        Menu::validateItem(undo);
        return undo->title();
    }

    QString titleOf(const char* action) const
    {
        MenuItem* found = item(action);
        Menu::validateItem(found);
        return found->title();
    }

    bool perform(const char* action) { return Menu::performActionForItem(item(action)); }

    Ref<RecordingPage> html;
};

TEST_F(HtmlPageModeTest, TheBorderFollowsTheHtmlMarginsAndThePreviewComesAfterIt)
{
    PageHtmlRecord::Settings margins;
    margins.leftMargin = 30;
    margins.topMargin = 20;
    html->setPageHtmlRecord(makeRef<PageHtmlRecord>(margins));
    box(100, 600, 40, 30);
    RecordingDrawContext context(true);
    {
        DrawContext::Focus focus(context);
        html->drawPageBorder(html->bounds());
    }
    // The margins come off both sides: 612 - 2 * 30 = 552 wide and 792 - 2 * 20 = 752 high.
    EXPECT_TRUE(context.lines().contains("rectstroke 30 20 552 752")) << context.lines().join('|').toStdString();
    EXPECT_FALSE(context.lines().contains("setrgbcolor 1 0 0")) << "no preview until it is shown";

    document->setShowTables(true);
    // Without this the border line of the first pass would be found again, and the order check
    // below would compare two different passes.
    context.clearLines();
    {
        DrawContext::Focus focus(context);
        html->drawPageBorder(html->bounds());
    }
    const QStringList lines = context.lines();
    // indexOf gives the position in drawing order, or -1 for a line that is absent. The assertion
    // on border matters because a border of -1 would let any grid line pass as drawn later.
    const qsizetype border = lines.indexOf("rectstroke 30 20 552 752");
    const qsizetype grid = lines.indexOf("setrgbcolor 1 0 0");
    ASSERT_GE(border, 0);
    EXPECT_GT(grid, border) << lines.join('|').toStdString();
    // The top margin is measured down from the page's upper edge, so the corner lies at y = 792 -
    // 20 = 772.
    EXPECT_TRUE(lines.contains("moveto 30 772")) << "the grid starts at the table's top-left corner";

    VDWriteDefaultBoolValue(QStringLiteral("DontDrawPageBorder"), true);
    context.clearLines();
    {
        DrawContext::Focus focus(context);
        html->drawPageBorder(html->bounds());
    }
    EXPECT_FALSE(context.lines().contains("rectstroke 30 20 552 752"));
}

TEST_F(HtmlPageModeTest, InsertingWithThePreviewOnRedrawsFromTheTablesCornerToTheNewGraphic)
{
    box(100, 500, 50, 50);
    Ref<Graphic> far = Graphic::make<Rectangle>();
    // Sits low on the right, far from the table's top-left corner, so an area that reaches from
    // that corner to it cannot be confused with the graphic's own.
    far->setBounds(NSMakeRect(560, 100, 20, 20));

    html->redrawn.clear();
    html->insertGraphic(far.get());
    ASSERT_FALSE(html->redrawn.empty());
    // A negative inset enlarges the rectangle, here by 10 points on each side.
    EXPECT_TRUE(NSEqualRects(html->redrawn.front(), NSInsetRect(far->extendedBounds(), -10, -10)))
        << "without the preview only the graphic's area";

    // Taken out so that the same graphic can go in a second time with the preview on. The list is
    // cleared after the removal, which may ask for redraws of its own.
    html->removeGraphic(far.get());
    document->setShowTables(true);
    html->redrawn.clear();
    html->insertGraphic(far.get());
    ASSERT_FALSE(html->redrawn.empty());
    // The preview's area is looked for in the last request, where the case above read the first.
    // Its left and top edges lie 2 points outside the table's corner.
    const NSRect area = html->redrawn.back();
    EXPECT_FLOAT_EQ(NSMinX(area), master()->leftMargin() - 2);
    EXPECT_FLOAT_EQ(NSMaxY(area), 792 - master()->topMargin() + 2);
    EXPECT_TRUE(NSContainsRect(area, far->extendedBounds()));

    // The preview itself stays switched on here, so an empty list shows that HTML mode alone
    // decides.
    document->setIsHTML(false);
    html->redrawn.clear();
    html->lastChanceInNudge();
    EXPECT_TRUE(html->redrawn.empty()) << "outside HTML mode the page operations leave the preview";
}

TEST_F(HtmlPageModeTest, AlignToTableMovesEveryGraphicAndUndoesAndRedoesInOneStep)
{
    master()->setGridSize(3);
    // The back box's left edge lies 2 points right of the front box's, and so moves 2 left; the far box
    // sits apart and stays.
    Ref<Graphic> follower = box(52, 600, 60, 30);
    Ref<Graphic> far = box(300, 300, 60, 30);
    Ref<Graphic> leader = box(50, 700, 60, 30);
    // Just the front box is selected, so a follower that moves shows that the command works on the
    // whole page and not on the selection.
    html->deselectAll(nullptr);
    html->selectGraphic(leader.get());
    // Origins copied before the command, in the order follower, far, leader; the later checks
    // refer to them by index.
    const NSPoint before[] = {follower->bounds().origin, far->bounds().origin, leader->bounds().origin};

    EXPECT_TRUE(enabled("alignToTable"));
    ASSERT_TRUE(perform("alignToTable"));
    EXPECT_TRUE(document->showTables());
    // The left edge goes from 52 to the leader's 50, an offset of 2 under the grid size of 3. The
    // height of 600 must not change.
    EXPECT_FLOAT_EQ(follower->bounds().origin.x, 50);
    EXPECT_FLOAT_EQ(follower->bounds().origin.y, 600);
    EXPECT_TRUE(NSEqualPoints(far->bounds().origin, before[1]));
    EXPECT_TRUE(NSEqualPoints(leader->bounds().origin, before[2]));
    EXPECT_EQ(undoTitle(), "Undo Align to Table");

    // A single undo has to restore the whole page, so the moves must be recorded together as one
    // change.
    ASSERT_TRUE(perform("undoChange"));
    EXPECT_TRUE(NSEqualPoints(follower->bounds().origin, before[0])) << "the graphic not selected comes back too";
    EXPECT_TRUE(NSEqualPoints(far->bounds().origin, before[1]));
    ASSERT_TRUE(perform("redoChange"));
    EXPECT_FLOAT_EQ(follower->bounds().origin.x, 50);

    // A page on the grid stays as it is.
    ASSERT_TRUE(perform("alignToTable"));
    EXPECT_FLOAT_EQ(follower->bounds().origin.x, 50);
    EXPECT_TRUE(NSEqualPoints(far->bounds().origin, before[1]));
}

TEST_F(HtmlPageModeTest, OutsideHtmlModeAlignToTableMovesNothingAndTheMenuSaysWhatTheItemsDo)
{
    master()->setGridSize(3);
    Ref<Graphic> follower = box(52, 600, 60, 30);
    box(50, 700, 60, 30);
    EXPECT_EQ(titleOf("changeIsHTML"), "Forget HTML");
    EXPECT_EQ(titleOf("changeShowTables"), "Show Table Preview");
    ASSERT_TRUE(perform("changeShowTables"));
    EXPECT_EQ(titleOf("changeShowTables"), "Hide Table Preview");

    ASSERT_TRUE(perform("changeIsHTML"));
    EXPECT_FALSE(document->isHTML());
    EXPECT_TRUE(document->isEdited());
    EXPECT_TRUE(document->showTables()) << "the preview stays when HTML mode goes";
    EXPECT_EQ(titleOf("changeIsHTML"), "Make Doc HTML");
    EXPECT_FALSE(enabled("alignToTable"));
    // Called directly, past the disabled menu item: the command must refuse by itself, and the
    // follower stays at 52.
    document->alignToTable();
    EXPECT_FLOAT_EQ(follower->bounds().origin.x, 52);
    // Switching the preview and the mode marks the document as edited but leaves nothing to undo,
    // and neither does the refused alignment.
    EXPECT_FALSE(document->canUndo());
}

TEST_F(HtmlPageModeTest, APagesColourReachesItsOwnRecordOnlyWhenItTakesItFromThePage)
{
    // Holding a reference keeps the old colour alive, so the pointer comparison below cannot match
    // a new colour that happens to reuse its address.
    const Ref<Color> masterColour = master()->bgColor();
    html->setBgColor(Color::red());
    EXPECT_EQ(master()->bgColor().get(), masterColour.get()) << "a page on the master leaves the master alone";

    Ref<PageHtmlRecord> own = makeRef<PageHtmlRecord>();
    // The flag is set before the page's colour changes, because the record receives the colour
    // while setBgColor runs on the page.
    own->setBgColorFromView(true);
    html->setPageHtmlRecord(own);
    html->setBgColor(Color::blue());
    ASSERT_TRUE(own->bgColor());
    EXPECT_TRUE(own->bgColor()->isEqual(Color::blue().get()));
    EXPECT_TRUE(own->bodyString().contains("BGCOLOR=\"#0000FF\"")) << own->bodyString().toStdString();

    own->setBgColorFromView(false);
    html->setBgColor(Color::green());
    // Green went to the page alone. The record keeps blue, the last colour it took while the flag
    // was on.
    EXPECT_TRUE(own->bgColor()->isEqual(Color::blue().get()));
}

}
