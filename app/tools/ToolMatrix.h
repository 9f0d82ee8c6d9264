#pragma once
#include "platform/appkit/views/View.h"
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

// One cell of a tool matrix: the image that names its tool, a tag and how it behaves when pressed.
struct ToolCell {
    enum ButtonType { MomentaryPush = 0, PushOnPushOff = 1 };

    QString imageName;
    // The tool's name, shown as the cell's tooltip.
    QString toolTip;
    QImage image;
    int tag = 0;
    int buttonType = PushOnPushOff;
    bool isEmpty() const { return imageName.isEmpty() && image.isNull(); }
};

// A grid of tool cells in rows and columns, row 0 at the top of the view, with at most one selected cell. A press
// selects the cell under the mouse and sends the action with the matrix as sender.
class ToolMatrix : public View {
    QUILLO_CLASS(ToolMatrix)
public:
    using Action = std::function<void(ToolMatrix* sender)>;

    ToolMatrix();
    ToolMatrix(NSRect frame, int rows, int columns, NSSize cellSize);

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    NSSize cellSize() const { return cellSize_; }
    void setCellSize(NSSize size) { cellSize_ = size; }
    NSSize intercellSpacing() const { return spacing_; }
    void setIntercellSpacing(NSSize spacing) { spacing_ = spacing; }

    // Null outside the grid.
    ToolCell* cellAt(int row, int column);
    const ToolCell* cellAt(int row, int column) const;
    ToolCell* cellWithTag(int tag);
    // Row and column of a cell of this matrix, false when it is not one.
    bool getRowColumnOfCell(const ToolCell* cell, int* row, int* column) const;
    // Every cell in row order, empty ones included.
    const std::vector<ToolCell>& cells() const { return cells_; }

    // The grid gets new dimensions; the cells that keep their place keep their contents, and a
    // selection that falls outside is dropped.
    void renewRows(int rows, int columns);
    void addColumn();
    // The frame becomes exactly the size of the cells and the spacing between them.
    void sizeToCells();
    NSRect cellFrameAt(int row, int column) const;
    // The cell under a point in this view's coordinates; false outside every cell.
    bool getRowColumnForPoint(NSPoint point, int* row, int* column) const;

    // Selection: -1, -1 when no cell is selected.
    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    ToolCell* selectedCell();
    bool selectCellAt(int row, int column);
    bool selectCellWithTag(int tag);
    void deselectAllCells();

    void setAction(Action action) { action_ = std::move(action); }
    void sendAction();

    void drawRect(NSRect rect) override;
    // The tooltip of the cell under the point.
    QString toolTipAt(NSPoint point) const override;
    void mouseDown(Event* event) override;
    bool acceptsFirstMouse(Event*) override { return true; }

private:
    int indexOf(int row, int column) const { return row * columns_ + column; }

    int rows_ = 0;
    int columns_ = 0;
    NSSize cellSize_ {32, 32};
    NSSize spacing_ {0, 0};
    std::vector<ToolCell> cells_;
    int selectedRow_ = -1;
    int selectedColumn_ = -1;
    Action action_;
};
