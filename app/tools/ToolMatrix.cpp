/*
 * Keeps a grid of cells in one vector, row after row, and maps between cell pointers, row and
 * column pairs and points of the view. Changes of dimensions go through renewRows, which keeps the
 * vector's size equal to rows times columns; the index arithmetic relies on that. Changing the
 * grid leaves the frame alone, so sizeToCells has to follow before the view fits its cells. A
 * mouse press runs from point to cell to selection to action, and drawing reads the same
 * selection.
 */
#include "app/tools/ToolMatrix.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

QUILLO_DEFINE_CLASS(ToolMatrix, View)

ToolMatrix::ToolMatrix() = default;

ToolMatrix::ToolMatrix(NSRect frame, int rows, int columns, NSSize cellSize)
    : View(frame), cellSize_(cellSize)
{
    renewRows(rows, columns);
}

ToolCell* ToolMatrix::cellAt(int row, int column)
{
    // std::as_const picks the const overload, so the range check exists once; casting const away
    // is sound because this object is not const here.
    return const_cast<ToolCell*>(std::as_const(*this).cellAt(row, column));
}

const ToolCell* ToolMatrix::cellAt(int row, int column) const
{
    // The column needs its own check: in a grid three wide, row 0, column 3 would otherwise give
    // index 3, the first cell of row 1.
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return nullptr;
    // The pointer is good only until renewRows puts a new vector in place.
    return &cells_[indexOf(row, column)];
}

ToolCell* ToolMatrix::cellWithTag(int tag)
{
    // Tags start at 0, so without the test for empty cells a search for tag 0 could find an
    // unfilled one. Of several cells with the same tag the first in row order is found.
    for (ToolCell& cell : cells_)
        if (!cell.isEmpty() && cell.tag == tag)
            return &cell;
    return nullptr;
}

bool ToolMatrix::getRowColumnOfCell(const ToolCell* cell, int* row, int* column) const
{
    // Rejects null and foreign pointers, and leaves row and column untouched. A vector that is not
    // empty also means columns_ is above zero, so the division below is sound.
    if (cells_.empty() || cell < cells_.data() || cell >= cells_.data() + cells_.size())
        return false;
    const int index = int(cell - cells_.data());
    *row = index / columns_;
    *column = index % columns_;
    return true;
}

void ToolMatrix::renewRows(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    std::vector<ToolCell> renewed(size_t(rows) * size_t(columns));
    // The old index uses columns_ and the new one the parameter, so the members change only after
    // the loop. Going from three columns to four, the cell at row 1, column 0 moves from index 3
    // to 4.
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, columns_); ++c)
            renewed[size_t(r) * columns + c] = std::move(cells_[indexOf(r, c)]);
    cells_ = std::move(renewed);
    rows_ = rows;
    columns_ = columns;
    if (selectedRow_ >= rows_ || selectedColumn_ >= columns_)
        deselectAllCells();
}

void ToolMatrix::addColumn()
{
    // At least one row, so that an empty grid grows to a single cell rather than to a column
    // without rows.
    renewRows(std::max(rows_, 1), columns_ + 1);
}

void ToolMatrix::sizeToCells()
{
    // Spacing lies only between cells: four columns of 32 with spacing 2 take 128 + 6 = 134.
    const float width = columns_ * cellSize_.width + std::max(columns_ - 1, 0) * spacing_.width;
    const float height = rows_ * cellSize_.height + std::max(rows_ - 1, 0) * spacing_.height;
    setFrameSize(NSMakeSize(width, height));
    setNeedsDisplay(true);
}

NSRect ToolMatrix::cellFrameAt(int row, int column) const
{
    const float x = column * (cellSize_.width + spacing_.width);
    // The y axis points up while rows count down: with bounds 64 high from 0 and cells of 32, row
    // 0 starts at y 32 and row 1 at y 0.
    const float top = NSMaxY(bounds()) - row * (cellSize_.height + spacing_.height);
    return NSMakeRect(x, top - cellSize_.height, cellSize_.width, cellSize_.height);
}

bool ToolMatrix::getRowColumnForPoint(NSPoint point, int* row, int* column) const
{
    const float fromTop = NSMaxY(bounds()) - point.y;
    const float strideX = cellSize_.width + spacing_.width, strideY = cellSize_.height + spacing_.height;
    if (point.x < 0 || fromTop < 0 || strideX <= 0 || strideY <= 0)
        return false;
    const int c = int(std::floor(point.x / strideX)), r = int(std::floor(fromTop / strideY));
    // The strides include the spacing, so a point in a gap still yields a row and column; the test
    // against the cell's frame turns it away.
    if (r >= rows_ || c >= columns_ || !NSPointInRect(point, cellFrameAt(r, c)))
        return false;
    *row = r;
    *column = c;
    return true;
}

ToolCell* ToolMatrix::selectedCell()
{
    return cellAt(selectedRow_, selectedColumn_);
}

bool ToolMatrix::selectCellAt(int row, int column)
{
    if (!cellAt(row, column))
        return false;
    selectedRow_ = row;
    selectedColumn_ = column;
    setNeedsDisplay(true);
    return true;
}

bool ToolMatrix::selectCellWithTag(int tag)
{
    int row = 0, column = 0;
    // An unknown tag passes null on, which getRowColumnOfCell refuses, so the old selection stays.
    return getRowColumnOfCell(cellWithTag(tag), &row, &column) && selectCellAt(row, column);
}

void ToolMatrix::deselectAllCells()
{
    selectedRow_ = selectedColumn_ = -1;
    setNeedsDisplay(true);
}

void ToolMatrix::sendAction()
{
    if (action_)
        action_(this);
}

void ToolMatrix::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    context->gsave();
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const ToolCell& cell = cells_[indexOf(r, c)];
            const NSRect frame = cellFrameAt(r, c);
            const bool selected = r == selectedRow_ && c == selectedColumn_;
            context->setgray(selected ? 1.0 : 0.75);
            context->rectfill(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
            if (!cell.image.isNull())
                context->image(cell.image, QRectF(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height));
            context->setgray(selected ? 0.0 : 0.33);
            context->setlinewidth(1);
            // Moved in by half a unit so that the line of width 1 stays inside the cell: for x
            // from 32 to 64 it runs along 32.5 and 63.5.
            context->rectstroke(frame.origin.x + 0.5, frame.origin.y + 0.5, frame.size.width - 1, frame.size.height - 1);
        }
    }
    context->grestore();
}

void ToolMatrix::mouseDown(Event* event)
{
    const NSPoint point = convertPointFromView(event->locationInWindow(), nullptr);
    int row = 0, column = 0;
    // A press on an empty cell neither changes the selection nor sends the action. cellAt cannot
    // be null here, as the point was just found inside the grid.
    if (!getRowColumnForPoint(point, &row, &column) || cellAt(row, column)->isEmpty())
        return;
    selectCellAt(row, column);
    // Sent after selecting, so the action can ask the matrix for the selected cell.
    sendAction();
}

QString ToolMatrix::toolTipAt(NSPoint point) const
{
    int row = 0, column = 0;
    if (!getRowColumnForPoint(point, &row, &column)) return {};
    const ToolCell* cell = cellAt(row, column);
    return cell ? cell->toolTip : QString();
}
