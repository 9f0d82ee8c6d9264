/*
 * Runs the Insert Date menu command against a page with the clock fixed, then undoes it through
 * the menu.
 */
#include "MainMenuFixture.h"
#include "graphics/text/Calendar.h"
#include "graphics/text/DateText.h"

namespace {

class TextMenu : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // A fixed day makes the marker's text predictable; TearDown removes the clock again.
        setTodayClock([] { return julian_date(3, 3, 1999); });
    }
    void TearDown() override
    {
        setTodayClock({});
        document->clean();
        MainMenuFixture::TearDown();
    }
    QString undoTitle() const
    {
        // Validation comes first so that the title reflects the current undo state.
        Menu::validateItem(item("undoChange"));
        return item("undoChange")->title();
    }
};

TEST_F(TextMenu, InsertDatePutsAnUndoableDateMarkerAtTheTopRight)
{
    ASSERT_TRUE(enabled("insertDate"));
    Menu::performActionForItem(item("insertDate"));
    ASSERT_EQ(page->graphics().size(), 1);
    auto* date = dynamic_cast<DateText*>(page->graphics().first().get());
    ASSERT_TRUE(date);
    const NSRect paper = page->bounds();
    // The 200 by 24 marker keeps 24 points free on both sides: 224 - 200 at the right, 48 - 24 at
    // the top.
    EXPECT_EQ(date->bounds(), NSMakeRect(paper.size.width - 224, paper.size.height - 48, 200, 24));
    EXPECT_EQ(date->stringValue(), QStringLiteral("Wednesday, March 3, 1999"));
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo New Date Marker"));
    Menu::performActionForItem(item("undoChange"));
    EXPECT_TRUE(page->graphics().isEmpty());
}

}
