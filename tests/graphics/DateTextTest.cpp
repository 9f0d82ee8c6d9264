/*
 * Tests day arithmetic, a text graphic that shows today's date, and the line spacing and alignment
 * of an address block. Today comes from a clock function that the fixture replaces with its own
 * day number, so a test reaches the next day by adding 1 to now. The archive tests build rows by
 * hand, to compare with what is written now and to read back what an older class version wrote.
 */
#include "graphics/shapes/AddressGraphic.h"
#include "graphics/AttributeTable.h"
#include "graphics/text/Calendar.h"
#include "graphics/text/DateText.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GuiApp.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <gtest/gtest.h>
#include <cstdint>

namespace {

class DateTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        setTodayClock([this] { return now; });
    }
    // The clock lambda holds the fixture's this pointer, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override { setTodayClock({}); }

    Ref<DateText> newDate()
    {
        Ref<DateText> date = makeRef<DateText>();
        date->initFrame(NSMakeRect(100, 200, 200, 24), Font::fontWithName(QStringLiteral("Helvetica"), 12));
        return date;
    }

    int now = julian_date(3, 3, 1999);
    TestSettings settings;
    FakeApplicationServices app;
};

template <class T>
Ref<T> readBack(const QByteArray& data)
{
    return refCast<T>(Unarchiver::unarchiveObjectWithData(data));
}

}

TEST_F(DateTextTest, DayNumbersWeekdaysAndTheCalendarReform)
{
    struct Case {
        int day, month, year, number, weekday;
    };
    // The reform skips ten dates but no day: 4 October 1582 is 2299159, a Thursday, and 15 October
    // is 2299160, the Friday after it. Weekdays run from 1 for Sunday to 7 for Saturday. The
    // numbers are one lower than the usual Julian day number, which is 2451545 for 1 January 2000.
    const Case cases[] = {
        {1, 1, 2000, 2451544, 7},
        {3, 3, 1999, 2451240, 4},
        {4, 10, 1582, 2299159, 5},
        {15, 10, 1582, 2299160, 6},
        {29, 2, 2000, 2451603, 3},
    };
    for (const Case& c : cases) {
        const int n = julian_date(c.day, c.month, c.year);
        EXPECT_EQ(n, c.number) << c.day << "." << c.month << "." << c.year;
        // This function takes the month before the day, unlike julian_date, and must give the same
        // number.
        EXPECT_EQ(julianDate(c.month, c.day, c.year), n);
        EXPECT_EQ(day_of_week(n), c.weekday) << c.day << "." << c.month << "." << c.year;
        // calendar_date has to undo julian_date, on both sides of the gap in October 1582 too.
        CalendarDate back;
        calendar_date(n, back);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.year, c.year);
    }
    EXPECT_EQ(fullDayName(day_of_week(julian_date(3, 3, 1999))), QStringLiteral("Wednesday"));
    CalendarDate bc;
    calendar_date(julian_date(10, 6, -44), bc);
    EXPECT_EQ(bc.year, -44) << "a year before 1 comes back";
}

TEST_F(DateTextTest, TheNineFormatsAndTheirEdges)
{
    const int march = julian_date(3, 3, 1999);
    const QString expected[] = {"3/3/99", "3-3-99", "Mar 3, 1999", "March 3, 1999", "Wednesday, March 3, 1999",
                                "3-3-99", "3 Mar 1999", "3 March 1999", "3. March 1999"};
    // Formats count from 1 and the array from 0. Formats 2 and 6 give the same text for this day.
    for (int format = 1; format <= 9; ++format)
        EXPECT_EQ(getStringValueForDate(march, format), expected[format - 1]) << format;
    // The day is 5 January, written month first. Format 1 cuts 1999 and 1900 to two digits but
    // writes 2001 in full.
    EXPECT_EQ(getStringValueForDate(julian_date(5, 1, 2001), 1), QStringLiteral("1/5/2001"));
    EXPECT_EQ(getStringValueForDate(julian_date(5, 1, 1900), 1), QStringLiteral("1/5/00"));
    EXPECT_EQ(getStringValueForDate(julian_date(10, 6, -44), 8), QStringLiteral("10 June 44 BC"));
    EXPECT_EQ(getStringValueForDate(march, 10), QStringLiteral("Illegal format spec"));
    EXPECT_EQ(fullMonthName(13), QStringLiteral("Illegal month"));
    EXPECT_EQ(shortDayName(0), QStringLiteral("Illegal Day"));
}

TEST_F(DateTextTest, RenewsItsTextTheNextDayOnlyWhenUpdating)
{
    Ref<DateText> date = newDate();
    EXPECT_EQ(date->stringValue(), QStringLiteral("Wednesday, March 3, 1999"));
    EXPECT_EQ(date->title(), QStringLiteral("Date Marker"));
    const NSRect bounds = date->bounds();

    now += 1;
    // The text still says 3 March when draw is called; drawing is what notices the new day.
    date->draw();
    EXPECT_EQ(date->stringValue(), QStringLiteral("Thursday, March 4, 1999"));
    EXPECT_EQ(date->bounds(), bounds) << "the text is renewed in place";

    date->setAlwaysUpdate(false);
    now += 1;
    date->draw();
    EXPECT_EQ(date->stringValue(), QStringLiteral("Thursday, March 4, 1999"));

    // A new format renews the text at once, with today's date, even when not updating.
    date->setDateFormat(1);
    EXPECT_EQ(date->stringValue(), QStringLiteral("3/5/99"));
    // An unusable format such as -2 leaves the shown text as it is.
    date->setDateFormat(-2);
    EXPECT_EQ(date->stringValue(), QStringLiteral("3/5/99"));
}

TEST_F(DateTextTest, ArchiveRoundTripsAndReadsTheOldFlagWord)
{
    Ref<DateText> date = newDate();
    date->setDateFormat(7);
    const QByteArray data = Archiver::archivedDataWithRootObject(date.get());
    const QByteArray expected = ArchivedRows::archive(DateText::staticClass(), [&](Archiver& coder) {
        date->TextGraphic::encodeWithCoder(coder);
        // After the text graphic's part come the format tag and the day of the last update as
        // ints, then two single bytes.
        coder.encodeValues("ii", 7, now);
        coder.encodeValues("CC", std::uint8_t(1), std::uint8_t(0));
    });
    EXPECT_EQ(data, expected);
    Ref<DateText> read = readBack<DateText>(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dateFormatTag(), 7);
    EXPECT_EQ(read->lastUpdateTime(), now);
    EXPECT_TRUE(read->alwaysUpdate());
    EXPECT_TRUE(read->needsUpdate());
    EXPECT_EQ(read->stringValue(), QStringLiteral("3 Mar 1999"));

    // Before version 300 the flags were one reversed short ahead of the numbers.
    for (const bool update : {true, false}) {
        QByteArray old;
        {
            // The older version holds for this block, so the row is written as version 200 but
            // read after the block has ended, as an old document would be.
            ClassVersionForTest older(DateText::staticClass(), 200);
            old = ArchivedRows::archive(DateText::staticClass(), [&](Archiver& coder) {
                date->TextGraphic::encodeWithCoder(coder);
                // The top bit, 0x8000, reads as updating; 0x4000, the next bit down, reads as not
                // updating. The day now - 5 differs from today, so the check below shows that the
                // stored day is kept on reading.
                coder.encodeValues("sii", std::int16_t(update ? 0x8000 : 0x4000), 3, now - 5);
            });
        }
        Ref<DateText> oldRead = readBack<DateText>(old);
        ASSERT_TRUE(oldRead);
        EXPECT_EQ(oldRead->alwaysUpdate(), update);
        EXPECT_EQ(oldRead->dateFormatTag(), 3);
        EXPECT_EQ(oldRead->lastUpdateTime(), now - 5);
    }
}

// The inspectors read and undo the line spacing through the attribute table, which must reach the
// address block's own value, not the graphic's default of none.
TEST_F(DateTextTest, AddressLineSpacingIsWhatTheAttributeTableReadsAndWrites)
{
    Ref<AddressGraphic> address = makeRef<AddressGraphic>();
    // The 2 near the end of this call is the line spacing that the table is asked for below.
    address->newText(QStringLiteral("1 Main Street"), nullptr, Font::fontWithName(QStringLiteral("Helvetica"), 12),
                     NSMakeRect(10, 10, 175, 40), 2, 0);
    AttributeTable& table = AttributeTable::shared();
    ASSERT_TRUE(table.get(*address, "interHeightPtr"));
    EXPECT_TRUE(*table.get(*address, "interHeightPtr") == AttributeValue(2.0f));
    EXPECT_TRUE(table.set(*address, "changeInterHeight:", AttributeValue(5.0f)));
    EXPECT_EQ(address->interHeight(), 5.0f);
    EXPECT_TRUE(*table.get(*address, "interHeightPtr") == AttributeValue(5.0f));
}

TEST_F(DateTextTest, AddressAlignmentIsStoredApartFromItsTextAndReadFromVersionFourOn)
{
    Ref<AddressGraphic> address = makeRef<AddressGraphic>();
    address->newText(QStringLiteral("1 Main Street\nSpringfield"), nullptr,
                     Font::fontWithName(QStringLiteral("Helvetica"), 12), NSMakeRect(10, 10, 175, 40), 2, 0);
    // Taken before the alignment changes, so the comparison below shows that setTextAlignment
    // leaves the rich text bytes alone.
    const QByteArray rtf = address->richTextData();
    address->setTextAlignment(TextAttributes::Center);
    EXPECT_EQ(address->textAlignment(), TextAttributes::Center);
    EXPECT_EQ(address->richTextData(), rtf) << "the text takes the alignment only when edited";
    EXPECT_FALSE(address->isRichText());

    Ref<AddressGraphic> read = readBack<AddressGraphic>(Archiver::archivedDataWithRootObject(address.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->textAlignment(), TextAttributes::Center);
    EXPECT_EQ(read->stringValue(), address->stringValue());

    QByteArray old;
    {
        ClassVersionForTest older(AddressGraphic::staticClass(), 3);
        // The row holds the text graphic's part and nothing after it, as version 3. Reading must
        // then leave the alignment at 0 and not look for a value that was not written.
        old = ArchivedRows::archive(AddressGraphic::staticClass(),
                                    [&](Archiver& coder) { address->TextGraphic::encodeWithCoder(coder); });
    }
    Ref<AddressGraphic> oldRead = readBack<AddressGraphic>(old);
    ASSERT_TRUE(oldRead);
    EXPECT_EQ(oldRead->textAlignment(), 0);
    EXPECT_EQ(oldRead->stringValue(), address->stringValue());
}
