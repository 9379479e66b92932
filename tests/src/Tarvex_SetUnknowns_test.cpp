/*
 * Checks how the unknowns of the estimation are numbered: differential code biases first, then
 * phase ambiguities, then the ionosphere intervals, with constraint rows after all of them.
 * CodeRun passes made-up code records through the combination step, because the bias unknowns
 * depend on how many combined values exist. IonoRun stores nothing but epochs, which is all the
 * interval splitting needs. The last tests cover the scratch file that carries the intervals and
 * the byte layout of its records.
 */
#include "src/Tarvex_SetUnknowns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "PROGINC/cfilef.h"
#include "src/CombinationStepsSupport.h"
#include "src/IonoIntervalRecord.h"
#include "src/Tarvex_SetLinearCombinations.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// ---- DCB and ambiguity unknowns ----

// n epochs of the given records, read and combined for code.
struct CodeRun {
    TempDir dir;
    TarvexRun run;
    // The reference binds to a member of run, so run has to be declared before it.
    TarvexC& gc = run.gc;
    CodeRun(const std::vector<std::string>& types, int n,
            const std::function<std::vector<SatRec>(int)>& recs) {
        ReadObs(run, dir, ObsFile(types, n, 30, recs));
        // The code flag has to be set before the combination step, which forms the code
        // differences only when it is on. Both systems are switched on here; a test that wants one
        // left out clears its flag after construction and before SetUnknowns.
        A::ifCodeObs(gc) = true;
        A::isGPS(gc) = true;
        A::isGLN(gc) = true;
        SetLinearCombinations(gc);
    }
};

// Each epoch holds one G07 record, so the number of epochs is also the number of GPS records. With
// 10 epochs the store has 20 records in all and still yields no bias, which shows that the R03
// records are left out of the count.
TEST(SetUnknowns, ReceiverDCBNeedsMoreThanTenGPSRecords) {
    struct Case {
        int gps;
        std::vector<std::string> types;
        bool p1c1, p2c1;
        // An index of -1 means that the unknown does not exist. P2-C1 takes index 1 when P1-C1
        // holds index 0, and moves up to 0 when P1-C1 is absent.
        long ixP2C1;
    } cases[] = {
        {10, {"C1", "P1", "P2"}, false, false, -1},
        {11, {"C1", "P1", "P2"}, true, true, 1},
        {11, {"C1", "P2"}, false, true, 0},  // no P1: the P2-C1 DCB alone, at index 0
    };
    for (const Case& c : cases) {
        // Each epoch also has a GLONASS record, which does not count.
        CodeRun r(c.types, c.gps, [&](int) {
            std::vector<double> v;
            // The codes are spaced 2 m apart so that no difference is zero, since a zero
            // combination counts as missing. For C1, P1, P2 this gives P1-C1 = 2 and P2-C1 = 4.
            for (std::size_t k = 0; k < c.types.size(); ++k) v.push_back(2.2e7 + 2.0 * k);
            return std::vector<SatRec>{{"G07", v}, {"R03", v}};
        });
        A::ifEstREC(r.gc) = true;
        SetUnknowns(r.gc);
        EXPECT_EQ(A::isxP1C1(r.gc), c.p1c1) << c.gps;
        EXPECT_EQ(A::isxP2C1(r.gc), c.p2c1) << c.gps;
        EXPECT_EQ(A::ixP1C1(r.gc), c.p1c1 ? 0 : -1);
        EXPECT_EQ(A::ixP2C1(r.gc), c.ixP2C1);
        EXPECT_EQ(A::NUnkDCB(r.gc), c.p1c1 + c.p2c1);
        EXPECT_EQ(A::NUnk(r.gc), c.p1c1 + c.p2c1);
        EXPECT_EQ(A::Nall(r.gc).NRow(), c.p1c1 + c.p2c1);
    }
}

// G01 complete; G02 with P1 at two epochs only; R01 and R02 complete; three epochs.
std::vector<SatRec> SatelliteRecords(int i) {
    return {{"G01", {2.1e7, 2.1e7 + 1, 2.1e7 + 5}},
            {"G02", {2.2e7, i == 2 ? 0.0 : 2.2e7 + 1, 2.2e7 + 5}},
            {"R01", {2.3e7, 2.3e7 + 1, 2.3e7 + 5}},
            {"R02", {2.4e7, 2.4e7 + 1, 2.4e7 + 5}}};
}

TEST(SetUnknowns, SatelliteDCBsThenAmbiguities) {
    // The body runs in a child so that its standard error can be compared, and gtest failures
    // recorded there would not reach the parent. Each check therefore ends the child with its own
    // status: 12, for example, points to the row of satellite 101.
    Captured c = RunCaptured([] {
        CodeRun r({"C1", "P1", "P2"}, 3, SatelliteRecords);
        TarvexC& gc = r.gc;
        A::verbose(gc) = true;
        A::ifEstGPS(gc) = true;
        A::ifEstGLN(gc) = true;
        A::ifPhaseObs(gc) = true;
        A::nAmb(gc) = 2;  // as the ambiguity step left them
        SetUnknowns(gc);
        // Satellite list 1, 2, 101, 102; columns P1-C1, P2-C1. G02 has only 2 P1-C1 values.
        const long want[4][2] = {{0, 1}, {-1, 2}, {3, 5}, {4, 6}};
        // Numbering goes by system, then by combination, then by satellite: GPS P1-C1 takes 0, GPS
        // P2-C1 takes 1 and 2, GLONASS P1-C1 takes 3 and 4, GLONASS P2-C1 takes 5 and 6. The
        // ambiguities follow at 7 and 8, giving 9 unknowns. Two values are too few for a satellite
        // bias, while three are enough.
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 2; ++k)
                if (A::ixbSAT(gc)(j, k) != want[j][k]) std::exit(10 + j);
        if (A::ixAmb(gc)(0) != 7 || A::ixAmb(gc)(1) != 8) std::exit(20);
        if (A::NUnk(gc) != 9 || A::Nall(gc).NRow() != 9 || A::Nall(gc).NCol() != 9 || A::tall(gc).NRow() != 9)
            std::exit(21);
        if (A::ObsPerUnk(gc).NRow() != 9 || A::xbSAT(gc).NRow() != 4 || A::xbSAT(gc).NCol() != 2)
            std::exit(22);
        if (A::xION(gc).NRow() != 0 || A::nIonoConst(gc) != 0) std::exit(23);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(
        c.err,
        "Tarvo::SetUnknowns(): SETTING UNKNOWNS IN ESTIMATION!\n"
        "Tarvo::SetUnknowns():         GPS satellite differential code biases:  #P1C1    1    #P2C1    2\n"
        "Tarvo::SetUnknowns():         GLONASS satellite differential code biases:  #P1C1    2    #P2C1    "
        "2\n"
        "Tarvo::SetUnknowns():         FINAL:    xR_P1C1[0]  xR_P2C1[0]  xG_P1C1[1]  xG_P2C1[2]  xR_P1C1[2]"
        "  xR_P2C1[2]  xAMB[2]  xION[0]\n"
        "Tarvo::SetUnknowns():                   DCB[7]  AMB[2]  ION[0]  ->  #UNK: 9\n");
}

TEST(SetUnknowns, SystemsNotProcessedGetNoSatelliteDCBs) {
    CodeRun r({"C1", "P1", "P2"}, 3, SatelliteRecords);
    // GLONASS values were already combined, so only this flag keeps R01 and R02 out. What remains
    // is one P1-C1 bias for G01 and two P2-C1 biases, three in all.
    A::isGLN(r.gc) = false;
    A::ifEstGPS(r.gc) = true;
    A::ifEstGLN(r.gc) = true;
    SetUnknowns(r.gc);
    EXPECT_EQ(A::nP1C1g(r.gc), 1);
    EXPECT_EQ(A::nP1C1r(r.gc), 0);
    EXPECT_EQ(A::ixbSAT(r.gc)(2, 0), -1);
    EXPECT_EQ(A::NUnkDCB(r.gc), 3);
}

TEST(SetUnknowns, ReceiverDCBProgressLine) {
    Captured c = RunCaptured([] {
        CodeRun r({"C1", "P1", "P2"}, 11, [](int) {
            return std::vector<SatRec>{{"G07", {2.2e7, 2.2e7, 2.2e7 + 3}}};
        });
        A::verbose(r.gc) = true;
        A::ifEstREC(r.gc) = true;
        SetUnknowns_RecGPSDCB(r.gc);
    });
    // P1 equals C1 here: P1-C1 is 0, which counts as missing, so only the P2-C1 DCB is estimated.
    EXPECT_EQ(c.err, "Tarvo::SetUnknowns():         Receiver GPS differential code biases: P2C1-DCB [0]\n");
}

// ---- ionosphere intervals ----

// A run whose store holds only the epochs at the given seconds (from 2015-03-15 0h), with the ION unknowns.
struct IonoRun {
    TempDir dir;
    // The scratch file is named relative to the current directory, so the run has to work inside
    // dir. Being declared after dir, cd is also destroyed before it.
    ScopedChdir cd{dir.path()};
    TarvexRun run;
    TarvexC& gc = run.gc;
    IonoRun(const std::vector<double>& seconds, long double interval, int unkPerInterval = 2) {
        run.rnxd.SetNRecords(seconds.size(), 0);
        R::epoch(run.rnxd).Resize(static_cast<long>(seconds.size()));
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            mjd t(57096, 0);
            t += static_cast<long double>(seconds[i]);
            R::epoch(run.rnxd)(static_cast<long>(i)) = t;
        }
        A::ifEstION(gc) = true;
        // Two unknowns per interval are the delay and its rate; four add the gradients, so the
        // flag and the count have to agree.
        A::ifEstIGrad(gc) = unkPerInterval == 4;
        A::NIonUnkT(gc) = unkPerInterval;
        A::IonoInterval(gc) = interval;
    }
    // Returns the first and last epoch index of each interval, both inclusive.
    std::vector<std::pair<long, long>> Intervals() {
        std::vector<std::pair<long, long>> v;
        for (long k = 0; k < A::nIono(gc); ++k)
            v.push_back({A::IonoEstInd(gc)(k, 0), A::IonoEstInd(gc)(k, 1)});
        return v;
    }
};

// The last value is from + (n - 1) * step: Grid(10, 30) ends at 270, so a second grid starting at
// 270 + 700 leaves a step of exactly 700 s between the two.
std::vector<double> Grid(int n, double step, double from = 0) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(from + i * step);
    return t;
}

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Ranges = std::vector<std::pair<long, long>>;

// An interval includes the epoch that lies exactly 3600 s after its start, so it spans 121 epochs
// and the next one starts at 121. The 24th starts at 23 * 121 = 2783 and keeps the remaining 97
// epochs.
TEST(SetIonoIntervals, FullDayAtThirtySeconds) {
    IonoRun r(Grid(2880, 30), 3600);
    SetUnknowns(r.gc);
    Ranges iv = r.Intervals();
    ASSERT_EQ(iv.size(), 24u);
    EXPECT_EQ(iv[0], std::make_pair(0L, 120L));
    EXPECT_EQ(iv[1], std::make_pair(121L, 241L));
    EXPECT_EQ(iv[22], std::make_pair(2662L, 2782L));
    EXPECT_EQ(iv[23], std::make_pair(2783L, 2879L));
    EXPECT_EQ(A::nIonoConst(r.gc), 23);
    EXPECT_EQ(A::nIonoUnk(r.gc), 48);
    EXPECT_EQ(A::NUnk(r.gc), 48);
    // The matrix has a row for each unknown and each constraint, 71 here, while NUnk and ObsPerUnk
    // stay at the 48 real unknowns.
    ASSERT_EQ(A::Nall(r.gc).NRow(), 48 + 23);
    EXPECT_EQ(A::tall(r.gc).NRow(), 48 + 23);
    EXPECT_EQ(A::xION(r.gc).NRow(), 24);
    EXPECT_EQ(A::ObsPerUnk(r.gc).NRow(), 48);
    // Constraint 0 ties a0(0) + a1(0) dt - a0(1) = 0, dt = 121 epochs of 30 s in hours; symmetric.
    const SparseMatrix& N = A::Nall(r.gc);
    EXPECT_EQ(N(48, 0), 1.0L);
    EXPECT_NEAR(D(N(48, 1)), 121 * 30 / 3600.0, 1e-15);
    EXPECT_EQ(N(48, 2), -1.0L);
    EXPECT_EQ(N(0, 48), 1.0L);
    EXPECT_EQ(N(1, 48), N(48, 1));
    EXPECT_EQ(N(2, 48), -1.0L);
    EXPECT_EQ(N(48, 3), 0.0L);
    EXPECT_EQ(N(70, 46), -1.0L);  // the last constraint ends on a0 of the last interval
    EXPECT_EQ(N(48, 48), 0.0L);
    // The scratch file is gone.
    EXPECT_FALSE(FileExists(r.dir.file("Iono.int")));
}

TEST(SetIonoIntervals, SplittingRules) {
    // Worked example for the joining rule: of 130 epochs, 0 to 120 fill one interval, and the 240
    // s left from 121 to 129 are below a quarter of 3600 s, so the result is {0, 129}. Splitting
    // at a gap and tying neighbours are separate decisions: a 601 s step does not split a segment,
    // yet it already prevents the tie that a 600 s step still gets.
    struct Case {
        const char* what;
        std::vector<double> t;
        long double interval;
        Ranges want;
        long constraints;
    } cases[] = {
        {"3000 s: the last piece of 1530 s keeps its own interval", Grid(2880, 30), 3000, {}, 28},
        {"a piece shorter than a quarter joins the interval before it", Grid(130, 30), 3600, {{0, 129}}, 0},
        {"a gap of 700 s splits and the two sides are not tied",
         Join(Grid(10, 30), Grid(10, 30, 270 + 700)),
         3600,
         {{0, 9}, {10, 19}},
         0},
        {"a step of exactly 601 s does not split, and its intervals are not tied",
         Join(Grid(10, 30), Grid(10, 30, 270 + 601)),
         600,
         {{0, 9}, {10, 19}},
         0},
        {"a step of 600 s: tied", Join(Grid(10, 30), Grid(10, 30, 270 + 600)), 600, {{0, 9}, {10, 19}}, 1},
        {"a segment of 3 epochs between two gaps gets no interval",
         Join(Join(Grid(5, 30), Grid(3, 30, 2000)), Grid(5, 30, 4000)),
         3600,
         {{0, 4}, {8, 12}},
         0},
        {"without an interval length every epoch is an interval",
         Grid(5, 30),
         0,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
         4},
        {"the step to the last epoch is never tested", Join(Grid(6, 30), {5000}), 3600, {{0, 6}}, 0},
        {"fewer than 4 epochs: no interval at all", Grid(3, 30), 3600, {}, 0},
        {"a segment shorter than a quarter interval becomes an interval by itself",
         Join(Grid(6, 30), Grid(4, 30, 3000)),
         3600,
         {{0, 5}, {6, 9}},
         0},
    };
    for (const Case& c : cases) {
        IonoRun r(c.t, c.interval);
        SetUnknowns(r.gc);
        Ranges iv = r.Intervals();
        // The full-day case leaves its expected ranges empty and is recognised by its size.
        // Intervals of 3000 s span 101 epochs, so the 29th starts at 28 * 101 = 2828; its 1530 s
        // exceed the quarter of 750 s and it stays separate.
        if (c.t.size() == 2880) {
            ASSERT_EQ(iv.size(), 29u) << c.what;
            EXPECT_EQ(iv[0], std::make_pair(0L, 100L)) << c.what;
            EXPECT_EQ(iv[28], std::make_pair(2828L, 2879L)) << c.what;
        } else {
            EXPECT_EQ(iv, c.want) << c.what;
        }
        EXPECT_EQ(A::nIonoConst(r.gc), c.constraints) << c.what;
        EXPECT_EQ(A::Nall(r.gc).NRow(), 2 * A::nIono(r.gc) + c.constraints) << c.what;
    }
}

TEST(SetIonoIntervals, GradientsAndOtherUnknowns) {
    IonoRun r(Grid(8, 30), 120, 4);
    A::nAmb(r.gc) = 3;
    A::ifPhaseObs(r.gc) = true;
    SetUnknowns(r.gc);
    // [0,4] and [5,7] (90 s is at least a quarter of 120 s), 4 unknowns each after the 3 ambiguities.
    ASSERT_EQ(r.Intervals(), (Ranges{{0, 4}, {5, 7}}));
    EXPECT_EQ(A::NUnk(r.gc), 3 + 8);
    ASSERT_EQ(A::nIonoConst(r.gc), 1);
    const SparseMatrix& N = A::Nall(r.gc);
    ASSERT_EQ(N.NRow(), 12);
    // The ambiguities hold columns 0 to 2, the first interval 3 to 6 and the second 7 to 10, so
    // the only constraint is row 11. Its time step runs from epoch 0 to epoch 5, 150 s expressed
    // in hours. Gradients take no part in the tie, hence the zero in column 5.
    EXPECT_EQ(N(11, 3), 1.0L);
    EXPECT_NEAR(D(N(11, 4)), 150 / 3600.0, 1e-15);
    EXPECT_EQ(N(11, 5), 0.0L);
    EXPECT_EQ(N(11, 7), -1.0L);  // a0 of the second interval, four columns on
    EXPECT_EQ(N(7, 11), -1.0L);
    EXPECT_EQ(A::xIGRAD(r.gc).NRow(), 2);
    EXPECT_EQ(A::ixAmb(r.gc)(2), 2);
}

TEST(SetIonoIntervals, ProgressLines) {
    Captured c = RunCaptured([] {
        IonoRun r(Grid(2880, 30), 3600);
        A::verbose(r.gc) = true;
        long ix = -1;
        // The interval step is called on its own, so its single line appears without the heading
        // and totals that SetUnknowns prints.
        SetIonoIntervals(r.gc, ix);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "Tarvo::SetUnknowns():         IONOSPHERE delay unknowns:  #intervals: 24  #unknowns: 48"
              "  #constraints: 23\n");
}

TEST(SetIonoIntervals, ScratchFileFailuresEndTheRun) {
    // A directory in the way of the scratch file.
    Captured c = RunCaptured([] {
        IonoRun r(Grid(10, 30), 3600);
        // A status of 5 separates a failed setup from the status 1 expected of the program itself.
        if (std::system(("mkdir " + r.dir.file("Iono.int")).c_str()) != 0) std::exit(5);
        SetUnknowns(r.gc);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("**** Tarvo: Error -> IONOSPHERE INTERVAL FILE Iono.int CAN NOT BE CREATED! ****"),
              std::string::npos)
        << c.err;
    // A scratch file that takes no bytes (a full device).
    if (std::filesystem::exists("/dev/full")) {
        Captured w = RunCaptured([] {
            IonoRun r(Grid(10, 30), 3600);
            // Opening the link succeeds and only the writing fails, so this reaches the second
            // message, not the first. The one short record may sit in a stream buffer until it is
            // flushed, so the failure need not show at the write call.
            std::filesystem::create_symlink("/dev/full", r.dir.file("Iono.int"));
            SetUnknowns(r.gc);
        });
        EXPECT_EQ(w.status, 1);
        EXPECT_NE(w.err.find("**** Tarvo: Error -> IONOSPHERE INTERVAL FILE Iono.int CAN NOT BE WRITTEN! ****"),
                  std::string::npos)
            << w.err;
    }
    // Reading back fewer records than were written.
    TempDir dir;
    // Twelve bytes are one record of 8 bytes and half of another, so asking for two intervals
    // fails on the second.
    const std::string path = dir.write("Iono.int", std::string(12, '\0'));
    Captured d = RunCaptured([&] {
        matrix<long> ind;
        ReadIonoIntervals(path, 2, ind);
    });
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.err.find("IONOSPHERE INTERVAL FILE " + path + " CAN NOT BE READ! ****"), std::string::npos)
        << d.err;
}

// 2783 is 0x0ADF, stored low byte first as DF 0A 00 00, and -2 in two's complement is FE FF FF FF.
// The final read finds the stream used up and has to report failure.
TEST(IonoIntervalRecord, LittleEndianBytes) {
    std::ostringstream out;
    IonoIntervalRecord rec;
    rec.first = 2783;
    rec.last = -2;
    ASSERT_TRUE(WriteIonoIntervalRecord(out, rec));
    const std::string b = out.str();
    const unsigned char want[8] = {0xDF, 0x0A, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(b.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<unsigned char>(b[i]), want[i]) << i;
    std::istringstream in(b);
    IonoIntervalRecord back;
    ASSERT_TRUE(ReadIonoIntervalRecord(in, back));
    EXPECT_EQ(back.first, 2783);
    EXPECT_EQ(back.last, -2);
    EXPECT_FALSE(ReadIonoIntervalRecord(in, back));
}

}  // namespace
