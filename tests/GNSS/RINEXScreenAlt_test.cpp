// Alternative arc screenings (code minus phase, linear L4, Melbourne-Wuebbena splitting) and the clock and
// millisecond-jump corrections of the observation store, on small files crafted here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GNSS/AmbArcRecord.h"
#include "GNSS/GNSSc.h"
#include "GNSS/RINEXTestSupport.h"
#include "matrix/matrix.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

// One satellite at one epoch: its field (e.g. "G01") and a value per observation type (0 = blank).
struct SatObs {
    std::string id;
    std::vector<double> v;
};
struct EpochObs {
    double sec;  // second of the day, 2015-03-15
    std::vector<SatObs> sats;
};

// A RINEX 2 observation file of 30-second data (INTERVAL 30 unless left out), at most twelve satellites
// per epoch.
std::string MakeRinex(const std::vector<std::string>& types, const std::vector<EpochObs>& epochs,
                      bool withInterval = true) {
    std::string t = MinimalHeader(types, withInterval ? HeaderLine("    30.000", "INTERVAL") : "");
    for (const EpochObs& e : epochs) {
        const int h = static_cast<int>(e.sec / 3600), m = static_cast<int>((e.sec - 3600 * h) / 60);
        std::vector<std::string> ids;
        for (const SatObs& so : e.sats) ids.push_back(so.id);
        t += EpochLine(15, 3, 15, h, m, e.sec - 3600 * h - 60 * m, '0', ids);
        for (const SatObs& so : e.sats) {
            std::vector<std::string> fields;
            for (double v : so.v) fields.push_back(Field(v));
            t += ObsLines(fields);
        }
    }
    return t;
}

// A store read from crafted text, with its ambiguity-arc file in the same temporary directory.
struct Screened {
    TempDir dir;
    Store s;
    std::string arcFile = dir.file("Ambiq.b");
    explicit Screened(const std::string& text) {
        ReadText(s, dir, text);
        s.d.SetAmbFile(arcFile);
    }
    // Elevations of 1 rad for every record.
    matrix<long double> Elev() { return matrix<long double>(s.d.GetNObs(), 1, 1.0L); }
    long double Value(const char* column, long k) { return RINEXTestAccess::col(s.d, column)(k).GetObs(); }
};

struct Arc {
    int sat;
    long firstEpoch, firstRecord, lastEpoch, count;
    bool operator==(const Arc& o) const {
        return sat == o.sat && firstEpoch == o.firstEpoch && firstRecord == o.firstRecord &&
               lastEpoch == o.lastEpoch && count == o.count;
    }
};
std::ostream& operator<<(std::ostream& os, const Arc& a) {
    return os << "{" << a.sat << ", " << a.firstEpoch << ", " << a.firstRecord << ", " << a.lastEpoch << ", "
              << a.count << "}";
}

std::vector<Arc> ReadArcs(const std::string& path) {
    EXPECT_EQ(ReadWholeFile(path).size() % AmbArcRecord::Size, 0u);
    std::ifstream in(path, std::ios::binary);
    std::vector<Arc> arcs;
    for (AmbArcRecord r; ReadAmbArcRecord(in, r);)
        arcs.push_back({r.sat, r.firstEpoch, r.firstRecord, r.lastEpoch, r.nRecords});
    return arcs;
}

void WriteArcs(const std::string& path, const std::vector<Arc>& arcs) {
    std::ofstream out(path, std::ios::binary);
    for (const Arc& a : arcs) {
        AmbArcRecord r;
        r.sat = static_cast<std::int16_t>(a.sat);
        r.firstEpoch = static_cast<std::int32_t>(a.firstEpoch);
        r.firstRecord = static_cast<std::int32_t>(a.firstRecord);
        r.lastEpoch = static_cast<std::int32_t>(a.lastEpoch);
        r.nRecords = static_cast<std::int32_t>(a.count);
        WriteAmbArcRecord(out, r);
    }
}

std::string Sat(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "G%02d", n);
    return b;
}

// L1 and L2 in cycles for an L4 of 1 m plus `l4` metres (never 0, which would be missing) with a fixed L2.
SatObs L4Obs(const std::string& id, long double l4) {
    const long double l2 = 50000000.0L;
    return {id, {static_cast<double>((1.0L + l4 + GNSSc::lamb2 * l2) / GNSSc::lamb1), static_cast<double>(l2)}};
}

}  // namespace

// Linear L4 screening with the default limits (0.03 m, 0.01 m) on 30-second data: dL4Max 0.085 m,
// the second-difference limit 0.065 m.
TEST(RINEXScreenL4Linear, ArcsFromStretchesStartTestAndCycleSlips) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 40; ++i) {
        EpochObs e{30.0 * i, {}};
        e.sats.push_back(L4Obs(Sat(1), 0.01L * i));                                 // linear: one arc
        e.sats.push_back(L4Obs(Sat(2), 0.01L * i + (i >= 20 ? 0.2L : 0)));          // slip at 20
        if (i == 10)
            e.sats.push_back({Sat(3), {0, 50000000.0}});                            // no L4 at 10
        else
            e.sats.push_back(L4Obs(Sat(3), 0.01L * i));
        e.sats.push_back(L4Obs(Sat(4), 0.01L * i + (i == 0 ? 0.5L : 0)));           // first value off the line
        e.sats.push_back(L4Obs(Sat(5), 0.01L * i + (i >= 30 ? 0.2L : 0)));          // slip too late for a 2nd arc
        epochs.push_back(e);
    }
    Screened st(MakeRinex({"L1", "L2"}, epochs));
    st.s.d.SetLC_L4();
    matrix<long double> elev = st.Elev();
    long nAmb = -1;
    st.s.d.ScreenL4Linear(elev, 0.0L, 15, 0.03L, 0.01L, nAmb);

    const long r = 5;  // records per epoch
    const std::vector<Arc> expected = {{1, 0, 0, 39, 40},        {2, 0, 0, 19, 20},          {2, 20, 20 * r, 39, 20},
                                       {3, 11, 11 * r, 39, 29},  {4, 1, 1 * r, 39, 39},      {5, 0, 0, 29, 30}};
    EXPECT_EQ(ReadArcs(st.arcFile), expected);
    EXPECT_EQ(nAmb, 6);
}

TEST(RINEXScreenL4Linear, GapInTimeEndsTheStretch) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 40; ++i) epochs.push_back({30.0 * i + (i >= 20 ? 30.0 : 0), {L4Obs(Sat(1), 0.01L * i)}});
    Screened st(MakeRinex({"L1", "L2"}, epochs));
    st.s.d.SetLC_L4();
    matrix<long double> elev = st.Elev();
    long nAmb = -1;
    st.s.d.ScreenL4Linear(elev, 0.0L, 15, 0.03L, 0.01L, nAmb);
    EXPECT_EQ(ReadArcs(st.arcFile), (std::vector<Arc>{{1, 0, 0, 19, 20}, {1, 20, 20, 39, 20}}));
    EXPECT_EQ(nAmb, 2);
}

TEST(RINEXScreenAlt, WithoutTheirColumnTheScreeningsWriteNoArcs) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 20; ++i) epochs.push_back({30.0 * i, {L4Obs(Sat(1), 0.01L * i)}});
    Screened st(MakeRinex({"L1", "L2"}, epochs));  // neither L4 nor CL1 formed
    matrix<long double> elev = st.Elev();
    for (int which = 0; which < 2; ++which) {
        WriteArcs(st.arcFile, {{9, 0, 0, 5, 6}});  // a stale file
        long nAmb = -1;
        if (which == 0)
            st.s.d.ScreenL4Linear(elev, 0.0L, 15, 0.03L, 0.01L, nAmb);
        else
            st.s.d.ScreenCL1(elev, 0.0L, 15, 10.0L, nAmb);
        EXPECT_EQ(nAmb, 0);
        EXPECT_EQ(ReadWholeFile(st.arcFile), "");
    }
}

TEST(RINEXScreenAlt, ArcFileErrors) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 20; ++i) epochs.push_back({30.0 * i, {L4Obs(Sat(1), 0.01L * i)}});
    Screened st(MakeRinex({"C1", "P2", "L1", "L2"}, epochs));
    st.s.d.SetLC_L4();
    st.s.d.SetLC_MW(true);
    matrix<long double> elev = st.Elev();
    const std::string frame = "\n#### RINEXData: Error -> AMBIGUITY ARC FILE CAN NOT BE %s! ####\n"
                              "     Exiting RINEXData ... \n";
    auto expectFrame = [&](const Captured& c, const char* what) {
        char buf[160];
        std::snprintf(buf, sizeof buf, frame.c_str(), what);
        EXPECT_EQ(c.status, 1);
        EXPECT_EQ(c.out, buf);
    };
    // Fewer records in the file than the screening is told to split.
    WriteArcs(st.arcFile, {{1, 0, 0, 19, 20}});
    expectFrame(RunCaptured([&] {
                    long nAmb = 2;
                    st.s.d.ScreenMW(0.05L, 5, nAmb);
                }),
                "READ");
    st.s.d.SetAmbFile("/nonexistent-dir/Ambiq.b");
    expectFrame(RunCaptured([&] {
                    long nAmb = 0;
                    st.s.d.ScreenL4Linear(elev, 0.0L, 15, 0.03L, 0.01L, nAmb);
                }),
                "WRITTEN");
    expectFrame(RunCaptured([&] {
                    long nAmb = 0;
                    st.s.d.ScreenCL1(elev, 0.0L, 15, 10.0L, nAmb);
                }),
                "WRITTEN");
}

// Code minus phase: a jump above lambda1 times lam1Mult (1.9 m with 10) starts a new arc.
TEST(RINEXScreenCL1, JumpLimitShortArcsAndSatellitesWithoutWavelength) {
    auto obs = [](const std::string& id, int i, double cl1) {
        const double l1 = 1000.0 + i;
        return SatObs{id, {static_cast<double>(20000000.0L + GNSSc::lamb1 * l1 + cl1), l1}};
    };
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 40; ++i) {
        EpochObs e{30.0 * i, {}};
        e.sats.push_back(obs(Sat(1), i, i >= 20 ? 5.0 : 0.0));   // split at 20
        e.sats.push_back(obs(Sat(2), i, i >= 20 ? 1.5 : 0.0));   // within the limit
        e.sats.push_back(obs(Sat(3), i, i >= 35 ? 5.0 : 0.0));   // last arc of 5 records: dropped
        e.sats.push_back(obs("R25", i, 0.0));                     // no slot wavelength: no arcs
        epochs.push_back(e);
    }
    Screened st(MakeRinex({"C1", "L1"}, epochs));
    st.s.d.SetLC_CL1();
    matrix<long double> elev = st.Elev();
    // G02 at epoch 7 at the mask: not accepted; the 60 s to its next accepted record then ends the arc,
    // and the 7 records before are too few.
    elev(4 * 7 + 1) = 0.0L;
    long nAmb = -1;
    st.s.d.ScreenCL1(elev, 0.0L, 15, 10.0L, nAmb);
    EXPECT_EQ(ReadArcs(st.arcFile),
              (std::vector<Arc>{{1, 0, 0, 19, 20}, {1, 20, 80, 39, 20}, {2, 8, 32, 39, 32}, {3, 0, 0, 34, 35}}));
    EXPECT_EQ(nAmb, 4);
}

// Melbourne-Wuebbena splitting of the arcs in the file (MinObsAmb 5).
TEST(RINEXScreenMW, CopiesSplitsAndPassesOutliersBy) {
    // L1 in cycles for a Melbourne-Wuebbena value mw (m) with C1 = P2 = 2e7 m and L2 = 1000 cycles; a blank
    // L1 when mw is 0.
    auto obs = [](const std::string& id, long double mw) {
        const long double c = 20000000.0L, l2 = 1000.0L;
        const long double l1 =
            (mw + GNSSc::LCwl2 * GNSSc::lamb2 * l2 + GNSSc::LCnl1 * c + GNSSc::LCnl2 * c) / (GNSSc::LCwl1 * GNSSc::lamb1);
        return SatObs{id, {static_cast<double>(c), static_cast<double>(c), mw == 0 ? 0.0 : static_cast<double>(l1),
                           static_cast<double>(l2)}};
    };
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 40; ++i) {
        const long double mw = 1.0L + (i % 2 ? 0.01L : -0.01L);
        EpochObs e{30.0 * i, {}};
        e.sats.push_back(obs(Sat(1), mw));
        e.sats.push_back(obs(Sat(2), mw + (i >= 20 ? 3.0L : 0)));               // a jump at 20
        e.sats.push_back(obs(Sat(3), mw + (i == 10 ? 3.0L : 0)));               // one outlier at 10
        e.sats.push_back(obs(Sat(4), mw));
        e.sats.push_back(obs(Sat(5), i == 21 ? 0 : mw + (i >= 20 ? 3.0L : 0)));  // a jump, then a gap
        epochs.push_back(e);
    }
    Screened st(MakeRinex({"C1", "P2", "L1", "L2"}, epochs));
    st.s.d.SetLC_MW(true);

    const long r = 5;  // records per epoch
    const std::vector<Arc> arcs = {{1, 0, 0, 39, 40}, {2, 0, 0, 39, 40}, {3, 0, 0, 39, 40}, {4, 5, 5 * r, 5, 1},
                                   {5, 0, 0, 39, 39}};
    WriteArcs(st.arcFile, arcs);
    long nAmb = 5;
    st.s.d.ScreenMW(10.0L, 5, nAmb);
    // RMS 10 m: every arc scatters less than allowed and is copied.
    EXPECT_EQ(ReadArcs(st.arcFile), arcs);
    EXPECT_EQ(nAmb, 5);

    WriteArcs(st.arcFile, arcs);
    nAmb = 5;
    st.s.d.ScreenMW(0.05L, 5, nAmb);
    // RMS 0.05 m: G01 is still copied; G02 is split at its 3 m jump; G03 keeps one part, its outlier passed
    // by; G04 has a single value and is copied; G05 is split as G02, the missing value after the jump passed
    // over for the next present one. A part's count is its running count less one, and the first part's
    // first value is counted twice.
    EXPECT_EQ(ReadArcs(st.arcFile), (std::vector<Arc>{{1, 0, 0, 39, 40},
                                                      {2, 0, 0, 19, 20},
                                                      {2, 20, 20 * r, 39, 19},
                                                      {3, 0, 0, 39, 39},
                                                      {4, 5, 5 * r, 5, 1},
                                                      {5, 0, 0, 19, 20},
                                                      {5, 20, 20 * r, 39, 18}}));
    EXPECT_EQ(nAmb, 7);
}

TEST(RINEXScreenMW, WithoutMWTheArcFileStays) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 5; ++i) epochs.push_back({30.0 * i, {L4Obs(Sat(1), 0)}});
    Screened st(MakeRinex({"L1", "L2"}, epochs));
    WriteArcs(st.arcFile, {{1, 0, 0, 4, 5}});
    const std::string before = ReadWholeFile(st.arcFile);
    long nAmb = 1;
    st.s.d.ScreenMW(0.05L, 5, nAmb);
    EXPECT_EQ(nAmb, 1);
    EXPECT_EQ(ReadWholeFile(st.arcFile), before);
}

// Epochs moved onto the 30 s grid, codes by the same distance in metres, phases unchanged.
TEST(RINEXCorr4ClockError, MovesEpochsAndCodes) {
    auto rec = [](double c) { return SatObs{Sat(1), {c, c + 1.0, c + 3.0, 100000000.0, 80000000.0}}; };
    Screened st(MakeRinex({"C1", "P1", "P2", "L1", "L2"},
                          {{29.9995, {rec(20000000.0)}}, {60.0, {rec(20000100.0)}}, {90.0005, {rec(20000200.0)}}}));
    st.s.d.Corr4ClockError();
    const long double shift[3] = {0.0005L * 299792458.0L, 0.0L, -0.0005L * 299792458.0L};  // m
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<double>(RINEXTestAccess::epoch(st.s.d)(i).GetSecond()), 30.0 * (i + 1), 1e-9);
        const long double c = 20000000.0L + 100.0L * i + shift[i];
        EXPECT_NEAR(static_cast<double>(st.Value("C1", i)), static_cast<double>(c), 1e-6);
        EXPECT_NEAR(static_cast<double>(st.Value("P1", i)), static_cast<double>(c + 1), 1e-6);
        EXPECT_NEAR(static_cast<double>(st.Value("P2", i)), static_cast<double>(c + 3), 1e-6);
        EXPECT_EQ(st.Value("L1", i), 100000000.0L);
        EXPECT_EQ(st.Value("L2", i), 80000000.0L);
    }
}

TEST(RINEXCorr4ClockError, NothingWithoutAnInterval) {
    // One epoch and no INTERVAL record: the interval stays unset.
    Screened st(MakeRinex({"C1", "L1"}, {{29.9995, {{Sat(1), {20000000.0, 100000000.0}}}}}, false));
    const long double before = RINEXTestAccess::epoch(st.s.d)(0).GetSecond();
    st.s.d.Corr4ClockError();
    EXPECT_EQ(RINEXTestAccess::epoch(st.s.d)(0).GetSecond(), before);
    EXPECT_EQ(st.Value("C1", 0), 20000000.0L);
}

// A receiver whose codes jump by +1 ms at epoch 5 and back by 1 ms at epoch 8: two jumps, the phases of
// epochs 5 to 7 move by one millisecond of light travel (1575420 L1 and 1227600 L2 cycles).
TEST(RINEXCorrMSJumps, DetectsEachJumpOnceWithItsSign) {
    const double cms = 299792.458;
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 10; ++i) {
        EpochObs e{30.0 * i, {}};
        for (int s = 1; s <= 3; ++s) {
            const long double range = 20000000.0L + 100.0L * i + 1000.0L * s;
            const double jump = (i >= 5 && i < 8) ? cms : 0.0;
            e.sats.push_back({Sat(s), {static_cast<double>(range) + jump, static_cast<double>(range / GNSSc::lamb1),
                                       static_cast<double>(range / GNSSc::lamb2)}});
        }
        epochs.push_back(e);
    }
    const std::string text = MakeRinex({"C1", "L1", "L2"}, epochs);
    Screened orig(text), st(text);
    long nJumps = -1;
    st.s.d.CorrMSJumps(nJumps);
    EXPECT_EQ(nJumps, 2);
    for (long k = 0; k < 30; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const bool moved = k >= 15 && k < 24;
        EXPECT_EQ(st.Value("C1", k), orig.Value("C1", k));
        EXPECT_NEAR(static_cast<double>(st.Value("L1", k) - orig.Value("L1", k)), moved ? 1575420.0 : 0.0, 1e-6);
        EXPECT_NEAR(static_cast<double>(st.Value("L2", k) - orig.Value("L2", k)), moved ? 1227600.0 : 0.0, 1e-6);
    }
}

TEST(RINEXCorrMSJumps, NothingWithoutC1) {
    std::vector<EpochObs> epochs;
    for (int i = 0; i < 4; ++i)
        epochs.push_back({30.0 * i, {{Sat(1), {20000000.0 + (i >= 2 ? 299792.458 : 0), 105000000.0 + 525.0 * i}}}});
    Screened st(MakeRinex({"P2", "L1"}, epochs));
    long nJumps = -1;
    st.s.d.CorrMSJumps(nJumps);
    EXPECT_EQ(nJumps, 0);
    EXPECT_EQ(st.Value("L1", 3), 105000000.0L + 525.0L * 3);
}
