/*
 * Shows a hierarchy as side-by-side lists, one per level. The model is columns_, filled from the
 * delegate; selecting a row drops the columns to its right, loads the next one if the row is no
 * leaf, and showColumns() then brings the widgets into line. Clicks take the same path before
 * sending their action. Editing in place lays a line edit over a cell, and the operations that
 * change the selection or reload from column zero end it first. The text goes to the delegate,
 * which decides what becomes of it.
 */
#include "platform/appkit/controls/Browser.h"
#include "platform/appkit/controls/BrowserDelegate.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>

QUILLO_DEFINE_CLASS(Browser, Control)

namespace {

constexpr int ColumnWidth = 150;

// Return, Tab, Backtab and Escape end an in-place edit with their movement; so does leaving the cell.
class CellEditorKeys : public QObject {
public:
    CellEditorKeys(QObject* parent, Browser* browser) : QObject(parent), browser_(browser) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            browser_->endEditing(NSIllegalTextMovement);
            // The event goes on to the line edit, which must still handle its loss of focus; the
            // keys below are consumed instead.
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: browser_->endEditing(NSReturnTextMovement); return true;
        case Qt::Key_Tab: browser_->endEditing(NSTabTextMovement); return true;
        case Qt::Key_Backtab: browser_->endEditing(NSBacktabTextMovement); return true;
        case Qt::Key_Escape: browser_->endEditing(NSIllegalTextMovement); return true;
        default: return false;
        }
    }

private:
    Browser* browser_;
};

QWidget* columnsHolder(QWidget* widget)
{
    auto* area = qobject_cast<QScrollArea*>(widget);
    return area ? area->widget() : nullptr;
}

}

QWidget* Browser::makeWidget()
{
    auto* area = new QScrollArea;
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The stretch stays behind the columns, which are inserted before it, and keeps them packed to
    // the left.
    layout->addStretch(1);
    area->setWidget(holder);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void Browser::awakeFromInterface(QWidget* widget)
{
    const QString doubleAction = widget->property("doubleAction").toString();
    if (!doubleAction.isEmpty()) doubleAction_ = doubleAction;
}

QStringList Browser::actionsToBind() const
{
    QStringList actions = Control::actionsToBind();
    if (!doubleAction_.isEmpty()) actions << doubleAction_;
    return actions;
}

// ---- The model

Browser::Column Browser::loadColumn(int column)
{
    Column loaded;
    // Without a delegate, or with a negative count, the column is empty.
    const int rows = delegate_ ? std::max(0, delegate_->numberOfRowsInColumn(*this, column)) : 0;
    for (int row = 0; row < rows; ++row) {
        loaded.titles << delegate_->titleOfRow(*this, row, column);
        loaded.leaves.push_back(delegate_->isLeaf(*this, row, column));
    }
    return loaded;
}

void Browser::loadColumnZero()
{
    // Editing ends while the old columns still exist, so the row and column reported to the
    // delegate fit them.
    endEditing(NSIllegalTextMovement);
    columns_.clear();
    columns_.push_back(loadColumn(0));
    showColumns();
}

int Browser::numberOfRows(int column) const
{
    return column >= 0 && column < numberOfColumns() ? int(columns_[column].titles.size()) : 0;
}

QString Browser::titleOfRow(int row, int column) const
{
    return column >= 0 && column < numberOfColumns() ? columns_[column].titles.value(row) : QString();
}

int Browser::selectedColumn() const
{
    // Searched from the right, so the deepest selection wins.
    for (int column = numberOfColumns() - 1; column >= 0; --column)
        if (columns_[column].selected >= 0) return column;
    return -1;
}

int Browser::selectedRowInColumn(int column) const
{
    return column >= 0 && column < numberOfColumns() ? columns_[column].selected : -1;
}

// Expects an existing column. Resizing drops what lay to its right, and a new column follows only
// if the selected row is no leaf. The reference is not used after push_back, which may move the
// columns.
void Browser::openColumnAfter(int column)
{
    columns_.resize(column + 1);
    const Column& at = columns_[column];
    if (at.selected >= 0 && !at.leaves[at.selected]) columns_.push_back(loadColumn(column + 1));
}

void Browser::selectRow(int row, int column)
{
    if (column < 0 || column >= numberOfColumns()) return;
    endEditing(NSIllegalTextMovement);
    // Taken after editing has ended, because the delegate called there may change columns_ and
    // leave an earlier reference dangling.
    Column& at = columns_[column];
    // A row out of range clears the selection, which also closes the columns to the right.
    at.selected = row >= 0 && row < at.titles.size() ? row : -1;
    openColumnAfter(column);
    showColumns();
}

QString Browser::path() const
{
    QString path;
    // Selecting "a" and then "b" gives both titles, each with a separator before it. With nothing
    // selected the path is the separator alone.
    for (const Column& column : columns_)
        if (column.selected >= 0) path += PathSeparator + column.titles[column.selected];
    return path.isEmpty() ? PathSeparator : path;
}

// Selects one component per column, and each selection opens the column that the next is looked up
// in. It fails when a title is not found or a leaf comes before the last component; what was
// selected up to then stays. Of equal titles the first is taken.
bool Browser::setPath(const QString& path)
{
    if (columns_.empty()) loadColumnZero();
    const QStringList components = path.split(PathSeparator, Qt::SkipEmptyParts);
    for (int i = 0; i < components.size(); ++i) {
        if (i >= numberOfColumns()) return false;
        const int row = int(columns_[i].titles.indexOf(components[i]));
        if (row < 0) return false;
        selectRow(row, i);
    }
    // A path without components stands for the root, so the selection is cleared.
    if (components.isEmpty()) selectRow(-1, 0);
    return true;
}

void Browser::validateVisibleColumns()
{
    if (!delegate_) return;
    // An empty column stands in, so that the loop has a column 0 to ask the delegate about.
    if (columns_.empty()) columns_.push_back(Column());
    for (int column = 0; column < numberOfColumns(); ++column) {
        if (delegate_->isColumnValid(*this, column)) continue;
        const int selected = columns_[column].selected;
        columns_[column] = loadColumn(column);
        // The selection is kept by row number, not by title. If 5 was selected and 4 rows remain,
        // it is cleared.
        const bool kept = selected >= 0 && selected < columns_[column].titles.size();
        columns_[column].selected = kept ? selected : -1;
        // Columns to the right hang on a selected branch, so they go when the selection is lost or
        // has become a leaf. Otherwise they stay and the loop checks them in turn.
        if (!kept || columns_[column].leaves[selected]) {
            columns_.resize(column + 1);
            openColumnAfter(column);
        }
    }
    showColumns();
}

void Browser::clickRow(int row, int column)
{
    selectRow(row, column);
    // Sent after selecting, so that the receiver can read the new selection.
    sendAction();
}

void Browser::doubleClickRow(int row, int column)
{
    selectRow(row, column);
    if (!doubleAction_.isEmpty()) sendActionTo(doubleAction_, target());
}

void Browser::setCellTitle(int row, int column, const QString& title)
{
    // A bad column has no rows, so this test rejects it as well.
    if (row < 0 || row >= numberOfRows(column)) return;
    columns_[column].titles[row] = title;
    showColumns();
}

// ---- Editing in place

QLineEdit* Browser::cellEditor() const
{
    QListWidget* list = isEditing() ? listFor(editingColumn_) : nullptr;
    return list ? list->findChild<QLineEdit*>(QStringLiteral("cellEditor")) : nullptr;
}

void Browser::editSelectedCell(int column)
{
    // The delegate may change the columns when an earlier edit ends, so the selected row is read
    // afterwards.
    endEditing(NSIllegalTextMovement);
    const int row = selectedRowInColumn(column);
    QListWidget* list = listFor(column);
    if (row < 0 || !list) return;
    editingColumn_ = column;
    editingRow_ = row;
    // As a child of the viewport, the editor shares the coordinates of visualItemRect and is
    // clipped with the cells.
    auto* editor = new QLineEdit(list->viewport());
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setText(columns_[column].titles[row]);
    editor->setGeometry(list->visualItemRect(list->item(row)));
    editor->installEventFilter(new CellEditorKeys(editor, this));
    editor->show();
    editor->setFocus();
    editor->selectAll();
}

void Browser::endEditing(int movement)
{
    if (!isEditing()) return;
    QLineEdit* editor = cellEditor();
    const QString text = editor ? editor->text() : QString();
    const int row = editingRow_, column = editingColumn_;
    // Cleared before anything else happens: hiding the editor takes its focus, and a nested call
    // must find no edit to end. It also lets the delegate begin a new one.
    editingColumn_ = editingRow_ = -1;
    if (editor) {
        editor->removeEventFilter(editor->findChild<CellEditorKeys*>());
        // The editor lives on until the event loop deletes it, so without its name cellEditor()
        // cannot take it for a newer one.
        editor->setObjectName(QString());
        editor->hide();
        // Deletion is put off because this call may come from the editor's own event filter.
        editor->deleteLater();
    }
    if (delegate_) delegate_->browserDidEndEditing(*this, row, column, text, movement);
    // Counted after the delegate was told, since it may have reloaded the column.
    const int rows = numberOfRows(column);
    // Tab selects the next row and Shift-Tab the previous one, wrapping round: with 3 rows, Tab on
    // row 2 gives (2 + 1) % 3 = 0 and Shift-Tab on row 0 gives (0 + 2) % 3 = 2. If the delegate
    // began another edit, the selection is left alone.
    if ((movement == NSTabTextMovement || movement == NSBacktabTextMovement) && rows > 1 && !isEditing())
        selectRow((row + (movement == NSTabTextMovement ? 1 : rows - 1)) % rows, column);
}

// ---- The widgets

// Each column is a box of its title above its list, the box carrying the column's index.
QWidget* Browser::boxFor(int column) const
{
    QWidget* holder = columnsHolder(widget());
    const QList<QWidget*> boxes = holder ? holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>();
    // A box being discarded has lost its property. Without the validity test, its missing value
    // would read as 0 and match the first column.
    for (QWidget* box : boxes)
        if (box->property("column").isValid() && box->property("column").toInt() == column) return box;
    return nullptr;
}

QListWidget* Browser::listFor(int column) const
{
    QWidget* box = boxFor(column);
    return box ? box->findChild<QListWidget*>() : nullptr;
}

QString Browser::titleOfColumn(int column) const
{
    QWidget* box = boxFor(column);
    QLabel* title = box ? box->findChild<QLabel*>() : nullptr;
    return title ? title->text() : QString();
}

void Browser::setCellFont(const Ref<Font>& font)
{
    // The font must not be null. Its size is rounded to whole pixels and kept at 1 or more, as Qt
    // requires a positive size.
    cellFont_ = QFont(font->familyName());
    cellFont_->setPixelSize(std::max(1, int(std::lround(font->pointSize()))));
    showColumns();
}

void Browser::showColumns()
{
    QWidget* holder = columnsHolder(widget());
    // The delegate is asked for titles below and may call back into this object; the flag makes
    // such a nested call do nothing.
    if (!holder || showing_) return;
    showing_ = true;
    auto* layout = static_cast<QHBoxLayout*>(holder->layout());
    for (QWidget* box : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (box->property("column").isValid() && box->property("column").toInt() >= numberOfColumns()) {
            box->hide();
            box->deleteLater();
            // The box outlives this call, so it gives up its index: a new column with the same
            // number must not find it.
            box->setProperty("column", QVariant());
        }
    for (int column = 0; column < numberOfColumns(); ++column) {
        QListWidget* list = listFor(column);
        if (!list) {
            auto* box = new QWidget(holder);
            box->setProperty("column", column);
            auto* stack = new QVBoxLayout(box);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(1);
            auto* title = new QLabel(box);
            title->setAlignment(Qt::AlignCenter);
            title->setFrameShape(QFrame::StyledPanel);
            stack->addWidget(title);
            list = new QListWidget(box);
            list->setProperty("column", column);
            list->setFixedWidth(ColumnWidth);
            stack->addWidget(list);
            layout->insertWidget(column, box);
            // The list is the connection's context, so the connection ends with it. The column is
            // read from the list's property at the time of the click.
            QObject::connect(list, &QListWidget::itemClicked, list, [this, list](QListWidgetItem* item) {
                clickRow(list->row(item), list->property("column").toInt());
            });
            QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this, list](QListWidgetItem* item) {
                doubleClickRow(list->row(item), list->property("column").toInt());
            });
        }
        const Column& model = columns_[column];
        const QSignalBlocker blocker(list);
        QStringList wanted, shown;
        // The arrow that marks a branch exists only in the list; the model keeps the plain title,
        // which path() and setPath() rely on.
        for (int row = 0; row < model.titles.size(); ++row)
            wanted << (model.leaves[row] ? model.titles[row] : model.titles[row] + QStringLiteral("  \u25B8"));
        for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
        // Refilled only when the texts differ, so a mere change of selection keeps the items and
        // the scroll position.
        if (shown != wanted) {
            list->clear();
            list->addItems(wanted);
        }
        // A selection of -1 leaves the list without a current row.
        list->setCurrentRow(model.selected);
        if (cellFont_ && list->font() != *cellFont_) list->setFont(*cellFont_);
        if (auto* title = boxFor(column)->findChild<QLabel*>())
            title->setText(delegate_ ? delegate_->titleOfColumn(*this, column) : QString());
        boxFor(column)->show();
    }
    showing_ = false;
}
