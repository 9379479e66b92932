#include "GNSS/SolidTide.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const long double kPi = 3.141592653589793L;

// 2000-01-01 12:00:00 UTC is MJD 51544 at 43213 s of GPS time (13 leap seconds): T = 0.
mjd J2000() { return mjd(51544, 43213.0L); }

TEST(SolidTide, SiderealTimeAtJ2000) {
    SolidTide st;
    mjd t = J2000();
    // 280.460618375 degrees, the constant term of the sidereal-time polynomial.
    EXPECT_NEAR(static_cast<double>(st.GSTime(t)), 4.894961212823, 1e-9);
}

TEST(SolidTide, SiderealTimeStaysInRangeAndAdvancesBySiderealRate) {
    SolidTide st;
    // Epochs before and after 2000 (T < 0 gives a negative remainder that must be wrapped).
    const unsigned long days[] = {44244, 47000, 51000, 51543, 51544, 56000, 59215};
    for (unsigned long d : days) {
        mjd a(d, 3600.0L), b(d + 1, 3600.0L);
        const long double ga = st.GSTime(a), gb = st.GSTime(b);
        EXPECT_GE(ga, 0.0L) << d;
        EXPECT_LT(ga, 2.0L * kPi) << d;
        // One solar day later the sidereal time has moved on by 0.98565 degrees.
        long double step = std::fmod(gb - ga + 4.0L * kPi, 2.0L * kPi);
        EXPECT_NEAR(static_cast<double>(step * 180.0L / kPi), 0.985647, 1e-5) << d;
    }
}

TEST(SolidTide, LocalSiderealTimeAddsLongitude) {
    SolidTide st;
    mjd t = J2000();
    flh east(0.5L, 2.0L, 100.0L);
    const long double expected = std::fmod(st.GSTime(t) + 2.0L, 2.0L * kPi);
    EXPECT_NEAR(static_cast<double>(st.LSTime(t, east)), static_cast<double>(expected), 1e-15);
    flh west(0.5L, -2.0L, 100.0L);
    long double w = st.LSTime(t, west);
    EXPECT_GE(w, 0.0L);
    EXPECT_NEAR(static_cast<double>(w), static_cast<double>(st.GSTime(t) - 2.0L), 1e-15);
}

TEST(SolidTide, SunAtJ2000) {
    SolidTide st;
    mjd t = J2000();
    xyz u;
    long double dist = 0.0L;
    st.SunPosition(t, u, dist);
    EXPECT_NEAR(static_cast<double>(dist), 147100853.8, 1.0);
    EXPECT_NEAR(static_cast<double>(u.GetX()), 0.9201795, 1e-6);
    EXPECT_NEAR(static_cast<double>(u.GetY()), 0.0132654, 1e-6);
    EXPECT_NEAR(static_cast<double>(u.GetZ()), -0.3912719, 1e-6);
    EXPECT_NEAR(static_cast<double>(u.GetLength()), 1.0, 1e-15);
}

TEST(SolidTide, MoonAtJ2000) {
    SolidTide st;
    mjd t = J2000();
    xyz u;
    long double dist = 0.0L;
    st.MoonPosition(t, u, dist);
    EXPECT_NEAR(static_cast<double>(dist), 402459.6, 1.0);
    // Direction from the example's ecliptic longitude 223.28867 and latitude 5.20275 degrees, turned by
    // the obliquity 23.439291 degrees and then by the sidereal time into the Earth-fixed frame.
    const long double d2r = kPi / 180.0L;
    const long double lam = 223.28867L * d2r, beta = 5.20275L * d2r, eps = 23.439291L * d2r;
    const long double l = std::cos(beta) * std::cos(lam);
    const long double m = std::cos(eps) * std::cos(beta) * std::sin(lam) - std::sin(eps) * std::sin(beta);
    const long double n = std::sin(eps) * std::cos(beta) * std::sin(lam) + std::cos(eps) * std::sin(beta);
    const long double th = st.GSTime(t);
    EXPECT_NEAR(static_cast<double>(u.GetX()), static_cast<double>(std::cos(th) * l + std::sin(th) * m), 1e-6);
    EXPECT_NEAR(static_cast<double>(u.GetY()), static_cast<double>(-std::sin(th) * l + std::cos(th) * m), 1e-6);
    EXPECT_NEAR(static_cast<double>(u.GetZ()), static_cast<double>(n), 1e-6);
}

TEST(SolidTide, TideLiftsTheSubLunarPointAndLowersTheRim) {
    SolidTide st;
    mjd t = J2000();
    xyz moon, sun;
    long double dm = 0.0L, ds = 0.0L;
    st.MoonPosition(t, moon, dm);
    st.SunPosition(t, sun, ds);
    long double R = 6371.0L;  // km

    // Below the Moon: outward, about h2 * 0.0123 * (R/D)^3 * R = 0.19 m, plus a few cm of the Sun.
    xyz d;
    st.SolidEarthTide(t, moon, R, d);
    const long double upMoon = d * moon;
    EXPECT_GT(upMoon, 0.12L);
    EXPECT_LT(upMoon, 0.30L);

    // Perpendicular to both bodies: the station sinks (-h2/2 of each scale factor).
    xyz perp = CrossP(moon, sun).GetUnitVector(1.0L);
    st.SolidEarthTide(t, perp, R, d);
    const long double upPerp = d * perp;
    EXPECT_LT(upPerp, -0.05L);
    EXPECT_GT(upPerp, -0.20L);
}

}  // namespace
