/*
 * Drives the page order panel through the document's own command and checks what comes back. A
 * modal answer is queued first and acts on the shared panel's grid while the command runs, ending
 * with ok or revert. The document's page titles and count of done changes then show whether the
 * new order was taken, and as how many undoable steps. Thumbnail sizes and pixels are tested
 * without the panel.
 */
#include "DocumentTestSupport.h"
#include "MainMenuFixture.h"
#include "app/pages/PageOrder.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Nifty2DMatrix.h"
#include "platform/appkit/views/Panel.h"

namespace {

class PageOrderPanel : public MainMenuFixture {
protected:
    // Keeps the current page as the first and adds pages of its size up to the number of titles.
    // The reset comes last, so that the tests count changes from there.
    void usePages(const QStringList& titles)
    {
        DocumentGravix::PageList pages = {Ref<GraphicViewGravix>(document->currentPage())};
        while (pages.size() < titles.size())
            pages.append(makeRef<GraphicViewGravix>(pages.first()->bounds()));
        for (int i = 0; i < titles.size(); ++i)
            pages[i]->setPageTitle(titles[i]);
        document->setPageList(pages, 0);
        document->reset();
    }
    QStringList titles() const
    {
        QStringList list;
        for (const Ref<GraphicViewGravix>& page : document->pageList())
            list.append(page->pageTitle());
        return list;
    }
};

TEST_F(PageOrderPanel, ThumbnailsScaleByTheLongerSideAndShowTheTopOfAVeryTallPage)
{
    // 600 x 800 shrinks by 8, its longer side to 100 and the other to 75. By that rule 200 x 1000
    // would be a strip 20 wide; it fills the width instead and is cut at the bottom.
    struct Case {
        NSSize page;
        NSSize thumbnail;
    } cases[] = {{{600, 800}, {75, 100}}, {{200, 1000}, {100, 100}}, {{800, 600}, {100, 75}}, {{300, 300}, {100, 100}}};
    for (const Case& c : cases)
        EXPECT_EQ(PageOrder::thumbnailSize(c.page, 100, 100), c.thumbnail) << c.page.width << "x" << c.page.height;

    // The top of the tall page holds a black box; its bottom a box the thumbnail leaves out.
    Ref<GraphicViewGravix> tall = doctest::page({doctest::rectangle(0, 900, 200, 100), doctest::rectangle(0, 0, 200, 100)}, 200, 1000);
    for (const Ref<Graphic>& shape : tall->glist()) {
        shape->setFill(1);
        shape->setFillColor(Color::black());
    }
    tall->setBgColor(Color::calibratedRGB(1, 0, 0));
    const QImage image = PageOrder::getImageFromView(tall.get(), 100, 100);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(QColor(image.pixel(50, 2)), QColor(Qt::black));
    // Squeezed whole into 100 rows, the page would show its lower box in rows 90 to 99, so red
    // here proves the cut.
    EXPECT_EQ(QColor(image.pixel(50, 97)), QColor(Qt::red));
}

TEST_F(PageOrderPanel, TheGridHoldsThreePagesARowAndOkGivesTheDocumentItsOrderAsOneChange)
{
    usePages({"A", "B", "C", "D"});
    PageOrder* panel = PageOrder::shared();
    ASSERT_TRUE(panel);
    presenter.answerModal([&](Window* window) {
        EXPECT_EQ(window, panel->window());
        Nifty2DMatrix* grid = panel->pageMatrix();
        EXPECT_EQ(grid->numberOfRows(), 2);
        EXPECT_EQ(grid->numberOfColumns(), 3);
        // Four pages in two rows of three leave the last two cells empty.
        EXPECT_FALSE(grid->cellAt(1, 1)->enabled || grid->cellAt(1, 2)->enabled);
        EXPECT_EQ(grid->cellAt(1, 2)->tag, -1);
        EXPECT_TRUE(panel->swapOrSlideMatrix()->isEnabled());
        EXPECT_FALSE(grid->moveCell(0, 5)) << "an empty cell takes no page";
        // The page slides: B goes last and C and D close up. A swap would have given A, D, C, B.
        grid->moveCell(1, 3);
        panel->ok();
    });
    ASSERT_TRUE(enabled("reorderPages"));
    Menu::performActionForItem(item("reorderPages"));
    EXPECT_EQ(titles(), QStringList({"A", "C", "D", "B"}));
    EXPECT_EQ(document->currentPageNumber(), 1);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    document->undoChange();
    EXPECT_EQ(titles(), QStringList({"A", "B", "C", "D"}));
    document->redoChange();
    EXPECT_EQ(titles(), QStringList({"A", "C", "D", "B"}));
    EXPECT_TRUE(panel->pageMatrix()->cellAt(0, 0)->image.isNull()) << "the thumbnails go with the run";
}

TEST_F(PageOrderPanel, OkWithoutAMoveStillRecordsAnOrderAndRevertRecordsNothing)
{
    usePages({"A", "B"});
    PageOrder* panel = PageOrder::shared();
    ASSERT_TRUE(panel);
    presenter.answerModal([&](Window*) {
        // With two pages a swap and a slide give the same order.
        EXPECT_FALSE(panel->swapOrSlideMatrix()->isEnabled());
        panel->pageMatrix()->moveCell(0, 1);
        panel->revert();
    });
    document->reorderPages();
    EXPECT_EQ(titles(), QStringList({"A", "B"}));
    EXPECT_EQ(document->numberOfDoneChanges(), 0);

    // The order is unchanged, yet ok counts as one change, which undo and redo must pass through
    // without disturbing the pages.
    presenter.answerModal([&](Window*) { panel->ok(); });
    document->reorderPages();
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    document->undoChange();
    EXPECT_EQ(titles(), QStringList({"A", "B"}));
    document->redoChange();
    EXPECT_EQ(titles(), QStringList({"A", "B"}));
}

}
