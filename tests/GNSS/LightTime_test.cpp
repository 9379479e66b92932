// The light-time loop with evaluators of known geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GNSS/LightTime.h"

namespace {

const long double c = 299792458.0L;
const long double omega = 7.2921151467e-5;

TEST(LightTime, FixedSatelliteConvergesToTheTurnedReceiver) {
    const mjd reception(57096, 43200.0L);
    const xyz receiver(6378137.0L, 0.0L, 0.0L);
    const xyz sat(20000000.0L, 15000000.0L, 8000000.0L);
    mjd ephr;
    xyz ps;
    xyzt psat;
    int calls = 0;
    int limits = 0;
    long double lastDt = 0;
    const long double range = LightTimeLoop(
        reception, receiver, omega, 11, ephr, ps, psat,
        [&](mjd& t, xyzt& p) {
            ++calls;
            lastDt = t - reception;
            p.Set(sat.GetX(), sat.GetY(), sat.GetZ(), 1e-4L);
            return true;
        },
        [&] { ++limits; });
    // Solve |R(w tau) receiver - sat| = c tau independently by bisection.
    long double lo = 0.01L, hi = 0.2L;
    for (int k = 0; k < 200; ++k) {
        const long double mid = (lo + hi) / 2;
        const long double f = (receiver.RotateZ(omega * mid) - sat).GetLength() - c * mid;
        (f > 0 ? lo : hi) = mid;
    }
    EXPECT_NEAR(static_cast<double>(range), static_cast<double>(c * lo), 1e-5);
    EXPECT_EQ(limits, 0);
    EXPECT_EQ(calls, 3);  // 0.075 s start, then a first correction, then within 1e-5 m
    EXPECT_EQ(ephr - reception, 0.0L);  // the reception epoch again after the last pass
    // The last pass ran at the travel time of the pass before it, and the receiver was turned by it.
    EXPECT_NEAR(static_cast<double>(lastDt), static_cast<double>(-lo), 1e-12);
    EXPECT_NEAR(static_cast<double>((ps - receiver.RotateZ(-lastDt * omega)).GetLength()), 0.0, 1e-9);
    EXPECT_GT(ps.GetY(), 0.0L);  // turned east
    EXPECT_EQ(psat.GetT(), 1e-4L);
}

TEST(LightTime, ReceiverAtTheCentre) {
    mjd ephr;
    xyz ps;
    xyzt psat;
    const long double range = LightTimeLoop(
        mjd(57096, 0.0L), xyz(0, 0, 0), omega, 11, ephr, ps, psat,
        [](mjd&, xyzt& p) {
            p.Set(3.0e7L, 4.0e7L, 0.0L, 0.0L);
            return true;
        },
        [] {});
    EXPECT_EQ(range, 5.0e7L);
}

TEST(LightTime, PassLimitWarnsOnceAndKeepsTheLastPass) {
    // A "satellite" that runs away at the speed of light never converges (each pass adds 0.067 s).
    const mjd reception(57096, 43200.0L);
    mjd ephr;
    xyz ps;
    xyzt psat;
    int calls = 0;
    int limits = 0;
    const long double range = LightTimeLoop(
        reception, xyz(0, 0, 0), omega, 11, ephr, ps, psat,
        [&](mjd& t, xyzt& p) {
            ++calls;
            p.Set(2.0e7L - c * (t - reception), 0.0L, 0.0L, 0.0L);
            return true;
        },
        [&] { ++limits; });
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(range, psat.GetLength());
}

TEST(LightTime, EvaluatorWithoutPositionStopsAtOnce) {
    const mjd reception(57096, 43200.0L);
    mjd ephr;
    xyz ps(1, 2, 3);
    xyzt psat;
    int calls = 0;
    const long double range = LightTimeLoop(
        reception, xyz(6378137.0L, 0, 0), omega, 11, ephr, ps, psat,
        [&](mjd&, xyzt& p) {
            if (++calls == 2) return false;
            p.Set(2.0e7L, 0, 0, 0);
            return true;
        },
        [] {});
    EXPECT_EQ(range, LightTime::NoPosition);
    EXPECT_EQ(calls, 2);
    // Left at the epoch of the failed pass: reception less the travel time of the first pass.
    EXPECT_NEAR(static_cast<double>(ephr - reception), -(2.0e7 - 6378137.0) / 299792458.0, 1e-12);
}

// A pass whose satellite is not finite, or farther than light travels in a second, ends the loop with no
// position instead of carrying the epoch off by that travel time.
TEST(LightTime, UnusableSatelliteStopsTheLoop) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const struct {
        const char* what;
        long double x;
    } cases[] = {{"infinite", inf}, {"not a number", nan}, {"1e55 m away", 1e55L}, {"a light second away", 3.0e8L}};
    for (const auto& c : cases) {
        const mjd reception(57096, 43200.0L);
        mjd ephr;
        xyz ps;
        xyzt psat;
        int calls = 0;
        const long double range = LightTimeLoop(
            reception, xyz(0, 0, 0), omega, 11, ephr, ps, psat,
            [&](mjd&, xyzt& p) {
                ++calls;
                p.Set(c.x, 0, 0, 0);
                return true;
            },
            [] {});
        EXPECT_EQ(range, LightTime::NoPosition) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
    }
}

}  // namespace
