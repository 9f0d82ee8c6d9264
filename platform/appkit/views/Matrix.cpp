/*
 * Keeps a grid of cells as plain data and mirrors it in Qt buttons placed in a grid layout. The
 * cell vector is what counts: a change of titles or dimensions deletes the buttons and makes new
 * ones, while a change of selection only writes states and enabled flags into those that stand. A
 * click runs from the button's signal to cellClicked, which changes cells and selection by the
 * mode, refreshes the buttons and then sends an action. Tags and actions are read from the cells
 * when needed, so setting them touches no button.
 */
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/Button.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QWidget>

QUILLO_DEFINE_CLASS(Matrix, Control)

namespace {
constexpr int MaxCells = 4096;
// The cells sit edge to edge, so each needs beside its title only the room of its frame.
constexpr int CellMargin = 4;
}

Matrix::Matrix(NSRect frame, int mode, int rows, int columns) : Control(frame), mode_(mode)
{
    // The widget comes first: rebuildButtons, reached through renewRows, returns without making a
    // button when there is no grid layout.
    ensureWidget();
    renewRows(rows, columns);
}

QWidget* Matrix::makeWidget()
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return grid;
}

int Matrix::widthToShowTitles(const QWidget* widget, const QStringList& titles, int columns)
{
    if (columns <= 0 || columns > MaxCells) return 0;
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        // Titles run row by row, so stepping by the column count stays in one column: with 3
        // columns, column 1 reads titles 1, 4 and 7.
        for (qsizetype i = c; i < titles.size(); i += columns)
            if (!titles[i].isEmpty())
                widest = std::max(widest, Button::widthToShowTitle(widget, titles[i], CellMargin));
        width += widest;
    }
    return width;
}

void Matrix::renewRows(int rows, int columns)
{
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    // The product is taken in 64 bits so that it cannot overflow before the comparison. 64 by 64
    // gives 4096 and is kept; 65 by 64 gives 4160 and leaves an empty grid.
    if (qint64(rows) * columns > MaxCells) rows = columns = 0;
    std::vector<ButtonCell> cells(size_t(rows) * size_t(columns));
    // indexOf still counts with the old column count here, so the members change only after the
    // copy. Going from 3 columns to 2, the cell at row 1, column 0 moves from index 3 to index 2.
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, columns_); ++c)
            cells[size_t(r * columns + c)] = cells_[size_t(indexOf(r, c))];
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
    if (!inGrid(selectedRow_, selectedColumn_)) selectedRow_ = selectedColumn_ = -1;
    rebuildButtons();
}

void Matrix::setTitles(const QStringList& titles)
{
    for (size_t i = 0; i < cells_.size() && i < size_t(titles.size()); ++i)
        cells_[i].title = titles[qsizetype(i)];
    rebuildButtons();
}

void Matrix::setTags(const std::vector<int>& tags)
{
    for (size_t i = 0; i < cells_.size() && i < tags.size(); ++i)
        cells_[i].tag = tags[i];
}

void Matrix::setCellActions(const QStringList& actions)
{
    for (size_t i = 0; i < cells_.size() && i < size_t(actions.size()); ++i)
        cells_[i].action = actions[qsizetype(i)];
}

QStringList Matrix::actionsToBind() const
{
    QStringList actions = Control::actionsToBind();
    for (const ButtonCell& cell : cells_)
        if (!cell.action.isEmpty()) actions << cell.action;
    return actions;
}

ButtonCell* Matrix::cellAt(int row, int column)
{
    return inGrid(row, column) ? &cells_[size_t(indexOf(row, column))] : nullptr;
}

ButtonCell* Matrix::cellWithTag(int tag)
{
    for (ButtonCell& cell : cells_)
        if (cell.tag == tag) return &cell;
    return nullptr;
}

QAbstractButton* Matrix::buttonAt(int row, int column) const
{
    auto* layout = widget() ? qobject_cast<QGridLayout*>(widget()->layout()) : nullptr;
    QLayoutItem* item = layout && inGrid(row, column) ? layout->itemAtPosition(row, column) : nullptr;
    return item ? qobject_cast<QAbstractButton*>(item->widget()) : nullptr;
}

int Matrix::selectedTag() const
{
    return inGrid(selectedRow_, selectedColumn_) ? cells_[size_t(indexOf(selectedRow_, selectedColumn_))].tag : -1;
}

bool Matrix::selectCellAt(int row, int column)
{
    if (!inGrid(row, column)) return false;
    selectedRow_ = row;
    selectedColumn_ = column;
    // Only radio mode turns the other cells off; in the other modes the states stay and just the
    // selected place changes.
    if (mode_ == NSRadioModeMatrix)
        for (size_t i = 0; i < cells_.size(); ++i)
            cells_[i].state = int(i) == indexOf(row, column) ? 1 : 0;
    showStates();
    return true;
}

bool Matrix::selectCellWithTag(int tag)
{
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (cells_[size_t(indexOf(r, c))].tag == tag) return selectCellAt(r, c);
    return false;
}

void Matrix::deselectAllCells()
{
    selectedRow_ = selectedColumn_ = -1;
    for (ButtonCell& cell : cells_)
        cell.state = 0;
    showStates();
}

void Matrix::performClick(int row, int column)
{
    // click() toggles a checkable button and comes back through its signal to cellClicked, and
    // does nothing on a disabled button. Without a button the cell is handled directly.
    if (QAbstractButton* button = buttonAt(row, column))
        button->click();
    else if (inGrid(row, column))
        cellClicked(row, column);
}

void Matrix::cellClicked(int row, int column)
{
    if (syncing_ || !isEnabled() || !cells_[size_t(indexOf(row, column))].enabled) return;
    if (mode_ == NSListModeMatrix) {
        ButtonCell& cell = cells_[size_t(indexOf(row, column))];
        cell.state = cell.state ? 0 : 1;
        selectedRow_ = row;
        selectedColumn_ = column;
        showStates();
    } else {
        // Qt has already toggled a checkable button by the time its signal arrives. A click on the
        // radio cell that is on thus unchecks the button, and showStates, called by selectCellAt,
        // checks it again from the cell.
        selectCellAt(row, column);
    }
    const QString& cellAction = cells_[size_t(indexOf(row, column))].action;
    if (cellAction.isEmpty())
        sendAction();
    else
        sendActionTo(cellAction, target());
}

void Matrix::rebuildButtons()
{
    QWidget* grid = widget();
    auto* layout = grid ? qobject_cast<QGridLayout*>(grid->layout()) : nullptr;
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const QString& title = cells_[size_t(indexOf(r, c))].title;
            QAbstractButton* button = switches_ ? static_cast<QAbstractButton*>(new QCheckBox(title, grid))
                                                : new QPushButton(title, grid);
            // The grid shares out its width by its buttons' least widths: each keeps room for its title.
            if (!title.isEmpty()) button->setMinimumWidth(Button::widthToShowTitle(button, title, CellMargin));
            button->setCheckable(switches_ || mode_ == NSRadioModeMatrix || mode_ == NSListModeMatrix);
            // Capturing row and column by value works because new dimensions bring new buttons;
            // with the button as context, the connection ends when the button is deleted.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, r, c] { cellClicked(r, c); });
            layout->addWidget(button, r, c);
        }
    showStates();
    buttonsRebuilt();
}

void Matrix::showStates()
{
    syncing_ = true;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (QAbstractButton* button = buttonAt(r, c)) {
                const ButtonCell& cell = cells_[size_t(indexOf(r, c))];
                button->setChecked(button->isCheckable() && cell.state != 0);
                button->setEnabled(cell.enabled);
            }
    syncing_ = false;
}

void Matrix::setSwitches(bool flag)
{
    if (switches_ == flag) return;
    switches_ = flag;
    rebuildButtons();
}

void Matrix::awakeFromInterface(QWidget* w)
{
    mode_ = w->property("mode").isValid() ? w->property("mode").toInt() : mode_;
    switches_ = w->property("switches").toBool();
    // Dimensions come first because titles, tags and actions only fill cells that exist, and the
    // selection comes last because it looks for a tag.
    renewRows(w->property("rows").toInt(), w->property("columns").toInt());
    setTitles(w->property("titles").toStringList());
    std::vector<int> tags;
    for (const QString& tag : w->property("tags").toStringList())
        tags.push_back(tag.toInt());
    setTags(tags);
    setCellActions(w->property("actions").toStringList());
    if (w->property("selectedTag").isValid()) selectCellWithTag(w->property("selectedTag").toInt());
}
