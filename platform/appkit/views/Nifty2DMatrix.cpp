/*
 * Draws a grid of image cells itself and lets the user press them or drag them to other places. A
 * press goes through mouseDown to pressCell, which selects and sends the action, and then, when
 * dragging is allowed, to trackDrag, which follows the pointer and ends in moveCell. While the
 * drag lasts, draggedPosition_ and dragFrame_ tell drawRect to leave a slot empty and paint the
 * carried cell on top. Cells live in one vector row by row, so a position is row times the column
 * count plus column.
 */
#include "platform/appkit/views/Nifty2DMatrix.h"
#include "platform/appkit/views/CellDragTracker.h"
#include "platform/appkit/events/Cursor.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/Application.h"
#include <QWidget>
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Nifty2DMatrix, View)

namespace {
// Room under a cell's image for its title.
constexpr float TitleHeight = 14;

// How far a title drawn glyph by glyph from the face's character map reaches at the size.
float glyphsWidth(const QString& title, const QString& fontName, float size)
{
    const FontFace* face = FontService::shared().face(fontName);
    if (!face)
        return 0;
    double advance = 0;
    for (quint32 glyph : face->glyphsForText(title))
        advance += face->advance(glyph);
    // Advances are in the face's own units: a sum of 3000 with 1000 units to the em at size 10 is
    // 30 points.
    return float(advance * size / face->unitsPerEm());
}
}

Nifty2DMatrix::Nifty2DMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing)
    : View(frame), cellSize_(cellSize), spacing_(intercellSpacing)
{
}

void Nifty2DMatrix::renewRows(int rows, int columns)
{
    rows_ = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    cells_.assign(size_t(rows_ * columns_), Cell());
}

void Nifty2DMatrix::renewRowsKeepingCells(int rows, int columns)
{
    // The cells are moved out before renewRows clears the grid and changes its column count. Old
    // indices therefore need oldColumns: growing from 3 columns to 4, the cell at row 1, column 2
    // goes from index 5 to index 6.
    std::vector<Cell> kept = std::move(cells_);
    const int oldRows = rows_, oldColumns = columns_;
    renewRows(rows, columns);
    for (int r = 0; r < std::min(rows_, oldRows); ++r)
        for (int c = 0; c < std::min(columns_, oldColumns); ++c)
            cells_[size_t(positionForRow(r, c))] = std::move(kept[size_t(r * oldColumns + c)]);
}

Nifty2DMatrix::Cell* Nifty2DMatrix::cellAt(int row, int column)
{
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_)
        return nullptr;
    return &cells_[size_t(positionForRow(row, column))];
}

const Nifty2DMatrix::Cell* Nifty2DMatrix::cellAt(int row, int column) const
{
    return const_cast<Nifty2DMatrix*>(this)->cellAt(row, column);
}

// Reverses positionForRow: with 4 columns, position 9 is row 2, column 1. A grid without columns
// gives row 0, column 0 instead of dividing by zero.
void Nifty2DMatrix::getRowAndCol(int* row, int* column, int position) const
{
    *row = columns_ > 0 ? position / columns_ : 0;
    *column = columns_ > 0 ? position % columns_ : 0;
}

void Nifty2DMatrix::putCellAt(int from, int to)
{
    if (from >= 0 && to >= 0 && size_t(from) < cells_.size() && size_t(to) < cells_.size())
        cells_[size_t(to)] = cells_[size_t(from)];
}

NSRect Nifty2DMatrix::cellFrameAt(int row, int column) const
{
    const float height = bounds().size.height;
    const float x = column * (cellSize_.width + spacing_.width);
    // y grows upwards, so rows hang from the top edge. With a height of 308, cells 100 high and
    // gaps of 4, rows 0, 1 and 2 start at y 208, 104 and 0.
    const float top = height - row * (cellSize_.height + spacing_.height);
    return NSMakeRect(x, top - cellSize_.height, cellSize_.width, cellSize_.height);
}

bool Nifty2DMatrix::getRowAndColumnForPoint(NSPoint point, int* row, int* column) const
{
    // The gaps between cells belong to no cell; there the result is false and row and column stay
    // as they were.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (NSPointInRect(point, cellFrameAt(r, c))) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

void Nifty2DMatrix::sizeToCells()
{
    const float width = columns_ * cellSize_.width + std::max(columns_ - 1, 0) * spacing_.width;
    const float height = rows_ * cellSize_.height + std::max(rows_ - 1, 0) * spacing_.height;
    setFrameSize(NSMakeSize(width, height));
}

bool Nifty2DMatrix::moveCell(int from, int to)
{
    const int count = int(cells_.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count || !cells_[size_t(to)].enabled)
        return false;
    const Cell active = cells_[size_t(from)];
    if (!shiftCells_) {
        putCellAt(to, from);
    } else if (to > from) {
        // Carrying B from position 1 to 3 in A B C D E gives A C D B E. The direction of the loop
        // matters, since each step overwrites a place whose cell has already been copied.
        for (int p = from + 1; p <= to; ++p)
            putCellAt(p, p - 1);
    } else {
        for (int p = from - 1; p >= to; --p)
            putCellAt(p, p + 1);
    }
    cells_[size_t(to)] = active;
    if (active.on)
        selectedPosition_ = to;
    if (cellDidMove_)
        cellDidMove_(this);
    return true;
}

void Nifty2DMatrix::selectCellAt(int row, int column)
{
    selectedPosition_ = cellAt(row, column) ? positionForRow(row, column) : -1;
}

void Nifty2DMatrix::pressCell(int row, int column)
{
    selectCellAt(row, column);
    if (action_.isEmpty())
        return;
    if (target_)
        target_->performAction(action_, this);
    else if (NSApp)
        NSApp->sendAction(action_, nullptr, this);
}

void Nifty2DMatrix::awakeFromInterface(QWidget* widget)
{
    const int rows = widget->property("rows").toInt(), columns = widget->property("columns").toInt();
    if (columns > 0)
        renewRows(std::max(rows, 0), columns);
}

bool Nifty2DMatrix::cellUnderEvent(Event* event, int* row, int* column) const
{
    return getRowAndColumnForPoint(convertPointFromView(event->locationInWindow(), nullptr), row, column);
}

void Nifty2DMatrix::mouseDown(Event* event)
{
    const NSPoint press = convertPointFromView(event->locationInWindow(), nullptr);
    int row = 0, column = 0;
    if (!getRowAndColumnForPoint(press, &row, &column) || !cellAt(row, column)->enabled)
        return;
    pressCell(row, column);
    if (doesntNeedControl_ || (event->modifierFlags() & NSControlKeyMask))
        trackDrag(row, column, press);
}

void Nifty2DMatrix::trackDrag(int row, int column, NSPoint press)
{
    draggedPosition_ = positionForRow(row, column);
    dragFrame_ = cellFrameAt(row, column);
    static Ref<Cursor> hand = makeRef<Cursor>(QCursor(Qt::ClosedHandCursor));
    hand->push();
    display();
    CellDragTracker tracker(this, dragFrame_, press, false, autoscroll_);
    tracker.run([this](NSRect frame) {
        dragFrame_ = frame;
        display();
    });
    Cursor::pop();
    const int from = draggedPosition_;
    // Cleared before the move, so a redraw prompted by the move's notice paints each cell in its
    // place again.
    draggedPosition_ = -1;
    int targetRow = 0, targetColumn = 0;
    // The pointer decides first. If it was let go outside the cells, in a gap for example, the
    // origin corner of the dragged frame decides; when that misses too, nothing moves.
    if (getRowAndColumnForPoint(tracker.releasePoint(), &targetRow, &targetColumn)
        || getRowAndColumnForPoint(dragFrame_.origin, &targetRow, &targetColumn)) {
        const int to = positionForRow(targetRow, targetColumn);
        if (moveCell(from, to) && autoscroll_)
            scrollRectToVisible(cellFrameAt(targetRow, targetColumn));
    }
    display();
}

void Nifty2DMatrix::drawCell(const Cell& cell, NSRect frame) const
{
    DrawContext* context = DrawContext::current();
    const float titleHeight = cell.title.isEmpty() ? 0 : TitleHeight;
    if (!cell.image.isNull()) {
        // Alone, the image sits at the cell's origin; above a title it is centred at the top.
        NSPoint at = frame.origin;
        // The image hangs from the top edge: one 80 high in a cell 100 high covers y 20 to 100 of
        // the cell and leaves the lower strip to the title. An image wider than the cell starts at
        // its left edge.
        if (titleHeight > 0)
            at = NSMakePoint(frame.origin.x + std::max(0.0f, (frame.size.width - float(cell.image.width())) / 2),
                             NSMaxY(frame) - float(cell.image.height()));
        context->image(cell.image, QRectF(at.x, at.y, cell.image.width(), cell.image.height()));
    }
    if (titleHeight > 0) {
        // Titles the text font's encoding holds are shown as text; others (effects files named in
        // Cyrillic or CJK) glyph by glyph from the face's character map.
        const bool encodable = Windows1252Encoding::canEncode(cell.title);
        context->setgray(cell.enabled ? 0 : 0.5);
        context->selectfont(QStringLiteral("Helvetica"), 10);
        const float width = encodable ? float(context->stringwidth(Windows1252Encoding::encode(cell.title)).x())
                                      : glyphsWidth(cell.title, QStringLiteral("Helvetica"), 10);
        // A title 60 wide in a cell 100 wide starts 20 in; one wider than the cell starts at the
        // left edge and runs past the right.
        context->moveto(frame.origin.x + std::max(0.0f, (frame.size.width - width) / 2), frame.origin.y + 3);
        if (encodable)
            context->show(Windows1252Encoding::encode(cell.title));
        else
            context->showGlyphs(cell.title);
    }
    if (cell.bordered) {
        context->setgray(0.33);
        context->setlinewidth(1);
        // The half-point inset keeps a line one point wide inside the frame, its outer edge on the
        // frame's edge.
        context->rectstroke(frame.origin.x + 0.5, frame.origin.y + 0.5, frame.size.width - 1, frame.size.height - 1);
    }
}

void Nifty2DMatrix::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const NSRect frame = cellFrameAt(r, c);
            if (positionForRow(r, c) == draggedPosition_)
                CellDragTracker::drawEmptySlot(context, frame);
            else
                drawCell(*cellAt(r, c), frame);
        }
    // Drawn after the grid so that the carried cell lies over the others.
    if (draggedPosition_ >= 0)
        drawCell(cells_[size_t(draggedPosition_)], dragFrame_);
}
