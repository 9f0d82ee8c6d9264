/*
 * Tests rearranging cells with Control held and dragging a cell out of a matrix without it. Grids
 * are filled with cells tagged by position, so reading the tags back row by row shows exactly how
 * the cells moved. Mouse events that follow the press are put in the script first, because
 * mouseDown tracks the mouse until the button comes up and returns only then. Dragging out goes
 * through DragSession, whose runner is replaced to capture the request.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/DragMatrix.h"
#include "platform/appkit/views/DragMatrixOwner.h"
#include "platform/appkit/views/Window.h"

namespace {

using DragMatrixTest = ScriptedAppTest;

// Builds a grid whose tags count along the rows from the top: in two rows of three, the second row
// holds 3, 4 and 5. Each cell gets an image of the full 20 by 20 cell size.
template <class M>
Ref<M> taggedGrid(int rows, int columns)
{
    Ref<M> matrix = makeRef<M>(NSMakeRect(0, 0, 10, 10), NSMakeSize(20, 20), NSMakeSize(0, 0));
    matrix->renewRows(rows, columns);
    for (int p = 0; p < rows * columns; ++p) {
        int row = 0, column = 0;
        matrix->getRowAndCol(&row, &column, p);
        matrix->cellAt(row, column)->tag = p;
        matrix->cellAt(row, column)->image = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
    }
    // The frame passed in above is only 10 by 10; this makes it fit the cells, so a 2 by 3 grid
    // becomes 60 wide and 40 high.
    matrix->sizeToCells();
    return matrix;
}

std::vector<int> tagsOf(Nifty2DMatrix& matrix)
{
    std::vector<int> order;
    for (int row = 0; row < matrix.numberOfRows(); ++row)
        for (int column = 0; column < matrix.numberOfColumns(); ++column)
            order.push_back(matrix.cellAt(row, column)->tag);
    return order;
}

// Converting to a null view gives window coordinates, which is what mouse events carry.
NSPoint centreOf(Nifty2DMatrix& matrix, int row, int column)
{
    const NSRect cell = matrix.cellFrameAt(row, column);
    return matrix.convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
}

// Puts the tag of the cell on the pasteboard as text, so a test can tell which cell was dragged.
struct RecordingOwner : DragMatrixOwner {
    QString pasteboardType() override { return QStringLiteral("Test Cell Type"); }
    bool fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell) override
    {
        pasteboard->setString(QString::number(cell->tag), pasteboardType());
        return true;
    }
};

// While the pointer rests below a list that shows two of its six rows, periodic events keep scrolling
// at the last mouse position, so the longer the button stays down the further the cell goes.
TEST_F(DragMatrixTest, PeriodicEventsWhileAutoscrollingKeepTheLastMousePosition)
{
    struct Case {
        double upTime;
        std::vector<int> order;
    } cases[] = {
        {1.15, {1, 2, 0, 3, 4, 5}},  // let go at once: the row under the pointer
        {3.0, {1, 2, 3, 4, 5, 0}},   // scrolled to the end
    };
    for (const Case& c : cases) {
        script.clear();
        Ref<Window> window = makeKeyWindow(100, 200);
        Ref<ClipView> clip = makeRef<ClipView>(NSMakeRect(0, 100, 20, 40));
        window->contentView()->addSubview(clip);
        Ref<Nifty2DMatrix> list = taggedGrid<Nifty2DMatrix>(6, 1);
        clip->setDocumentView(list);
        // Six rows of 20 are 120 high and the clip shows 40. The y axis points up, so the first
        // rows lie at the top, from 80 to 120.
        clip->scrollToPoint(NSMakePoint(0, 80));  // rows 0 and 1 show
        // The clip spans 100 to 140 in the window, so 97 is just under its lower edge, and x 10 is
        // the middle of the column.
        const NSPoint below = NSMakePoint(10, 97);
        // The script has a single drag event. Whatever scrolling happens before the button goes up
        // must come from periodic events, which carry no new mouse position of their own.
        script.mouse(NSLeftMouseDragged, window->windowNumber(), below, 1.1, NSControlKeyMask);
        script.mouse(NSLeftMouseUp, window->windowNumber(), below, c.upTime, NSControlKeyMask);
        list->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centreOf(*list, 0, 0), NSControlKeyMask, 1,
                                                  window->windowNumber()).get());
        // The other cells close up instead of swapping: when 0 lands in the third row, 1 and 2
        // each move up by one.
        EXPECT_EQ(tagsOf(*list), c.order) << "up at " << c.upTime;
        // Periodic events left running would keep arriving after the drag, in the next case too.
        EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
        window->close();
    }
}

TEST_F(DragMatrixTest, APlainPressDragsTheCellOutWithTheOwnersDataAndControlRearranges)
{
    Ref<Window> window = makeKeyWindow(200, 200);
    Ref<DragMatrix> matrix = taggedGrid<DragMatrix>(2, 3);
    matrix->setFrameOrigin(NSMakePoint(10, 10));
    window->contentView()->addSubview(matrix);
    RecordingOwner owner;
    matrix->setOwner(&owner);
    std::vector<DragSession::Request> drags;
    QString carried;
    bool draggingDuringDrag = false;
    // Takes the place of the real drag. The pasteboard and the dragging flag are read here because
    // they have to be right while the drag is going on, not just after it.
    DragSession::setRunner([&](const DragSession::Request& request) {
        drags.push_back(request);
        carried = request.pasteboard->stringForType(owner.pasteboardType());
        draggingDuringDrag = matrix->weAreDragging();
        return unsigned(NSDragOperationCopy);
    });
    auto press = [&](NSPoint at, unsigned flags) {
        matrix->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, at, flags, 1, window->windowNumber()).get());
    };

    // Row 1, column 2 is position 1 * 3 + 2 = 5, the tag the owner must have put on the
    // pasteboard.
    press(centreOf(*matrix, 1, 2), 0);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(carried, QStringLiteral("5"));
    EXPECT_TRUE(draggingDuringDrag);
    EXPECT_FALSE(matrix->weAreDragging());
    EXPECT_EQ(matrix->tag(), 5);
    EXPECT_EQ(drags[0].operationMask, unsigned(NSDragOperationCopy));
    // The image starts at the cell's lower-left corner.
    EXPECT_EQ(drags[0].imageOrigin.x, 10 + 40);
    // Row 1 is the bottom row, so its lower edge is that of the matrix itself, at 10.
    EXPECT_EQ(drags[0].imageOrigin.y, 10);

    // The matrix covers 10 to 70 across and 10 to 50 up, so this point lies outside it.
    press(NSMakePoint(150, 150), 0);
    matrix->cellAt(0, 1)->enabled = false;
    press(centreOf(*matrix, 0, 1), 0);
    EXPECT_EQ(drags.size(), 1u) << "neither an empty area nor a disabled cell starts a drag";

    // With Control the cells swap, and nothing is dragged out.
    script.mouse(NSLeftMouseUp, window->windowNumber(), centreOf(*matrix, 1, 0), 1.2, NSControlKeyMask);
    // The press is on tag 0 and the release over tag 3, so these two trade places and the other
    // four stay.
    press(centreOf(*matrix, 0, 0), NSControlKeyMask);
    EXPECT_EQ(tagsOf(*matrix), std::vector<int>({3, 1, 2, 0, 4, 5}));
    EXPECT_EQ(drags.size(), 1u);
    // The runner holds references to locals of this test, so it has to be removed before they go
    // out of scope.
    DragSession::setRunner(nullptr);
}

}
