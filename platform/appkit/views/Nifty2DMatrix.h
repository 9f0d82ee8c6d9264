#pragma once
#include "platform/appkit/views/View.h"
#include <QImage>
#include <functional>
#include <vector>

// A grid of image cells that the user rearranges by dragging a cell to another place: with Control
// held, or with a plain press once doesntNeedControl is set; a plain press otherwise selects the cell
// and sends the action. Dropped on another place, the cell either swaps with the one there or, with
// shiftCells, the cells between slide along by one; a cell that is on stays selected at its new place.
// Row 0 is at the top; positions count row by row.
class Nifty2DMatrix : public View {
    QUILLO_CLASS(Nifty2DMatrix)
public:
    struct Cell {
        QImage image;
        // Shown under the image when not empty.
        QString title;
        int tag = -1;
        Ref<Object> representedObject;
        bool enabled = true;
        bool bordered = true;
        bool on = false;
    };

    Nifty2DMatrix() = default;
    Nifty2DMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing);

    // New dimensions with every cell empty.
    void renewRows(int rows, int columns);
    // New dimensions; the cells that keep their row and column keep their contents.
    void renewRowsKeepingCells(int rows, int columns);
    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    NSSize cellSize() const { return cellSize_; }
    void setCellSize(NSSize size) { cellSize_ = size; }
    void setIntercellSpacing(NSSize spacing) { spacing_ = spacing; }
    Cell* cellAt(int row, int column);
    const Cell* cellAt(int row, int column) const;
    int positionForRow(int row, int column) const { return row * columns_ + column; }
    void getRowAndCol(int* row, int* column, int position) const;
    // The cell found at one position is also put at another.
    void putCellAt(int from, int to);
    // The frame of a cell in the matrix's coordinates.
    NSRect cellFrameAt(int row, int column) const;
    // The cell under a point of the matrix; NO outside every cell.
    bool getRowAndColumnForPoint(NSPoint point, int* row, int* column) const;
    void sizeToCells();

    bool shiftCells() const { return shiftCells_; }
    void setShiftCells(bool flag) { shiftCells_ = flag; }
    bool doesntNeedControl() const { return doesntNeedControl_; }
    void setDoesntNeedControl(bool flag) { doesntNeedControl_ = flag; }
    bool isAutoscroll() const { return autoscroll_; }
    void setAutoscroll(bool flag) { autoscroll_ = flag; }
    // Told after a cell moved.
    void setCellDidMove(std::function<void(Nifty2DMatrix*)> notice) { cellDidMove_ = std::move(notice); }
    // Sent, with the matrix, when a press selects a cell.
    void setTarget(Responder* target) { target_ = target; }
    void setAction(const QString& action) { action_ = action; }

    // The selected place, -1 when none.
    int selectedPosition() const { return selectedPosition_; }
    void selectCellAt(int row, int column);

    // Drags the pressed cell until the button goes up and moves it where it was let go.
    void mouseDown(Event* event) override;
    // The cell at position `from` goes to position `to` as a drop there does; NO when nothing moved
    // (the same place, or a disabled target).
    bool moveCell(int from, int to);

    void drawRect(NSRect rect) override;

    // The cell under the press of an event, false when there is none.
    bool cellUnderEvent(Event* event, int* row, int* column) const;

    // The number of columns the interface file gives the matrix ("columns"), with its rows ("rows").
    void awakeFromInterface(QWidget* widget) override;

private:
    // The cell under a press is selected and the action sent.
    void pressCell(int row, int column);
    void trackDrag(int row, int column, NSPoint press);
    void drawCell(const Cell& cell, NSRect frame) const;

    int rows_ = 0;
    int columns_ = 0;
    NSSize cellSize_ = {100, 100};
    NSSize spacing_ = {4, 4};
    std::vector<Cell> cells_;
    bool shiftCells_ = true;
    bool doesntNeedControl_ = false;
    bool autoscroll_ = true;
    std::function<void(Nifty2DMatrix*)> cellDidMove_;
    Responder* target_ = nullptr;  // not retained
    QString action_;
    int selectedPosition_ = -1;
    // While a cell is dragged: its place and where it is drawn now.
    int draggedPosition_ = -1;
    NSRect dragFrame_;
};
