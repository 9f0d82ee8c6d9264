#include "app/controls/QLDataWell.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolBarDelegate.h"
#include "app/tools/ToolManager.h"
#include "app/tools/ToolMatrix.h"
#include "app/tools/ToolScrollView.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ToolBundleTestSupport.h"
#include <QScrollBar>

namespace {

// Collects the image names of one row from left to right. Empty cells contribute an empty string,
// so the list is as long as the matrix is wide.
QStringList rowImages(ToolMatrix* matrix, int row)
{
    QStringList names;
    for (int column = 0; column < matrix->numberOfColumns(); ++column)
        names << matrix->cellAt(row, column)->imageName;
    return names;
}

// The image names of the strip's built-in tools in column order. Its size also serves as the
// expected width of a row, so layout checks follow when a tool is added here.
const QStringList ownTools {"pointer", "MRectangle", "MCircle", "MRoundBox", "BoxGraphic", "TextGraphic", "GXGraphic",
                            "AddressGraphic", "MLine", "MCurve", "MStraightLine", "Scribble", "Polygon", "MPolyLine",
                            "MBezier", "MPolyBez", "MScribble", "PaintBrush", "Arc"};
// The tooltips for the same columns, so both lists must keep the same order and length. "Scribble"
// occurs twice because two different tools carry that name.
const QStringList ownToolNames {"Arrow", "Rectangle", "Circle", "Round Box", "Box", "Text", "Super Text",
                                "Address", "Line", "Curve", "Straight Line", "Scribble", "Polygon", "Poly Line",
                                "Spline", "Poly Spline", "Scribble", "Paint Brush", "Arc"};

// A document window for a strip: it keeps what the strip told it.
class ToolDocument : public WindowDelegate, public ToolBarDelegate {
public:
    // Places the strip along the top edge of a window 300 points high; the origin is at the
    // bottom, hence 300 minus the strip's height. As the window's delegate, this object is the one
    // that hears of tool choices.
    explicit ToolDocument(ToolBar& bar)
    {
        appTestApplication();
        window = makeRef<Window>(NSMakeRect(0, 0, 800, 300));
        window->setDelegate(this);
        View* content = window->contentView();
        bar.toolsContainer()->setFrame(NSMakeRect(0, 300 - ToolBar::height(), 800, ToolBar::height()));
        content->addSubview(Ref<View>(bar.toolsContainer()));
    }
    // The window is reference counted and could outlive this object, so it must not keep pointing
    // to it.
    ~ToolDocument() override { window->setDelegate(nullptr); }

    void setCurrentGraphic(ToolMatrix* tools) override
    {
        ++calls;
        sender = tools;
        // A null sender means that no matrix is involved, and the class lookup accepts the
        // resulting null cell.
        tool = ToolBar::drawingClassForCell(tools ? tools->selectedCell() : nullptr);
    }

    // A press at the middle of a cell, through the window as the user's would come.
    void press(ToolMatrix* matrix, int row, int column)
    {
        // Converting to a null view gives window coordinates, which are what a mouse event
        // carries. A cell that is scrolled out of sight still gets a position, so a press can be
        // aimed at it.
        const NSRect cell = matrix->convertRectToView(matrix->cellFrameAt(row, column), nullptr);
        const NSPoint middle = NSMakePoint(cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2);
        window->sendEvent(Event::mouseEventWithType(NSLeftMouseDown, middle, 0, 0, window->windowNumber()).get());
    }

    Ref<Window> window;
    int calls = 0;
    ToolMatrix* sender = nullptr;
    // Null both before the first call and when the chosen cell names no drawing class.
    const Class* tool = nullptr;
};

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override { appTestApplication(); }

    // The bundles must be in the folder before the manager is created. The fixture keeps the
    // manager, so it outlives the strip held by the test body; a second call in the same test
    // would destroy the manager behind the first strip.
    Ref<ToolBar> stripWith(const QStringList& bundles)
    {
        for (const QString& name : bundles) tools_.install(name);
        manager_ = std::make_unique<ToolManager>(tools_.path());
        EXPECT_TRUE(manager_->refusals().empty());
        return makeRef<ToolBar>(*manager_);
    }

    // Declared before the manager so that it is destroyed after it: the folder remains as long as
    // the manager does.
    ToolsFolder tools_;
    std::unique_ptr<ToolManager> manager_;
};

} // namespace

TEST_F(ToolBarTest, WithoutBundlesTheStripShowsItsOwnTools)
{
    Ref<ToolBar> bar = stripWith({});
    ToolMatrix* matrix = bar->tools();

    ASSERT_EQ(matrix->numberOfRows(), 1);
    EXPECT_EQ(rowImages(matrix, 0), ownTools);
    for (const ToolCell& cell : matrix->cells()) EXPECT_FALSE(cell.image.isNull()) << qPrintable(cell.imageName);
    EXPECT_EQ(matrix->selectedRow(), 0);
    EXPECT_EQ(matrix->selectedColumn(), 0);
    EXPECT_EQ(matrix->superview(), bar->toolsContainer());
    EXPECT_EQ(matrix->frame().size.width, ownTools.size() * matrix->cellSize().width);
    EXPECT_GT(bar->dataWell()->frame().origin.x, NSMaxX(matrix->frame()));
    // A strip that is not yet in a window is made one point taller than the height used inside a
    // window.
    EXPECT_EQ(ToolBar::height(), bar->toolsContainer()->frame().size.height - 1);
}

TEST_F(ToolBarTest, TheWindowShowsEachCellsToolNameAsItsTooltip)
{
    Ref<ToolBar> bar = stripWith({"SampleStar"});
    ToolDocument document(*bar);
    ToolMatrix* matrix = bar->tools();
    QStringList tips;
    for (int column = 0; column < matrix->numberOfColumns(); ++column) {
        const NSRect cell = matrix->convertRectToView(matrix->cellFrameAt(0, column), nullptr);
        // The tooltip is looked up by a window point, as for a resting mouse, so this also checks
        // that each tip lies over its own cell.
        tips << document.window->toolTipAt(NSMakePoint(NSMidX(cell), NSMidY(cell)));
    }
    EXPECT_EQ(tips, ownToolNames + QStringList{"SampleStar"});
    EXPECT_EQ(document.window->toolTipAt(NSMakePoint(799, 5)), QString()) << "the page area has no tooltip";
}

TEST_F(ToolBarTest, TwoBundlesAddTwoColumnsToRowZero)
{
    Ref<ToolBar> bar = stripWith({"SampleStar", "SampleStar2"});
    ToolMatrix* matrix = bar->tools();

    ASSERT_EQ(matrix->numberOfRows(), 1);
    EXPECT_EQ(rowImages(matrix, 0), (ownTools + QStringList {"SampleStar", "SampleStar2"}));
    // Columns count from 0, so the size of the built-in list is the index of the first bundle
    // tool.
    EXPECT_EQ(matrix->cellAt(0, int(ownTools.size()))->buttonType, ToolCell::PushOnPushOff);
    EXPECT_FALSE(matrix->cellAt(0, int(ownTools.size()))->image.isNull());
    EXPECT_EQ(matrix->frame().size.width, (ownTools.size() + 2) * matrix->cellSize().width);
    EXPECT_EQ(matrix->superview(), bar->toolsContainer());
    EXPECT_GT(bar->dataWell()->frame().origin.x, NSMaxX(matrix->frame()));
}

TEST_F(ToolBarTest, FiveBundlesGoToRowOneInAVerticallyScrollingView)
{
    Ref<ToolBar> bar = stripWith({"SampleStar", "SampleStar2", "SampleStar3", "SampleStar4", "SampleStar5"});
    ToolMatrix* matrix = bar->tools();

    // Five bundles no longer extend row 0: it keeps just the built-in tools and the bundles start
    // a row of their own.
    ASSERT_EQ(matrix->numberOfRows(), 2);
    EXPECT_EQ(rowImages(matrix, 0), ownTools);
    QStringList bundleRow {"SampleStar", "SampleStar2", "SampleStar3", "SampleStar4", "SampleStar5"};
    // The matrix is rectangular, so row 1 is filled up with empty cells: 5 bundles and 14 blanks
    // match the 19 built-in tools.
    while (bundleRow.size() < ownTools.size())
        bundleRow << "";
    EXPECT_EQ(rowImages(matrix, 1), bundleRow);

    // One view stands between the matrix and the scrolling view, hence two steps up.
    auto* scrollView = dynamic_cast<ToolScrollView*>(matrix->superview()->superview());
    ASSERT_NE(scrollView, nullptr);
    EXPECT_EQ(scrollView->superview(), bar->toolsContainer());
    const NSRect frame = scrollView->frame();
    EXPECT_EQ(frame.origin.x, 4);
    EXPECT_EQ(frame.origin.y, 0);
    EXPECT_EQ(frame.size.height, bar->toolsContainer()->frame().size.height);
    // The width has to hold a full row of cells, the scroller beside them and 2 more points.
    EXPECT_EQ(frame.size.width, ownTools.size() * matrix->cellSize().width + ToolScrollView::scrollerWidth + 2);
    // Row 0 shows first; the scroller reaches row 1.
    EXPECT_EQ(scrollView->offsetFromTop(), 0);
    // A maximum above zero means that there is something to scroll to.
    EXPECT_GT(scrollView->verticalScroller()->maximum(), 0);
    EXPECT_GT(bar->dataWell()->frame().origin.x, NSMaxX(frame));

    // In a window the strip is one point lower than it was made; the scroll view follows it.
    ToolDocument document(*bar);
    EXPECT_EQ(scrollView->frame().size.height, ToolBar::height());
}

TEST_F(ToolBarTest, ToolsBeyondRowOneGoOnInTheNextRow)
{
    // One more than row 1 holds.
    for (int i = 0; i <= ownTools.size(); ++i) tools_.install("SampleStar", QStringLiteral("S%1").arg(i));
    // The manager is created after the installs and before the strip, so it finds all 20 bundles
    // and is destroyed last. Row 1 takes 19 of them, and the last one opens row 2 at column 0.
    ToolManager manager(tools_.path());
    ToolBar bar(manager);

    ASSERT_EQ(bar.tools()->numberOfRows(), 3);
    EXPECT_EQ(bar.tools()->cellAt(2, 0)->imageName, "SampleStar");
    EXPECT_TRUE(bar.tools()->cellAt(2, 1)->isEmpty());
}

TEST_F(ToolBarTest, ChoosingABundleToolTellsTheDocumentItsClass)
{
    Ref<ToolBar> bar = stripWith({"SampleStar", "SampleStar2", "SampleStar3", "SampleStar4", "SampleStar5"});
    ToolDocument document(*bar);
    auto* scrollView = dynamic_cast<ToolScrollView*>(bar->tools()->superview()->superview());
    ASSERT_NE(scrollView, nullptr);

    // Row 1 is out of sight at first, and a press on a hidden cell does nothing, so it has to be
    // scrolled into view.
    scrollView->verticalScroller()->setValue(scrollView->verticalScroller()->maximum());
    document.press(bar->tools(), 1, 2);
    EXPECT_EQ(document.calls, 1);
    EXPECT_EQ(document.sender, bar->tools());
    // Column 2 of row 1 holds the third bundle.
    EXPECT_EQ(document.tool, Class::named("SampleStar3"));
    ASSERT_NE(document.tool, nullptr);

    // Back to the top, since row 0 was scrolled away for the press before.
    scrollView->verticalScroller()->setValue(0);
    document.press(bar->tools(), 0, 1);
    EXPECT_EQ(document.tool, &MRectangle::staticClass());

    // Returning to the pointer also notifies the document, as the third call after two presses,
    // but with no sender and therefore no class.
    bar->select();
    EXPECT_EQ(document.calls, 3);
    EXPECT_EQ(document.sender, nullptr);
    EXPECT_EQ(document.tool, nullptr);
}

TEST_F(ToolBarTest, PressOnAnEmptyOrScrolledAwayCellSendsNothing)
{
    // Four bundles already lead to the scrolling layout. They fill columns 0 to 3 of row 1, which
    // leaves column 4 as the first empty cell.
    for (const char* name : {"A", "B", "C", "D"}) tools_.install("SampleStar", name);
    ToolManager manager(tools_.path());
    ToolBar bar(manager);
    ToolDocument document(bar);
    auto* scrollView = dynamic_cast<ToolScrollView*>(bar.tools()->superview()->superview());
    ASSERT_NE(scrollView, nullptr);
    // Moves row 0 out of the visible part, so the second press below is aimed at a place where its
    // cell is not shown.
    scrollView->scrollToOffsetFromTop(32);

    document.press(bar.tools(), 1, 4);
    document.press(bar.tools(), 0, 1);
    EXPECT_EQ(document.calls, 0);
    // The ignored presses must leave the selection on the first tool as well.
    EXPECT_EQ(bar.tools()->selectedColumn(), 0);
}

TEST_F(ToolBarTest, TheTextToolsSelectTheirCells)
{
    Ref<ToolBar> bar = stripWith({});
    ToolDocument document(*bar);
    // Starts from another tool, so that the text commands have a selection to change. Selecting a
    // cell in code does not notify the document: the count below is still 1 after the first
    // command.
    bar->tools()->selectCellAt(0, 2);

    bar->editParaText();
    EXPECT_EQ(document.calls, 1);
    EXPECT_EQ(document.tool, Class::named("TextGraphic"));
    EXPECT_EQ(bar->tools()->selectedCell()->tag, ToolBar::paraTextTag);

    bar->editMetaText();
    EXPECT_EQ(document.calls, 2);
    EXPECT_EQ(document.tool, Class::named("GXGraphic"));
}

TEST(ToolBarCellTest, CellNamesResolveOnlyToDrawingClasses)
{
    // An unknown name, an empty one and the pointer give null. So does "Window", which is a type
    // of this program but not something to draw with.
    const struct {
        const char* image;
        const Class* expected;
    } cases[] = {
        {"pointer", nullptr},
        {"", nullptr},
        {"NoSuchClass", nullptr},
        {"Window", nullptr},
        {"Rectangle", &Rectangle::staticClass()},
        {"MRoundBox", &MRoundBox::staticClass()},
    };
    for (const auto& c : cases) {
        ToolCell cell;
        cell.imageName = c.image;
        EXPECT_EQ(ToolBar::drawingClassForCell(&cell), c.expected) << c.image;
    }
    // A missing cell is allowed and means no tool, which callers rely on when nothing is selected.
    EXPECT_EQ(ToolBar::drawingClassForCell(nullptr), nullptr);
}

TEST(ToolMatrixTest, RenewingKeepsCellsInPlaceAndDropsALostSelection)
{
    ToolMatrix matrix(NSMakeRect(0, 0, 0, 0), 1, 3, NSMakeSize(10, 10));
    for (int column = 0; column < 3; ++column) matrix.cellAt(0, column)->imageName = QString::number(column);
    matrix.selectCellAt(0, 2);

    // Going from 1 by 3 to 2 by 2 keeps the cells at (0, 0) and (0, 1), adds an empty row and
    // removes column 2. The selected cell was in that column, so the selection becomes null
    // instead of passing to a neighbour.
    matrix.renewRows(2, 2);
    // The matrix began with an empty frame; two cells of 10 points each way make it 20 by 20,
    // which the point lookups below depend on.
    matrix.sizeToCells();
    EXPECT_EQ(rowImages(&matrix, 0), (QStringList {"0", "1"}));
    EXPECT_TRUE(matrix.cellAt(1, 0)->isEmpty());
    EXPECT_EQ(matrix.selectedCell(), nullptr);
    EXPECT_EQ(matrix.frame().size, NSMakeSize(20, 20));

    // Row 0 is the top row of the unflipped view.
    int row = -1, column = -1;
    // x 15 falls in the second column, 10 to 20, and y 18 in the upper half, which is row 0. The
    // point (2, 2) is in the lower row, and x 25 is beyond the frame, so it hits no cell.
    ASSERT_TRUE(matrix.getRowColumnForPoint(NSMakePoint(15, 18), &row, &column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    ASSERT_TRUE(matrix.getRowColumnForPoint(NSMakePoint(2, 2), &row, &column));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(matrix.getRowColumnForPoint(NSMakePoint(25, 5), &row, &column));
}
// Each cell shows its tool's image the right way up at its place in the window.
TEST_F(ToolBarTest, CellsShowTheirImagesUpright)
{
    Ref<ToolBar> bar = stripWith({"SampleStar"});
    ToolDocument document(*bar);
    // The window has to draw before its backing image has anything to compare.
    document.window->display();
    const QImage& backing = document.window->backingImage();
    ToolMatrix* matrix = bar->tools();

    for (int column : {0, 5}) {
        const ToolCell* cell = matrix->cellAt(0, column);
        const NSRect frame = matrix->convertRectToView(matrix->cellFrameAt(0, column), nullptr);
        // The backing image counts rows downwards while the window counts upwards, so the cell's
        // top edge is the image height minus its largest y.
        const int left = int(frame.origin.x), top = backing.height() - int(NSMaxY(frame));
        int inked = 0, matching = 0;
        for (int y = 0; y < cell->image.height(); ++y)
            for (int x = 0; x < cell->image.width(); ++x) {
                const QColor source = cell->image.pixelColor(x, y);
                // Only solid, dark pixels are compared; transparent and light ones would look much
                // like the background wherever they landed.
                if (source.alpha() < 200 || source.lightness() > 60) continue;
                ++inked;
                // Adds 1 for each dark pixel found at the same place in the window. The limit of
                // 100 is looser than the 60 used for the source, which leaves room for small
                // drawing differences.
                matching += QColor(backing.pixel(left + x, top + y)).lightness() < 100;
            }
        // With too few dark pixels the share below would prove little.
        ASSERT_GT(inked, 20) << qPrintable(cell->imageName);
        // More than nine tenths must match: of 30 dark pixels, at least 28. An image drawn upside
        // down would put many of them elsewhere.
        EXPECT_GT(matching, inked * 9 / 10) << qPrintable(cell->imageName);
    }
}
