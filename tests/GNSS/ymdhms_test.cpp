/*
 * Pins the observable behaviour of the ymdhms epoch class: which field values it accepts, how it
 * converts between dates, day of year, decimal year and seconds of the day, and how it reads and
 * prints. A rejected field ends the process, so those cases run inside RunCaptured and are judged
 * by exit status and exact output. The printed layout depends on process-wide settings in
 * ymdhmsns, so the printing tests set them before printing and share a fixture that puts them
 * back.
 */
#include "GNSS/ymdhms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "support/Capture.h"

namespace {

// The comparison is exact, so the leading newline, the indentation and the blank before the last
// newline all count.
std::string Frame(const std::string& msg) {
    return "\n**** ymdhms: Error -> " + msg + " ****\n     Exiting class ymdhms ... \n";
}

// A body that returns normally reports status 0 and fails here. The message must come on standard
// output, with standard error left empty.
void ExpectError(const std::function<void()>& body, const std::string& msg) {
    Captured c = RunCaptured(body);
    EXPECT_EQ(c.status, 1) << msg;
    EXPECT_EQ(c.out, Frame(msg));
    EXPECT_EQ(c.err, "");
}

// Restores the process-wide print settings after each test.
class YmdhmsPrint : public ::testing::Test {
protected:
    // Runs after a failed expectation too, so one test's settings cannot leak into the next.
    // FreeFormats depends on this, since it never sets PrintType itself.
    void TearDown() override {
        ymdhmsns::NDecSecond = 1;
        ymdhmsns::PrintType = 2;
        ymdhmsns::PrintFormat = 0;
    }
    // A fresh stream per call keeps precision and flags left by one print from affecting the next.
    static std::string Print(const ymdhms& t) {
        std::ostringstream os;
        os << t;
        return os.str();
    }
};

TEST(Ymdhms, DefaultAndValidEpochs) {
    ymdhms d;
    EXPECT_EQ(d.GetYear(), 1980);
    EXPECT_EQ(d.GetMonth(), 1);
    EXPECT_EQ(d.GetDay(), 1);
    EXPECT_EQ(d.GetHour(), 0);
    EXPECT_EQ(d.GetSecond(), 0.0L);

    // Nothing inside needs its own check: a rejected epoch would end the run with a nonzero status
    // and a message.
    Captured ok = RunCaptured([] {
        ymdhms a(2012, 2, 29, 0, 0, 0);           // leap day
        ymdhms b(2000, 2, 29, 0, 0, 0);           // 2000 divisible by 400
        ymdhms c(1901, 1, 1, 59, 59, 59.999999L);  // hour up to 59 is accepted
        ymdhms e(2199, 12, 31, 24, 0, 0);
        ymdhms f(c);
        f = a;
        a = a;
    });
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");
}

TEST(Ymdhms, InvalidFieldsEndTheRun) {
    struct Case {
        unsigned short y, m, d, h, mn;
        long double s;
        const char* msg;
    };
    // NaN compares false with both range limits, so a check that only looks for values below 0 or
    // from 60 up would let it through.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const Case cases[] = {
        {2013, 2, 29, 0, 0, 0, "DAY not valid"},     {2100, 2, 29, 0, 0, 0, "DAY not valid"},
        {1900, 1, 1, 0, 0, 0, "YEAR not valid"},     {2200, 1, 1, 0, 0, 0, "YEAR not valid"},
        {2013, 0, 1, 0, 0, 0, "MONTH not valid"},    {2013, 13, 1, 0, 0, 0, "MONTH not valid"},
        {2013, 4, 31, 0, 0, 0, "DAY not valid"},     {2013, 1, 0, 0, 0, 0, "DAY not valid"},
        {2013, 1, 1, 60, 0, 0, "HOUR not valid"},    {2013, 1, 1, 0, 60, 0, "MINUTE not valid"},
        {2013, 1, 1, 0, 0, 60, "SECOND not valid"},  {2013, 1, 1, 0, 0, -0.001L, "SECOND not valid"},
        {2013, 1, 1, 0, 0, nan, "SECOND not valid"},
        // the first failing field in declaration order decides
        {1900, 13, 40, 70, 70, 70, "YEAR not valid"}, {2013, 13, 40, 70, 70, 70, "MONTH not valid"},
        {2013, 2, 30, 0, 60, 70, "DAY not valid"},    {2013, 2, 1, 0, 60, 70, "MINUTE not valid"},
    };
    for (const Case& c : cases) {
        // The constructor and Set must reject the same values with the same message, so each row
        // goes through both.
        ExpectError([&] { ymdhms t(c.y, c.m, c.d, c.h, c.mn, c.s); }, c.msg);
        ExpectError([&] { ymdhms t; t.Set(c.y, c.m, c.d, c.h, c.mn, c.s); }, c.msg);
    }
}

TEST(Ymdhms, SingleFieldSetters) {
    ExpectError([] { ymdhms t; t.SetYear(2200); }, "YEAR not valid");
    ExpectError([] { ymdhms t; t.SetMonth(13); }, "MONTH not valid");
    // The day is checked against the stored year and month: 29 fails in February 2013 but passes
    // below in February 2012.
    ExpectError([] { ymdhms t(2013, 2, 1, 0, 0, 0); t.SetDay(29); }, "DAY not valid");
    ExpectError([] { ymdhms t; t.SetHour(60); }, "HOUR not valid");
    ExpectError([] { ymdhms t; t.SetMinute(60); }, "MINUTE not valid");
    ExpectError([] { ymdhms t; t.SetSecond(60); }, "SECOND not valid");
    ExpectError([] { ymdhms t; t.SetHMS(1, 60, 70); }, "MINUTE not valid");

    ymdhms t(2012, 2, 1, 0, 0, 0);
    t.SetDay(29);
    t.SetHMS(10, 20, 30.25L);
    EXPECT_EQ(t.GetDay(), 29);
    // 10 * 3600 + 20 * 60 + 30.25 = 37230.25, which is exact in binary, so equality is fair.
    EXPECT_EQ(t.GetDaySecond(), 37230.25L);
}

TEST(Ymdhms, StreamInputAndTwoDigitYears) {
    ymdhms t;
    std::istringstream("13 6 14 10 20 30.5") >> t;
    EXPECT_EQ(t.GetYear(), 2013);
    EXPECT_EQ(t.GetMonth(), 6);
    EXPECT_EQ(t.GetDay(), 14);
    EXPECT_EQ(t.GetHour(), 10);
    EXPECT_EQ(t.GetMinute(), 20);
    EXPECT_EQ(t.GetSecond(), 30.5L);

    // The two-digit window runs from 1980 to 2079: 80 becomes 1980, 79 becomes 2079. A four-digit
    // year is taken as it stands.
    const struct { const char* text; unsigned short year; } years[] = {
        {"80 1 1 0 0 0", 1980}, {"79 1 1 0 0 0", 2079}, {"0 1 1 0 0 0", 2000}, {"1999 1 1 0 0 0", 1999}};
    for (const auto& y : years) {
        std::istringstream in(y.text);
        in >> t;
        EXPECT_EQ(t.GetYear(), y.year) << y.text;
    }
    ExpectError([] { ymdhms u; std::istringstream("100 1 1 0 0 0") >> u; }, "YEAR not valid");
    ExpectError([] { ymdhms u; std::istringstream("13 2 29 0 0 0") >> u; }, "DAY not valid");
}

TEST(Ymdhms, DayOfYearAndDecimalYear) {
    EXPECT_EQ(ymdhms(2012, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    // 31 days of January + 28 of February + 1 = 60. In a leap year, day 60 is February 29 instead,
    // as the SetDayOfYear calls below show.
    EXPECT_EQ(ymdhms(2013, 3, 1, 0, 0, 0).GetDayOfYear(), 60);
    EXPECT_EQ(ymdhms(2013, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
    // July 2 is day 183, so 182 whole days and a half have passed; the divisor is 365 because 2013
    // is not a leap year.
    EXPECT_EQ(ymdhms(2013, 7, 2, 12, 0, 0).GetYearDec(), 2013 + 182.5L / 365);
    EXPECT_EQ(ymdhms(2012, 1, 1, 0, 0, 0).GetYearDec(), 2012.0L);

    ymdhms t;
    t.SetDayOfYear(2012, 60);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    t.SetDayOfYear(2013, 60);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 1);
    t.SetDayOfYear(2012, 366);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 31);
    EXPECT_EQ(t.GetDaySecond(), 0.0L);
    // A day beyond the year's end runs past December and is reported as a bad month, whereas day 0
    // is reported as a bad day.
    ExpectError([] { ymdhms u; u.SetDayOfYear(2013, 366); }, "MONTH not valid");
    ExpectError([] { ymdhms u; u.SetDayOfYear(2013, 0); }, "DAY not valid");
    ExpectError([] { ymdhms u; u.SetDayOfYear(1900, 1); }, "YEAR not valid");

    // 2013.5: day of year 1 + 182.5, so July 2 at 12:00
    t.SetYDec(2013.5);
    EXPECT_EQ(t.GetYear(), 2013);
    EXPECT_EQ(t.GetMonth(), 7);
    EXPECT_EQ(t.GetDay(), 2);
    EXPECT_EQ(t.GetHour(), 12);
    EXPECT_EQ(t.GetMinute(), 0);
    EXPECT_NEAR(static_cast<double>(t.GetSecond()), 0.0, 1e-4);
    // Round trip through the decimal year, good to the double's resolution.
    const ymdhms src(2015, 3, 15, 7, 30, 15.0L);
    // Doubles near 2015 are about 2.3e-13 years apart, roughly 7 microseconds, well inside the
    // 1e-3 s tolerance. The source time is far from midnight, so this rounding cannot change the
    // day.
    t.SetYDec(static_cast<double>(src.GetYearDec()));
    EXPECT_EQ(t.GetDayOfYear(), src.GetDayOfYear());
    EXPECT_NEAR(static_cast<double>(t.GetDaySecond()), static_cast<double>(src.GetDaySecond()), 1e-3);
}

TEST(Ymdhms, SplittingOfDaySeconds) {
    ymdhms t(2013, 6, 14, 0, 0, 0);
    t.SetDaySecond(86399.99999999999L);  // carried to 24:00:00, not into the day
    // The input is 1e-11 s short of a full day. Hour 24 is a valid field value, so the carry can
    // stop there and leave the date alone.
    EXPECT_EQ(t.GetHour(), 24);
    EXPECT_EQ(t.GetMinute(), 0);
    EXPECT_EQ(t.GetSecond(), 0.0L);
    EXPECT_EQ(t.GetDay(), 14);
    t.SetDaySecond(3723.5L);
    EXPECT_EQ(t.GetHour(), 1);
    EXPECT_EQ(t.GetMinute(), 2);
    EXPECT_NEAR(static_cast<double>(t.GetSecond()), 3.5, 1e-12);
}

TEST_F(YmdhmsPrint, FreeFormats) {
    const ymdhms t(2013, 6, 14, 12, 0, 5);
    ymdhmsns::NDecSecond = 0;
    EXPECT_EQ(Print(t), " 2013-06-14 12:00:05");
    ymdhmsns::NDecSecond = 1;
    EXPECT_EQ(Print(t), " 2013-06-14 12:00:05.0");

    const ymdhms u(2013, 2, 3, 4, 5, 6.25L);
    // February 3 is day 31 + 3 = 34. Format 2 prints seconds of the day, 4 * 3600 + 5 * 60 + 6.25
    // = 14706.25. Format 4 prints 2013 + (33 + 14706.25 / 86400) / 365 = 2013.09088. Format 6
    // prints nothing.
    const struct { unsigned short format, ndec; const char* text; } cases[] = {
        {0, 2, " 2013-02-03 04:05:06.25"},
        {1, 1, " 2013-034 04:05:06.2"},   // 6.25 rounds to even at one decimal
        {1, 0, " 2013-034 04:05:006"},    // width N+3 also with no decimals
        {2, 1, " 2013-034  14706.2"},
        {3, 1, " 2013-02-03"},
        {4, 1, " 2013.09088"},
        {5, 1, " 2013-034"},
        {6, 1, ""},
    };
    for (const auto& c : cases) {
        ymdhmsns::PrintFormat = c.format;
        ymdhmsns::NDecSecond = c.ndec;
        EXPECT_EQ(Print(u), c.text) << "format " << c.format;
    }
}

TEST_F(YmdhmsPrint, FixedColumnForms) {
    const ymdhms t(2013, 6, 14, 10, 20, 30.5L);
    ymdhmsns::PrintType = 0;
    EXPECT_EQ(Print(t), "  2013     6    14    10    20   30.5000000");
    // The year is printed modulo 100 and padded with blanks, so 2000 appears as a lone 0. The
    // seconds have seven decimals whatever NDecSecond says.
    ymdhmsns::PrintType = 1;
    EXPECT_EQ(Print(t), " 13  6 14 10 20 30.5000000");
    EXPECT_EQ(Print(ymdhms(1999, 1, 2, 3, 4, 5)), " 99  1  2  3  4  5.0000000");
    EXPECT_EQ(Print(ymdhms(2000, 1, 2, 3, 4, 5)), "  0  1  2  3  4  5.0000000");
    ymdhmsns::PrintType = 3;
    EXPECT_EQ(Print(t), "2013  6 14 10 20 30.50000000");
}

TEST_F(YmdhmsPrint, StreamStateLeftAsSet) {
    std::ostringstream os;
    ymdhmsns::NDecSecond = 3;
    // The 1.5 shows what the epoch leaves behind: three fixed decimals make it 1.500, and width 6
    // adds one blank, which would be a zero if the fill had not been reset.
    os << ymdhms(2013, 6, 14, 12, 0, 5) << std::setw(6) << 1.5;
    // fixed-point and the seconds' precision stay; the fill is a blank again
    EXPECT_EQ(os.str(), " 2013-06-14 12:00:05.000 1.500");
    EXPECT_TRUE(os.flags() & std::ios::fixed);
    EXPECT_EQ(os.precision(), 3);
    EXPECT_EQ(os.fill(), ' ');

    std::ostringstream rinex;
    // NDecSecond is still 3 here, so a precision of 7 shows that this form sets its own.
    ymdhmsns::PrintType = 1;
    rinex << ymdhms(2013, 6, 14, 12, 0, 5);
    EXPECT_EQ(rinex.precision(), 7);
}

// Seconds that round up to 60 at the printed decimals carry into the minute and the hour.
TEST_F(YmdhmsPrint, RoundedSecondsCarry) {
    // At 0 or 1 decimals the seconds round to 60, which makes minute 59 into 60 and hour 12 into
    // 13. Seven decimals hold the value exactly as written, so nothing carries.
    const ymdhms t(2013, 6, 14, 12, 59, 59.9999995L);
    ymdhmsns::NDecSecond = 0;
    EXPECT_EQ(Print(t), " 2013-06-14 13:00:00");
    ymdhmsns::NDecSecond = 1;
    EXPECT_EQ(Print(t), " 2013-06-14 13:00:00.0");
    ymdhmsns::NDecSecond = 7;
    EXPECT_EQ(Print(t), " 2013-06-14 12:59:59.9999995");
    ymdhmsns::PrintFormat = 1;
    ymdhmsns::NDecSecond = 2;
    EXPECT_EQ(Print(t), " 2013-165 13:00:00.00");
    ymdhmsns::PrintType = 1;
    // PrintFormat is still 1 but does not affect this form. 59.99999999 rounds to 60 at seven
    // decimals and carries; 59.9999999 fits and stays.
    EXPECT_EQ(Print(ymdhms(2013, 6, 14, 12, 30, 59.99999999L)), " 13  6 14 12 31  0.0000000");
    EXPECT_EQ(Print(ymdhms(2013, 6, 14, 12, 30, 59.9999999L)), " 13  6 14 12 30 59.9999999");
}

}  // namespace
