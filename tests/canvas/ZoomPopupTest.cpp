/*
 * Checks the zoom popup of a scroll view: its sorted list of percentages, the panel behind its
 * last item, and the zooms it remembers in the user defaults. The panel runs modally, so a test
 * first queues an answer with the presenter and then chooses the item; the answer runs while the
 * panel is open. Results are read in three places that must agree: the page's zoom, the popup's
 * selected title and the stored setting.
 */
#include "ScrollTestSupport.h"
#include "canvas/page/ZoomRange.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "platform/appkit/views/Panel.h"

namespace {

class ZoomPopupTest : public ScrollWindowFixture {
protected:
    void SetUp() override
    {
        ScrollWindowFixture::SetUp();
        open(NSMakeSize(500, 500), NSMakeSize(300, 400));
        accessory = scrollView->zoomAccessory();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it.
        ASSERT_TRUE(accessory);
    }

    // Stored as plain numbers without the percent sign, in the order they were added.
    QStringList extraZooms() const
    {
        QStringList zooms;
        for (const QVariant& v : UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("ExtraZooms")))
            zooms << v.toString();
        return zooms;
    }
    // The percentages before "Set...", which must be last.
    QList<int> percentages() const
    {
        const QStringList& titles = accessory->itemTitles();
        EXPECT_EQ(titles.last(), ZoomScrollerAccessory::setItemTitle());
        QList<int> values;
        // Drops the percent sign, so "75%" becomes 75. A title that is no number would become 0
        // and break the sorted order the tests check.
        for (int i = 0; i < titles.size() - 1; ++i) values << titles[i].chopped(1).toInt();
        return values;
    }
    void chooseSet(unsigned flags = 0) { accessory->chooseItemAtIndex(int(accessory->itemTitles().size()) - 1, flags); }
    // The panel is answered by typing the text and pressing Return.
    void typeInPanel(const QString& text)
    {
        // Must be called before chooseSet(). The text is captured by value because the answer runs
        // after this function has returned.
        presenter.answerModal([this, text](Window* panel) {
            EXPECT_EQ(panel, accessory->customZoomPanel());
            // The panel opens with the current zoom as a percentage, for example "150" at a zoom
            // of 1.5.
            EXPECT_EQ(accessory->customZoomText(), QString::number(drawingPage()->zoom() * 100));
            accessory->setCustomZoomText(text);
            accessory->controlTextDidEndEditing(ZoomScrollerAccessory::TextMovementReturn);
        });
    }
    void cancelPanel()
    {
        presenter.answerModal([this](Window*) { accessory->cancel(); });
    }

    // Not owned here. It has to be fetched again once the scroll view is given a new accessory.
    ZoomScrollerAccessory* accessory = nullptr;
};

TEST_F(ZoomPopupTest, TheListStartsAtOneHundredPercentInOrderWithSetLast)
{
    EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("100%"));
    QList<int> values = percentages();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_TRUE(values.contains(75));
}

TEST_F(ZoomPopupTest, ATypedZoomAppliesAndIsRememberedOnce)
{
    typeInPanel(QStringLiteral("250"));
    chooseSet();
    EXPECT_EQ(drawingPage()->zoom(), 2.5f);
    EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("250%"));
    EXPECT_EQ(extraZooms(), QStringList{QStringLiteral("250")});

    // Back to 100% first, so that the second entry has to change the zoom for the check on 2.5 to
    // mean anything.
    accessory->selectItemWithTitle(QStringLiteral("100%"));
    accessory->setZoom();
    // The percent sign is accepted, and the value counts as the same one: no second item and no
    // second stored entry.
    typeInPanel(QStringLiteral("250%"));
    chooseSet();
    EXPECT_EQ(drawingPage()->zoom(), 2.5f);
    EXPECT_EQ(accessory->itemTitles().count(QStringLiteral("250%")), 1);
    EXPECT_EQ(extraZooms(), QStringList{QStringLiteral("250")});
    QList<int> values = percentages();
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(ZoomPopupTest, ValuesThatAreNotPositiveNumbersAreRefusedAndThePanelStaysOpen)
{
    // Besides zero, negatives and plain words, these cover trailing text after a number, values
    // that are not finite, and one too large for a double.
    const QStringList refused = {"0", "-50", "abc", "", "12abc", "nan", "inf", "1e999"};
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        presenter.answerModal([this, text](Window*) {
            accessory->setCustomZoomText(text);
            accessory->ok();
            // Still running: the user may type again or cancel.
            accessory->cancel();
        });
        // Queued after the panel's answer because the alert comes up while the panel is still
        // running.
        presenter.answerAlert(NSAlertDefaultReturn);
        chooseSet();
        EXPECT_EQ(drawingPage()->zoom(), 1.0f);
        EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("100%"));
        // At least the panel and its alert have been asked by now, which also makes the index
        // below valid.
        ASSERT_GE(presenter.questions().size(), 2u);
        const auto& alert = presenter.questions()[presenter.questions().size() - 1];
        EXPECT_EQ(alert.kind, ScriptedPresenter::Kind::Alert);
        EXPECT_TRUE(alert.message.contains(QStringLiteral("greater than 0"))) << alert.message.toStdString();
    }
    EXPECT_TRUE(extraZooms().isEmpty());
}

TEST_F(ZoomPopupTest, TheCustomZoomPanelOpensCentredOnItsWindow)
{
    // Moved away from where it opened, so a panel placed at a fixed spot would not pass by chance.
    window->setFrameOrigin(NSMakePoint(120, 60));
    NSRect shown{};
    presenter.answerModal([this, &shown](Window* panel) {
        shown = panel->frame();
        accessory->cancel();
    });
    chooseSet();
    EXPECT_NEAR(NSMidX(shown), NSMidX(window->frame()), 1);
    EXPECT_NEAR(NSMidY(shown), NSMidY(window->frame()), 1);
}

TEST_F(ZoomPopupTest, AHugeTypedZoomIsClampedByThePage)
{
    // Asks for a zoom of 1000. The title and the stored entry must show the limit the page
    // applied, not the number typed.
    typeInPanel(QStringLiteral("100000"));
    chooseSet();
    const float largest = ZoomRange::Maximum;
    EXPECT_EQ(drawingPage()->zoom(), largest);
    const QString title = ZoomScrollerAccessory::titleForPercentage(int(largest * 100));
    EXPECT_EQ(accessory->titleOfSelectedItem(), title);
    EXPECT_EQ(extraZooms(), QStringList{title.chopped(1)});
}

TEST_F(ZoomPopupTest, BelowOneHundredNeedsTheSeventyFiveItem)
{
    typeInPanel(QStringLiteral("60"));
    chooseSet();
    EXPECT_EQ(drawingPage()->zoom(), 0.6f);
    // With the 75% item in the list, 60 gives 0.6. Once it is gone, 40 is raised to 1.0.
    accessory->removeSeventyFive();
    typeInPanel(QStringLiteral("40"));
    chooseSet();
    EXPECT_EQ(drawingPage()->zoom(), 1.0f);
}

TEST_F(ZoomPopupTest, CancellingLeavesTheZoomAndShowsIt)
{
    accessory->selectItemWithTitle(QStringLiteral("150%"));
    accessory->setZoom();
    cancelPanel();
    chooseSet();
    EXPECT_EQ(drawingPage()->zoom(), 1.5f);
    // The popup must show the current zoom again and not stay on the item that opened the panel.
    EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("150%"));
    EXPECT_TRUE(extraZooms().isEmpty());
}

TEST_F(ZoomPopupTest, ZoomsReachedElsewhereJoinTheListInOrderAndTheSettingOnce)
{
    accessory->synchToZoom(1.35f);
    accessory->synchToZoom(1.35f);
    // 0.9f is slightly below 0.9, yet it has to be listed as 90%.
    accessory->synchToZoom(0.9f);
    QList<int> values = percentages();
    EXPECT_EQ(values.count(135), 1);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("90%"));
    // The setting keeps the order of arrival, 135 before 90, while the popup's list is sorted.
    EXPECT_EQ(extraZooms(), (QStringList{"135", "90"}));

    // A new accessory reads them back; one shown without saving is not remembered.
    scrollView->addZoomAccessory();
    accessory = scrollView->zoomAccessory();
    EXPECT_TRUE(percentages().contains(135));
    EXPECT_TRUE(percentages().contains(90));
    // The false argument shows the zoom without storing it.
    accessory->synchToZoom(3.3f, false);
    EXPECT_EQ(extraZooms(), (QStringList{"135", "90"}));
}

TEST_F(ZoomPopupTest, CommandChoosingSetClearsTheRememberedZoomsWithoutThePanel)
{
    accessory->synchToZoom(1.35f);
    // No answer is queued, because with Command held the panel must not open.
    chooseSet(NSCommandKeyMask);
    EXPECT_TRUE(extraZooms().isEmpty());
    EXPECT_TRUE(presenter.questions().empty());
    EXPECT_TRUE(percentages().contains(135));  // the list keeps what it has until it is made again
}

TEST_F(ZoomPopupTest, SteppingPastEitherEndOfTheListOpensThePanel)
{
    accessory->selectItemWithTitle(QStringLiteral("100%"));
    accessory->zoomIn();
    EXPECT_EQ(drawingPage()->zoom(), 1.25f);
    accessory->zoomOut();
    // From 125% the first step gives 100% and the second 75%.
    accessory->zoomOut();
    EXPECT_EQ(drawingPage()->zoom(), 0.75f);

    // The last item is "Set...", so the one before it is the largest percentage, and zooming in
    // from there lands on "Set...".
    accessory->selectItemAtIndex(int(accessory->itemTitles().size()) - 2);
    accessory->setZoom();
    cancelPanel();
    accessory->zoomIn();
    accessory->selectItemAtIndex(0);
    accessory->setZoom();
    cancelPanel();
    accessory->zoomOut();
    // One panel for each end; the steps inside the list opened none.
    EXPECT_EQ(presenter.questions().size(), 2u);
}

TEST_F(ZoomPopupTest, ThePageTellsTheRulersAndThePopupItsZoom)
{
    scrollView->showHideRulers();
    // Set on the page and not through the popup, so the popup and rulers can only know of it from
    // the page.
    ASSERT_TRUE(drawingPage()->setZoom(2));
    EXPECT_EQ(accessory->titleOfSelectedItem(), QStringLiteral("200%"));
    EXPECT_EQ(scrollView->horizontalRuler()->zoom(), 2);
    EXPECT_EQ(scrollView->verticalRuler()->frame().size.height, page->frame().size.height);
    // The vertical ruler is as tall as the page, but the horizontal one is longer than the page by
    // one ruler width.
    EXPECT_EQ(scrollView->horizontalRuler()->frame().size.width, page->frame().size.width + RulerView::width());
}

} // namespace
