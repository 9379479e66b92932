#include "GNSS/xyz_flh.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/g_lg.h"
#include "funkcije/KotnePretvorbe.h"
#include "support/Capture.h"

namespace {

const long double kPi = kotns::pi;

elipsoid Ellipsoid(int n) {
    elipsoid el;
    el.Set(n);
    return el;
}

double D(long double v) { return static_cast<double>(v); }

// CN00 approximate position from the header of its RINEX file of 2015-03-15 (m).
const xyz kCN00(2874042.8280L, -5356829.5000L, 1923453.4320L);
// GPS PRN 1 at 2015-03-15 00:00 from the IGS final orbit igs18360.sp3 (m).
const xyzt kG01(9035800.695L, -20197647.157L, -14609556.382L, -7.961571e-6L);

}  // namespace

TEST(XyzFlh, RoundTripsOnEveryEllipsoid) {
    const flh points[] = {
        flh(0, 0, 0),                                 // equator, Greenwich
        flh(0.3083738988L, -1.0783617987L, -21.95L),  // a station
        flh(0.8L, 2.5L, 3000),                        // a mountain
        flh(-1.2L, -3.0L, -400),                      // below the ellipsoid, far west
        // 6 km from the polar axis; closer in, the height (taken before the last latitude update) loses
        // the last change of latitude times the distance from the axis over tan(latitude).
        flh(kPi / 2 - 1e-3L, 1.0L, 100),              // next to the north pole
        flh(-(kPi / 2 - 1e-3L), -2.0L, 100),          // next to the south pole
        flh(-0.5843015792L, -1.1501325165L, 20143063.87L),  // an orbit point
        flh(0.95L, 0.3L, 36000000),                   // geostationary height
    };
    for (int n = 0; n <= 4; ++n) {
        const elipsoid el = Ellipsoid(n);
        for (const flh& g : points) {
            const xyz p = flh2xyz(g, el);
            const flh back = xyz2flh(p, el);
            const xyz again = flh2xyz(back, el);
            EXPECT_LT(D((again - p).GetLength()), 1e-4) << "ellipsoid " << n << " lat " << D(g.GetF());
            EXPECT_NEAR(D(back.GetF()), D(g.GetF()), 1e-12) << n;
            EXPECT_NEAR(D(back.GetL()), D(g.GetL()), 1e-15) << n;
            EXPECT_NEAR(D(back.GetH()), D(g.GetH()), 1e-4) << n;
            const flh tested(back);  // every computed position passes the position test
            (void)tested;
        }
    }
}

TEST(XyzFlh, AxesAndLongitudeBranches) {
    const elipsoid grs = Ellipsoid(0);
    const flh on = xyz2flh(xyz(6378137, 0, 0), grs);
    EXPECT_EQ(on.GetF(), 0.0L);
    EXPECT_EQ(on.GetL(), 0.0L);
    EXPECT_EQ(on.GetH(), 0.0L);
    EXPECT_NEAR(D(xyz2flh(xyz(0, 6378137, 0), grs).GetL()), D(kPi / 2), 1e-18);
    EXPECT_NEAR(D(xyz2flh(xyz(0, -6378137, 0), grs).GetL()), D(-kPi / 2), 1e-18);
    EXPECT_EQ(xyz2flh(xyz(-6378137, 0, 0), grs).GetL(), -kPi);
    EXPECT_NEAR(D(xyz2flh(xyz(-1, 1, 0) * 4e6L, grs).GetL()), D(3 * kPi / 4), 1e-15);
    EXPECT_NEAR(D(xyz2flh(xyz(-1, -1, 0) * 4e6L, grs).GetL()), D(-3 * kPi / 4), 1e-15);
    // GRS80 pole: Cartesian z is the semi-minor axis.
    EXPECT_NEAR(D(flh2xyz(flh(kPi / 2, 0, 0), grs).GetZ()), 6356752.314140, 1e-6);

    // On the polar axis the longitude is 0/0 and the latitude iteration divides 0 by 0 too (the height
    // is -N); the conversion returns them untested and the assignment fails on the latitude.
    const flh pole = xyz2flh(xyz(0, 0, 6356752.3141L), grs);
    EXPECT_TRUE(std::isnan(pole.GetL()));
    EXPECT_TRUE(std::isnan(pole.GetF()));
    const Captured c = RunCaptured([&grs] {
        flh p;
        p = xyz2flh(xyz(0, 0, 6356752.3141L), grs);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "\n**** flh: Error -> LATITUDE not valid ****\n     Exiting class flh ... \n");
}

TEST(XyzFlh, IndependentReferenceValues) {
    // Heikkinen's closed-form solution evaluated with 40-digit arithmetic (mpmath), GRS80 and WGS84.
    struct Row {
        int ell;
        xyz p;
        long double f, l, h;
    } rows[] = {
        {0, kCN00, 0.3083738988394143653L, -1.078361798657890008L, -21.94963789285494L},
        {0, xyz(0, 0, 0) + kG01, -0.5843015791855216574L, -1.150132516547818771L, 20143063.86639209272L},
        {1, kCN00, 0.3083738988298796281L, -1.078361798657890008L, -21.94964751960427L},
        {1, xyz(0, 0, 0) + kG01, -0.5843015791818861978L, -1.150132516547818771L, 20143063.86636027136L},
    };
    for (const Row& r : rows) {
        const flh g = xyz2flh(r.p, Ellipsoid(r.ell));
        EXPECT_NEAR(D(g.GetF()), D(r.f), 1e-15) << r.ell;
        EXPECT_NEAR(D(g.GetL()), D(r.l), 1e-17) << r.ell;
        EXPECT_NEAR(D(g.GetH()), D(r.h), 1e-7) << r.ell;
    }
    const flht gt = xyzt2flht(kG01, Ellipsoid(0));
    EXPECT_EQ(gt.GetT(), kG01.GetT());
    EXPECT_NEAR(D(gt.GetF()), -0.5843015791855216574, 1e-15);
    const xyzt back = flht2xyzt(gt, Ellipsoid(0));
    EXPECT_EQ(back.GetT(), kG01.GetT());
    EXPECT_LT(D((back - xyz(0, 0, 0) - (kG01 - xyz(0, 0, 0))).GetLength()), 1e-6);
}

TEST(XyzFlh, IterationIsCappedNearTheEarthsCentre) {
    // 36 km from the centre the latitude iteration oscillates for ever; it stops after its round limit.
    const Captured c = RunCaptured([] {
        alarm(20);
        const flh g = xyz2flh(xyz(30000, 0, 20000), Ellipsoid(0));
        if (!std::isfinite(g.GetF()) || !std::isfinite(g.GetH())) _exit(2);
    });
    EXPECT_EQ(c.status, 0);
}

TEST(GlobalLocal, KnownRotations) {
    const flh origin(0, 0, 0);
    const neu up = g2lg(xyz(1, 0, 0), origin);
    EXPECT_TRUE(up == neu(0, 0, 1));
    const neu north = g2lg(xyz(0, 0, 1), origin);
    EXPECT_TRUE(north == neu(1, 0, 0));
    const xyz x = lg2g(north, origin);
    EXPECT_NEAR(D(x.GetZ()), 1, 1e-18);

    // At 90 degrees east: east is -x, up is +y.
    const flh east90(0, kPi / 2, 0);
    const neu e = g2lg(xyz(-1, 0, 0), east90);
    // cos of the double pi/2 is 6.1e-17, not 0.
    EXPECT_NEAR(D(e.GetE()), 1, 1e-16);
    EXPECT_NEAR(D(e.GetN()), 0, 1e-16);
    EXPECT_NEAR(D(e.GetU()), 0, 1e-16);

    // A general point: R is orthonormal, so lengths and the round trip are kept.
    const flh g(0.7L, -2.1L, 0);
    const xyz v(3, -4, 12);
    const neu l = g2lg(v, g);
    EXPECT_NEAR(D(l.GetLength()), 13, 1e-15);
    const xyz vb = lg2g(l, g);
    EXPECT_LT(D((vb - v).GetLength()), 1e-15);
    // The up vector is the ellipsoid normal: (cos f cos l, cos f sin l, sin f).
    const xyz n = lg2g(neu(0, 0, 1), g);
    EXPECT_NEAR(D(n.GetZ()), D(std::sin(0.7L)), 1e-18);
    EXPECT_NEAR(D(n.GetX()), D(std::cos(0.7L) * std::cos(-2.1L)), 1e-18);

    // The Cartesian reference point goes through xyz2flh.
    const elipsoid grs = Ellipsoid(0);
    const flh st = xyz2flh(kCN00, grs);
    EXPECT_TRUE(g2lg(v, kCN00, grs) == g2lg(v, st));
    EXPECT_TRUE(lg2g(neu(0.1L, 0.2L, 1.5L), kCN00, grs) == lg2g(neu(0.1L, 0.2L, 1.5L), st));

    // Time-term forms copy dt.
    const flht gt(0.7L, -2.1L, 0, 0);
    const neut lt = gt2lgt(xyzt(3, -4, 12, 7.5L), gt);
    EXPECT_EQ(lt.GetT(), 7.5L);
    EXPECT_NEAR(D(lt.GetN()), D(l.GetN()), 1e-18);
    EXPECT_EQ(gt2lgt(xyzt(3, -4, 12, 7.5L), g).GetT(), 7.5L);
    const xyzt vt = lgt2gt(lt, gt);
    EXPECT_EQ(vt.GetT(), 7.5L);
    EXPECT_LT(D((vt - v).GetLength()), 1e-15);
    const xyzt tc(kCN00.GetX(), kCN00.GetY(), kCN00.GetZ(), 0);
    EXPECT_EQ(gt2lgt(xyzt(3, -4, 12, 1), tc, grs).GetT(), 1.0L);
    EXPECT_EQ(lgt2gt(neut(1, 2, 3, 2), tc, grs).GetT(), 2.0L);
}

TEST(GlobalLocal, CovarianceRotation) {
    const flh g(0.7L, -2.1L, 0);
    // A covariance built as sum of outer products of Earth-centred vectors must rotate like those vectors.
    const xyz a(1, 2, 3), b(-2, 0.5L, 1);
    matrix<long double> S(3, 3);
    const long double av[3] = {a.GetX(), a.GetY(), a.GetZ()}, bv[3] = {b.GetX(), b.GetY(), b.GetZ()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) S(i, j) = av[i] * av[j] + bv[i] * bv[j];
    const neu la = g2lg(a, g), lb = g2lg(b, g);
    const long double lav[3] = {la.GetN(), la.GetE(), la.GetU()}, lbv[3] = {lb.GetN(), lb.GetE(), lb.GetU()};

    matrix<long double> Syy;  // sized by the rotation
    g2lg(S, g, Syy);
    ASSERT_EQ(Syy.NRow(), 3);
    ASSERT_EQ(Syy.NCol(), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(D(Syy(i, j)), D(lav[i] * lav[j] + lbv[i] * lbv[j]), 1e-15) << i << j;

    matrix<long double> St;
    g2lg(S, flht(0.7L, -2.1L, 0, 0), St);
    matrix<long double> inPlace = S;  // the result may overwrite its input
    g2lg(inPlace, g, inPlace);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(St.data()[k], Syy.data()[k]);
        EXPECT_EQ(inPlace.data()[k], Syy.data()[k]);
    }

    const Captured c = RunCaptured([&g] {
        matrix<long double> bad(3, 2), out;
        g2lg(bad, g, out);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("MATRIX::ERROR:"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("g2lg"), std::string::npos) << c.out;
}

TEST(SatelliteDirection, KnownGeometry) {
    const elipsoid grs = Ellipsoid(0);
    const flh stg(0.6L, 0.4L, 200);
    const xyz st = flh2xyz(stg, grs);
    auto satAt = [&](const neu& local) {
        const xyz s = st + lg2g(local, stg);
        return xyzt(s.GetX(), s.GetY(), s.GetZ(), 1e-4L);
    };
    struct Row {
        const char* what;
        neu local;
        long double elev, azim;
    } rows[] = {
        {"zenith", neu(0, 0, 20e6L), kPi / 2, 0},
        {"north horizon", neu(20e6L, 0, 0), 0, 0},
        {"east horizon", neu(0, 20e6L, 0), 0, kPi / 2},
        {"south horizon", neu(-20e6L, 0, 0), 0, kPi},
        {"west, 45 up", neu(0, -10e6L, 10e6L), kPi / 4, 3 * kPi / 2},
        {"north-east, 30 up", neu(1e7L, 1e7L, std::sqrt(2.0L) * 1e7L * std::tan(kPi / 6)), kPi / 6, kPi / 4},
    };
    for (const Row& r : rows) {
        long double E = -9, A = -9, Z = -9, A2 = -9;
        SatelliteAzimuthElevation(st, satAt(r.local), grs, &E, &A);
        SatelliteAzimuthZenith(st, satAt(r.local), grs, &Z, &A2);
        EXPECT_NEAR(D(E), D(r.elev), 1e-8) << r.what;
        EXPECT_NEAR(D(Z), D(kPi / 2 - r.elev), 1e-8) << r.what;
        EXPECT_NEAR(D(A), D(r.azim), 1e-8) << r.what;
        EXPECT_EQ(A, A2) << r.what;
    }

    // A satellite at the station has no direction.
    long double E = 0, A = 0;
    SatelliteAzimuthElevation(st, xyzt(st.GetX(), st.GetY(), st.GetZ(), 0), grs, &E, &A);
    EXPECT_TRUE(std::isnan(E));
    EXPECT_TRUE(std::isnan(A));
}

TEST(SatelliteDirection, RealStationAndSatellite) {
    // CN00 and PRN 1 on GRS80: elevation and azimuth from the same 40-digit computation as above
    // (geodetic normal from Heikkinen's solution, azimuth from atan2(east, north)).
    long double E = 0, A = 0, Z = 0;
    SatelliteAzimuthElevation(kCN00, kG01, Ellipsoid(0), &E, &A);
    EXPECT_NEAR(D(E), 0.4591732991310884094, 1e-15);
    EXPECT_NEAR(D(A), 3.218440586349209092, 1e-15);
    SatelliteAzimuthZenith(kCN00, kG01, Ellipsoid(0), &Z, &A);
    EXPECT_NEAR(D(Z), 1.5707963267948966 - 0.4591732991310884094, 1e-15);
}
