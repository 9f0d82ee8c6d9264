/*
 * Checks how TableInfo turns the positions of a page's graphics into the column and row boundaries
 * of an HTML table, writes that table and previews it. The tests place boxes at known coordinates,
 * build a table with the fixture's factory and compare boundaries, markup or recorded drawing
 * operations. Columns count rightwards from the left margin at 10, rows downwards from the top
 * margin at 790, so a box with left edge x and top edge y starts at column x - 10 and row 790 - y.
 * A table shows the page as it was when built, so tests build a new one after changing the page.
 */
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/text/TextGraphic.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "web/PageHtmlRecord.h"
#include "web/TableInfo.h"
#include <gtest/gtest.h>

namespace {

class TableInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        record = makeRef<PageHtmlRecord>();
    }

    // A filled box whose best bounding box (its bounds and one point of outline around them) is the
    // rectangle given; inserted in front of the graphics already on the page.
    Ref<Graphic> box(float x, float y, float w, float h) { return boxWithBounds(NSMakeRect(x + 1, y + 1, w - 2, h - 2)); }

    Ref<Graphic> boxWithBounds(NSRect bounds)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(bounds);
        r->setFill(2);
        const float none = 0;
        // The setter takes the width by address, so the value needs a variable of its own. Even
        // with width 0 the best bounding box has a point around the bounds, which box() takes off
        // beforehand.
        r->setLineWidth(&none);
        page->insertGraphic(r.get());
        return r;
    }

    // Builds a table from the page and record as they are now, with cells that write no picture
    // files. With move set, building it also shifts the graphics on the page.
    std::unique_ptr<TableInfo> table(bool move = false)
    {
        TableData::Context context;
        context.view = page.get();
        context.record = record;
        context.noGraphics = true;
        // The lambda holds a reference to the local context, so it can be called only while the
        // table is being constructed, not after this method returns.
        return std::make_unique<TableInfo>(*page, *record, [&](Graphic& g) { return TableData::forGraphic(g, context); },
                                           move);
    }

    // Copies the numbers out, so the result stays valid when the list belongs to a temporary
    // table, as in values(table()->columnList()).
    static std::vector<int> values(const std::vector<TableCellInfo>& list)
    {
        std::vector<int> v;
        for (const TableCellInfo& b : list)
            v.push_back(b.value());
        return v;
    }

    Ref<GraphicViewGravix> page;
    Ref<PageHtmlRecord> record;
};

}

TEST_F(TableInfoTest, EdgesWithinTheGridMergeAndMovingSnapsTheGraphic)
{
    WebSettings settings({});
    record->setGridSize(3);
    // This box spans columns 12 to 32, the one in front of it 10 to 30. The left edge is 2 away,
    // within the grid of 3, so it joins 10; the right edge moves along by the same 2 and lands on
    // 30.
    Ref<Graphic> behind = box(22, 640, 20, 20);
    box(20, 700, 20, 20);
    const std::vector<int> columns = values(table()->columnList());
    EXPECT_EQ(columns, (std::vector<int>{0, 10, 30})) << "the left edge merges, the right edge shifts and merges";
    EXPECT_EQ(behind->bounds().origin.x, 23) << "not moved without moving on";
    // The table itself is dropped at once, because the move happens during construction. The box
    // goes from 23 to 21, which is the front box's edge at 20 plus the point of outline.
    table(true);
    EXPECT_EQ(behind->bounds().origin.x, 21);

    // Narrower than twice the grid: its edges make boundaries of their own.
    page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
    // Width 5 is less than 2 * 3, so edges 12 and 17 stay as they are although 12 is within 3 of
    // the front box's 10.
    box(22, 640, 5, 20);
    box(20, 700, 20, 20);
    EXPECT_EQ(values(table()->columnList()), (std::vector<int>{0, 10, 12, 17, 30}));
}

TEST_F(TableInfoTest, EveryCellSpansAtLeastOneBandAndNoBoundaryLiesBelowZero)
{
    WebSettings settings({});
    box(-50, 700, 20, 20);    // wholly left of the margin
    box(100, 900, 20, 20);    // wholly above the top margin
    // Given as bounds, since box() would have to be asked for a 2 by 2 rectangle to arrive at no
    // extent.
    boxWithBounds(NSMakeRect(200, 300, 0, 0));  // no extent
    // Both coordinates are beyond the range of a 32-bit int, so they have to be limited before
    // they are converted to boundaries.
    box(3e9f, -1e30f, 5, 5);  // far outside any page
    std::unique_ptr<TableInfo> t = table();
    // Being off the page is no reason to drop a graphic: the four boxes give four cells.
    ASSERT_EQ(t->sortedTableItems().size(), 4);
    for (const TableData* cell : t->sortedTableItems()) {
        EXPECT_GE(cell->colSpan(), 1);
        EXPECT_GE(cell->rowSpan(), 1);
    }
    // Boxes left of or above the margins would start at negative positions, such as -50 - 10 =
    // -60, and have to be brought up to 0.
    for (const auto* list : {&t->columnList(), &t->rowList()})
        for (const TableCellInfo& b : *list)
            EXPECT_GE(b.value(), 0);
    QString out;
    t->outputToStream(out, true);
    EXPECT_TRUE(out.startsWith(QStringLiteral("<TABLE")));
}

TEST_F(TableInfoTest, OneBoxIsWrittenWithItsSpacerRowsExactly)
{
    for (bool compat : {false, true}) {
        SCOPED_TRACE(compat);
        WebSettings settings({{"HTML_OldBrowserCompatibility", compat ? "yes" : "no"}, {"OmniVerticalBug", "1"}});
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        // Covers columns 20 to 60 and rows 80 to 100, which leaves an empty column of 20 and an
        // empty band of 80 before it.
        box(30, 690, 40, 20);
        std::unique_ptr<TableInfo> t = table();
        ASSERT_EQ(t->sortedTableItems().size(), 1);
        // The cell's own HTML is taken from the table, so the exact comparison below is about the
        // markup around it.
        const QString cell = t->sortedTableItems().first()->htmlCode();
        EXPECT_TRUE(cell.contains(QStringLiteral("WIDTH=0 HEIGHT=0 BORDER=0 ALT=\" \""))) << cell.toStdString();
        QString out;
        t->outputToStream(out, false);
        // Width 60 is even: the full-width spacer takes 61; the column spacers keep 20 and 40.
        const QString spacer = QStringLiteral("<IMG SRC=\"images/microdot.gif\"");
        // The band above the box is 80 high. In the compatible form a first row, 1 high, sets the
        // widths of the columns one by one and the full-width spacer keeps the remaining 79;
        // otherwise one spacer takes all 80.
        const QString top = compat ? "<TR><TD>" + spacer + " WIDTH=20 HEIGHT=1></TD><TD>" + spacer
                                         + " WIDTH=40 HEIGHT=1></TD></TR><TR><TD COLSPAN=2>" + spacer
                                         + " WIDTH=61 HEIGHT=79></TD></TR>"
                                   : "<TR><TD COLSPAN=2>" + spacer + " WIDTH=61 HEIGHT=80></TD></TR>";
        // The empty TD stands for the column of 20 to the left of the box.
        EXPECT_EQ(out.toStdString(), ("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0 WIDTH=60>" + top
                                      + "<TR VALIGN=\"top\" ALIGN=\"left\"><TD></TD><TD ROWSPAN=1 COLSPAN=1>" + cell
                                      + "</TD></TR></TABLE>")
                                         .toStdString());
    }
}

TEST_F(TableInfoTest, EmptyBandsBecomeSpacerRowsAndContinuedBandsEmptyRows)
{
    WebSettings settings({{"HTML_OldBrowserCompatibility", "no"}});
    box(10, 690, 20, 100);  // rows 0..100, starts at the top
    box(40, 740, 20, 20);   // rows 30..50, inside the first one's band
    box(10, 500, 20, 30);   // rows 260..290, after an empty band
    std::unique_ptr<TableInfo> t = table();
    EXPECT_EQ(values(t->rowList()), (std::vector<int>{0, 30, 50, 100, 260, 290}));
    QString out;
    t->outputToStream(out, false);
    // The columns are 0, 20, 30 and 50, hence three bands and a width of 50. The height is the gap
    // between rows 100 and 260.
    EXPECT_TRUE(out.contains(QStringLiteral("<TR><TD COLSPAN=3><IMG SRC=\"images/microdot.gif\" WIDTH=50 HEIGHT=160></TD></TR>")))
        << out.toStdString();
    // No box starts between rows 50 and 100, but the first one still spans them, so the row has to
    // be written for its ROWSPAN to count.
    EXPECT_TRUE(out.contains(QStringLiteral("</TR><TR></TR>"))) << "the band where the first box only continues";
}

TEST_F(TableInfoTest, ALoneTextAtTheMarginsIsWrittenWithoutATable)
{
    WebSettings settings({});
    record->setGridSize(3);
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    // The left edge at 11 and the top at 690 + 99 = 789 are each one point off the margins, which
    // the grid of 3 absorbs.
    text->setBounds(NSMakeRect(11, 690, 100, 99));
    page->insertGraphic(text.get());
    QString out;
    table()->outputToStream(out, false);
    EXPECT_FALSE(out.contains(QStringLiteral("<TABLE")));

    box(300, 300, 10, 10);
    // Output from the first table must not be left in front, as the next check looks at the start
    // of the string.
    out.clear();
    table()->outputToStream(out, false);
    EXPECT_TRUE(out.startsWith(QStringLiteral("<TABLE"))) << "a second graphic gives a table";
}

TEST_F(TableInfoTest, PagesWithoutCellsWriteNothing)
{
    WebSettings settings({});
    QString out;
    std::unique_ptr<TableInfo> empty = table();
    empty->outputToStream(out, true);
    EXPECT_EQ(empty->width(), 0);
    box(10, 10, 10, 10);
    // Here the page has a graphic but the factory returns no cell for it, which has to end the
    // same way as a page without graphics. Both tables write to the same string, checked once at
    // the end.
    TableInfo dropped(*page, *record, [](Graphic&) { return std::unique_ptr<TableData>(); }, false);
    dropped.outputToStream(out, true);
    EXPECT_TRUE(out.isEmpty());
}

TEST(TableInfoComments, NotesLoseWhatCouldEndTheComment)
{
    const struct {
        const char* note;
        const char* comment;
    } cases[] = {{"plain note", "plain note"}, {"a!b>c", "a_b_c"}, {"ends>", "ends"}, {"!", " "},
                 {"\u00e9t\u00e9", "_t"}, {"-->", "--"}};
    for (const auto& c : cases)
        EXPECT_EQ(TableInfo::browserSafeComment(QString::fromUtf8(c.note)).toStdString(), c.comment) << c.note;
}

TEST_F(TableInfoTest, ThePreviewDrawsTheBoundariesInRedAndOutlinesTheSelectedGraphicsCellInGreen)
{
    WebSettings settings({});
    Ref<Graphic> selected = box(110, 600, 40, 30);
    box(20, 700, 20, 20);
    // Clears whatever inserting the boxes may have selected, so that exactly one graphic is
    // selected.
    page->deselectAll(nullptr);
    page->selectGraphic(selected.get());
    const std::unique_ptr<TableInfo> preview = table();
    // The expected coordinates are all counted from this corner, so going on with another one
    // would only produce noise.
    ASSERT_EQ(preview->previewTop(), 790);
    ASSERT_EQ(preview->previewLeft(), 10);
    RecordingDrawContext context(true);
    {
        // Drawing goes to the recording context while the focus object lives, hence the inner
        // block around the call.
        DrawContext::Focus focus(context);
        preview->drawTableCells(page->bounds(), preview->previewTop(), preview->previewLeft());
    }
    // Columns 0 10 30 100 140 and rows 0 70 90 160 190 from the corner (10, 790); the selected box's cell
    // runs from column 100 to 140 and row 160 to 190.
    const QStringList expected = {
        "gsave", "setrgbcolor 1 0 0", "setlinewidth 0",
        "moveto 10 790", "lineto 10 600", "stroke", "moveto 20 790", "lineto 20 600", "stroke",
        "moveto 40 790", "lineto 40 600", "stroke", "moveto 110 790", "lineto 110 600", "stroke",
        "moveto 150 790", "lineto 150 600", "stroke",
        "moveto 10 790", "lineto 150 790", "stroke", "moveto 10 720", "lineto 150 720", "stroke",
        "moveto 10 700", "lineto 150 700", "stroke", "moveto 10 630", "lineto 150 630", "stroke",
        "moveto 10 600", "lineto 150 600", "stroke", "grestore",
        "gsave", "setrgbcolor 0 1 0", "setlinewidth 0",
        "moveto 110 630", "lineto 150 630", "lineto 150 600", "lineto 110 600", "closepath", "stroke", "grestore"};
    EXPECT_EQ(context.lines(), expected) << context.lines().join(QLatin1Char('|')).toStdString();

    // Drawing a part of the page strokes only the boundaries that cross it, cut to it.
    context.clearLines();
    {
        DrawContext::Focus focus(context);
        // The part covers x 100 to 130 and y 0 to 650. Of the vertical lines only x = 110 crosses
        // it, and strokes are cut one point outside the part: at 651 above, and at 99 and 131 on
        // the sides.
        preview->drawTableCells(NSMakeRect(100, 0, 30, 650), preview->previewTop(), preview->previewLeft());
    }
    // Nine entries cover the setup, one vertical and the first horizontal line; the line at 600
    // follows after them.
    const QStringList part = context.lines().mid(0, 9);
    EXPECT_EQ(part, QStringList({"gsave", "setrgbcolor 1 0 0", "setlinewidth 0", "moveto 110 651", "lineto 110 600",
                                 "stroke", "moveto 99 630", "lineto 131 630", "stroke"}))
        << context.lines().join(QLatin1Char('|')).toStdString();

    page->selectAll(nullptr);
    context.clearLines();
    {
        DrawContext::Focus focus(context);
        preview->drawSelectedIfOne(page->bounds(), preview->previewTop(), preview->previewLeft());
    }
    EXPECT_TRUE(context.lines().isEmpty()) << "two selected graphics outline nothing";
}
