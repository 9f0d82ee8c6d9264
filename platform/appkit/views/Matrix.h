#pragma once
#include "platform/appkit/controls/Control.h"
#include <QStringList>
#include <vector>

class QAbstractButton;

// One button of a matrix.
struct ButtonCell {
    QString title;
    int tag = 0;
    int state = 0;
    bool enabled = true;
    QString action;  // sent in place of the matrix's action when set
};

// How a matrix selects its cells.
enum MatrixMode {
    NSRadioModeMatrix = 0,      // exactly one cell on
    NSHighlightModeMatrix = 1,  // the cell pressed is selected, none stays on
    NSListModeMatrix = 2,       // each press turns a cell on or off
    NSTrackModeMatrix = 3,      // as highlight
};

// A grid of push buttons in rows and columns (row 0 at the top), each a cell with a title, a tag and a
// state. A click selects the cell as the mode says and sends the action with the matrix as sender.
// In an interface file its dynamic properties "rows", "columns", "mode", "titles", "tags" and "actions" (one
// per cell, empty for the matrix's own) set it up; "switches" makes its cells check boxes, whose state
// shows as a tick.
class Matrix : public Control {
    QUILLO_CLASS(Matrix)
public:
    Matrix() = default;
    Matrix(NSRect frame, int mode, int rows, int columns);

    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    bool hasSwitches() const { return switches_; }
    void setSwitches(bool flag);
    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    // New dimensions; cells that keep their place keep their contents.
    void renewRows(int rows, int columns);
    void setTitles(const QStringList& titles);
    void setTags(const std::vector<int>& tags);
    void setCellActions(const QStringList& actions);

    ButtonCell* cellAt(int row, int column);
    ButtonCell* cellWithTag(int tag);
    QAbstractButton* buttonAt(int row, int column) const;

    // -1 when no cell is selected.
    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    ButtonCell* selectedCell() { return cellAt(selectedRow_, selectedColumn_); }
    int selectedTag() const;
    bool selectCellAt(int row, int column);
    bool selectCellWithTag(int tag);
    void deselectAllCells();
    // A click on a cell as the user makes it: selection, then the action.
    void performClick(int row, int column);
    // Shows the cells again after their titles, states or places were changed through cellAt.
    void updateCells() { rebuildButtons(); }

    void awakeFromInterface(QWidget* widget) override;
    // How wide a matrix of the given columns, with the titles row by row in the widget's font, must be for
    // every button to show its title whole: each column as wide as its widest title. Zero for a grid no
    // matrix takes.
    static int widthToShowTitles(const QWidget* widget, const QStringList& titles, int columns);
    QStringList actionsToBind() const override;

protected:
    QWidget* makeWidget() override;
    // Told after the cells' buttons were made again.
    virtual void buttonsRebuilt() {}

private:
    int indexOf(int row, int column) const { return row * columns_ + column; }
    bool inGrid(int row, int column) const { return row >= 0 && column >= 0 && row < rows_ && column < columns_; }
    void cellClicked(int row, int column);
    void rebuildButtons();
    void showStates();

    int mode_ = NSRadioModeMatrix;
    bool switches_ = false;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<ButtonCell> cells_;
    int selectedRow_ = -1;
    int selectedColumn_ = -1;
    bool syncing_ = false;
};
