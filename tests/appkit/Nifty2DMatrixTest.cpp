#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/views/Nifty2DMatrix.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RasterDrawContext.h"
#include <algorithm>

namespace {

using Nifty2DMatrixTest = ScriptedAppTest;

// A grid whose cells carry their starting position as tag; the last `disabled` cells are disabled.
Ref<Nifty2DMatrix> grid(int rows, int columns, int disabled = 0)
{
    Ref<Nifty2DMatrix> matrix = makeRef<Nifty2DMatrix>(NSMakeRect(0, 0, 10, 10), NSMakeSize(20, 20), NSMakeSize(2, 2));
    matrix->renewRows(rows, columns);
    for (int p = 0; p < rows * columns; ++p) {
        int row = 0, column = 0;
        matrix->getRowAndCol(&row, &column, p);
        matrix->cellAt(row, column)->tag = p;
        matrix->cellAt(row, column)->enabled = p < rows * columns - disabled;
    }
    matrix->sizeToCells();
    return matrix;
}

std::vector<int> tags(Nifty2DMatrix& matrix)
{
    std::vector<int> order;
    for (int row = 0; row < matrix.numberOfRows(); ++row)
        for (int column = 0; column < matrix.numberOfColumns(); ++column)
            order.push_back(matrix.cellAt(row, column)->tag);
    return order;
}

// The cell's title as drawn in a one-cell matrix 80 points wide.
QImage drawnTitle(const QString& title)
{
    Ref<Nifty2DMatrix> matrix = makeRef<Nifty2DMatrix>(NSMakeRect(0, 0, 10, 10), NSMakeSize(80, 20), NSMakeSize(0, 0));
    matrix->renewRows(1, 1);
    matrix->cellAt(0, 0)->title = title;
    matrix->sizeToCells();
    QImage image(80, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image), false);
    DrawContext::Focus focus(context);
    matrix->drawRect(matrix->bounds());
    return image;
}

// The inked columns' span of an image, as (first, last).
std::pair<int, int> inkedColumns(const QImage& image)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Effects files named in any script keep their names in the library: a title the text encoding cannot
// hold is drawn from the face's own glyphs, centred as other titles are, and not as question marks.
TEST_F(Nifty2DMatrixTest, TitlesKeepEveryCharacterAndStayCentred)
{
    const QString cyrillic = QStringLiteral("\u042d\u0444\u0444\u0435\u043a\u0442");
    const QImage drawn = drawnTitle(cyrillic);
    const auto [first, last] = inkedColumns(drawn);
    ASSERT_LE(first, last) << "the title shows";
    EXPECT_NE(drawn, drawnTitle(QString(cyrillic.size(), QLatin1Char('?'))));
    EXPECT_LE(std::abs((first + last) / 2 - 40), 2) << "centred: ink from " << first << " to " << last;
    EXPECT_NE(drawnTitle(QStringLiteral("Cost \u20ac")), drawnTitle(QStringLiteral("Cost ?")))
        << "the euro sign of Windows-1252 is a character of its own";
}

TEST_F(Nifty2DMatrixTest, AMovedCellShiftsTheCellsBetweenOrSwapsWithTheTarget)
{
    struct Case {
        bool shift;
        int from, to;
        bool moved;
        std::vector<int> order;
    } cases[] = {
        {true, 1, 4, true, {0, 2, 3, 4, 1, 5}},
        {true, 4, 0, true, {4, 0, 1, 2, 3, 5}},
        {false, 1, 4, true, {0, 4, 2, 3, 1, 5}},
        {false, 1, 5, false, {0, 1, 2, 3, 4, 5}},
        {true, 2, 2, false, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        Ref<Nifty2DMatrix> matrix = grid(2, 3, 1);
        matrix->setShiftCells(c.shift);
        int notices = 0;
        matrix->setCellDidMove([&](Nifty2DMatrix*) { ++notices; });
        EXPECT_EQ(matrix->moveCell(c.from, c.to), c.moved);
        EXPECT_EQ(tags(*matrix), c.order) << c.from << " to " << c.to;
        EXPECT_EQ(notices, c.moved ? 1 : 0);
    }
    // Positions count row by row: in ten columns (0, 8) to (1, 1) moves the cells at 9 to 11 back.
    Ref<Nifty2DMatrix> wide = grid(2, 10);
    EXPECT_EQ(wide->positionForRow(1, 1), 11);
    wide->moveCell(wide->positionForRow(0, 8), 11);
    const std::vector<int> order = tags(*wide);
    EXPECT_EQ(std::vector<int>(order.begin() + 8, order.begin() + 12), std::vector<int>({9, 10, 11, 8}));
}

TEST_F(Nifty2DMatrixTest, ADragMovesTheCellWhereItIsLetGoAndAPlainPressNeedsTheSetting)
{
    Ref<Window> window = makeKeyWindow(200, 200);
    Ref<Nifty2DMatrix> matrix = grid(2, 3);
    window->contentView()->addSubview(matrix);
    auto centre = [&](int row, int column) {
        const NSRect cell = matrix->cellFrameAt(row, column);
        return matrix->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    };
    auto drag = [&](NSPoint from, NSPoint to, unsigned flags) {
        script.mouse(NSLeftMouseDragged, window->windowNumber(), to, 1.1, flags);
        script.mouse(NSLeftMouseUp, window->windowNumber(), to, 1.2, flags);
        matrix->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, from, flags, 1, window->windowNumber()).get());
    };
    drag(centre(0, 0), centre(1, 1), NSControlKeyMask);
    EXPECT_EQ(tags(*matrix), std::vector<int>({1, 2, 3, 4, 0, 5}));

    drag(centre(0, 0), centre(0, 2), 0);
    EXPECT_EQ(tags(*matrix), std::vector<int>({1, 2, 3, 4, 0, 5})) << "a plain press moves nothing";
    script.clear();
    matrix->setDoesntNeedControl(true);
    // Let go far outside the grid: the cell stays inside it, at the bottom right.
    drag(centre(0, 0), NSMakePoint(190, -50), 0);
    EXPECT_EQ(tags(*matrix), std::vector<int>({2, 3, 4, 0, 5, 1}));
}


// Where the grid needs Control, a press without it is a plain press: the cell is selected and the
// action sent, and nothing moves. A dragged cell that is on is selected where it went; an off one leaves
// the selection in its place.
TEST_F(Nifty2DMatrixTest, APlainPressSelectsTheCellAndAMovedCellThatIsOnStaysSelected)
{
    struct Target : Responder {
        int actions = 0;
        Target() { addAction(QStringLiteral("picked"), [this](Object*) { ++actions; }); }
    } target;
    Ref<Window> window = makeKeyWindow(200, 200);
    Ref<Nifty2DMatrix> matrix = grid(2, 3);
    window->contentView()->addSubview(matrix);
    matrix->setTarget(&target);
    matrix->setAction(QStringLiteral("picked"));
    auto centre = [&](int row, int column) {
        const NSRect cell = matrix->cellFrameAt(row, column);
        return matrix->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    };
    auto drag = [&](NSPoint from, NSPoint to, unsigned flags) {
        script.mouse(NSLeftMouseDragged, window->windowNumber(), to, 1.1, flags);
        script.mouse(NSLeftMouseUp, window->windowNumber(), to, 1.2, flags);
        matrix->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, from, flags, 1, window->windowNumber()).get());
        script.clear();
    };
    drag(centre(0, 1), centre(1, 2), 0);
    EXPECT_EQ(tags(*matrix), std::vector<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(matrix->selectedPosition(), 1);
    EXPECT_EQ(target.actions, 1);

    matrix->cellAt(0, 0)->on = true;
    drag(centre(0, 0), centre(1, 1), NSControlKeyMask);
    EXPECT_EQ(tags(*matrix), std::vector<int>({1, 2, 3, 4, 0, 5}));
    EXPECT_EQ(matrix->selectedPosition(), 4) << "the cell that is on, at its new place";
    EXPECT_EQ(target.actions, 2);

    drag(centre(0, 0), centre(0, 2), NSControlKeyMask);
    EXPECT_EQ(tags(*matrix), std::vector<int>({2, 3, 1, 4, 0, 5}));
    EXPECT_EQ(matrix->selectedPosition(), 0) << "an off cell leaves the selection where it was pressed";
}

}
