#pragma once
#include <QList>

class TableData;

// One boundary of a page table: a column's or a row's position in whole points, with the cells that
// start there and the cells that end there, each list ordered by the cells' top edges, highest first.
class TableCellInfo {
public:
    TableCellInfo(int value, TableData* cell, bool startsHere);

    int value() const { return value_; }
    void addTableData(TableData* cell, bool startsHere);
    bool hasStart() const { return !starts_.isEmpty(); }
    int numberStarts() const { return int(starts_.size()); }
    const QList<TableData*>& startTableDataList() const { return starts_; }
    // The cell of the start list that starts in the row, searched from the end of the list.
    TableData* startForRow(int row) const;
    const QList<TableData*>& endTableDataList() const { return ends_; }
    bool endsHere(const TableData* cell) const { return ends_.contains(const_cast<TableData*>(cell)); }
    // Sets the start column (or row) index of every cell that starts here.
    void setStartsTo(int index, bool isColumn);

private:
    static void insertInOrder(QList<TableData*>& list, TableData* cell);

    int value_;
    QList<TableData*> starts_;
    QList<TableData*> ends_;
};
