/*
 * Checks an epoch kept as a whole day number and seconds of that day: its valid ranges, the carry
 * between the two parts, differences, comparisons and printing. Invalid epochs end the running
 * code with a message and status 1, so those cases go through ExpectError, which runs them under
 * RunCaptured and compares the whole output. Print layout and decimals come from the mjdns
 * variables, which the MjdPrint fixture resets after each test.
 */
#include "GNSS/mjd.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "support/Capture.h"

namespace {

void ExpectError(const std::function<void()>& body, const std::string& msg) {
    Captured c = RunCaptured(body);
    EXPECT_EQ(c.status, 1) << msg;
    EXPECT_EQ(c.out, "\n**** mjd: Error -> " + msg + " ****\n     Exiting class mjd ... \n");
    EXPECT_EQ(c.err, "");
}

void ExpectEpoch(const mjd& t, unsigned long day, long double sec) {
    EXPECT_EQ(t.GetMJDay(), day);
    // Compared without tolerance, so the expected seconds must be exactly what the arithmetic
    // yields.
    EXPECT_EQ(t.GetSecond(), sec);
}

TEST(Mjd, Validation) {
    ExpectEpoch(mjd(), 0, 0.0L);
    // Seconds run from 0 up to but not including 86400, and days up to 199999. The limits have no
    // tolerance: even -1e-9 is refused.
    ExpectError([] { mjd t(56000, 86400); }, "SECOND not valid");
    ExpectError([] { mjd t(56000, -1e-9L); }, "SECOND not valid");
    ExpectError([] { mjd t(200000, 0); }, "MJDAY not valid");
    ExpectError([] { mjd t(200000, 86400); }, "MJDAY not valid");  // the day is tested first
    // NaN compares false with every number, so a check that only asked for "below 0 or at least
    // 86400" would let it through.
    ExpectError([] { mjd t; t.Set(56000, std::numeric_limits<long double>::quiet_NaN()); }, "SECOND not valid");
    ExpectError([] { mjd t; std::istringstream("56000 90000") >> t; }, "SECOND not valid");
    // A wrapped day is caught when the epoch is next copied.
    ExpectError([] { mjd t; t -= 1L; mjd u(t); }, "MJDAY not valid");

    mjd t;
    std::istringstream("56000 10.5") >> t;
    ExpectEpoch(t, 56000, 10.5L);
    ExpectEpoch(mjd(199999, 86399.5L), 199999, 86399.5L);
}

TEST(Mjd, AddingSecondsCarriesIntoTheDay) {
    const struct { unsigned long day; long double sec, dsec; unsigned long eday; long double esec; } cases[] = {
        {56000, 86399.5L, 1.0L, 56001, 0.5L},
        {56001, 0.25L, -86400.5L, 55999, 86399.75L},
        {56000, 86399.5L, 0.5L, 56001, 0.0L},              // lands on 86400
        {56000, 86399.5L, 0.5L - 1e-13L, 56001, 0.0L},     // within 1e-12 of 86400
        {56000, 100.0L, 3 * 86400.0L + 5, 56003, 105.0L},
        {56000, 100.0L, -3 * 86400.0L - 5, 55997, 95.0L},
        {56000, 100.0L, -100.0L, 56000, 0.0L},
        {56000, 10.0L, -20.0L, 55999, 86390.0L},
    };
    for (const auto& c : cases) {
        mjd t(c.day, c.sec);
        // A long double operand is seconds. In the second row 0.25 - 86400.5 gives -86400.25, and
        // two days must be borrowed to reach 86399.75. A sum within 1e-12 of 86400 becomes second
        // 0 of the next day, so rounding can't leave an epoch just short of midnight.
        t += c.dsec;
        ExpectEpoch(t, c.eday, c.esec);
    }
    mjd t(56000, 0);
    // The operand's type selects the meaning: the integer 3L adds three days, whereas 3.0L would
    // add three seconds.
    t += 3L;
    EXPECT_EQ(t.GetMJDay(), 56003UL);
    t -= 5L;
    EXPECT_EQ(t.GetMJDay(), 55998UL);
    mjd w;
    w -= 1L;  // the day number is 32 bits wide
    EXPECT_EQ(w.GetMJDay(), 4294967295UL);
}

TEST(Mjd, InvalidIncrementsAndDecimalDates) {
    // An increment that can't be carried into days is reported against the seconds, while
    // assigning a bad decimal date below is reported against the day.
    ExpectError([] { mjd t(56000, 0); t += std::numeric_limits<long double>::infinity(); }, "SECOND not valid");
    ExpectError([] { mjd t(56000, 0); t += std::numeric_limits<long double>::quiet_NaN(); }, "SECOND not valid");
    ExpectError([] { mjd t(56000, 0); t += 1e30L; }, "SECOND not valid");
    ExpectError([] { mjd t; t = -0.5L; }, "MJDAY not valid");
    ExpectError([] { mjd t; t = 200000.0L; }, "MJDAY not valid");
    ExpectError([] { mjd t; t = 1e30L; }, "MJDAY not valid");
    ExpectError([] { mjd t; t = std::numeric_limits<long double>::quiet_NaN(); }, "MJDAY not valid");

    mjd t;
    // Assigning a long double sets day and seconds from a decimal date: 0.25 * 86400 = 21600. A
    // quarter is exact in binary, so the way back through GetMJDDec is exact too.
    t = 56000.25L;
    ExpectEpoch(t, 56000, 21600.0L);
    EXPECT_EQ(t.GetMJDDec(), 56000.25L);
}

TEST(Mjd, DifferenceAndComparisons) {
    const mjd a(56000, 10), b(56001, 5);
    // One day back and five seconds forward: 10 - 5 - 86400 = -86395.
    EXPECT_EQ(a - b, -86395.0L);
    EXPECT_EQ(b - a, 86395.0L);
    EXPECT_EQ(mjd(56000, 0.5L) - mjd(0, 0), 56000 * 86400.0L + 0.5L);

    // The offset of 1e-15 exists only where long double is finer than double; near 100
    // neighbouring doubles are about 1.4e-14 apart.
    const mjd x(56000, 100.0L), y(56000, 100.0L - 1e-15L), z(56000, 100.0L - 1e-12L);
    EXPECT_TRUE(y >= x);  // within 1e-14
    EXPECT_FALSE(y > x);
    // Only >=, <= and == allow the tolerance; < and > are exact. So y >= x and y < x hold
    // together, and one can't be replaced by the negation of the other.
    EXPECT_TRUE(y < x);
    EXPECT_TRUE(x <= y);
    EXPECT_FALSE(z >= x);
    EXPECT_FALSE(x <= z);
    EXPECT_TRUE(x == y);
    EXPECT_FALSE(x == z);
    // an epoch against itself
    EXPECT_FALSE(x > x);
    EXPECT_FALSE(x < x);
    EXPECT_TRUE(x >= x);
    EXPECT_TRUE(x <= x);
    // the day decides first
    const mjd late(56001, 0), early(56000, 86399.9L);
    EXPECT_TRUE(late > early);
    EXPECT_TRUE(late >= early);
    EXPECT_FALSE(late <= early);
    EXPECT_TRUE(early < late);
    EXPECT_FALSE(late == early);
}

class MjdPrint : public ::testing::Test {
protected:
    void TearDown() override {
        mjdns::NDecSecond = 1;
        mjdns::PrintFormat = 0;
    }
    static std::string Print(const mjd& t) {
        std::ostringstream os;
        os << t;
        return os.str();
    }
};

TEST_F(MjdPrint, Forms) {
    EXPECT_EQ(Print(mjd(56000, 3600)), " 56000  3600.0");
    // 3723.4 s is 1 h, 2 min and 3.4 s, or 0.0430949... of a day.
    const mjd t(56000, 3723.4L);
    const struct { unsigned short format, ndec; const char* text; } cases[] = {
        {0, 3, " 56000  3723.400"},
        {1, 1, "   6e+04"},              // precision without the fixed-point flag
        {2, 1, " 56000  01:02:03.4"},
        {2, 0, " 56000  01:02:003"},
        {3, 1, " 56000"},
        {4, 1, " 56000 0.0430949074074"},
        {5, 1, ""},
    };
    for (const auto& c : cases) {
        mjdns::PrintFormat = c.format;
        mjdns::NDecSecond = c.ndec;
        EXPECT_EQ(Print(t), c.text) << "format " << c.format;
    }
    std::ostringstream os;
    os << std::fixed;
    // NDecSecond is still 1 from the last row of the table, which gives the single decimal here.
    mjdns::PrintFormat = 1;
    os << t;
    EXPECT_EQ(os.str(), " 56000.0");
}

TEST_F(MjdPrint, StreamStateLeftAsSet) {
    std::ostringstream os;
    mjdns::PrintFormat = 2;
    os << mjd(56000, 3723.4L) << std::setw(5) << 2.0;
    // The 2.0 is padded with blanks to 5 columns, so no zero fill from the clock time carries over
    // to later output.
    EXPECT_EQ(os.str(), " 56000  01:02:03.4  2.0");
    EXPECT_TRUE(os.flags() & std::ios::fixed);
    EXPECT_EQ(os.precision(), 1);
}

}  // namespace
