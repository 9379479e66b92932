/*
 * Checks the clock and stopwatch class, the angle conversions and the radius of curvature in the
 * prime vertical. Packed angles hold degrees before the point and two digits each of minutes and
 * seconds after it, so 45.3030 means 45 degrees 30 minutes 30 seconds. Most angle results are
 * compared within small tolerances because the packed fractions are not exact in binary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>

#include "funkcije/CppCas.h"
#include "funkcije/KotnePretvorbe.h"
#include "funkcije/PolmeriUkrivljenosti.h"

namespace {

TEST(CppCas, AsciiForm) {
    CppCas cas;
    const std::string a = cas.Ascii();
    // Ten characters of date, two blanks and eight of time make 20.
    EXPECT_EQ(a.size(), 20u);
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    EXPECT_GE(cas.LetoDt(), 2000);
    // Months count from 0, so December is 11.
    EXPECT_LE(cas.MesecDt(), 11);
}

TEST(CppCas, Stopwatch) {
    CppCas cas;
    EXPECT_EQ(cas.Stop(), 0.0);
    cas.Start();
    cas.Pocakaj(0);
    const double t = cas.Stop();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 1.0);
    // Stop also ends the measurement: a second Stop without a new Start gives 0.
    EXPECT_EQ(cas.Stop(), 0.0);
    // One second of processor time is one second on the stopwatch (the clock's own ticks per second).
    cas.Start();
    cas.Pocakaj(1);
    const double one = cas.Stop();
    EXPECT_GE(one, 0.99);
    EXPECT_LT(one, 3.0);
}

TEST(Angles, DegreesAndRadians) {
    EXPECT_EQ(deg2rad(180.0), 3.141592653589793);
    EXPECT_EQ(deg2rad(14.0), 0.24434609527920614);
    // The long double version uses pi at double precision, so the expected value is the widened
    // double.
    EXPECT_EQ(deg2rad(180.0L), static_cast<long double>(3.141592653589793));
    EXPECT_NEAR(static_cast<double>(rad2deg(static_cast<long double>(3.141592653589793) / 2)), 90.0, 1e-15);
}

TEST(Angles, PackedDegreesMinutesSeconds) {
    struct Case {
        long double packed;
        long double degrees;
    };
    const Case cases[] = {
        {45.3030L, 45.0L + 30.0L / 60 + 30.0L / 3600},
        {-45.3030L, -(45.0L + 30.0L / 60 + 30.0L / 3600)},
        {static_cast<long double>(45.30), 45.5L},  // a double 45.30 lies just below: no 29' 99.99" slip
        {static_cast<long double>(10.5959), 10.0L + 59.0L / 60 + 59.0L / 3600},
        {0.0L, 0.0L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(dms2rad(c.packed)), static_cast<double>(deg2rad(c.degrees)), 1e-14)
            << static_cast<double>(c.packed);

    const long double halfpi = static_cast<long double>(3.141592653589793) / 2;
    EXPECT_NEAR(static_cast<double>(rad2dms(halfpi)), 90.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(rad2dms(-halfpi)), -90.0, 1e-12);
    // 45.5 degrees is 45 degrees 30 minutes, hence 45.30 in packed form.
    EXPECT_NEAR(static_cast<double>(rad2dms(deg2rad(45.5L))), 45.30, 1e-12);
    EXPECT_NEAR(static_cast<double>(rad2dms(dms2rad(46.0210L))), 46.0210, 1e-12);
}

TEST(Angles, Dms2dmsText) {
    struct Case {
        long double packed;
        int ndec;
        const char* text;
    };
    const Case cases[] = {
        {-0.3030L, 2, "  0 30 30.00"},
        {46.021L, 5, " 46  2 10.00000"},
        {static_cast<long double>(45.30), 3, " 45 30  0.000"},
        {10.59599999999L, 2, " 11  0  0.00"},  // 59.99999 s rounds up and carries into the degrees
        {-15.0000L, 0, "-15  0   0"},
    };
    for (const auto& c : cases) EXPECT_EQ(dms2dms(c.packed, c.ndec), c.text);
}

TEST(Curvature, PrimeVertical) {
    const long double a = 6378137.0L, e = std::sqrt(0.00669438002290L);
    // At latitude 0 the sine term vanishes and the radius equals the semi-major axis exactly. At
    // the pole it grows to a / sqrt(1 - e * e).
    EXPECT_EQ(PolmerN(0.0L, a, e), a);
    const long double halfpi = static_cast<long double>(3.141592653589793) / 2;
    EXPECT_NEAR(static_cast<double>(PolmerN(halfpi, a, e)), static_cast<double>(a / std::sqrt(1 - e * e)), 1e-6);
}

}  // namespace
