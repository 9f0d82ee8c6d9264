/*
 * Converts between calendar dates and day numbers and formats them as localized text.
 * julian_date() and calendar_date() are inverses that switch calendars at the same day; weekday
 * and text functions build on the day number. getStringValueForDate() splits the number once, then
 * walks a pattern from dateFormatString(). today() asks a replaceable clock first, while the
 * starting year is read from the system date.
 */
#include "graphics/text/Calendar.h"
#include "platform/foundation/StringTable.h"
#include <QDate>
#include <QStringList>
#include <cstdlib>

namespace {

// A function-local static, so the clock exists whenever it is first asked for.
std::function<int()>& todayClock()
{
    static std::function<int()> clock;
    return clock;
}

// Constant-initialized, so a static initializer in another file can store the year here without it
// being reset later.
int yearAtStart = 0;

// Names are looked up in the string table once, on first use.
const QStringList& names(int which)
{
    // The first call fills all four tables: full months, short months, full weekdays, short
    // weekdays. Later calls keep those strings.
    static const QStringList tables[4] = {
        [] {
            QStringList list;
            for (const char* name : {"January", "February", "March", "April", "May", "June", "July", "August",
                                     "September", "October", "November", "December"})
                list << localized(QStringLiteral("vorlanLib"), QString::fromLatin1(name));
            return list;
        }(),
        [] {
            QStringList list;
            for (const char* name : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
                list << localized(QStringLiteral("vorlanLib"), QString::fromLatin1(name));
            return list;
        }(),
        [] {
            QStringList list;
            for (const char* name : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
                list << localized(QStringLiteral("vorlanLib"), QString::fromLatin1(name));
            return list;
        }(),
        [] {
            QStringList list;
            for (const char* name : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
                list << localized(QStringLiteral("vorlanLib"), QString::fromLatin1(name));
            return list;
        }(),
    };
    return tables[which];
}

QString nameOf(int which, int number, int count, const char* illegal)
{
    if (number < 1 || number > count)
        return localized(QStringLiteral("vorlanLib"), QString::fromLatin1(illegal));
    return names(which).at(number - 1);
}

QString twoDigitYear(int year)
{
    // Only 1900 to 1999 are shortened: 1995 gives "95", but 2005 gives "2005". Negative years lose
    // their sign here.
    const int shortYear = year - 1900;
    if (shortYear >= 0 && shortYear <= 99)
        return QString::asprintf("%02d", shortYear);
    return QString::asprintf("%02d", std::abs(year));
}

}

int julian_date(int d, int m, int y)
{
    // A cast to int cuts toward zero, so for years below 1 the 0.75 makes it round down: -365.25
    // becomes -366.
    const double f = y <= 0 ? 0.75 : 0;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the year's end.
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    int b = 0;
    // Compared as yyyymmdd, in double so that large years do not overflow. From 15 October 1582 b
    // takes out the leap days the Gregorian calendar skips.
    if (double(y) * 10000 + m * 100 + d >= 15821015) {
        const int a = y / 100;
        b = 2 - a + a / 4;
    }
    // For 1 January 2000, y is 1999, m is 13 and b is -13: 730134 + 428 + 1 + 1720994 - 13 =
    // 2451544.
    return int(365.25 * y - f) + int(30.6001 * (m + 1)) + d + 1720994 + b;
}

void calendar_date(int n, CalendarDate& date)
{
    int j = n + 1;
    // Day 2299160, 15 October 1582, is the first to pass this test; the day before it is 4
    // October.
    if (j > 2299160) {
        const int alpha = int((j - 1867216.25) / 36524.25);
        j = n + 2 + alpha - alpha / 4;
    }
    const int b = j + 1524;
    const int c = int((b - 122.1) / 365.25);
    const int e = int((b - int(365.25 * c)) / 30.6001);
    date.day = b - int(365.25 * c) - int(30.6001 * e);
    // Undoes the shifted months: e of 14 or 15 is January or February, which belong to the
    // following year.
    date.month = e >= 14 ? e - 13 : e - 1;
    date.year = date.month > 2 ? c - 4716 : c - 4715;
}

int day_of_week(int n)
{
    // Day 2451544 gives 6 + 1 = 7, a Saturday. Numbers below -2 would leave the range 1 to 7, as %
    // keeps the sign.
    return (n + 2) % 7 + 1;
}

int month(int n)
{
    CalendarDate date;
    calendar_date(n, date);
    return date.month;
}

int day(int n)
{
    CalendarDate date;
    calendar_date(n, date);
    return date.day;
}

int year(int n)
{
    CalendarDate date;
    calendar_date(n, date);
    return date.year;
}

int today()
{
    if (todayClock())
        return todayClock()();
    const QDate now = QDate::currentDate();
    return julian_date(now.day(), now.month(), now.year());
}

void setTodayClock(std::function<int()> clock)
{
    todayClock() = std::move(clock);
}

void initializeDate()
{
    // Bypasses the clock of setTodayClock(); until this runs, initialYear() answers 0.
    yearAtStart = QDate::currentDate().year();
}

int initialYear()
{
    return yearAtStart;
}

QString dateFormatString(int format)
{
    static const char* const formats[] = {"%m/%d/%y", "%m-%d-%y", "%b %d, %Y", "%B %d, %Y", "%A, %B %d, %Y",
                                          "%d-%m-%y", "%d %b %Y", "%d %B %Y", "%d. %B %Y"};
    // The message holds no percent sign, so getStringValueForDate() copies it out unchanged.
    if (format < 1 || format > 9)
        return QStringLiteral("Illegal format spec");
    return QString::fromLatin1(formats[format - 1]);
}

QString getStringValueForDate(int n, int format)
{
    CalendarDate date;
    calendar_date(n, date);
    const QString pattern = dateFormatString(format);
    QString result;
    for (int i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (pattern[i] != QLatin1Char('%') || i + 1 >= pattern.size()) {
            result += pattern[i];
            continue;
        }
        const QChar code = pattern[++i];
        switch (code.toLatin1()) {
        case 'd': result += QString::number(date.day); break;
        case 'm': result += QString::number(date.month); break;
        case 'y': result += twoDigitYear(date.year); break;
        case 'Y': result += QString::number(std::abs(date.year)); break;
        case 'B': result += fullMonthName(date.month); break;
        case 'b': result += shortMonthName(date.month); break;
        case 'A': result += fullDayName(day_of_week(n)); break;
        case 'a': result += shortDayName(day_of_week(n)); break;
        default: result += code; break;
        }
    }
    // The year was written without its sign, so the suffix alone marks it as negative.
    if (date.year < 0)
        result += QStringLiteral(" BC");
    return result;
}

QString fullMonthName(int m) { return nameOf(0, m, 12, "Illegal month"); }
QString shortMonthName(int m) { return nameOf(1, m, 12, "Illegal month"); }
QString fullDayName(int weekday) { return nameOf(2, weekday, 7, "Illegal Day"); }
QString shortDayName(int weekday) { return nameOf(3, weekday, 7, "Illegal Day"); }
