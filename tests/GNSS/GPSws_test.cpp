/*
 * Checks times held as GPS week and second of the week: rejected input, carries between weeks,
 * conversion to and from MJD and calendar dates, and the printed forms. Cases with invalid values
 * go through ExpectError, which compares the exit status and the exact message. The printed form
 * depends on two variables in gpswsns that outlive a test, so the GPSwsPrint fixture puts them
 * back afterwards.
 */
#include "GNSS/GPSws.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "support/Capture.h"

namespace {

void ExpectError(const std::function<void()>& body, const std::string& msg) {
    Captured c = RunCaptured(body);
    EXPECT_EQ(c.status, 1) << msg;
    EXPECT_EQ(c.out, "\n**** GPSws: Error -> " + msg + " ****\n     Exiting class GPSws ... \n");
}

TEST(GPSws, ValidationAndParts) {
    ExpectError([] { GPSws g(12000, 0); }, "WEEK not valid");
    // A week has 7 * 86400 = 604800 s, so this is the first second past the valid range.
    ExpectError([] { GPSws g(100, 604800); }, "SECOND not valid");
    ExpectError([] { GPSws g; g.Set(100, -1); }, "SECOND not valid");
    ExpectError([] { GPSws g; std::istringstream("12000 5") >> g; }, "WEEK not valid");

    const GPSws g(1721, 345600.5L);
    // 345600.5 = 4 * 86400 + 0.5, and days count from Sunday as 0.
    EXPECT_EQ(g.GetWeekDay(), 4);
    EXPECT_EQ(g.GetDaySecond(), 0.5L);
}

TEST(GPSws, Arithmetic) {
    // The sum is carried into 0 to 604800 s. In the last row 20 - 1209610 = -1209590 s, which
    // takes two weeks to become 10 s, so week 100 turns into 98.
    const struct { unsigned short w; long double s, d; unsigned short ew; long double es; } cases[] = {
        {100, 10, 604800.5L, 101, 10.5L},
        {100, 10, -20, 99, 604790},
        {100, 20, 604790, 101, 10},
        {100, 20, -2 * 604800.0L - 10, 98, 10},
    };
    for (const auto& c : cases) {
        GPSws g(c.w, c.s);
        g += c.d;
        EXPECT_EQ(g.GetWeek(), c.ew);
        EXPECT_EQ(g.GetSecond(), c.es);
    }
    GPSws g(100, 0);
    // The argument type chooses the unit: an unsigned short adds weeks, a long double adds
    // seconds.
    g += static_cast<unsigned short>(3);
    EXPECT_EQ(g.GetWeek(), 103);
}

TEST(GPSws, Conversions) {
    mjd m = GPSws2mjd(GPSws(0, 0));
    EXPECT_EQ(m.GetMJDay(), 44244UL);
    EXPECT_EQ(m.GetSecond(), 0.0L);
    // 44244 + 1721 * 7 + 5 = 56296.
    m = GPSws2mjd(GPSws(1721, 432000));  // a Friday
    EXPECT_EQ(m.GetMJDay(), 56296UL);
    EXPECT_EQ(m.GetSecond(), 0.0L);
    GPSws g = mjd2GPSws(m);
    EXPECT_EQ(g.GetWeek(), 1721);
    EXPECT_EQ(g.GetSecond(), 432000.0L);
    g = mjd2GPSws(mjd(56296, 3600.5L));
    EXPECT_EQ(g.GetSecond(), 435600.5L);

    // 2013-01-04 (MJD 56296) 06:30:15 is Friday of week 1721.
    const ymdhms t(2013, 1, 4, 6, 30, 15);
    g = ymdhms2GPSws(t);
    EXPECT_EQ(g.GetWeek(), 1721);
    EXPECT_NEAR(static_cast<double>(g.GetSecond()), 432000.0 + 23415.0, 1e-6);
    const ymdhms back = GPSws2ymdhms(g);
    EXPECT_EQ(back.GetYear(), 2013);
    EXPECT_EQ(back.GetMonth(), 1);
    EXPECT_EQ(back.GetDay(), 4);
    EXPECT_EQ(back.GetHour(), 6);
    EXPECT_EQ(back.GetMinute(), 30);
    EXPECT_NEAR(static_cast<double>(back.GetSecond()), 15.0, 1e-5);
    const ymdhms sunday = GPSws2ymdhms(GPSws(0, 0));
    EXPECT_EQ(sunday.GetYear(), 1980);
    EXPECT_EQ(sunday.GetMonth(), 1);
    EXPECT_EQ(sunday.GetDay(), 6);
}

class GPSwsPrint : public ::testing::Test {
protected:
    void TearDown() override {
        gpswsns::NDecSecond = 1;
        gpswsns::PrintFormat = 0;
    }
};

TEST_F(GPSwsPrint, Forms) {
    const GPSws g(1721, 435723.4L);  // Friday 01:02:03.4
    // 435723.4 - 5 * 86400 = 3723.4 s, which is 01:02:03.4 on day 5. Format 4 prints eight
    // decimals although ndec is 1, and format 5 prints nothing.
    const struct { unsigned short format, ndec; const char* text; } cases[] = {
        {0, 1, " 1721 435723.4"},
        {1, 2, " 1721 5  3723.40"},
        {2, 1, " 1721 5  01:02:03.4"},
        {3, 1, " 1721 5"},
        {4, 1, " 1721 435723.40000000"},
        {5, 1, ""},
    };
    for (const auto& c : cases) {
        gpswsns::PrintFormat = c.format;
        gpswsns::NDecSecond = c.ndec;
        std::ostringstream os;
        os << g;
        EXPECT_EQ(os.str(), c.text) << "format " << c.format;
    }
}

}  // namespace
