#pragma once
#include "web/TableCellInfo.h"
#include "web/TableData.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class GraphicView;
class PageHtmlRecord;

// A page laid out as one HTML table. The left and right edges of the graphics become column
// boundaries, their top and bottom edges row boundaries, in whole points from the page's left and top
// HTML margins; an edge within the coalesce grid of a boundary already there merges into it (the front
// graphics' boundaries attract the others'). Each graphic is one cell spanning from its start boundaries
// to its end boundaries. With moving on, each graphic moves by the amount its start edges snapped.
class TableInfo {
public:
    // Makes the cell of a graphic; null drops the graphic from the table.
    using CellMaker = std::function<std::unique_ptr<TableData>(Graphic&)>;

    // Margins, grid and edges are kept within these before the integer arithmetic.
    static constexpr int MaxPoints = 1000000;
    static constexpr int MaxGrid = 10000;

    TableInfo(GraphicView& view, const PageHtmlRecord& record, const CellMaker& makeCell, bool moveThem);

    int width() const { return columns_.empty() ? 0 : columns_.back().value(); }
    int height() const { return rows_.empty() ? 0 : rows_.back().value(); }
    int numberColumns() const { return int(columns_.size()) - 1; }
    int numberRows() const { return int(rows_.size()) - 1; }
    const std::vector<TableCellInfo>& columnList() const { return columns_; }
    const std::vector<TableCellInfo>& rowList() const { return rows_; }
    // The cells in table order: by row, then by column.
    const QList<TableData*>& sortedTableItems() const { return tdList_; }

    // Appends the page's table; a page whose graphics gave no cell writes nothing.
    void outputToStream(QString& out, bool readable) const;
    // The preview of the table over its page, from the table's corner at (left, top) in page points: the
    // column and row boundaries as red hairlines, then drawSelectedIfOne.
    void drawTableCells(const NSRect& rect, int top, int left) const;
    // Outlines in green the cell of the page's one selected graphic; nothing for another selection or a
    // graphic without a cell.
    void drawSelectedIfOne(const NSRect& rect, int top, int left) const;
    // The corner the page's preview is drawn from: the page's height less the top margin, and the left
    // margin.
    int previewTop() const;
    int previewLeft() const { return leftMargin_; }
    // "_" for each character of a note that could end an HTML comment early or is not ASCII, and no
    // closing ">".
    static QString browserSafeComment(const QString& text);
    static bool isNearEnough(int a, int b, int d) { return a + d > b && b > a - d; }

private:
    void findStartsAndStops(TableData& cell, int height, int leftMargin, bool move, int grid);
    static int startsAndStops(TableData& cell, std::vector<TableCellInfo>& list, int start, int end, int grid);
    void setSpans();
    void sortTableData();
    bool canPlaceQuickly() const;
    int gifWidthForTableWidth(int width) const;
    bool isTotallyEmpty(int row, int maxColumn) const;
    bool isEmptyRowCol(int row, int column) const;
    void outputTopRow(QString& out, bool readable, bool hasHeight) const;
    // Answers how many cells it wrote.
    int outputRow(QString& out, int row, bool readable) const;
    void markCoverage() const;
    static QString cellComment(const TableData& cell);

    GraphicView& view_;
    int leftMargin_ = 0, topMargin_ = 0, grid_ = 0;
    std::vector<std::unique_ptr<TableData>> cells_;
    QList<TableData*> tdList_;
    std::vector<TableCellInfo> columns_;
    std::vector<TableCellInfo> rows_;
    QString spacer_;
    mutable std::vector<int> coverage_;
    mutable bool coverageMarked_ = false;
};
