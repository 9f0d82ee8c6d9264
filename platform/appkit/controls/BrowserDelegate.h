#pragma once
#include <QString>

class Browser;

// What a column browser asks of the object that fills it: rows, titles and leaves per column, which
// columns still hold, and how an in-place edit of a cell ended.
class BrowserDelegate {
public:
    virtual ~BrowserDelegate() = default;
    virtual int numberOfRowsInColumn(Browser& browser, int column) = 0;
    virtual QString titleOfRow(Browser& browser, int row, int column) = 0;
    // A leaf opens no column to its right.
    virtual bool isLeaf(Browser& browser, int row, int column) = 0;
    // The title above the column; none by default.
    virtual QString titleOfColumn(Browser&, int) { return {}; }
    // A column that is no longer valid is loaded again when the browser validates its columns.
    virtual bool isColumnValid(Browser&, int) { return true; }
    // The text typed into the cell, and the movement that ended the edit (the text movement codes).
    virtual void browserDidEndEditing(Browser&, int /*row*/, int /*column*/, const QString& /*text*/, int /*movement*/) {}
};
