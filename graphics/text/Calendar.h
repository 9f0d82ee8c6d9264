#pragma once
#include <QString>
#include <functional>

// Dates as Julian day numbers: 1 January 2000 is 2451544 and each day adds 1. Dates before
// 15 October 1582 are Julian-calendar dates, later ones Gregorian; years before 1 are negative.
struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
};

int julian_date(int day, int month, int year);
inline int julianDate(int month, int day, int year) { return julian_date(day, month, year); }
void calendar_date(int dayNumber, CalendarDate& date);
// 1 Sunday to 7 Saturday.
int day_of_week(int dayNumber);
int month(int dayNumber);
int day(int dayNumber);
int year(int dayNumber);

// The day number of the current local date, or of the clock set for tests.
int today();
// Replaces the source of today's date; an empty function restores the local clock.
void setTodayClock(std::function<int()> clock);
// The current local year, as it was when the date text class was first used.
void initializeDate();
int initialYear();

// The formats are numbered 1 to 9; any other number formats as "Illegal format spec".
QString dateFormatString(int format);
QString getStringValueForDate(int dayNumber, int format);

QString fullMonthName(int month);
QString shortMonthName(int month);
QString fullDayName(int weekday);
QString shortDayName(int weekday);
