#pragma once
#include "platform/appkit/controls/Control.h"
#include "platform/foundation/Ref.h"
#include <QFont>
#include <QStringList>
#include <optional>
#include <vector>

class BrowserDelegate;
class Font;
class QLineEdit;
class QListWidget;

// A column browser: column 0 lists the delegate's top rows; selecting a row that is no leaf opens the
// next column with what lies under it. Its path is "/" followed by the selected rows' titles joined by
// "/". A click sends the action, a double click the double action; a cell can be edited in place, and
// the delegate hears how the edit ended (Tab and Backtab also move the column's selection on). Each
// column shows the title its delegate gives it.
class Browser : public Control {
    QUILLO_CLASS(Browser)
public:
    static inline const QString PathSeparator = QStringLiteral("/");

    Browser() = default;

    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }
    BrowserDelegate* delegate() const { return delegate_; }
    const QString& doubleAction() const { return doubleAction_; }
    void setDoubleAction(const QString& action) { doubleAction_ = action; }
    QStringList actionsToBind() const override;

    // Empties the browser and loads column 0.
    void loadColumnZero();
    int numberOfColumns() const { return int(columns_.size()); }
    int numberOfRows(int column) const;
    QString titleOfRow(int row, int column) const;
    // The title shown above the column, as the delegate gives it.
    QString titleOfColumn(int column) const;
    // The font of every cell.
    void setCellFont(const Ref<Font>& font);
    const std::optional<QFont>& cellFont() const { return cellFont_; }
    // The rightmost column with a selected row; -1 when none.
    int selectedColumn() const;
    int selectedRowInColumn(int column) const;
    // Selects the row, closes the columns right of it and opens the one under it; a row outside the
    // column only closes them.
    void selectRow(int row, int column);
    QString path() const;
    // Selects, column by column, the rows titled by the path's components; answers whether all were found.
    bool setPath(const QString& path);
    // Loads again every column the delegate no longer counts valid, keeping the selected rows that
    // still exist, and the columns to their right.
    void validateVisibleColumns();

    // A click and a double click on a row, as the user makes them.
    void clickRow(int row, int column);
    void doubleClickRow(int row, int column);

    // In-place editing of the column's selected cell, its text selected.
    void editSelectedCell(int column);
    bool isEditing() const { return editingColumn_ >= 0; }
    QLineEdit* cellEditor() const;
    // Ends the edit with the movement, as Return, Tab, Backtab or leaving the cell do.
    void endEditing(int movement);
    void setCellTitle(int row, int column, const QString& title);

    void awakeFromInterface(QWidget* widget) override;

protected:
    QWidget* makeWidget() override;

private:
    struct Column {
        QStringList titles;
        std::vector<bool> leaves;
        int selected = -1;
    };
    Column loadColumn(int column);
    void openColumnAfter(int column);
    void showColumns();
    QWidget* boxFor(int column) const;
    QListWidget* listFor(int column) const;

    BrowserDelegate* delegate_ = nullptr;  // not retained
    std::vector<Column> columns_;
    QString doubleAction_;
    int editingColumn_ = -1;
    int editingRow_ = -1;
    bool showing_ = false;
    std::optional<QFont> cellFont_;
};
