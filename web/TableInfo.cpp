// The layout of a page as one HTML table, and its writing.
#include "web/TableInfo.h"
#include "canvas/page/GraphicView.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/ConsoleNote.h"
#include "platform/foundation/Exception.h"
#include "web/PageHtmlRecord.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// A length in whole points, truncated toward zero, kept within the table's range; NaN is 0.
int points(double value)
{
    // NaN is the one value unequal to itself, and it has to be caught before the conversion below,
    // which is undefined for it.
    if (!(value == value))
        return 0;
    return int(std::trunc(std::clamp(value, -double(TableInfo::MaxPoints), double(TableInfo::MaxPoints))));
}

// The boundaries are kept in ascending order.
int firstAtLeast(const std::vector<TableCellInfo>& list, int value)
{
    // With boundaries 0, 50 and 120, the value 50 gives 1, 60 gives 2 and 121 gives 3, one past
    // the end; callers must test for that before they read the entry.
    auto found = std::lower_bound(list.begin(), list.end(), value,
                                  [](const TableCellInfo& b, int v) { return b.value() < v; });
    return int(found - list.begin());
}

}

// Builds the layout in a fixed order: cells, boundaries, start indices, spans, and last the sorted
// list. Each step reads what earlier ones left.
TableInfo::TableInfo(GraphicView& view, const PageHtmlRecord& record, const CellMaker& makeCell, bool moveThem)
    : view_(view), spacer_(QStringLiteral("images/microdot.gif"))
{
    const GraphicView::GraphicList graphics = view.glist();
    if (graphics.isEmpty())
        return;
    // Boundary 0 exists in both directions before a cell is placed, so the table starts at the
    // margins even when no graphic does.
    columns_.emplace_back(0, nullptr, true);
    rows_.emplace_back(0, nullptr, true);
    for (const Ref<Graphic>& graphic : graphics) {
        std::unique_ptr<TableData> cell;
        try {
            cell = makeCell(*graphic);
        } catch (const Exception&) {
            cell.reset();
        }
        if (cell) {
            tdList_.append(cell.get());
            cells_.push_back(std::move(cell));
        }
    }
    leftMargin_ = std::clamp(record.leftMargin(), 0, MaxPoints);
    topMargin_ = std::clamp(record.topMargin(), 0, MaxPoints);
    grid_ = std::clamp(record.gridSize(), 0, MaxGrid);
    // The page's y axis runs upward while rows count downward, so rows are measured from this
    // line: a page 792 high with a top margin of 36 gives 756.
    const int height = points(double(view.bounds().size.height) - topMargin_);
    for (TableData* cell : tdList_)
        findStartsAndStops(*cell, height, leftMargin_, moveThem, grid_);
    // Indices are handed out after all cells are placed, since each inserted boundary shifts the
    // ones behind it.
    for (size_t i = 0; i < columns_.size(); ++i)
        columns_[i].setStartsTo(int(i), true);
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i].setStartsTo(int(i), false);
    setSpans();
    sortTableData();
}

// Places the cell's edges. Every cell spans at least one column and one row: its end lies at least one
// point past its start, and no start lies left of the margin or above it.
void TableInfo::findStartsAndStops(TableData& cell, int height, int leftMargin, bool move, int grid)
{
    const NSRect& r = cell.gRect();
    const int colStart = std::max(0, points(double(r.origin.x) - leftMargin));
    const int colEnd = std::max(colStart + 1, points(double(r.origin.x) + r.size.width - leftMargin));
    // The graphic's upper edge is y plus its height: with height at 756, a graphic at y 600 and 40
    // tall runs from row position 116 to 156.
    const int rowStart = std::max(0, points(height - (double(r.origin.y) + r.size.height)));
    const int rowEnd = std::max(rowStart + 1, points(height - double(r.origin.y)));
    const int dx = startsAndStops(cell, columns_, colStart, colEnd, grid);
    const int dy = startsAndStops(cell, rows_, rowStart, rowEnd, grid);
    // Changes the graphic on the page itself, and only when the caller asked for it. The vertical
    // sign flips because a positive dy means further down while the page's y runs up. The cell's
    // gRect() stays as measured.
    if (move && (dx != 0 || dy != 0) && cell.graphic()) {
        const NSPoint offset = NSMakePoint(float(dx), float(-dy));
        cell.graphic()->moveBy(&offset);
    }
}

// Places one edge pair in a boundary list; answers how far the start moved onto a boundary.
int TableInfo::startsAndStops(TableData& cell, std::vector<TableCellInfo>& list, int start, int end, int grid)
{
    // Edges closer together than twice the grid get no tolerance and are placed exactly: with a
    // grid of 4, a cell 7 wide stays where it is, while one 8 wide may snap.
    const int c = end - start < 2 * grid ? 0 : grid;
    int delta = 0;
    // Takes the lowest boundary within the tolerance, not the nearest. With boundaries 0 and 50
    // and a grid of 4, a cell from 52 to 90 looks from 48, finds 50 and gets a delta of -2.
    const int s = firstAtLeast(list, start - c);
    if (s < int(list.size()) && list[s].value() <= start + c) {
        list[s].addTableData(&cell, true);
        delta = list[s].value() - start;
    } else {
        // Position s keeps the list ascending, which the binary search depends on: entries before
        // it lie below the window, and the one at s lies above it.
        list.insert(list.begin() + s, TableCellInfo(start, &cell, true));
    }
    // The end moves with the start, so the size is kept: 52 to 90 becomes 50 to 88.
    end += delta;
    // The end is matched forward only, so a cell may grow but is not cut short: 88 joins a
    // boundary at 91 with a grid of 4, but passes over one at 86. As end lies past the start
    // boundary, the two edges cannot share one entry.
    const int e = firstAtLeast(list, end);
    if (e < int(list.size()) && list[e].value() <= end + c)
        list[e].addTableData(&cell, false);
    else
        list.insert(list.begin() + e, TableCellInfo(end, &cell, false));
    return delta;
}

// A cell spans from its start boundary to the boundary whose end list holds it; one whose end lies
// before its start keeps span 0.
void TableInfo::setSpans()
{
    QHash<const TableData*, int> columnEnds, rowEnds;
    for (size_t k = 0; k < columns_.size(); ++k)
        for (TableData* cell : columns_[k].endTableDataList())
            columnEnds.insert(cell, int(k));
    for (size_t k = 0; k < rows_.size(); ++k)
        for (TableData* cell : rows_[k].endTableDataList())
            rowEnds.insert(cell, int(k));
    for (const auto& cell : cells_) {
        // A cell in no end list gets -1, which cannot exceed its start and so falls to span 0.
        // Start column 1 with end boundary 3 gives span 2.
        const int colEnd = columnEnds.value(cell.get(), -1), rowEnd = rowEnds.value(cell.get(), -1);
        cell->setColSpan(colEnd > cell->column() ? colEnd - cell->column() : 0);
        cell->setRowSpan(rowEnd > cell->row() ? rowEnd - cell->row() : 0);
    }
}

// By row, then by column: of the cells that start at one column and row, the one found first from the
// end of the column's start list.
void TableInfo::sortTableData()
{
    struct Placed {
        int row, column;
        TableData* cell;
    };
    std::vector<Placed> order;
    QSet<qint64> taken;
    for (int c = 0; c < numberColumns(); ++c) {
        const QList<TableData*>& starts = columns_[size_t(c)].startTableDataList();
        // startForRow() is documented as searching from the same end, and outputRow() writes what
        // it returns, so changing the direction here could make tdList_ name a different cell from
        // the one written.
        for (qsizetype i = starts.size() - 1; i >= 0; --i) {
            TableData* cell = starts[i];
            const qint64 place = qint64(cell->row()) << 32 | quint32(c);
            if (cell->row() < numberRows() && !taken.contains(place)) {
                taken.insert(place);
                order.push_back({cell->row(), c, cell});
            }
        }
    }
    std::sort(order.begin(), order.end(),
              [](const Placed& a, const Placed& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    // Cells that lost their place leave the list here but stay owned by cells_, so the pointers in
    // the boundary lists remain valid.
    tdList_.clear();
    for (const Placed& p : order)
        tdList_.append(p.cell);
}

// How many cells cover each grid position, through a two-dimensional difference table; worked out on
// first use, as only writing the table asks (the preview does not).
void TableInfo::markCoverage() const
{
    // Marked once and not recomputed, so rows, columns and spans must be final before the first
    // question.
    coverageMarked_ = true;
    coverage_.assign(size_t(std::max(0, numberRows())) * size_t(std::max(0, numberColumns())), 0);
    const int rows = numberRows(), columns = numberColumns();
    if (rows <= 0 || columns <= 0)
        return;
    std::vector<int> difference(size_t(rows + 1) * size_t(columns + 1), 0);
    auto at = [columns](int r, int c) { return size_t(r) * size_t(columns + 1) + size_t(c); };
    for (const TableData* cell : tdList_) {
        const int r0 = cell->row(), c0 = cell->column();
        const int r1 = std::min(rows, r0 + cell->rowSpan()), c1 = std::min(columns, c0 + cell->colSpan());
        if (r1 <= r0 || c1 <= c0)
            continue;
        // Four marks stand for the whole rectangle. A cell at row 0, column 1 with 2 rows and 1
        // column marks +1 at (0,1), -1 at (0,2), -1 at (2,1) and +1 at (2,2); the sums below then
        // give 1 at (0,1) and (1,1) and 0 elsewhere.
        ++difference[at(r0, c0)];
        --difference[at(r0, c1)];
        --difference[at(r1, c0)];
        ++difference[at(r1, c1)];
    }
    for (int r = 0; r < rows; ++r) {
        int running = 0;
        for (int c = 0; c < columns; ++c) {
            running += difference[at(r, c)];
            const int above = r > 0 ? coverage_[size_t(r - 1) * size_t(columns) + size_t(c)] : 0;
            coverage_[size_t(r) * size_t(columns) + size_t(c)] = above + running;
        }
    }
}

bool TableInfo::isEmptyRowCol(int row, int column) const
{
    if (!coverageMarked_)
        markCoverage();
    return coverage_[size_t(row) * size_t(numberColumns()) + size_t(column)] == 0;
}

bool TableInfo::isTotallyEmpty(int row, int maxColumn) const
{
    for (int c = 0; c < maxColumn; ++c)
        if (!isEmptyRowCol(row, c))
            return false;
    return true;
}

int TableInfo::gifWidthForTableWidth(int width) const
{
    const int v = VDGetDefaultIntValue(QStringLiteral("OmniVerticalBug"));
    return v == 0 || width % 2 != 0 ? width : width + v;
}

bool TableInfo::canPlaceQuickly() const
{
    // Text goes without a table only when it is the page's sole graphic and its top left corner
    // lies near the corner of the margins, with the grid as tolerance; its size does not matter.
    const GraphicView::GraphicList& graphics = view_.glist();
    if (graphics.size() != 1 || !dynamic_cast<const TextGraphic*>(graphics.first().get()))
        return false;
    const NSRect bounds = graphics.first()->bounds();
    const NSRect page = view_.bounds();
    return isNearEnough(points(bounds.origin.x), points(double(page.origin.x) + leftMargin_), grid_)
           && isNearEnough(points(double(bounds.origin.y) + bounds.size.height),
                           points(double(page.size.height) - topMargin_), grid_);
}

QString TableInfo::browserSafeComment(const QString& text)
{
    QString s = text;
    const qsizetype length = text.size();
    // i counts the original characters and at the place in s. Offending characters inside the text
    // become underscores and a last one is dropped: "a>b!" gives "a_b". A > in the text could
    // otherwise end the HTML comment early.
    for (qsizetype i = 0, at = 0; i < length && at < s.size(); ++i, ++at) {
        const QChar c = s[at];
        if (c.unicode() <= 0x7F && c != QLatin1Char('!') && c != QLatin1Char('>'))
            continue;
        if (i == 0 && length == 1)
            return QStringLiteral(" ");
        if (i == length - 1)
            s.remove(at--, 1);
        else
            s[at] = QLatin1Char('_');
    }
    return s;
}

QString TableInfo::cellComment(const TableData& cell)
{
    const Graphic* g = cell.graphic();
    if (!g)
        return {};
    if (!g->note().isEmpty())
        return QStringLiteral("<!-- %1 -->\n").arg(browserSafeComment(g->note()));
    return QStringLiteral("\n\n<!-- %1 %2 -->\n").arg(browserSafeComment(g->title())).arg(g->identifier());
}

void TableInfo::outputToStream(QString& out, bool readable) const
{
    const QString gap = readable ? QStringLiteral("\n\n") : QString();
    // Must come before rows_[0] is read below, since a page without graphics has no boundaries at
    // all.
    if (tdList_.isEmpty())
        return;
    if (canPlaceQuickly()) {
        out += gap + tdList_.first()->htmlCode() + gap;
        consoleNote("Attempting to optimize the text layout by reducing tables...\n");
        return;
    }
    out += QStringLiteral("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=%1>").arg(width()) + gap;
    // When no cell starts at the top boundary, the first row is a gap; outputTopRow() writes it as
    // a spacer and the loop starts at row 1.
    const bool hasHeight = !rows_[0].hasStart();
    outputTopRow(out, readable, hasHeight);
    int written = 0;
    for (int r = hasHeight ? 1 : 0; r < numberRows() && written < tdList_.size(); ++r) {
        if (isTotallyEmpty(r, numberColumns())) {
            out += QStringLiteral("<TR><TD COLSPAN=%1><IMG SRC=\"%2\" WIDTH=%3 HEIGHT=%4></TD></TR>")
                       .arg(numberColumns())
                       .arg(spacer_)
                       .arg(gifWidthForTableWidth(width()))
                       .arg(rows_[size_t(r) + 1].value() - rows_[size_t(r)].value())
                   + gap;
        } else if (!rows_[size_t(r)].hasStart()) {
            // Cells from above reach through this row, and their ROWSPAN counts it, so an empty
            // row has to stand here.
            out += QStringLiteral("<TR></TR>");
        } else {
            written += outputRow(out, r, readable);
        }
    }
    out += QStringLiteral("</TABLE>") + gap;
}

int TableInfo::outputRow(QString& out, int r, bool readable) const
{
    out += QStringLiteral("<TR VALIGN=\"top\" ALIGN=\"left\">");
    int written = 0;
    for (int c = 0; c < numberColumns(); ++c) {
        if (const TableData* cell = columns_[size_t(c)].startForRow(r)) {
            if (readable)
                out += cellComment(*cell);
            out += QStringLiteral("<TD ROWSPAN=%1 COLSPAN=%2>").arg(cell->rowSpan()).arg(cell->colSpan())
                   + cell->htmlCode() + QStringLiteral("</TD>");
            if (++written >= rows_[size_t(r)].numberStarts())
                break;
        } else if (isEmptyRowCol(r, c)) {
            // An uncovered position needs a TD to push later cells into their column; a covered
            // one gets nothing, as the spanning cell already fills it.
            out += QStringLiteral("<TD></TD>");
        }
    }
    out += QStringLiteral("</TR>");
    if (readable)
        out += QStringLiteral("\n\n");
    return written;
}

void TableInfo::outputTopRow(QString& out, bool readable, bool hasHeight) const
{
    const int gw = gifWidthForTableWidth(width());
    const bool compat = VDGetDefaultBoolValue(QStringLiteral("HTML_OldBrowserCompatibility")) && columns_.size() > 1;
    int h0 = hasHeight ? rows_[1].value() : 1;
    auto columnWidth = [this](int c) { return columns_[size_t(c) + 1].value() - columns_[size_t(c)].value(); };
    auto rowHeight = [this](int r) { return rows_[size_t(r) + 1].value() - rows_[size_t(r)].value(); };
    if (readable) {
        out += QStringLiteral("\n<!-- these are the column widths: -->\n<!-- ");
        for (int c = 0; c < numberColumns(); ++c)
            out += QStringLiteral("%1 : ").arg(columnWidth(c));
        out += QStringLiteral(" -->\n<!-- these are the row heights: -->\n<!-- ");
        if (compat)
            out += QStringLiteral("1 : ");
        for (int r = 0; r < numberRows(); ++r)
            out += QStringLiteral("%1 : ").arg(rowHeight(r) - (compat && r == 0 ? 1 : 0));
        out += QStringLiteral(" -->\n\n");
    }
    if (compat) {
        // The extra row already takes one point of the top: a gap of 20 leaves 19, and without a
        // gap the 1 becomes 0 and the spacer row is dropped.
        h0 -= 1;
        if (readable)
            out += QStringLiteral("\n<!-- This row included for unintelligent browsers -->\n");
        out += QStringLiteral("<TR>");
        for (int c = 0; c < numberColumns(); ++c)
            out += QStringLiteral("<TD><IMG SRC=\"%1\" WIDTH=%2 HEIGHT=1></TD>").arg(spacer_).arg(columnWidth(c));
        out += QStringLiteral("</TR>");
        if (readable)
            out += QStringLiteral("\n\n");
    }
    if (h0 > 0)
        out += QStringLiteral("<TR><TD COLSPAN=%1><IMG SRC=\"%2\" WIDTH=%3 HEIGHT=%4></TD></TR>")
                   .arg(numberColumns())
                   .arg(spacer_)
                   .arg(gw)
                   .arg(h0);
    if (readable)
        out += QStringLiteral("\n\n");
}

// ---- The preview

int TableInfo::previewTop() const { return points(double(view_.bounds().size.height) - topMargin_); }

void TableInfo::drawTableCells(const NSRect& rect, int top, int left) const
{
    DrawContext* context = DrawContext::current();
    if (!context || columns_.empty())
        return;
    // Each boundary is stroked on its own and only where it crosses the area drawn (grown by a point, for
    // the hairline's width): one path of all the boundaries of a busy page fills far slower than its lines.
    const NSRect area = NSInsetRect(rect, -1, -1);
    // Expects x0 <= x1 and y0 <= y1. Ends that cross after clipping mean that the line misses the
    // area, and nothing is drawn.
    auto stroke = [&](double x0, double y0, double x1, double y1) {
        x0 = std::max(x0, double(NSMinX(area)));
        x1 = std::min(x1, double(NSMaxX(area)));
        y0 = std::max(y0, double(NSMinY(area)));
        y1 = std::min(y1, double(NSMaxY(area)));
        if (x0 > x1 || y0 > y1)
            return;
        context->moveto(x0, y1);
        context->lineto(x1, y0);
        context->stroke();
    };
    context->gsave();
    context->setrgbcolor(1, 0, 0);
    context->setlinewidth(0);
    for (const TableCellInfo& column : columns_)
        stroke(left + column.value(), top - height(), left + column.value(), top);
    for (const TableCellInfo& row : rows_)
        stroke(left, top - row.value(), left + width(), top - row.value());
    context->grestore();
    // Drawn last so that the green outline lies over the red lines.
    drawSelectedIfOne(rect, top, left);
}

void TableInfo::drawSelectedIfOne(const NSRect&, int top, int left) const
{
    DrawContext* context = DrawContext::current();
    const GraphicView::GraphicList& selection = view_.slist();
    if (!context || selection.size() != 1)
        return;
    // Searches tdList_, so a selected graphic whose cell lost its place in sortTableData() gets no
    // outline.
    const auto found = std::find_if(tdList_.rbegin(), tdList_.rend(),
                                    [&](const TableData* cell) { return cell->graphic() == selection.front().get(); });
    if (found == tdList_.rend())
        return;
    const TableData& cell = **found;
    const int lastColumn = cell.column() + cell.colSpan(), lastRow = cell.row() + cell.rowSpan();
    if (lastColumn >= int(columns_.size()) || lastRow >= int(rows_.size()))
        return;
    const double x0 = left + columns_[size_t(cell.column())].value(), x1 = left + columns_[size_t(lastColumn)].value();
    const double y0 = top - rows_[size_t(cell.row())].value(), y1 = top - rows_[size_t(lastRow)].value();
    context->gsave();
    context->setrgbcolor(0, 1, 0);
    context->setlinewidth(0);
    context->moveto(x0, y0);
    context->lineto(x1, y0);
    context->lineto(x1, y1);
    context->lineto(x0, y1);
    context->closepath();
    context->stroke();
    context->grestore();
}
