#include "src/Tarvex_Eclipsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "GNSS/GLC.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSc.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/xyz_flh.h"
#include "GNSS/ymdhms.h"
#include "src/CombinationStepsSupport.h"
#include "src/Tarvex_SetAmbiguities.h"
#include "src/Tarvex_SetLinearCombinations.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

TEST(WindUp, SignAndWholeTurns) {
    EXPECT_EQ(sign(2.5L), 1.0L);
    EXPECT_EQ(sign(-1e-30L), -1.0L);
    EXPECT_EQ(sign(0.0L), 0.0L);
    struct Case {
        long double w, wOld, want;
    } cases[] = {
        {0.45L, -0.45L, -0.55L},  // 0.9 cycles apart: one turn removed, the step becomes -0.1
        {-0.45L, 0.45L, 0.55L},  {0.30L, 0.10L, 0.30L},  // less than half a cycle: unchanged
        {0.40L, -2.20L, -2.60L},  // wOld already carried down by two turns: w follows it
        {-0.25L, 0.25L, 0.75L},   // exactly half a cycle apart: rounded away from zero, one turn
    };
    for (const Case& c : cases)
        EXPECT_NEAR(D(WindUpContinued(c.w, c.wOld)), D(c.want), 1e-15) << c.w << " " << c.wOld;
}

// A satellite exactly at the zenith of a receiver whose dipoles point north and east leaves the receiver
// no effective dipole (D = 0): the wind-up is not a number, and the step passes such a record over.
TEST(WindUp, SatelliteAtTheZenithHasNoWindUp) {
    const xyz rec(6378137.0L, 0, 0), north(0, 0, 1), east(0, 1, 0);
    const xyz sat(26560000.0L, 0, 0), sun(0, 1.496e11L, 0);
    EXPECT_FALSE(std::isfinite(WindUpCycles(sat, rec, sun, north, east)));
    EXPECT_TRUE(std::isfinite(WindUpCycles(xyz(26000000.0L, 5000000.0L, 0), rec, sun, north, east)));
}

TEST(WindUp, PublishedDipoleModel) {
    // Reference values from an independent computation (double precision) of the published dipole model
    // with the line of sight from satellite to receiver: D' = x' - k(k.x') - k x y', D = x - k(k.x) + k x y,
    // w = sign(k.(D' x D)) acos(D'.D / |D'||D|) / 2 pi, for this receiver, frame and Sun.
    const xyz rec(4000e3L, 1000e3L, 4700e3L);
    const xyz up = rec.GetUnitVector(1);
    xyz north = xyz(-0.7L, -0.2L, 0.6L).GetUnitVector(1);
    north = (north - up * (north * up)).GetUnitVector(1);
    const xyz west = CrossP(up, north);
    const xyz sun(3e10L, 1.4e11L, 2e10L);
    EXPECT_NEAR(D(WindUpCycles(xyz(15000e3L, 10000e3L, 20000e3L), rec, sun, north, west)),
                -0.30251453136666034, 1e-12);
    EXPECT_NEAR(D(WindUpCycles(xyz(-5000e3L, 14000e3L, 21000e3L), rec, sun, north, west)),
                -0.3895453086375417, 1e-12);
}

TEST(Eclipsing, ConeAngle) {
    const xyz sunDir = xyz(0.3L, 0.9L, 0.2L).GetUnitVector(1);
    const xyz sun = 1.496e11L * sunDir;
    const xyz side = CrossP(sunDir, xyz(0, 0, 1)).GetUnitVector(1);
    // In the Earth's shadow and on the sunlit side the Sun is along the satellite's nadir or zenith.
    EXPECT_NEAR(D(EclipseAngle(-26000e3L * sunDir, sun)), 0.0, 1e-6);
    EXPECT_NEAR(D(EclipseAngle(26000e3L * sunDir, sun)), 0.0, 1e-6);
    EXPECT_NEAR(D(EclipseAngle(26000e3L * side, sun)), std::acos(0.0), 1e-3);
    // Exactly aligned directions whose cosine rounds past 1 must still give an angle, not NaN.
    for (int i = 0; i < 50; ++i) {
        const xyz d = xyz(std::sin(0.37L * i), std::cos(0.11L * i), 0.3L + 0.01L * i).GetUnitVector(1);
        const long double a = EclipseAngle(-25000e3L * d, 1e11L * d);
        EXPECT_TRUE(std::isfinite(a)) << i;
        EXPECT_LT(a, 1e-6L) << i;
    }
}

// Code-only runs leave the phase steps with nothing to do.
TEST(Eclipsing, CodeOnlyDoesNothing) {
    Captured c = RunCaptured([] {
        TarvexRun run;
        A::ifCodeObs(run.gc) = true;
        A::verbose(run.gc) = true;
        GetEclipsing(run.gc);
        PhaseWindUp(run.gc);
        PrintEclipsingSatellite(run.gc);
        if (A::posSunUnit(run.gc).Length() != 0 || A::NEclipsSat(run.gc) != 0) std::exit(3);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "");
}

// ---- a run with two GLONASS satellites placed by their broadcast records ----

// One GLONASS navigation record: slot, UTC epoch, position (km), velocity (km/s), channel.
std::string GlnRecord(int slot, int hh, int mi, double sec, const xyz& p, const xyz& v, int channel) {
    char buf[512];
    auto line = [&](double a, double b, double c, double d) {
        char l[128];
        std::snprintf(l, sizeof l, "   %19.12E%19.12E%19.12E%19.12E\n", a, b, c, d);
        return std::string(l);
    };
    std::snprintf(buf, sizeof buf, "%2d 15  3 15 %2d %2d%5.1f%19.12E%19.12E%19.12E\n", slot, hh, mi, sec, 0.0,
                  0.0, 0.0);
    return buf + line(static_cast<double>(p.GetX()), static_cast<double>(v.GetX()), 0, 0) +
           line(static_cast<double>(p.GetY()), static_cast<double>(v.GetY()), 0, channel) +
           line(static_cast<double>(p.GetZ()), static_cast<double>(v.GetZ()), 0, 0);
}

// R01 sits in the Earth's shadow (the Sun behind the Earth seen from it), R02 at right angles to the Sun;
// 20 epochs at 30 s from 12:00:00 GPS time with constant L1 and L2, so L4 forms one arc each.
struct GlonassRun {
    TempDir dir;
    ScopedChdir cd{dir.path()};
    TarvexRun run;
    TarvexC& gc = run.gc;
    static constexpr int NEpoch = 20;

    GlonassRun() {
        GLONASSc::SetFrequency(1, 0);
        GLONASSc::SetFrequency(-4, 1);
        mjd t0 = ymdhms2mjd(ymdhms(2015, 3, 15, 12, 0, 0));
        xyz su;
        long double sm;
        run.stide.SunPosition(t0, su, sm);
        const xyz side = CrossP(su, xyz(0, 0, 1)).GetUnitVector(1);
        const xyz along = CrossP(side, su).GetUnitVector(1);
        // Broadcast epochs are UTC: 16 s behind GPS time in March 2015.
        std::string nav =
            "     2.10           G: GLONASS NAV DATA                     RINEX VERSION / TYPE\n"
            "                                                            END OF HEADER\n";
        nav += GlnRecord(1, 11, 59, 44.0, -25500.0L * su, 3.9L * side, 1);
        nav += GlnRecord(2, 11, 59, 44.0, 25500.0L * side, 3.9L * along, -4);
        run.glnnav.SetFile(dir.write("nav.15g", nav));
        run.glnnav.ReadFile();

        ReadObs(run, dir,
                ObsFile(
                    {"C1", "P2", "L1", "L2"}, NEpoch, 30,
                    [](int) {
                        return std::vector<SatRec>{{"R01", {21e6, 21e6 + 3, 110000000.0, 85000000.0}},
                                                   {"R02", {22e6, 22e6 + 3, 120000000.0, 93000000.0}}};
                    },
                    12 * 3600.0));
        const flh pos(0.8L, 0.25L, 300.0L);
        A::RecPosFCG(gc) = pos;
        elipsoid e;
        e.Set(0);
        A::RecPosFC(gc) = flh2xyz(pos, e);
        A::ifPhaseObs(gc) = true;
        A::isGLN(gc) = true;
        A::isGLNnav(gc) = true;
        A::ELV(gc).Resize(run.rnxd.GetNObs(), 1, 0.5L);
    }
    gnssobs& col(const char* name, int epoch, int sat) { return R::col(run.rnxd, name)(2 * epoch + sat); }
};

TEST(Eclipsing, ShadowedSatelliteLosesItsPhases) {
    GlonassRun g;
    SetLinearCombinations(g.gc);
    ASSERT_FALSE(g.col("L4", 0, 0).IsNull());
    GetEclipsing(g.gc);
    ASSERT_EQ(A::NEclipsSat(g.gc), 1);
    EXPECT_EQ(A::EclipsSat(g.gc)(0), 101);
    EXPECT_EQ(A::EclipsNObs(g.gc)(0), GlonassRun::NEpoch);
    ASSERT_EQ(A::posSunUnit(g.gc).NRow(), GlonassRun::NEpoch);
    EXPECT_NEAR(D(A::SunMag(g.gc)(0)), 1.489e8, 0.01e8);  // km, mid-March
    for (int i = 0; i < GlonassRun::NEpoch; ++i) {
        EXPECT_TRUE(g.col("L1", i, 0).IsNull()) << i;
        EXPECT_TRUE(g.col("L2", i, 0).IsNull()) << i;
        EXPECT_TRUE(g.col("L4", i, 0).IsNull()) << i;
        EXPECT_FALSE(g.col("C1", i, 0).IsNull()) << i;  // codes are kept
        EXPECT_FALSE(g.col("L4", i, 1).IsNull()) << i;
    }
    // The blanked phases form no arc: only R02 gets an ambiguity.
    SetAmbiguities(g.gc);
    ASSERT_EQ(A::nAmb(g.gc), 1);
    EXPECT_EQ(A::AmbSat(g.gc)(0), 102);

    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    PrintEclipsingSatellite(g.gc);
    std::cout.rdbuf(old);
    EXPECT_EQ(out.str(),
              "ECLIPSING EPOCHS FOR SATELLITES:\n--------------------------------\n\n"
              "   ID     PRN      #ECLIPSING OBS\n  -------------------------------\n"
              "    1     R 1                  20\n"
              "  -------------------------------\n\n\n");
}

// A GLONASS number outside the 24 slots (R25 here, which the broadcast file does not hold) is not asked
// for a position: the run goes on and the satellite is never counted as eclipsing.
TEST(Eclipsing, SlotOutsideTheTablesIsPassedOver) {
    GlonassRun g;
    SetLinearCombinations(g.gc);
    for (int i = 0; i < GlonassRun::NEpoch; ++i) R::sat(g.run.rnxd)(2 * i + 1) = 125;
    R::satList(g.run.rnxd)(1) = 125;
    Captured c = RunCaptured([&] {
        GetEclipsing(g.gc);
        if (A::NEclipsSat(g.gc) != 1 || A::EclipsSat(g.gc)(0) != 101) std::exit(3);
    });
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_EQ(c.out, "");
}

TEST(Eclipsing, TableWithoutEclipsingSatellitesAndGPSRow) {
    TarvexRun run;
    A::ifPhaseObs(run.gc) = true;
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    PrintEclipsingSatellite(run.gc);
    A::NEclipsSat(run.gc) = 1;
    A::EclipsSat(run.gc)(0) = 5;
    A::EclipsNObs(run.gc)(0) = 12;
    PrintEclipsingSatellite(run.gc);
    std::cout.rdbuf(old);
    const std::string head =
        "ECLIPSING EPOCHS FOR SATELLITES:\n--------------------------------\n\n"
        "   ID     PRN      #ECLIPSING OBS\n  -------------------------------\n";
    const std::string foot = "  -------------------------------\n\n\n";
    EXPECT_EQ(out.str(), head + foot + head + "    1     G 5                  12\n" + foot);
}

TEST(PhaseWindUp, CorrectsTheArcContinuously) {
    GlonassRun g;
    SetLinearCombinations(g.gc);
    GetEclipsing(g.gc);
    SetAmbiguities(g.gc);
    std::vector<long double> before;
    for (int i = 0; i < GlonassRun::NEpoch; ++i) before.push_back(g.col("L4", i, 1).GetObs());
    PhaseWindUp(g.gc);
    // The factors of the arc's satellite stay set: slot 2, channel -4.
    EXPECT_EQ(GLC::lamb1, GLONASSc::lamb(1, 0));
    EXPECT_EQ(GLC::lamb2, GLONASSc::lamb(1, 1));
    EXPECT_EQ(GLC::LCion1, 2.53125L);
    EXPECT_EQ(GLC::LCion2, 1.53125L);
    const long double dl = GLONASSc::lamb(1, 0) - GLONASSc::lamb(1, 1);  // negative, about -5.6 cm
    long double wPrev = 0;
    for (int i = 0; i < GlonassRun::NEpoch; ++i) {
        const long double w = (before[i] - g.col("L4", i, 1).GetObs()) / dl;  // cycles removed
        if (i == 0) {
            EXPECT_LE(std::fabs(w), 0.5L);
            EXPECT_GT(std::fabs(w), 1e-6L);  // the epoch is corrected, not skipped
        } else {
            EXPECT_LT(std::fabs(w - wPrev), 0.01L) << i;  // a satellite turns slowly over 30 s
        }
        wPrev = w;
    }
    EXPECT_NE(before.back(), g.col("L4", GlonassRun::NEpoch - 1, 1).GetObs());  // the last epoch too
}

TEST(PhaseWindUp, GlonassWithoutChannelOrSlotLeavesL4) {
    GlonassRun g;
    SetLinearCombinations(g.gc);
    GetEclipsing(g.gc);
    SetAmbiguities(g.gc);
    const long double l4 = g.col("L4", 3, 1).GetObs();
    // Channel never determined: equal (zero) wavelengths, no correction.
    GLONASSc::lamb(1, 0) = 0;
    GLONASSc::lamb(1, 1) = 0;
    PhaseWindUp(g.gc);
    EXPECT_EQ(g.col("L4", 3, 1).GetObs(), l4);
    // A slot outside the 24 of the tables is passed over, not a range error.
    A::AmbSat(g.gc)(0) = 130;
    Captured c = RunCaptured([&] { PhaseWindUp(g.gc); });
    EXPECT_EQ(c.status, 0) << c.out;
    // A system that is not processed is passed over likewise.
    A::AmbSat(g.gc)(0) = 102;
    A::isGLN(g.gc) = false;
    GLONASSc::SetFrequency(-4, 1);
    PhaseWindUp(g.gc);
    EXPECT_EQ(g.col("L4", 3, 1).GetObs(), l4);
}

// A GPS arc leaves GLC with the GPS factors of the code-bias step (the double values 2.54572778016316 and
// 1.54572778016316) and the extended-precision GPS wavelengths.
TEST(PhaseWindUp, GPSArcSetsTheCodeBiasFactors) {
    TarvexRun run;
    A::ifPhaseObs(run.gc) = true;
    A::isGPS(run.gc) = true;
    A::nAmb(run.gc) = 1;
    A::AmbSat(run.gc).Resize(1, 1);
    A::AmbSat(run.gc)(0) = 5;
    A::AmbIndex(run.gc).Resize(1, 4);
    A::AmbIndex(run.gc)(0, 0) = 0;
    A::AmbIndex(run.gc)(0, 1) = 0;
    A::AmbIndex(run.gc)(0, 2) = -1;  // no epochs: only the factors are set
    A::AmbIndex(run.gc)(0, 3) = 0;
    GLC::LCion1 = GLC::LCion2 = GLC::lamb1 = GLC::lamb2 = 0;
    PhaseWindUp(run.gc);
    EXPECT_EQ(GLC::LCion1, static_cast<long double>(2.54572778016316));
    EXPECT_EQ(GLC::LCion2, static_cast<long double>(1.54572778016316));
    EXPECT_EQ(GLC::lamb1, GNSSc::c / GNSSc::freq1);
    EXPECT_EQ(GLC::lamb2, GNSSc::c / GNSSc::freq2);
}

}  // namespace
