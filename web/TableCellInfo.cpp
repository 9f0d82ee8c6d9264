// A boundary of a page table and the cells that start and end at it.
#include "web/TableCellInfo.h"
#include "web/TableData.h"

namespace {

float topOf(const TableData* cell) { return cell->gRect().origin.y + cell->gRect().size.height; }

}

TableCellInfo::TableCellInfo(int value, TableData* cell, bool startsHere) : value_(value)
{
    if (cell)
        addTableData(cell, startsHere);
}

void TableCellInfo::addTableData(TableData* cell, bool startsHere)
{
    insertInOrder(startsHere ? starts_ : ends_, cell);
}

// Before the first cell whose top is lower: a cell as high as cells already there goes after them.
void TableCellInfo::insertInOrder(QList<TableData*>& list, TableData* cell)
{
    const float top = topOf(cell);
    qsizetype at = 0;
    while (at < list.size() && topOf(list[at]) >= top)
        ++at;
    list.insert(at, cell);
}

TableData* TableCellInfo::startForRow(int row) const
{
    for (qsizetype i = starts_.size() - 1; i >= 0; --i)
        if (starts_[i]->row() == row)
            return starts_[i];
    return nullptr;
}

void TableCellInfo::setStartsTo(int index, bool isColumn)
{
    for (TableData* cell : starts_) {
        if (isColumn)
            cell->setColumn(index);
        else
            cell->setRow(index);
    }
}
