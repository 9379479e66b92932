/*
 * Checks the calendar, MJD, second-of-day and leap-second conversions against fixed values and
 * against each other. Calendar dates go through ymdhms2mjd and come back through mjd2ymdhms, first
 * for chosen dates and then for every day of the supported range 1901 to 2100. The remaining tests
 * pin the edges: days outside that range, times within rounding distance of a full day or hour,
 * and the days on which the leap-second count steps.
 */
#include "GNSS/TimeConverse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/Capture.h"

namespace {

// Runs a body that is expected to end the run, so it has to go through RunCaptured. The whole
// standard output is compared, so extra text fails as well as a wrong class name or message.
void ExpectError(const std::function<void()>& body, const char* cls, const std::string& msg) {
    Captured c = RunCaptured(body);
    EXPECT_EQ(c.status, 1) << msg;
    EXPECT_EQ(c.out, std::string("\n**** ") + cls + ": Error -> " + msg + " ****\n     Exiting class " + cls +
                         " ... \n");
}

// Zero and -4 are multiples of four but still not leap years: the rule holds for positive years
// only. 1900 and 2100 against 2000 cover the century exception.
TEST(TimeConverse, LeapYear) {
    EXPECT_FALSE(LeapYear(0));
    EXPECT_FALSE(LeapYear(-4));
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_FALSE(LeapYear(2100));
    EXPECT_FALSE(LeapYear(2013));
    EXPECT_TRUE(LeapYear(1996));
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_TRUE(LeapYear(4));
}

// MJDs of calendar dates: days since 1858-11-17 counted with Python's proleptic Gregorian datetime.
TEST(TimeConverse, CalendarToMjdAndBack) {
    // The last two columns are the expected MJD and second of day, e.g. 10:20:30.5 gives 10*3600 +
    // 20*60 + 30.5 = 37230.5.
    const struct { unsigned short y, m, d, h, mn; long double s; unsigned long day; long double sec; } cases[] = {
        {1980, 1, 6, 0, 0, 0, 44244, 0},
        {1901, 1, 1, 0, 0, 0, 15385, 0},
        {2000, 2, 29, 12, 0, 0, 51603, 43200},
        {2000, 3, 1, 0, 0, 0, 51604, 0},
        {2000, 12, 31, 0, 0, 0, 51909, 0},
        {2013, 6, 14, 10, 20, 30.5L, 56457, 37230.5L},
        {2015, 3, 15, 0, 0, 0, 57096, 0},
        {2100, 12, 31, 23, 59, 59, 88433, 86399},
    };
    for (const auto& c : cases) {
        const ymdhms t(c.y, c.m, c.d, c.h, c.mn, c.s);
        const mjd m = ymdhms2mjd(t);
        EXPECT_EQ(m.GetMJDay(), c.day) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(m.GetSecond(), c.sec);
        const ymdhms back = mjd2ymdhms(m);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.m);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mn);
        EXPECT_NEAR(static_cast<double>(back.GetSecond()), static_cast<double>(c.s), 1e-9);
    }
}

TEST(TimeConverse, RoundTripOverTheWholeRange) {
    // Every day from 1901-01-01 to 2100-12-31: consecutive days, valid dates, back to the same day.
    unsigned long expected = 15385;
    for (unsigned short y = 1901; y <= 2100; ++y)
        for (unsigned short doy = 1; doy <= (LeapYear(y) ? 366 : 365); ++doy) {
            // The date is set by day of year, so month lengths are exercised by the class itself
            // and not by a table here.
            ymdhms t;
            t.SetDayOfYear(y, doy);
            const mjd m = ymdhms2mjd(t);
            ASSERT_EQ(m.GetMJDay(), expected) << y << " " << doy;
            const ymdhms back = mjd2ymdhms(m);
            ASSERT_EQ(back.GetYear(), y);
            ASSERT_EQ(back.GetDayOfYear(), doy);
            ++expected;
        }
    // The day after 2100-12-31 is outside the four-year arithmetic: month 13.
    ExpectError([] { mjd2ymdhms(mjd(88434, 0)); }, "ymdhms", "MONTH not valid");
    // Before 1901 there is no row of the table to read.
    ExpectError([] { mjd2ymdhms(mjd(15384, 0)); }, "ymdhms", "YEAR not valid");
    ExpectError([] { mjd2ymdhms(mjd(0, 0)); }, "ymdhms", "YEAR not valid");
}

TEST(TimeConverse, EndOfDayTolerance) {
    // The time is 1e-11 s short of midnight, which counts as midnight: day 56457 becomes second 0
    // of 56458.
    const mjd m = ymdhms2mjd(ymdhms(2013, 6, 14, 23, 59, 59.99999999999L));
    EXPECT_EQ(m.GetMJDay(), 56458UL);
    EXPECT_EQ(m.GetSecond(), 0.0L);

    const ymdhms t = mjd2ymdhms(mjd(56093, 86399.99999999999L));
    EXPECT_EQ(t.GetYear(), 2012);
    EXPECT_EQ(t.GetMonth(), 6);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 24);  // kept: no carry into the day
    EXPECT_EQ(t.GetMinute(), 0);
    EXPECT_EQ(t.GetSecond(), 0.0L);
    // and back it becomes the start of the next day
    const mjd n = ymdhms2mjd(t);
    EXPECT_EQ(n.GetMJDay(), 56094UL);
    EXPECT_EQ(n.GetSecond(), 0.0L);

    unsigned short h = 0, mn = 0;
    long double s = 0;
    // 3723.5 s is 3600 + 2*60 + 3.5.
    Sec2HMS(3723.5L, h, mn, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mn, 2);
    EXPECT_NEAR(static_cast<double>(s), 3.5, 1e-12);
    Sec2HMS(3599.99999999999L, h, mn, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(s, 0.0L);
}

TEST(TimeConverse, LeapSeconds) {
    // Most entries are pairs of days on either side of a step, e.g. 53735 and 53736 for 13 to 14.
    // The query at second 86399 shows that the old value lasts to the end of its day.
    const struct { unsigned long day; long value; } cases[] = {
        {40000, -9}, {41316, -9}, {41317, -9}, {41499, -8}, {44243, 0}, {44244, 0}, {53735, 13},
        {53736, 14}, {55000, 15}, {56108, 15}, {56109, 16}, {57203, 16}, {57204, 17}, {57753, 17},
        {57754, 18}, {60000, 18},
    };
    for (const auto& c : cases) EXPECT_EQ(LeapSecond(mjd(c.day, 86399)), c.value) << c.day;
}

}  // namespace
