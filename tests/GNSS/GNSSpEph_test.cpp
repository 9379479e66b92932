#include "GNSS/GNSSpEph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/SolidTide.h"
#include "GNSS/TimeConverse.h"
#include "PROGINC/LineReader.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const long double kC = 299792458.0L;
const long double kOmega = 7.2921151467e-5;

// ---------------------------------------------------------------------------------------------------
// Synthetic SP3 files. Satellite j moves on polynomials of the time h in hours from the first epoch,
// with coefficients that keep every tabulated value exact at the file's 6 decimals at a 900 s spacing;
// a 14-node Lagrange polynomial reproduces them exactly, so any epoch has a known true position.

long double Xkm(int j, long double h) { return (10000.0L + 1000 * j) + 1000.0L * h + 10.0L * h * h - 0.128L * h * h * h; }
long double Ykm(int j, long double h) { return (-15000.0L + 500 * j) - 500.0L * h + 0.256L * h * h * h * h; }
long double Zkm(int j, long double h) { return (20000.0L - 700 * j) + 300.0L * h; }
long double ClkUs(int j, long double h) { return 10.0L + j + 2.0L * h; }
// Velocities in km/h.
long double VXkmh(long double h) { return 1000.0L + 20.0L * h - 0.384L * h * h; }
long double VYkmh(long double h) { return -500.0L + 1.024L * h * h * h; }
long double VZkmh(long double) { return 300.0L; }

const unsigned long kMjd0 = 55348;  // 2010-06-01

std::string PLine(const std::string& satField, long double xkm, long double ykm, long double zkm, long double clk,
                  bool sigmas = true) {
    char b[160];
    if (sigmas)
        std::snprintf(b, sizeof b, "P%3s%14.6Lf%14.6Lf%14.6Lf%14.6Lf %2d %2d %2d %3d", satField.c_str(), xkm, ykm, zkm,
                      clk, 10, 8, 6, 120);
    else
        std::snprintf(b, sizeof b, "P%3s%14.6Lf%14.6Lf%14.6Lf%14.6Lf", satField.c_str(), xkm, ykm, zkm, clk);
    return b;
}

struct Sp3 {
    std::vector<std::string> sats{"G01", "G05", "R07"};
    long headerEpochs = 20;
    long blocks = 20;
    double interval = 900.0;
    long skipBlock = -1;  // a block left out of the file
    // The '*' line of block i; the default is the block's epoch on the grid.
    std::function<std::string(long i)> epochLine;
    // Data lines of satellite j in block i; the default is the polynomial orbit.
    std::function<std::string(long i, int j)> line;

    std::string Text() const {
        std::ostringstream o;
        char b[200];
        std::snprintf(b, sizeof b, "#cP2010  6  1  0  0  0.00000000 %7ld ORBIT IGb08 HLM  IGS", headerEpochs);
        o << b << "\n";
        std::snprintf(b, sizeof b, "## 1586 172800.00000000 %14.8f %5lu %15.13f", interval, kMjd0, 0.0);
        o << b << "\n";
        const int n = static_cast<int>(sats.size());
        for (int l = 0; l < 5; ++l) {
            if (l == 0) {
                std::snprintf(b, sizeof b, "+  %3d   ", n);
                o << b;
            } else {
                o << "+        ";
            }
            for (int k = 0; k < 17; ++k) {
                const int idx = 17 * l + k;
                o << (idx < n ? sats[idx] : std::string("  0"));
            }
            o << "\n";
        }
        for (int l = 0; l < 5; ++l) {
            o << "++       ";
            for (int k = 0; k < 17; ++k) o << (17 * l + k < n ? "  4" : "  0");
            o << "\n";
        }
        o << "%c G  cc GPS ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
             "%c cc cc ccc ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
             "%f  1.2500000  1.025000000  0.00000000000  0.000000000000000\n"
             "%f  0.0000000  0.000000000  0.00000000000  0.000000000000000\n"
             "%i    0    0    0    0      0      0      0      0         0\n"
             "%i    0    0    0    0      0      0      0      0         0\n"
             "/* SYNTHETIC ORBITS FOR THE READER TESTS\n/*\n/*\n/*\n";
        for (long i = 0; i < blocks; ++i) {
            if (i == skipBlock) continue;
            const long sec = static_cast<long>(i * interval);
            std::snprintf(b, sizeof b, "*  2010  6  %ld %2ld %2ld %11.8f", 1 + sec / 86400, (sec % 86400) / 3600,
                          (sec % 3600) / 60, 0.0);
            o << (epochLine ? epochLine(i) : std::string(b)) << "\n";
            for (int j = 0; j < n; ++j) {
                if (line) {
                    const std::string s = line(i, j);
                    if (!s.empty()) o << s << "\n";
                } else {
                    o << Default(i, j) << "\n";
                }
            }
        }
        o << "EOF\n";
        return o.str();
    }

    std::string Default(long i, int j) const {
        const long double h = i * interval / 3600.0L;
        return PLine(sats[j], Xkm(j, h), Ykm(j, h), Zkm(j, h), ClkUs(j, h));
    }
};

// Reads a synthetic file in this process.
struct Loaded {
    TempDir dir;
    GNSSpEph eph;
    explicit Loaded(const Sp3& s) {
        eph.SetFile(dir.write("t.sp3", s.Text()));
        eph.ReadFile();
    }
};

mjd At(long double secondsFromStart) {
    mjd t(kMjd0, 0.0L);
    t += secondsFromStart;
    return t;
}

void ExpectTruth(const xyzt& pos, const xyzt& vel, int j, long double sec, double tolPos, double tolVel) {
    const long double h = sec / 3600.0L;
    EXPECT_NEAR(static_cast<double>(pos.GetX()), static_cast<double>(1000 * Xkm(j, h)), tolPos) << sec;
    EXPECT_NEAR(static_cast<double>(pos.GetY()), static_cast<double>(1000 * Ykm(j, h)), tolPos) << sec;
    EXPECT_NEAR(static_cast<double>(pos.GetZ()), static_cast<double>(1000 * Zkm(j, h)), tolPos) << sec;
    EXPECT_NEAR(static_cast<double>(vel.GetX()), static_cast<double>(VXkmh(h) / 3.6L), tolVel) << sec;
    EXPECT_NEAR(static_cast<double>(vel.GetY()), static_cast<double>(VYkmh(h) / 3.6L), tolVel) << sec;
    EXPECT_NEAR(static_cast<double>(vel.GetZ()), static_cast<double>(VZkmh(h) / 3.6L), tolVel) << sec;
    EXPECT_EQ(vel.GetT(), 0.0L);
}

std::string Warning(const std::string& text) {
    return "\n#### Tarvo: Warning -> " + text + " ####\n     Continuing Tarvo ... \n\n";
}
std::string Error(const std::string& text) { return "\n**** Tarvo: Error -> " + text + " ****\n     Exiting Tarvo ... \n\n"; }

int Count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

const char kMargin[] = "CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE!";

// ---------------------------------------------------------------------------------------------------

TEST(GNSSpEph, HeaderAndSatelliteFields) {
    Sp3 s;
    s.sats = {"R 5", "G05", " 05", "E11", "C05", "G12"};
    Loaded f(s);
    EXPECT_EQ(f.eph.GetVersion(), 'c');
    EXPECT_EQ(f.eph.GetFlag(), 'P');
    EXPECT_EQ(f.eph.GetNEpoch(), 20);
    EXPECT_EQ(f.eph.GetNSatList(), 6);
    const short expected[] = {105, 5, 5, 211, 5, 12};
    for (short j = 0; j < 6; ++j) {
        EXPECT_EQ(f.eph.GetSatList(j), expected[j]) << j;
        EXPECT_EQ(f.eph.GetSatListSig(j), 4);
        EXPECT_EQ(f.eph.GetSat(3, j), expected[j]);
    }
    EXPECT_EQ(f.eph.GetInterval(), 900.0L);
    EXPECT_EQ(f.eph.GetPosBase(), 1.25L);
    EXPECT_EQ(f.eph.GetClkBase(), 1.025L);
    EXPECT_EQ(f.eph.GetEpoch(0).GetMJDay(), kMjd0);
    EXPECT_EQ(f.eph.GetEpoch(19).GetSecond(), 19 * 900.0L);
}

TEST(GNSSpEph, RecordValuesAndDeviations) {
    Sp3 s;
    s.line = [&s](long i, int j) {
        if (i == 2 && j == 0) return PLine("G01", 1.0L, 2.0L, 3.0L, 4.0L, false);  // 60 characters
        if (i == 2 && j == 1) return PLine("G05", 5.0L, 6.0L, 7.0L, 999999.999999L, true);
        if (i == 2 && j == 2) return std::string("XR07  1.0 2.0");  // not a position record
        return s.Default(i, j);
    };
    Loaded f(s);
    // A full line: km to m, microseconds to s, deviations from the bases 1.25 and 1.025.
    const xyzt& p = f.eph.GetPos(0, 1);
    EXPECT_NEAR(static_cast<double>(p.GetX()), 1000 * 11000.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.GetT()), 11e-6, 1e-18);
    const xyzt& sig = f.eph.GetPosSig(0, 1);
    EXPECT_NEAR(static_cast<double>(sig.GetX()), 0.001 * std::pow(1.25, 10), 1e-15);
    EXPECT_NEAR(static_cast<double>(sig.GetY()), 0.001 * std::pow(1.25, 8), 1e-15);
    EXPECT_NEAR(static_cast<double>(sig.GetZ()), 0.001 * std::pow(1.25, 6), 1e-15);
    EXPECT_NEAR(static_cast<double>(sig.GetT()), 1e-12 * std::pow(1.025, 120), 1e-24);

    // A 60-character line: values, no deviations.
    EXPECT_EQ(f.eph.GetPos(2, 0).GetX(), 1000.0L);
    EXPECT_NEAR(static_cast<double>(f.eph.GetPos(2, 0).GetT()), 4e-6, 1e-18);
    EXPECT_EQ(f.eph.GetPosSig(2, 0).GetX(), 0.0L);
    EXPECT_EQ(f.eph.GetPosSig(2, 0).GetT(), 0.0L);
    // The bad-clock mark on a long line: 999999 s unscaled, no deviations.
    EXPECT_EQ(f.eph.GetPos(2, 1).GetT(), 999999.0L);
    EXPECT_EQ(f.eph.GetPosSig(2, 1).GetX(), 0.0L);
    EXPECT_EQ(f.eph.GetPosSig(2, 1).GetT(), 0.0L);
    // Another record type leaves the record zero.
    EXPECT_EQ(f.eph.GetPos(2, 2).GetX(), 0.0L);
    EXPECT_EQ(f.eph.GetPos(2, 2).GetT(), 0.0L);
}

TEST(GNSSpEph, InterpolationAtBetweenAndBeyondNodes) {
    Sp3 s;
    Loaded f(s);
    // At nodes (the coinciding factor handled by the derivative of the remaining ones), between nodes,
    // in the first and last intervals (window held inside the file) and 600 s outside the file.
    const long double secs[] = {0, 900, 6300, 7200, 450, 8123.25, 1234.5, 16200, 17000, 17100, -600, 17700};
    for (long double sec : secs) {
        for (int j = 0; j < 3; ++j) {
            xyzt pos, vel;
            mjd t = At(sec);
            f.eph.CalcSatPosition(static_cast<unsigned short>(f.eph.GetSatList(static_cast<short>(j))), t, pos, vel);
            ASSERT_TRUE(f.eph.PSisOK);
            ASSERT_TRUE(f.eph.DTisOK);
            ExpectTruth(pos, vel, j, sec, 1e-5, 1e-8);
            EXPECT_NEAR(static_cast<double>(pos.GetT()), static_cast<double>(ClkUs(j, sec / 3600.0L) * 1e-6), 1e-17);
        }
    }
    // At a node the tabulated value comes back.
    xyzt pos, vel;
    mjd t = At(7200);
    f.eph.CalcSatPosition(5, t, pos, vel);
    EXPECT_NEAR(static_cast<double>(pos.GetX()), static_cast<double>(f.eph.GetPos(8, 1).GetX()), 1e-6);
}

TEST(GNSSpEph, ZeroNodeInvalidatesEveryWindowThatHoldsIt) {
    // G05 has a zero position at block 14 of 20. The window of block k is k-6 .. k+7, held at 0..13
    // for k < 7 and at 6..19 for k > 12, so every k from 7 on reaches the zero node.
    Sp3 s;
    s.line = [&s](long i, int j) {
        if (j == 1 && i == 14) return PLine("G05", 0.0L, 0.0L, 0.0L, 0.0L);
        return s.Default(i, j);
    };
    Loaded f(s);
    for (long k = 0; k < 20; ++k) {
        xyzt pos(1, 2, 3, 4), vel(5, 6, 7, 8);
        mjd t = At(k * 900.0L + 300.0L);
        f.eph.CalcSatPosition(5, t, pos, vel);
        const bool reaches = k >= 7;  // windows k-6 .. k+7, held at 6..19 from k = 12 on
        EXPECT_EQ(f.eph.PSisOK, !reaches) << k;
        EXPECT_EQ(f.eph.DTisOK, !reaches) << k;
        if (reaches) {
            EXPECT_EQ(pos.GetX(), 1.0L);  // not written
            EXPECT_EQ(vel.GetX(), 5.0L);
        }
        // The other satellites are not affected.
        f.eph.CalcSatPosition(1, t, pos, vel);
        EXPECT_TRUE(f.eph.PSisOK) << k;
    }
    // Light-time form: -1.
    xyz rec(6378137.0L, 0.0L, 0.0L);
    xyzt pos, vel;
    mjd t = At(9000);
    EXPECT_EQ(f.eph.CalcSatPosition(5, t, rec, pos, vel), -1.0L);
    EXPECT_FALSE(f.eph.PSisOK);
}

TEST(GNSSpEph, MissingSatellite) {
    Sp3 s;
    Loaded f(s);
    xyzt pos(1, 2, 3, 4), vel(5, 6, 7, 8);
    mjd t = At(3000);
    f.eph.CalcSatPosition(2, t, pos, vel);  // G02 is not in the list
    EXPECT_FALSE(f.eph.PSisOK);
    EXPECT_FALSE(f.eph.DTisOK);
    EXPECT_EQ(pos.GetX(), 1.0L);
    EXPECT_EQ(vel.GetT(), 8.0L);
    xyz rec(6378137.0L, 0.0L, 0.0L);
    EXPECT_EQ(f.eph.CalcSatPosition(2, t, rec, pos, vel), -1.0L);
    EXPECT_FALSE(f.eph.PSisOK);
    // A valid one right after sets both flags again.
    EXPECT_GT(f.eph.CalcSatPosition(107, t, rec, pos, vel), 0.0L);
    EXPECT_TRUE(f.eph.PSisOK);
    EXPECT_TRUE(f.eph.DTisOK);
}

TEST(GNSSpEph, BadClockNodesClearOnlyTheClockFlag) {
    Sp3 s;
    s.line = [&s](long i, int j) {
        const long double h = i * 900.0L / 3600.0L;
        if (i == 10 && j == 1) return PLine("G05", Xkm(1, h), Ykm(1, h), Zkm(1, h), 999999.999999L, true);
        if (i == 10 && j == 2) return PLine("R07", Xkm(2, h), Ykm(2, h), Zkm(2, h), 999999.999999L, false);
        return s.Default(i, j);
    };
    Loaded f(s);
    // The clock window of block k holds nodes k-1 .. k+2.
    for (long k = 6; k < 14; ++k) {
        const bool reaches = k >= 8 && k <= 11;
        for (unsigned short satn : {5, 107}) {
            xyzt pos, vel;
            mjd t = At(k * 900.0L + 100.0L);
            f.eph.CalcSatPosition(satn, t, pos, vel);
            EXPECT_TRUE(f.eph.PSisOK) << k;
            EXPECT_EQ(f.eph.DTisOK, !reaches) << k << " " << satn;
            ExpectTruth(pos, vel, satn == 5 ? 1 : 2, k * 900.0L + 100.0L, 1e-5, 1e-8);
        }
    }
}

// Within 900 s of the file's epochs the orbit is interpolated (extrapolated) without a word; farther out a
// satellite has no position, and each satellite draws one warning however often it is asked for.
TEST(GNSSpEph, EpochsOutsideTheFileHaveNoPosition) {
    Sp3 s;
    Loaded f(s);
    const long double last = 19 * 900.0L;
    const xyz rec(6378137.0L, 0.0L, 0.0L);
    auto lightTime = [&](unsigned short sat, long double sec) {
        xyz r = rec;
        xyzt pos, vel;
        mjd t = At(sec);
        return f.eph.CalcSatPosition(sat, t, r, pos, vel);
    };
    const Captured in = RunCaptured([&] {
        for (long double sec : {-600.0L, last + 899.0L}) {
            xyzt pos, vel;
            mjd t = At(sec);
            f.eph.CalcSatPosition(1, t, pos, vel);
            if (!f.eph.PSisOK) std::exit(3);
            if (!(lightTime(1, sec) > 0) || !f.eph.PSisOK) std::exit(4);
        }
    });
    EXPECT_EQ(in.status, 0);
    EXPECT_EQ(in.err, "");

    const Captured out = RunCaptured([&] {
        for (long double sec : {-901.0L, last + 901.0L, 86400.0L * 400, -86400.0L * 3}) {
            xyzt pos(1, 2, 3, 4), vel(5, 6, 7, 8);
            mjd t = At(sec);
            f.eph.CalcSatPosition(107, t, pos, vel);
            if (f.eph.PSisOK || f.eph.DTisOK || pos.GetX() != 1.0L || vel.GetX() != 5.0L) std::exit(3);
            if (lightTime(1, sec) != -1.0L || f.eph.PSisOK) std::exit(4);
            gnssobs code;
            code = 2.2e7L;
            xyz r = rec;
            if (f.eph.CalcSatPosition(5, t, r, pos, vel, code) != -1.0L || f.eph.PSisOK) std::exit(5);
        }
        // Inside the file again: the flags come back.
        if (!(lightTime(1, 3600) > 0) || !f.eph.PSisOK) std::exit(6);
    });
    EXPECT_EQ(out.status, 0) << out.err;
    const std::string tail = " -> " + std::string(kMargin) + " NO SATELLITE POSITION!";
    EXPECT_EQ(out.err, Warning("SAT: R07" + tail) + Warning("SAT: G01" + tail) + Warning("SAT: G05" + tail));
}

TEST(GNSSpEph, LightTime) {
    Sp3 s;
    Loaded f(s);
    for (long double sec : {1000.0L, 7777.0L, 15000.0L}) {
        mjd t = At(sec);
        // Receiver at the Earth's centre: the range is the length of the satellite position.
        xyz centre;
        xyzt pos, vel;
        long double range = f.eph.CalcSatPosition(5, t, centre, pos, vel);
        EXPECT_NEAR(static_cast<double>(range), static_cast<double>(xyz(pos.GetX(), pos.GetY(), pos.GetZ()).GetLength()),
                    1e-6);

        // A receiver on the surface: the satellite at t - range/c and the receiver turned by the Earth's
        // rotation during that time are `range` apart.
        xyz rec(4027894.0L, 307045.6L, 4919474.9L);
        range = f.eph.CalcSatPosition(5, t, rec, pos, vel);
        ASSERT_TRUE(f.eph.PSisOK);
        const long double tau = range / kC;
        mjd te = t;
        te += -tau;
        xyzt p2, v2;
        f.eph.CalcSatPosition(5, te, p2, v2);
        const xyz turned = rec.RotateZ(tau * kOmega);
        EXPECT_NEAR(static_cast<double>((turned - p2).GetLength()), static_cast<double>(range), 1e-4);
        ExpectTruth(pos, vel, 1, sec - tau, 1e-3, 1e-6);
        // Without the rotation of the receiver the range would differ by decimetres to metres.
        EXPECT_GT(std::fabs(static_cast<double>((rec - p2).GetLength() - range)), 1e-2);

        // Relativistic term 2 r.v / c^2, taken off the interpolated clock.
        const long double rel = 2.0L * (pos.GetX() * vel.GetX() + pos.GetY() * vel.GetY() + pos.GetZ() * vel.GetZ()) / (kC * kC);
        EXPECT_NEAR(static_cast<double>(f.eph.GetRelativity()), static_cast<double>(rel), 1e-18);
        EXPECT_NEAR(static_cast<double>(pos.GetT()), static_cast<double>(ClkUs(1, (sec - tau) / 3600.0L) * 1e-6 - rel), 1e-12);

        // Travel time from an observed code equal to that range: the same satellite, within a millimetre.
        gnssobs code;
        code = range;
        xyzt p3, v3;
        const long double r3 = f.eph.CalcSatPosition(5, t, rec, p3, v3, code);
        EXPECT_NEAR(static_cast<double>(r3), static_cast<double>(range), 1e-3);
        EXPECT_NEAR(static_cast<double>(p3.GetX()), static_cast<double>(pos.GetX()), 1e-3);
    }
}

TEST(GNSSpEph, LayoutErrors) {
    struct Case {
        const char* what;
        std::function<void(Sp3&)> edit;
        const char* message;
        long line;  // the line the message names: the one read when the fault showed
    };
    const Case cases[] = {
        {"satellite out of header order",
         [](Sp3& s) {
             s.line = [&s](long i, int j) {
                 if (i == 3 && j == 0) return PLine("G05", 1, 1, 1, 1);
                 if (i == 3 && j == 1) return PLine("G01", 1, 1, 1, 1);
                 return s.Default(i, j);
             };
         },
         "SP3 FILE FORMAT NOT SUPPORTED", 36},
        {"a block with one line too many",
         [](Sp3& s) {
             s.line = [&s](long i, int j) {
                 if (i == 4 && j == 2) return s.Default(i, j) + "\n" + s.Default(i, j);
                 return s.Default(i, j);
             };
         },
         "SP3 FILE FORMAT NOT SUPPORTED", 43},
        {"a block with one line too few",
         [](Sp3& s) {
             s.line = [&s](long i, int j) { return i == 4 && j == 2 ? std::string() : s.Default(i, j); };
         },
         "SP3 FILE FORMAT NOT SUPPORTED", 42},
        {"a missing epoch block",
         [](Sp3& s) {
             s.skipBlock = 5;
         },
         "SP3 FILE: EPOCH BLOCK NOT ON THE EPOCH GRID OF THE HEADER", 43},
        {"an epoch line without its epoch",
         [](Sp3& s) {
             s.epochLine = [](long) { return std::string("*"); };
         },
         "SP3 FILE FORMAT NOT SUPPORTED", 23},
        {"zero interval", [](Sp3& s) { s.interval = 0.0; }, "SP3 FILE: EPOCH INTERVAL NOT POSITIVE", 2},
        {"negative interval", [](Sp3& s) { s.interval = -900.0; }, "SP3 FILE: EPOCH INTERVAL NOT POSITIVE", 2},
        {"no satellites", [](Sp3& s) { s.sats.clear(); }, "SP3 FILE: NO SATELLITES IN HEADER", 3},
        {"no epochs", [](Sp3& s) { s.headerEpochs = 0; }, "SP3 FILE: NO EPOCHS", 1},
        {"13 epochs", [](Sp3& s) { s.headerEpochs = s.blocks = 13; },
         "SP3 FILE: FEWER THAN 14 EPOCHS FOR INTERPOLATION", 1},
        {"13 epoch blocks for 20 announced", [](Sp3& s) { s.blocks = 13; },
         "SP3 FILE: FEWER THAN 14 EPOCHS FOR INTERPOLATION", 75},
        {"no epoch blocks", [](Sp3& s) { s.blocks = 0; }, "SP3 FILE: NO EPOCHS", 23},
    };
    for (const Case& c : cases) {
        Sp3 s;
        c.edit(s);
        TempDir dir;
        const std::string path = dir.write("bad.sp3", s.Text());
        Captured r = RunCaptured([&path] {
            GNSSpEph e;
            e.SetFile(path);
            e.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, Error(c.message + InLineOfFile(c.line, path) + "!")) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

// Frames of the classes the reader calls name the line too: the calendar test of an epoch line, and the
// line reader's bound (block 3's epoch line is line 35, its second data line 37).
TEST(GNSSpEph, OtherFramesNameTheLine) {
    std::string date = Sp3().Text();
    const std::string block3 = "*  2010  6  1  0 45  0.00000000";
    ASSERT_NE(date.find(block3), std::string::npos);
    date.replace(date.find(block3), block3.size(), "*  2010  2 30  0 45  0.00000000");
    Sp3 longLine;
    longLine.line = [&longLine](long i, int j) {
        return i == 3 && j == 1 ? std::string(70000, ' ') : longLine.Default(i, j);
    };
    const struct {
        const char* what;
        std::string text, before, after;
        long line;
    } cases[] = {
        {"date not valid", date, "\n**** ymdhms: Error -> DAY not valid",
         " ****\n     Exiting class ymdhms ... \n", 35},
        {"line longer than 64 KiB", longLine.Text(), "\n**** LineReader: Error -> LINE LONGER THAN 65536 CHARACTERS",
         " ****\n     Exiting LineReader ... \n", 37},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("o.sp3", c.text);
        const Captured r = RunCaptured([&] {
            GNSSpEph e;
            e.SetFile(path);
            e.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, c.before + InLineOfFile(c.line, path) + "!" + c.after) << c.what;
    }
}

// The tables hold the epoch blocks the file holds: a header announcing the most epochs its field can (the
// fixture: 9999999 for 15 blocks, tables of gigabytes if sized by it) reads the 15 with a warning, and
// blocks beyond the announced ones are left unread with a warning.
TEST(GNSSpEph, HeaderEpochCountAgainstTheBlocksOfTheFile) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/orbits_hostile/epochs_announced.sp3";
    const Captured c = RunCaptured([&] {
        GNSSpEph e;
        e.SetFile(fixture);
        e.ReadFile();
        xyzt pos, vel;
        mjd t = At(3 * 3600);
        e.CalcSatPosition(5, t, pos, vel);
        std::printf("%ld %d", e.GetNEpoch(), e.PSisOK ? 1 : 0);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "15 1");
    EXPECT_EQ(c.err, Warning("SP3 FILE: 9999999 EPOCHS IN HEADER, 15 EPOCH BLOCKS IN FILE!"));

    Sp3 s;
    s.headerEpochs = 15;
    const Captured more = RunCaptured([&] {
        Loaded f(s);
        std::printf("%ld", f.eph.GetNEpoch());
    });
    EXPECT_EQ(more.out, "15");
    EXPECT_EQ(more.err, Warning("SP3 FILE: 15 EPOCHS IN HEADER, MORE THAN 15 EPOCH BLOCKS IN FILE!"));
}

// Characters [col, col+len) of line `line` (from 1) of a text replaced by `by`.
std::string EditLine(std::string text, int line, std::size_t col, std::size_t len, const std::string& by) {
    std::size_t at = 0;
    for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
    return text.replace(at + col, len, by);
}

// Whole numbers (and the interval, day and fraction the epochs are built from) outside their field's range
// end the run naming the file and the line.
TEST(GNSSpEph, NumbersOutOfRangeNameTheFileAndLine) {
    Sp3 plain;
    const std::string text = plain.Text();
    Sp3 big;
    big.interval = 1e300;
    Sp3 badSat;
    badSat.line = [&badSat](long i, int j) {
        return i == 2 && j == 1 ? PLine("G0X", 1, 1, 1, 1) : badSat.Default(i, j);
    };
    // Coordinates no orbit has (the bad-position value 999999.999999 km among them; "nan" is read as a
    // number that is none), each as the one changed data line of the file.
    auto withLine = [](long bi, int bj, const std::string& changed) {
        Sp3 s;
        const Sp3 plainOrbit;
        s.line = [plainOrbit, bi, bj, changed](long i, int j) {
            return i == bi && j == bj ? changed : plainOrbit.Default(i, j);
        };
        return s.Text();
    };
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"SATELLITE POSITION (|X| > 1E5 KM)", withLine(2, 1, PLine("G05", 999999.999999L, 1, 1, 1)), 33},
        {"SATELLITE POSITION (|Y| > 1E5 KM)", withLine(2, 2, PLine("R07", 1, -100000.5L, 1, 1)), 34},
        {"SATELLITE POSITION (|Z| > 1E5 KM)", withLine(3, 0, PLine("G01", 1, 1, NAN, 1)), 36},
        {"NUMBER OF EPOCHS", EditLine(text, 1, 32, 7, "     -1"), 1},
        {"NUMBER OF EPOCHS", EditLine(text, 1, 32, 7, "10000000"), 1},
        {"EPOCH INTERVAL", big.Text(), 2},
        {"MODIFIED JULIAN DAY", EditLine(text, 2, 38, 5, "-0001"), 2},
        {"FRACTION OF DAY", EditLine(text, 2, 45, 15, "1.5000000000000"), 2},
        {"NUMBER OF SATELLITES", EditLine(text, 3, 3, 3, " 86"), 3},
        {"NUMBER OF SATELLITES", EditLine(text, 3, 3, 3, "99999999999"), 3},
        {"SATELLITE NUMBER", EditLine(text, 3, 9, 3, "GX1"), 3},
        {"ACCURACY EXPONENT", EditLine(text, 8, 9, 3, "1000"), 8},
        {"SATELLITE NUMBER", badSat.Text(), 33},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("r.sp3", c.text);
        const Captured r = RunCaptured([&] {
            GNSSpEph e;
            e.SetFile(path);
            e.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.what << " " << c.line;
        EXPECT_EQ(r.err, Error("SP3 FILE: " + std::string(c.what) + " OUT OF RANGE" + InLineOfFile(c.line, path) + "!"))
            << c.line;
    }
}

TEST(GNSSpEph, ShortFilesVelocityLinesAndCrLf) {
    // 20 announced, 16 complete blocks and a 17th cut short by the end of the file: 16 epochs, and the
    // last interval interpolates from real nodes.
    Sp3 s;
    s.blocks = 17;
    s.line = [&s](long i, int j) { return i == 16 && j > 0 ? std::string() : s.Default(i, j); };
    std::string text = s.Text();
    text.erase(text.rfind("EOF"));
    TempDir dir;
    GNSSpEph e;
    e.SetFile(dir.write("short.sp3", text));
    e.ReadFile();
    EXPECT_EQ(e.GetNEpoch(), 16);
    xyzt pos, vel;
    mjd t = At(15 * 900.0L - 10.0L);
    e.CalcSatPosition(5, t, pos, vel);
    EXPECT_TRUE(e.PSisOK);
    ExpectTruth(pos, vel, 1, 15 * 900.0L - 10.0L, 1e-5, 1e-8);

    // Velocity and correlation records are read past; lines may end in CR LF.
    Sp3 v;
    v.line = [&v](long i, int j) {
        return v.Default(i, j) + "\r\nV" + v.sats[j] + "  1.0 2.0 3.0 4.0\r\nEP  55  55  55     222 1234567 -1234567\r";
    };
    GNSSpEph w;
    w.SetFile(dir.write("vel.sp3", v.Text()));
    w.ReadFile();
    EXPECT_EQ(w.GetNEpoch(), 20);
    t = At(5000);
    w.CalcSatPosition(107, t, pos, vel);
    ExpectTruth(pos, vel, 2, 5000, 1e-5, 1e-8);
}

TEST(GNSSpEph, AntennaOffset) {
    Sp3 s;
    Loaded f(s);
    Loaded g(s);  // untouched copy
    antex atx;
    atx.SetFile(std::string(TARVO_FIXTURES) + "/antex/small.atx");
    atx.ReadFile();

    Captured c = RunCaptured([&] {
        f.eph.ApplyAntennaOffset(atx, true);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out.substr(0, 6), "   1. ");
    EXPECT_EQ(Count(c.out, "\n"), 20);
    // G01 is not in the calibration file: each epoch warns twice (selection, then the offset step).
    EXPECT_EQ(Count(c.err, "SATELLITE PHASE CENTER OFFSET NOT FOUND IN ANTEX FILE: PRN:   1 ####"), 20);

    f.eph.ApplyAntennaOffset(atx, false);
    SolidTide tide;
    for (long i = 0; i < 20; i += 7) {
        auto P = [](const xyzt& p) { return xyz(p.GetX(), p.GetY(), p.GetZ()); };
        // G01: unchanged; clocks unchanged everywhere.
        EXPECT_TRUE(P(f.eph.GetPos(i, 0)) - P(g.eph.GetPos(i, 0)) == xyz());
        EXPECT_EQ(f.eph.GetPos(i, 1).GetT(), g.eph.GetPos(i, 1).GetT());
        // R07: 2 m towards the Earth's centre.
        const xyz r0 = P(g.eph.GetPos(i, 2)), r1 = P(f.eph.GetPos(i, 2));
        EXPECT_NEAR(static_cast<double>(r0.GetLength() - r1.GetLength()), 2.0, 1e-6);
        EXPECT_NEAR(static_cast<double>((r1 - r0).GetLength()), 2.0, 1e-6);
        // G05: north 0.010, east -0.020, up 1.5 in the body frame: 1.5 m towards the centre, the rest
        // across it, the east axis at right angles to the Sun.
        const xyz s0 = P(g.eph.GetPos(i, 1)), s1 = P(f.eph.GetPos(i, 1));
        const xyz d = s1 - s0;
        xyz ez = s0.GetUnitVector(-1.0L);
        EXPECT_NEAR(static_cast<double>(d.GetLength()), std::sqrt(0.01 * 0.01 + 0.02 * 0.02 + 1.5 * 1.5), 1e-6);
        EXPECT_NEAR(static_cast<double>(d * ez), 1.5, 1e-6);
        xyz sun;
        long double km = 0;
        mjd ep = f.eph.GetEpoch(i);
        tide.SunPosition(ep, sun, km);
        xyz toSun = (km * 1000.0L) * sun - s0;
        const xyz across = d - 1.5L * ez;
        const xyz ey = CrossP(ez, toSun.GetUnitVector(1.0L)).GetUnitVector(1.0L);
        EXPECT_NEAR(static_cast<double>(across * ey), -0.020, 1e-6);
    }
}

// ---------------------------------------------------------------------------------------------------
// Real files.

// Reads a file of the shared data set; false when the set is absent.
bool ReadShared(GNSSpEph& e, const char* rel) {
    const std::string path = SharedData(rel);
    if (path.empty()) return false;
    e.SetFile(path);
    e.ReadFile();
    return true;
}

TEST(GNSSpEphReal, IgsFinalAtNodesAndBetweenThem) {
    GNSSpEph full;
    if (!ReadShared(full, "cn00-2015-074/igs18360.sp3")) GTEST_SKIP() << "shared data set absent";
    const std::string path = SharedData("cn00-2015-074/igs18360.sp3");
    EXPECT_EQ(full.GetNEpoch(), 96);
    EXPECT_EQ(full.GetNSatList(), 32);
    // First record of the file: PG01 9035.800695 -20197.647157 -14609.556382 -7.961571.
    xyzt pos, vel;
    mjd t0(57096, 0.0L);
    full.CalcSatPosition(1, t0, pos, vel);
    EXPECT_NEAR(static_cast<double>(pos.GetX()), 9035800.695, 1e-6);
    EXPECT_NEAR(static_cast<double>(pos.GetY()), -20197647.157, 1e-6);
    EXPECT_NEAR(static_cast<double>(pos.GetT()), -7.961571e-6, 1e-15);
    // The velocity at a node against the central difference of positions one second on either side.
    for (long i : {0L, 40L, 95L}) {
        mjd tn = full.GetEpoch(i), ta = tn, tb = tn;
        ta += -1.0L;
        tb += 1.0L;
        xyzt pa, pb, vn, va, vb;
        full.CalcSatPosition(7, tn, pos, vn);
        full.CalcSatPosition(7, ta, pa, va);
        full.CalcSatPosition(7, tb, pb, vb);
        EXPECT_NEAR(static_cast<double>(vn.GetX()), static_cast<double>((pb.GetX() - pa.GetX()) / 2), 1e-4) << i;
        EXPECT_NEAR(static_cast<double>(vn.GetY()), static_cast<double>((pb.GetY() - pa.GetY()) / 2), 1e-4) << i;
        EXPECT_NEAR(static_cast<double>(vn.GetZ()), static_cast<double>((pb.GetZ() - pa.GetZ()) / 2), 1e-4) << i;
    }

    // Every second epoch dropped: the 30-minute file gives back the dropped epochs within 2 cm (the
    // noise of the combined orbit) inside the file; in its first and last three hours, where the window
    // is held at the file's end, the error grows towards the last interval to about 2 m.
    LineReader in(path);
    std::string line, text;
    long block = -1;
    int n = 0;
    while (in.Next(line)) {
        ++n;
        if (n == 1) line.replace(32, 7, "     48");
        if (n == 2) line.replace(24, 14, " 1800.00000000");
        if (line[0] == '*') ++block;
        if (block >= 0 && block % 2 == 1 && line.compare(0, 3, "EOF") != 0) continue;
        text += line + "\n";
    }
    TempDir dir;
    GNSSpEph half;
    half.SetFile(dir.write("half.sp3", text));
    half.ReadFile();
    ASSERT_EQ(half.GetNEpoch(), 48);
    double worstInside = 0, worstEnds = 0;
    for (long i = 1; i < 95; i += 2) {
        mjd t = full.GetEpoch(i);
        for (unsigned short prn = 1; prn <= 32; ++prn) {
            xyzt p1, v1, p2, v2;
            full.CalcSatPosition(prn, t, p1, v1);
            if (!full.PSisOK) continue;
            half.CalcSatPosition(prn, t, p2, v2);
            ASSERT_TRUE(half.PSisOK);
            const double err = static_cast<double>(
                xyz(p1.GetX() - p2.GetX(), p1.GetY() - p2.GetY(), p1.GetZ() - p2.GetZ()).GetLength());
            double& worst = (i < 12 || i > 83) ? worstEnds : worstInside;
            worst = std::max(worst, err);
        }
    }
    EXPECT_LT(worstInside, 0.02);
    EXPECT_LT(worstEnds, 3.0);

    // PG26 carries the bad-clock value at 05:45 (a 60-character line, about 1 s): the position stays.
    mjd tb(57096, 5 * 3600.0L + 45 * 60.0L);
    full.CalcSatPosition(26, tb, pos, vel);
    EXPECT_TRUE(full.PSisOK);
    EXPECT_FALSE(full.DTisOK);
    EXPECT_NEAR(static_cast<double>(pos.GetX()), -18962877.851, 1e-6);

    // Light-time range from CN00 (its RINEX header position) to G01 at 12:00: the satellite is
    // 20000 - 33000 km away (above or below the horizon) and the result satisfies the light-time equation.
    xyz rec(2874042.8280L, -5356829.5000L, 1923453.4320L);
    mjd t(57096, 43200.0L);
    for (unsigned short prn = 1; prn <= 32; ++prn) {
        const long double range = full.CalcSatPosition(prn, t, rec, pos, vel);
        if (!full.PSisOK) continue;
        EXPECT_GT(range, 1.9e7L);
        EXPECT_LT(range, 3.3e7L);
        mjd te = t;
        te += -range / kC;
        xyzt p2, v2;
        full.CalcSatPosition(prn, te, p2, v2);
        EXPECT_NEAR(static_cast<double>((rec.RotateZ(range / kC * kOmega) - p2).GetLength()), static_cast<double>(range), 1e-4);
    }
}

TEST(GNSSpEphReal, FirstRecordsOfEveryFile) {
    struct Row {
        const char* file;
        long epochs;
        short sats;
        unsigned short first;  // first satellite of the header list
        double x;              // its first X (km), as tabulated
    };
    const Row rows[] = {
        {"delf-2021-001/igs21385.sp3", 96, 32, 1, 13686.913694},
        {"glonass-2009-091/igl15253.sp3", 96, 18, 102, 9675.793281},
        {"glonass-2009-091/esa15253.sp3", 96, 48, 32, -8588.723867},
        {"arl1-2015-200/test_input_sp3_nav_2015_200.sp3", 288, 31, 1, 18829.174521},
    };
    for (const Row& r : rows) {
        GNSSpEph e;
        if (!ReadShared(e, r.file)) GTEST_SKIP() << "shared data set absent";
        EXPECT_EQ(e.GetNEpoch(), r.epochs) << r.file;
        EXPECT_EQ(e.GetNSatList(), r.sats) << r.file;
        EXPECT_EQ(e.GetSatList(0), static_cast<short>(r.first)) << r.file;
        xyzt pos, vel;
        mjd t = e.GetEpoch(0);
        e.CalcSatPosition(r.first, t, pos, vel);
        EXPECT_TRUE(e.PSisOK) << r.file;
        EXPECT_NEAR(static_cast<double>(pos.GetX()), 1000 * r.x, 1e-6) << r.file;
    }
}

TEST(GNSSpEphReal, GlonassFromTwoCentresAgree) {
    GNSSpEph a, b;
    if (!ReadShared(a, "glonass-2009-091/igl15253.sp3") || !ReadShared(b, "glonass-2009-091/esa15253.sp3"))
        GTEST_SKIP() << "shared data set absent";
    EXPECT_EQ(a.GetNSatList(), 18);
    EXPECT_EQ(b.GetNSatList(), 48);
    // R01 is in neither file.
    xyzt pos, vel;
    mjd t(54922, 40000.0L);
    a.CalcSatPosition(101, t, pos, vel);
    EXPECT_FALSE(a.PSisOK);
    xyz rec(4027894.0L, 307045.6L, 4919474.9L);
    EXPECT_EQ(b.CalcSatPosition(101, t, rec, pos, vel), -1.0L);
    // The GLONASS satellites of the IGS combination and of the ESA orbit agree within decimetres,
    // though the mixed file lists them in another order among the GPS satellites.
    int compared = 0;
    for (long double sec : {1234.0L, 40000.0L, 80000.0L}) {
        mjd te(54922, sec);
        for (short j = 0; j < a.GetNSatList(); ++j) {
            const unsigned short sat = static_cast<unsigned short>(a.GetSatList(j));
            xyzt p1, v1, p2, v2;
            a.CalcSatPosition(sat, te, p1, v1);
            b.CalcSatPosition(sat, te, p2, v2);
            if (!a.PSisOK || !b.PSisOK) continue;
            ++compared;
            EXPECT_LT(static_cast<double>(
                          xyz(p1.GetX() - p2.GetX(), p1.GetY() - p2.GetY(), p1.GetZ() - p2.GetZ()).GetLength()),
                      0.5)
                << sat << " " << static_cast<double>(sec);
        }
    }
    EXPECT_GT(compared, 40);
}

TEST(GNSSpEphReal, Sp3aVelocitiesAgreeWithTheFile) {
    GNSSpEph e;
    if (!ReadShared(e, "arl1-2015-200/test_input_sp3_nav_2015_200.sp3")) GTEST_SKIP() << "shared data set absent";
    const std::string path = SharedData("arl1-2015-200/test_input_sp3_nav_2015_200.sp3");
    EXPECT_EQ(e.GetVersion(), 'a');
    EXPECT_EQ(e.GetFlag(), 'V');
    EXPECT_EQ(e.GetNEpoch(), 288);
    EXPECT_EQ(e.GetNSatList(), 31);
    // The file's own velocity records (dm/s) against the derivative of the interpolating polynomial,
    // at a node in the middle and in the first block: within a few mm/s.
    LineReader in(path);
    std::string line;
    long block = -1;
    int checked = 0;
    while (in.Next(line)) {
        if (line[0] == '*') ++block;
        if (line[0] != 'V' || (block != 0 && block != 150)) continue;
        const unsigned short prn = static_cast<unsigned short>(ToInt(line.substr(2, 2)));
        xyzt pos, vel;
        mjd t = e.GetEpoch(block);
        e.CalcSatPosition(prn, t, pos, vel);
        ASSERT_TRUE(e.PSisOK) << prn;
        EXPECT_NEAR(static_cast<double>(vel.GetX()), 0.1 * static_cast<double>(ToLongDouble(line.substr(4, 14))), 5e-3) << prn;
        EXPECT_NEAR(static_cast<double>(vel.GetY()), 0.1 * static_cast<double>(ToLongDouble(line.substr(18, 14))), 5e-3) << prn;
        EXPECT_NEAR(static_cast<double>(vel.GetZ()), 0.1 * static_cast<double>(ToLongDouble(line.substr(32, 14))), 5e-3) << prn;
        ++checked;
    }
    EXPECT_EQ(checked, 62);
}

}  // namespace
