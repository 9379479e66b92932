#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "GNSS/GLONASSc.h"
#include "src/InputTestSupport.h"
#include "src/Tarvex_ApplyCorrections.h"
#include "src/Tarvex_GetFiles.h"
#include "src/Tarvex_GetInitPos.h"
#include "src/Tarvex_ReadFiles.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

constexpr long double kC = 299792458.0L;
// Code-bias factors 1/(g-1) and g/(g-1), g the squared frequency ratio: GPS (1575.42/1227.60)^2,
// GLONASS (9/7)^2 = 81/49, whose factors are exactly 49/32 and 81/32.
constexpr long double kGPS_1 = 1.54572778016316L, kGPS_g = 2.54572778016316L, kGPS_gRatio = 1.6469444444444448L;
constexpr long double kGLN_1 = 1.53125L, kGLN_g = 2.53125L;

// The per-slot tables are process-wide: every test starts them from zero.
void ClearGlonassTables() {
    GLONASSc::freq.Resize(24, 2, 0.0L);
    GLONASSc::lamb.Resize(24, 2, 0.0L);
    GLONASSc::lambWL.Resize(24, 1, 0.0L);
    GLONASSc::lambNL.Resize(24, 1, 0.0L);
    GLONASSc::alphaG.Resize(24, 2, 0.0L);
}

const char* kCN00Position = "  2874042.8280 -5356829.5000  1923453.4320";

// A mixed file of 2015-03-15 at the CN00 position: the given satellites at 00:00:00 and 00:00:30, each with
// C1, P1, P2 (m) = base, base + 1, base + 2; a base of 0 leaves C1 missing.
std::string MixedFile(const std::vector<std::string>& sats, const std::vector<double>& bases) {
    std::string text = MinimalHeader({"C1", "P1", "P2"}, HeaderLine(kCN00Position, "APPROX POSITION XYZ"));
    for (int e = 0; e < 2; ++e) {
        text += EpochLine(15, 3, 15, 0, 0, 30.0 * e, '0', sats);
        for (double b : bases) text += ObsLines({Field(b), Field(b + 10000000.0 + 1), Field(b + 10000000.0 + 2)});
    }
    return text;
}

void Read(TarvexRun& run, const std::string& path) {
    run.rnx.SetFile(path);
    run.rnx.ReadFile();
}

// ---------------------------------------------------------------- receiver clock

TEST(CorrectRecClock, EpochsShiftedByMinusTheCorrection) {
    TempDir dir;
    TarvexRun run;
    Read(run, dir.write("obs.15o", MixedFile({"G01"}, {20000000.0})));
    run.clkerr.SetFile(dir.write("rec.clk", "CLK\nEND OF HEADER\n57096 0.0 1.0 0.0\n57096 30.0 -2.5 0.0\n"));
    run.clkerr.ReadFile();
    A::isClkFile(run.gc) = true;
    const mjd e0 = R::epoch(run.rnxd)(0), e1 = R::epoch(run.rnxd)(1);
    CorrectRecClock(run.gc);
    // +1 us moves the epoch 1 us earlier; the second line's -2.5 us 2.5 us later.
    EXPECT_NEAR(static_cast<double>(R::epoch(run.rnxd)(0) - e0), -1e-6, 1e-12);
    EXPECT_NEAR(static_cast<double>(R::epoch(run.rnxd)(1) - e1), 2.5e-6, 1e-12);
}

TEST(CorrectRecClock, OtherNumberOfLinesEndsTheRun) {
    TempDir dir;
    const std::string obs = dir.write("obs.15o", MixedFile({"G01"}, {20000000.0}));
    const std::string clk = dir.write("rec.clk", "CLK\nEND OF HEADER\n57096 0.0 1.0 0.0\n");
    Captured c = RunCaptured([&] {
        TarvexRun run;
        Read(run, obs);
        run.clkerr.SetFile(clk);
        run.clkerr.ReadFile();
        A::isClkFile(run.gc) = true;
        CorrectRecClock(run.gc);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("NUMBER OF RINEX EPOCH DIFFERENT THAN NUMBER OF CLOCK CORRECTIONS EPOCHS!"),
              std::string::npos);
}

// ---------------------------------------------------------------- GLONASS channels

// G1 of channel k (Hz).
long double G1(long double k) { return 1602e6L + k * 562500.0L; }

struct ChannelCase {
    const char* name;
    bool list, nav;
    long double r05, r07;   // channels expected for slots 5 and 7
    const char* warning;    // expected part of the warnings ("" for none)
};

TEST(SetGlonassFrequency, ChannelSources) {
    const ChannelCase cases[] = {
        {"list", true, false, -7, 0, "GLONASS SATELLITE 107 NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - USING FREQ. CHANNEL k = 0!"},
        // The slot's first record in file order gives the channel, not the one nearest in time.
        {"navigation", false, true, 3, 0, "GLONASS SATELLITE 107 NOT LISTED IN GLONASS BROADCAST EPHEMERIS FILE - USING FREQ. CHANNEL k = 0!"},
        {"list wins", true, true, -7, 0, "GLONASS SATELLITE 107 NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE"},
    };
    for (const ChannelCase& cs : cases) {
        ClearGlonassTables();
        TempDir dir;
        TarvexRun run;
        // R25 and R00 lie outside the tables: the channel step leaves them out without a range error.
        Read(run, dir.write("obs.15o", MixedFile({"G01", "R05", "R07", "R25", "R00"},
                                                 {20000000.0, 21000000.0, 22000000.0, 23000000.0, 24000000.0})));
        if (cs.list) {
            run.glnfc.SetFile(dir.write("chan.txt", "R05       2015 01 01 00 00 00                      -7\n"
                                                    "R25       2015 01 01 00 00 00                       2\n"));
            run.glnfc.ReadFile();
            A::isGLNfrch(run.gc) = true;
        }
        if (cs.nav) {
            run.glnnav.SetFile(dir.write("nav.15g", GLNNavFile(GLNNavRecord(5, 2, 3.0) + GLNNavRecord(5, 0, 4.0) +
                                                               GLNNavRecord(25, 0, 1.0))));
            run.glnnav.ReadFile();
            A::isGLNnav(run.gc) = true;
        }
        testing::internal::CaptureStderr();
        SetGlonassFrequency(run.gc);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(cs.warning), std::string::npos) << cs.name << "\n" << err;
        EXPECT_EQ(err.find("105"), std::string::npos) << cs.name;
        EXPECT_EQ(err.find("125"), std::string::npos) << cs.name;
        EXPECT_EQ(GLONASSc::freq(4, 0), G1(cs.r05)) << cs.name;
        EXPECT_EQ(GLONASSc::freq(6, 0), G1(cs.r07)) << cs.name;
        EXPECT_EQ(GLONASSc::freq(6, 1), 1246e6L) << cs.name;
        for (long row : {0L, 1L, 5L, 23L}) EXPECT_EQ(GLONASSc::freq(row, 0), 0.0L) << cs.name << " row " << row;
    }
}

TEST(SetGlonassFrequency, NeitherSourceLeavesTheTablesZero) {
    ClearGlonassTables();
    TempDir dir;
    TarvexRun run;
    Read(run, dir.write("obs.15o", MixedFile({"R05"}, {21000000.0})));
    A::isRpEph(run.gc) = A::isGLN(run.gc) = true;  // a GLONASS SP3 file replaced the broadcast file
    SetGlonassFrequency(run.gc);
    for (long row = 0; row < 24; ++row) EXPECT_EQ(GLONASSc::lamb(row, 0), 0.0L);
}

TEST(SetGlonassFrequency, ChannelsFromARealNavigationFile) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    ClearGlonassTables();
    TarvexRun run;
    Read(run, obs);
    run.glnnav.SetFile(SharedData("delf-2021-001/dlf10010.21g"));
    run.glnnav.ReadFile();
    A::isGLNnav(run.gc) = true;
    testing::internal::CaptureStderr();
    SetGlonassFrequency(run.gc);
    const std::string err = testing::internal::GetCapturedStderr();
    // Channels as the file states them (and as the published constellation lists them): R03 +5, R17 +4.
    EXPECT_EQ(GLONASSc::freq(2, 0), G1(5));
    EXPECT_EQ(GLONASSc::freq(16, 0), G1(4));
    // R24 is observed but has no record in this short file.
    EXPECT_NE(err.find("GLONASS SATELLITE 124 NOT LISTED IN GLONASS BROADCAST EPHEMERIS FILE"), std::string::npos);
    EXPECT_EQ(GLONASSc::freq(23, 0), G1(0));
}

// ---------------------------------------------------------------- DCB and TGD

struct DCBRun {
    TempDir dir;
    TarvexRun run;
    std::string err;
    // G01 (TGD -10 ns), G02 (no navigation record, C1 missing), R05, R25, E11.
    explicit DCBRun(const std::function<void(TarvexC&)>& set) {
        Read(run, dir.write("obs.15o", MixedFile({"G01", "G02", "R05", "R25", "E11"},
                                                 {20000000.0, 0.0, 21000000.0, 22000000.0, 23000000.0})));
        run.gpsnav.SetFile(dir.write("nav.15n", GPSNavFile(GPSNavRecord(1, 0, -1.0e-8) + GPSNavRecord(1, 2, -5.0e-8))));
        run.gpsnav.ReadFile();
        run.p1p2.SetFile(dir.write("P1P21503.DCB", DCBFile({{"G01", 2.0}, {"R05", -3.0}, {"R25", 1.0}})));
        run.p1p2.ReadFile();
        run.p1c1.SetFile(dir.write("P1C11503.DCB", DCBFile({{"G01", 1.0}, {"R05", 0.5}})));
        run.p1c1.ReadFile();
        set(run.gc);
        testing::internal::CaptureStderr();
        ApplyDCB(run.gc);
        err = testing::internal::GetCapturedStderr();
    }
    // Correction of C1, P1 or P2 of record k (m); records 0-4 are the first epoch, 5-9 the second.
    long double dC1(long k) { return R::col(run.rnxd, "C1")(k).GetObs() - C1orig(k); }
    long double dP1(long k) { return R::col(run.rnxd, "P1")(k).GetObs() - (C1orig(k) + 10000001.0L); }
    long double dP2(long k) { return R::col(run.rnxd, "P2")(k).GetObs() - (C1orig(k) + 10000002.0L); }
    static long double C1orig(long k) {
        const long double b[] = {20000000.0L, 0.0L, 21000000.0L, 22000000.0L, 23000000.0L};
        return b[k % 5];
    }
};

TEST(ApplyDCB, CorrectionsBySource) {
    // P1 takes the P1-P2 part (TGD or P1-P2 file) like C1, never the P1-C1 file's part.
    struct Case {
        const char* name;
        bool gps, gln, nav, p1p2, p1c1;
        short track;
        long double g01C1, g01P1, g01P2, r05C1, r05P1, r05P2;  // m
    };
    const long double tgd = -kC * -1.0e-8L;  // first G01 record, not the later one
    const long double p1p2G = kC * 2.0e-9L, p1p2R = kC * -3.0e-9L, p1c1G = kC * 1.0e-9L, p1c1R = kC * 0.5e-9L;
    const long double g1 = p1p2G * kGPS_1, r1 = p1p2R * kGLN_1;
    const Case cases[] = {
        {"TGD", true, false, true, false, false, 0, tgd, tgd, kGPS_gRatio * tgd, 0, 0, 0},
        {"P1-P2 replaces TGD", true, true, true, true, false, 0, g1, g1, p1p2G * kGPS_g, r1, r1, p1p2R * kGLN_g},
        {"P1-C1 with P1P2 receiver", true, true, false, true, true, 0, g1, g1, p1p2G * kGPS_g, r1, r1,
         p1p2R * kGLN_g},
        {"P1-C1 with C1P2 receiver", true, true, false, true, true, 1, g1 + p1c1G, g1, p1p2G * kGPS_g, r1 + p1c1R,
         r1, p1p2R * kGLN_g},
        {"P1-C1 with C1X2 receiver", true, true, false, true, true, 2, g1 + p1c1G, g1, p1p2G * kGPS_g + p1c1G,
         r1 + p1c1R, r1, p1p2R * kGLN_g + p1c1R},
        {"P1-C1 alone, C1X2", false, true, false, false, true, 2, 0, 0, 0, p1c1R, 0, p1c1R},
    };
    for (const Case& cs : cases) {
        DCBRun d([&](TarvexC& gc) {
            A::isGPS(gc) = cs.gps;
            A::isGLN(gc) = cs.gln;
            A::isGPSnav(gc) = cs.nav;
            A::isP1P2(gc) = cs.p1p2;
            A::isP1C1(gc) = cs.p1c1;
            A::RecCodeTrackType(gc) = cs.track;
        });
        for (long k : {0L, 5L}) {  // both epochs
            EXPECT_NEAR(static_cast<double>(d.dC1(k)), static_cast<double>(cs.g01C1), 1e-6) << cs.name;
            EXPECT_NEAR(static_cast<double>(d.dP1(k)), static_cast<double>(cs.g01P1), 1e-6) << cs.name;
            EXPECT_NEAR(static_cast<double>(d.dP2(k)), static_cast<double>(cs.g01P2), 1e-6) << cs.name;
            EXPECT_NEAR(static_cast<double>(d.dC1(k + 2)), static_cast<double>(cs.r05C1), 1e-6) << cs.name;
            EXPECT_NEAR(static_cast<double>(d.dP1(k + 2)), static_cast<double>(cs.r05P1), 1e-6) << cs.name;
            EXPECT_NEAR(static_cast<double>(d.dP2(k + 2)), static_cast<double>(cs.r05P2), 1e-6) << cs.name;
            // A missing C1 stays missing; R25 (outside the GLONASS slots) and E11 are not corrected.
            EXPECT_TRUE(R::col(d.run.rnxd, "C1")(k + 1).IsNull()) << cs.name;
            EXPECT_EQ(d.dC1(k + 3), 0.0L) << cs.name;
            EXPECT_EQ(d.dP1(k + 3), 0.0L) << cs.name;
            EXPECT_EQ(d.dP2(k + 3), 0.0L) << cs.name;
            EXPECT_EQ(d.dC1(k + 4), 0.0L) << cs.name;
            EXPECT_EQ(d.dP2(k + 4), 0.0L) << cs.name;
        }
        // Satellites missing from a DCB file draw its warning; E11 is asked too and is never listed.
        EXPECT_EQ(d.err.find("SATELLITE: 02 NOT LISTED IN DCB VALUES") != std::string::npos,
                  cs.gps && (cs.p1p2 || (cs.p1c1 && cs.track != 0)))
            << cs.name;
        EXPECT_EQ(d.err.find("SATELLITE: 211 NOT LISTED IN DCB VALUES") != std::string::npos,
                  cs.p1p2 || (cs.p1c1 && cs.track != 0))
            << cs.name;
        EXPECT_EQ(d.err.find("SATELLITE: 125"), std::string::npos) << cs.name;
    }
}

// ---------------------------------------------------------------- elevation, azimuth, weight

// Independent direction of a satellite from the receiver: geodetic latitude on GRS80 by Bowring's formula,
// no light time (below 2e-5 rad at GPS distances).
void Direction(const xyz& rec, long double sx, long double sy, long double sz, long double& elev, long double& azim) {
    const long double a = 6378137.0L, f = 1.0L / 298.257222101L, b = a * (1 - f);
    const long double e2 = f * (2 - f), ep2 = (a * a - b * b) / (b * b);
    const long double x = rec.GetX(), y = rec.GetY(), z = rec.GetZ(), p = std::hypot(x, y);
    const long double th = std::atan2(z * a, p * b);
    const long double lat = std::atan2(z + ep2 * b * std::pow(std::sin(th), 3), p - e2 * a * std::pow(std::cos(th), 3));
    const long double lon = std::atan2(y, x);
    const long double dx = sx - x, dy = sy - y, dz = sz - z, r = std::sqrt(dx * dx + dy * dy + dz * dz);
    const long double n = -std::sin(lat) * std::cos(lon) * dx - std::sin(lat) * std::sin(lon) * dy + std::cos(lat) * dz;
    const long double e = -std::sin(lon) * dx + std::cos(lon) * dy;
    const long double u = std::cos(lat) * std::cos(lon) * dx + std::cos(lat) * std::sin(lon) * dy + std::sin(lat) * dz;
    elev = std::asin(u / r);
    azim = std::atan2(e, n);
    if (azim < 0) azim += 2 * 3.141592653589793L;
}

// Full CN00 day: the precise and the broadcast orbits give the same geometry; the first epoch agrees with
// the SP3 positions of 00:00 seen from the antenna.
TEST(CalculateAE, PreciseAndBroadcastOrbitsOnARealDay) {
    const std::string obs = SharedData("cn00-2015-074/cn000740.15o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    const std::string sp3 = SharedData("cn00-2015-074/igs18360.sp3");
    TarvexRun prec, brdc;
    for (TarvexRun* r : {&prec, &brdc}) {
        Read(*r, obs);
        GetReceiverProperties(r->gc);
        A::isGPS(r->gc) = true;
    }
    prec.pephG.SetFile(sp3);
    prec.pephG.ReadFile();
    A::isGpEph(prec.gc) = true;
    A::obsP(prec.gc) = 1;
    brdc.gpsnav.SetFile(SharedData("cn00-2015-074/brdc0740.15n"));
    brdc.gpsnav.ReadFile();
    A::isGPSnav(brdc.gc) = true;
    testing::internal::CaptureStderr();
    CalculateAE(prec.gc);
    CalculateAE(brdc.gc);
    testing::internal::GetCapturedStderr();

    const long n = prec.rnxd.GetNObs();
    ASSERT_EQ(A::ELV(prec.gc).NRow(), n);
    long compared = 0;
    for (long k = 0; k < n; ++k) {
        const long double ep = A::ELV(prec.gc)(k), eb = A::ELV(brdc.gc)(k);
        ASSERT_NE(ep, 0.0L) << k;  // every satellite of the day is in the final orbit
        EXPECT_NEAR(static_cast<double>(ep), static_cast<double>(eb), 2e-6) << k;
        if (ep < 1.48L) {  // azimuth is ill-defined near the zenith
            long double da = std::fabs(A::AZM(prec.gc)(k) - A::AZM(brdc.gc)(k));
            if (da > 3.141592653589793L) da = 2 * 3.141592653589793L - da;
            EXPECT_LT(static_cast<double>(da), 2e-5) << k;
        }
        EXPECT_GE(A::AZM(prec.gc)(k), 0.0L);
        EXPECT_LT(A::AZM(prec.gc)(k), static_cast<long double>(2 * 3.141592653589793));
        EXPECT_EQ(A::WGHT(prec.gc)(k), std::sin(ep) * std::sin(ep));
        EXPECT_EQ(A::WGHT(brdc.gc)(k), 1.0L);
        ++compared;
    }
    EXPECT_EQ(compared, 26662);

    // Positions of the 00:00 block of the SP3 file (km), read from the text.
    std::map<int, xyz> at0;
    std::ifstream in(sp3);
    std::string line;
    bool block = false;
    while (std::getline(in, line)) {
        if (line.rfind("*  2015  3 15  0  0", 0) == 0) block = true;
        else if (line[0] == '*') block = false;
        else if (block && line.rfind("PG", 0) == 0) {
            std::istringstream s(line.substr(4));
            long double x, y, z;
            s >> x >> y >> z;
            at0[std::stoi(line.substr(2, 2))] = xyz(x * 1000, y * 1000, z * 1000);
        }
    }
    const matrix<short>& sat = R::sat(prec.rnxd);
    for (long k = 0; k < R::nsat(prec.rnxd)(0); ++k) {
        const xyz& s = at0.at(sat(k));
        long double elev, azim;
        Direction(A::RecPosFC(prec.gc), s.GetX(), s.GetY(), s.GetZ(), elev, azim);
        EXPECT_NEAR(static_cast<double>(A::ELV(prec.gc)(k)), static_cast<double>(elev), 3e-5) << sat(k);
        EXPECT_NEAR(static_cast<double>(A::AZM(prec.gc)(k)), static_cast<double>(azim), 3e-5) << sat(k);
    }
}

// GLONASS through the broadcast file (keyed by slot) and through the SP3 file (keyed by 100 + slot): the same
// geometry, about 5-10 m apart in position. R09 is in the broadcast file only.
TEST(CalculateAE, GLONASSPreciseAndBroadcastOrbits) {
    const std::string sp3 = SharedData("glonass-2009-091/igl15253.sp3");
    if (sp3.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    const std::vector<std::string> sats = {"R02", "R07", "R13", "R20", "R09"};
    std::string text = MinimalHeader({"C1"}, HeaderLine(kCN00Position, "APPROX POSITION XYZ"));
    for (int e = 0; e < 2; ++e) {
        text += EpochLine(9, 4, 1, 12, 0, 30.0 * e, '0', sats);
        for (std::size_t j = 0; j < sats.size(); ++j) text += ObsLines({Field(21000000.0)});
    }
    const std::string obs = dir.write("obs.09o", text);
    TarvexRun prec, brdc;
    for (TarvexRun* r : {&prec, &brdc}) {
        Read(*r, obs);
        GetReceiverProperties(r->gc);
        A::isGLN(r->gc) = true;
    }
    prec.pephR.SetFile(sp3);
    prec.pephR.ReadFile();
    A::isRpEph(prec.gc) = true;
    brdc.glnnav.SetFile(SharedData("glonass-2009-091/brdc0910.09g"));
    brdc.glnnav.ReadFile();
    A::isGLNnav(brdc.gc) = true;
    CalculateAE(prec.gc);
    CalculateAE(brdc.gc);
    for (long k = 0; k < 10; ++k) {
        const long double ep = A::ELV(prec.gc)(k), eb = A::ELV(brdc.gc)(k);
        EXPECT_NE(eb, 0.0L) << k;
        if (k % 5 == 4) {
            EXPECT_EQ(ep, 0.0L) << k;
            continue;
        }
        EXPECT_NE(ep, 0.0L) << k;
        EXPECT_NEAR(static_cast<double>(ep), static_cast<double>(eb), 5e-6) << k;
        long double da = std::fabs(A::AZM(prec.gc)(k) - A::AZM(brdc.gc)(k));
        if (da > 3.141592653589793L) da = 2 * 3.141592653589793L - da;
        EXPECT_LT(static_cast<double>(da), 2e-5) << k;
    }
}

// GPS only on a mixed file: GLONASS records keep elevation and azimuth 0 and weight 1.
TEST(CalculateAE, SystemNotProcessedKeepsZeroGeometry) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    TarvexRun run;
    Read(run, obs);
    GetReceiverProperties(run.gc);
    run.pephG.SetFile(SharedData("delf-2021-001/igs21385.sp3"));
    run.pephG.ReadFile();
    A::isGPS(run.gc) = A::isGpEph(run.gc) = true;
    A::obsP(run.gc) = 1;
    CalculateAE(run.gc);
    const matrix<short>& sat = R::sat(run.rnxd);
    long gps = 0, gln = 0;
    for (long k = 0; k < run.rnxd.GetNObs(); ++k) {
        if (sat(k) < 100) {
            ++gps;
            EXPECT_NE(A::ELV(run.gc)(k), 0.0L) << k;
            EXPECT_LT(A::WGHT(run.gc)(k), 1.0L) << k;
        } else {
            ++gln;
            EXPECT_EQ(A::ELV(run.gc)(k), 0.0L) << k;
            EXPECT_EQ(A::AZM(run.gc)(k), 0.0L) << k;
            EXPECT_EQ(A::WGHT(run.gc)(k), 1.0L) << k;
        }
    }
    EXPECT_GT(gps, 0);
    EXPECT_GT(gln, 0);
}

// A satellite that the SP3 file lacks has no position: elevation and azimuth 0, weight 1, no message.
TEST(CalculateAE, SatelliteMissingFromTheSP3File) {
    const std::string sp3 = SharedData("cn00-2015-074/igs18360.sp3");
    if (sp3.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    TarvexRun run;
    // G33 is not in the final orbit of that day.
    Read(run, dir.write("obs.15o", MixedFile({"G01", "G33"}, {20000000.0, 21000000.0})));
    GetReceiverProperties(run.gc);
    run.pephG.SetFile(sp3);
    run.pephG.ReadFile();
    A::isGPS(run.gc) = A::isGpEph(run.gc) = true;
    A::obsP(run.gc) = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CalculateAE(run.gc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(A::ELV(run.gc)(0), 0.0L);
    EXPECT_EQ(A::ELV(run.gc)(1), 0.0L);
    EXPECT_EQ(A::AZM(run.gc)(1), 0.0L);
    EXPECT_EQ(A::WGHT(run.gc)(1), 1.0L);
}

// An observation file at the CN00 position: two epochs 30 s apart from the given time, each of the given
// satellites with one C1 value.
std::string ObsAt(int yy, int mo, int dd, int hh, const std::vector<std::string>& sats) {
    std::string text = MinimalHeader({"C1"}, HeaderLine(kCN00Position, "APPROX POSITION XYZ"));
    for (int e = 0; e < 2; ++e) {
        text += EpochLine(yy, mo, dd, hh, 0, 30.0 * e, '0', sats);
        for (std::size_t j = 0; j < sats.size(); ++j) text += ObsLines({Field(21000000.0)});
    }
    return text;
}

std::string Hostile(const std::string& name) { return std::string(TARVO_FIXTURES) + "/orbits_hostile/" + name; }

// Orbit files of 2010-06-01 for observations of 2015-03-15: no record gets a position, each satellite draws
// one warning, and the run ends saying so, without integrating or extrapolating over five years (a GPS
// broadcast record reaches 7 days). On
// observations of the files' own morning the satellites they hold have positions.
TEST(CalculateAE, OrbitFilesThatDoNotCoverTheObservationsEndTheRun) {
    TempDir dir;
    const std::string later = dir.write("later.15o", ObsAt(15, 3, 15, 0, {"G01", "R07", "G05", "R01"}));
    const std::string sameDay = dir.write("same.10o", ObsAt(10, 6, 1, 1, {"G01", "R07", "G05", "R01"}));
    enum Orbits { GpsSp3, GlonassNav, GlonassSp3, GpsNav };
    auto run = [&](const std::string& obs, Orbits o) {
        return RunCaptured([&, o] {
            TarvexRun r;
            TarvexC& gc = r.gc;
            Read(r, obs);
            GetReceiverProperties(gc);
            if (o == GpsSp3) {
                r.pephG.SetFile(Hostile("june2010.sp3"));
                r.pephG.ReadFile();
                A::isGPS(gc) = A::isGpEph(gc) = true;
            } else if (o == GpsNav) {
                r.gpsnav.SetFile(Hostile("gps_june2010.10n"));
                r.gpsnav.ReadFile();
                A::isGPS(gc) = A::isGPSnav(gc) = true;
            } else if (o == GlonassNav) {
                r.glnnav.SetFile(Hostile("glonass_june2010.10g"));
                r.glnnav.ReadFile();
                A::isGLN(gc) = A::isGLNnav(gc) = true;
            } else {
                r.pephR.SetFile(Hostile("june2010.sp3"));
                r.pephR.ReadFile();
                A::isGLN(gc) = A::isRpEph(gc) = true;
            }
            CalculateAE(gc);
            long found = 0;
            for (long k = 0; k < r.rnxd.GetNObs(); ++k) found += A::ELV(gc)(k) != 0.0L;
            std::printf("%ld", found);
        });
    };
    auto warning = [](const std::string& sat, const std::string& file) {
        return "\n#### Tarvo: Warning -> SAT: " + sat + " -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF " + file +
               " FILE! NO SATELLITE POSITION! ####\n     Continuing Tarvo ... \n\n";
    };
    auto error = [](const std::string& system) {
        return "\n**** Tarvo: Error -> ORBIT FILES DO NOT COVER THE OBSERVATION EPOCHS - NO " + system +
               " SATELLITE POSITION! ****\n     Exiting Tarvo ... \n\n";
    };
    const struct {
        Orbits orbits;
        std::string err;
    } cases[] = {
        {GpsSp3, warning("G01", "INPUT PRECISE ORBIT") + warning("G05", "INPUT PRECISE ORBIT") + error("GPS")},
        {GlonassNav, warning("R07", "GLONASS NAVIGATION ORBIT") + warning("R01", "GLONASS NAVIGATION ORBIT") +
                         error("GLONASS")},
        // R01 is not in the SP3 file: that alone draws no word.
        {GlonassSp3, warning("R07", "INPUT PRECISE ORBIT") + error("GLONASS")},
        {GpsNav, warning("G01", "GPS NAVIGATION ORBIT ORBIT") + warning("G05", "GPS NAVIGATION ORBIT ORBIT") +
                     error("GPS")},
    };
    for (const auto& c : cases) {
        const Captured r = run(later, c.orbits);
        EXPECT_EQ(r.status, 1) << c.orbits;
        EXPECT_EQ(r.err, c.err) << c.orbits;
        const Captured ok = run(sameDay, c.orbits);
        EXPECT_EQ(ok.err, "") << c.orbits;
        EXPECT_EQ(ok.status, 0) << c.orbits;
        EXPECT_EQ(ok.out, c.orbits == GlonassSp3 ? "2" : "4") << c.orbits;
    }
}

// ---------------------------------------------------------------- the whole step

// A GPS run on a mixed file holding R25, with a channel list: every sub-step passes the slot over.
TEST(ApplyCorrections, GPSRunOnAMixedFileWithSlot25) {
    const std::string sp3 = SharedData("cn00-2015-074/igs18360.sp3");
    if (sp3.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    const std::string obs = dir.write("obs.15o", MixedFile({"G01", "R25", "R05"}, {20000000.0, 21000000.0, 22000000.0}));
    const std::string chan = dir.write("chan.txt", "R05       2015 01 01 00 00 00                       1\n");
    Captured c = RunCaptured([&] {
        ClearGlonassTables();
        TarvexRun run;
        TarvexC& gc = run.gc;
        A::rnxfile(gc) = obs;
        A::gsp3file(gc) = sp3;
        A::glnfreqch(gc) = chan;
        A::isRnx(gc) = A::isGpEph(gc) = A::isGPS(gc) = A::isGLNfrch(gc) = true;
        A::verbose(gc) = true;
        SetFiles(gc);
        ReadFiles(gc);
        GetReceiverProperties(gc);
        ApplyCorrections(gc);
        // G01 has a direction, the GLONASS records none; slot 5 got its channel, nothing else was filled.
        if (A::ELV(gc)(0) == 0.0L || A::ELV(gc)(1) != 0.0L || A::ELV(gc)(2) != 0.0L) std::exit(3);
        if (GLONASSc::freq(4, 0) != G1(1)) std::exit(4);
    });
    EXPECT_EQ(c.status, 0) << c.out << c.err;
    EXPECT_NE(c.err.find("Tarvo::ApplyCorrections(): OBSERVATIONS AND COORDINATE CORRECTIONS!\n"
                         "Tarvo::ApplyCorrections():         Applying receiver clock corrections!\n"
                         "Tarvo::ApplyCorrections():         GLONASS frequency channel determination!\n"
                         "Tarvo::ApplyCorrections():         Applying DCB values!\n"
                         "Tarvo::ApplyCorrections():         Azimuths, Elevation angles, Weights!\n"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(c.err.find("125"), std::string::npos);
}

// A GLONASS run through a broadcast file that holds slot 25: its records are left out, not a range error,
// and each slot outside the tables draws one warning.
TEST(ApplyCorrections, GLONASSRunLeavesSlotsAbove24Out) {
    TempDir dir;
    const std::string obs = dir.write("obs.15o", MixedFile({"R25", "R30", "R25"}, {21000000.0, 21000000.0, 21000000.0}));
    const std::string nav = dir.write("nav.15g", GLNNavFile(GLNNavRecord(25, 0, 1.0)));
    Captured c = RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        Read(run, obs);
        run.glnnav.SetFile(nav);
        run.glnnav.ReadFile();
        A::isGLNnav(gc) = A::isGLN(gc) = true;
        GetReceiverProperties(gc);
        ApplyCorrections(gc);
        if (A::ELV(gc)(0) != 0.0L || A::WGHT(gc)(0) != 1.0L) std::exit(3);
    });
    EXPECT_EQ(c.status, 0) << c.out << c.err;
    EXPECT_EQ(c.out, "");
    auto warning = [](const char* sat) {
        return "\n#### Tarvo: Warning -> GLONASS SATELLITE " + std::string(sat) +
               ": SLOT NOT IN 1 TO 24 - ITS RECORDS ARE LEFT OUT! ####\n     Continuing Tarvo ... \n\n";
    };
    EXPECT_EQ(c.err, warning("125") + warning("130"));
}

// From the command line to the corrected store on a real mixed file: the SP3 file replaces the GPS
// broadcast file, GLONASS is not processed, the receiver tracks C1 and P2.
TEST(ApplyCorrections, FromTheCommandLineOnARealFile) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    const std::string dir = obs.substr(0, obs.rfind('/'));
    TempDir tmp;
    const std::string list = tmp.write("rec.lst", "TPS ODYSSEY_E          2     C1\n                             P2\n");
    const std::vector<std::string> args = {"-r" + obs, "-eg" + dir + "/brdc0010.21n", "-es" + dir + "/igs21385.sp3",
                                           "-cb1" + dir + "/P1P22011.DCB", "-cb2" + dir + "/P1C12011.DCB", "-ct" + list,
                                           "-pcosz", "-lcode"};
    TarvexRun raw, run;
    Read(raw, obs);
    testing::internal::CaptureStderr();
    RunThroughCorrections(run, args);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(A::RecCodeTrackType(run.gc), 1);
    EXPECT_EQ(run.gpsnav.GetNSat(), 0u);
    // G07, the first record: P1-P2 3.561 ns and P1-C1 0.548 ns of the November 2020 files.
    ASSERT_EQ(R::sat(run.rnxd)(0), 7);
    const long double dC1 = kC * 3.561e-9L * kGPS_1 + kC * 0.548e-9L, dP2 = kC * 3.561e-9L * kGPS_g;
    EXPECT_NEAR(static_cast<double>(R::col(run.rnxd, "C1")(0).GetObs() - R::col(raw.rnxd, "C1")(0).GetObs()),
                static_cast<double>(dC1), 1e-6);
    EXPECT_NEAR(static_cast<double>(R::col(run.rnxd, "P2")(0).GetObs() - R::col(raw.rnxd, "P2")(0).GetObs()),
                static_cast<double>(dP2), 1e-6);
    // P1 takes the P1-P2 part only.
    EXPECT_NEAR(static_cast<double>(R::col(run.rnxd, "P1")(0).GetObs() - R::col(raw.rnxd, "P1")(0).GetObs()),
                static_cast<double>(kC * 3.561e-9L * kGPS_1), 1e-6);
    for (long k = 0; k < run.rnxd.GetNObs(); ++k) {
        const bool gps = R::sat(run.rnxd)(k) < 100;
        EXPECT_EQ(A::ELV(run.gc)(k) != 0.0L, gps) << k;
        if (gps) EXPECT_EQ(A::WGHT(run.gc)(k), std::sin(A::ELV(run.gc)(k)) * std::sin(A::ELV(run.gc)(k)));
        else EXPECT_EQ(R::col(run.rnxd, "C1")(k).GetObs(), R::col(raw.rnxd, "C1")(k).GetObs()) << k;
    }
}

}  // namespace
