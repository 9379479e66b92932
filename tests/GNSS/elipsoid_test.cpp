/*
 * Checks the ellipsoid constants chosen by number and the plane azimuth between two points. The
 * ellipsoid test compares the stored axis and flattening with a table, then the derived
 * eccentricity and minor axis with published values. An index outside the table must end the run,
 * and the azimuth is tried in each quadrant, on each axis and near its zero tolerance.
 */
#include "GNSS/elipsoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GNSS/Azimut.h"
#include "funkcije/KotnePretvorbe.h"
#include "support/Capture.h"

TEST(Elipsoid, TableAndEccentricity) {
    struct Row {
        int n;
        long double a;
        double rf;  // inverse flattening; 0 for the sphere
    } rows[] = {{0, 6378137, 298.257222101},
                {1, 6378137, 298.257223563},
                {2, 6378136, 298.257839303},
                {3, 6377397.155, 299.1528128},
                {4, 6371000, 0}};
    // A new object per row keeps one setting from leaking into the next. The axis is compared
    // exactly, so it must be stored as a long double constant: 6377397.155 rounded to double first
    // would differ where long double is wider.
    for (const Row& r : rows) {
        elipsoid el;
        el.Set(r.n);
        EXPECT_EQ(el.GetA(), r.a) << r.n;
        // Each flattening is the double nearest to 1/rf, widened.
        const double f = r.rf == 0 ? 0.0 : 1.0 / r.rf;
        EXPECT_EQ(el.GetF(), static_cast<long double>(f)) << r.n;
    }
    elipsoid grs;
    grs.Set(0);
    // GRS80 first eccentricity (published value 0.0818191910428).
    EXPECT_NEAR(static_cast<double>(grs.GetE()), 0.0818191910428, 1e-13);
    EXPECT_NEAR(static_cast<double>(grs.GetB()), 6356752.314140, 1e-6);  // published GRS80 semi-minor axis
    elipsoid sphere;
    sphere.Set(4);
    EXPECT_EQ(sphere.GetE(), 0.0L);
    // The eccentricity must survive copying, and an object that was never Set holds zeros.
    const elipsoid copy(grs);
    EXPECT_EQ(copy.GetE(), grs.GetE());
    const elipsoid unset;
    EXPECT_EQ(unset.GetA(), 0.0L);
    EXPECT_EQ(unset.GetF(), 0.0L);
}

TEST(Elipsoid, ImproperSettingEndsTheRun) {
    // Valid numbers run from 0 to 4, so 5 and -1 are the nearest values outside on each side.
    for (int n : {5, -1}) {
        const Captured c = RunCaptured([n] {
            elipsoid el;
            el.Set(n);
        });
        EXPECT_EQ(c.status, 1);
        EXPECT_NE(c.err.find("Improper ELLIPSOID setting!"), std::string::npos) << c.err;
        EXPECT_NE(c.err.find("Tarvo"), std::string::npos);
        EXPECT_EQ(c.out, "");
    }
}

// The angle runs from the +y axis towards +x, so (1,1) gives pi/4 and (1,-1) gives 3*pi/4.
// Coincident points give 0. An x difference of 5e-15 counts as zero and gives exactly the axis
// direction, while 2e-14 is still resolved.
TEST(Azimuth, AllQuadrantsAndAxes) {
    const long double pi = kotns::pi;
    struct Row {
        long double x1, y1, x2, y2, expected;
    } rows[] = {
        {0, 0, 1, 1, pi / 4},          {0, 0, 1, -1, 3 * pi / 4},   {0, 0, -1, -1, 5 * pi / 4},
        {0, 0, -1, 1, 7 * pi / 4},     {0, 0, 0, 1, 0},             {0, 0, 1, 0, pi / 2},
        {0, 0, 0, -1, pi},             {0, 0, -1, 0, 3 * pi / 2},   {5, 5, 5, 5, 0},
        {0, 0, 5e-15L, -1, pi},        {2, 3, 3, 3 + std::sqrt(3.0L), pi / 6},
        {0, 0, 2e-14L, 1, std::atan(2e-14L)},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(static_cast<double>(Azimuth(r.x1, r.y1, r.x2, r.y2)), static_cast<double>(r.expected), 1e-15)
            << static_cast<double>(r.x2) << " " << static_cast<double>(r.y2);
    EXPECT_GT(Azimuth(0, 0, 2e-14L, 1), 0.0L);  // above the tolerance it is not snapped to 0
    EXPECT_EQ(Azimuth(0, 0, 0, -1), static_cast<long double>(3.141592653589793));
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // A NaN fails every comparison, so it must not end up in one of the axis cases and come out as
    // an ordinary angle.
    EXPECT_TRUE(std::isnan(Azimuth(0, 0, nan, 1)));
    EXPECT_TRUE(std::isnan(Azimuth(0, 0, 1, nan)));
}
