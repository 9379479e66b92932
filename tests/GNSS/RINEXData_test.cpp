#include "GNSS/RINEXData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GNSS/AmbArcRecord.h"
#include "GNSS/GLC.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSc.h"
#include "GNSS/RINEX.h"
#include "GNSS/RINEXTestSupport.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = RINEXTestAccess;

double Obs(RINEXData& d, const char* col, long k) { return static_cast<double>(A::col(d, col)(k).GetObs()); }

// One epoch of satellites G01, R01, R25, R00, E01 with C1 P1 P2 L1 L2.
std::string MixedEpoch() {
    std::string text = MinimalHeader({"C1", "P1", "P2", "L1", "L2"}) +
                       EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01", "R01", "R25", "R00", "E01", "G02"});
    for (int i = 0; i < 5; ++i)
        text += ObsLines({Field(2.0e7 + i), Field(2.0e7 + i + 0.5), Field(2.0e7 + i + 2.25), Field(1.0e8 + i),
                          Field(0.8e8 + i)});
    text += ObsLines({Field(2.0e7), Field(0), Field(2.0e7 + 1), Field(1.0e8), Field(0)});  // G02: no P1, no L2
    return text;
}

TEST(RINEXDataCombinations, CodeAndPhaseCombinationsOfTheRun) {
    TempDir dir;
    Store s;
    ReadText(s, dir, MixedEpoch());
    GLONASSc::SetFrequency(1, 0);  // slot 1, channel 1; no other slot is set
    s.d.SetLC_PC1();
    s.d.SetLC_PC4();
    s.d.SetLC_L4();
    EXPECT_TRUE(A::iPC1(s.h) && A::iPC4(s.h) && A::iL4(s.h));
    EXPECT_DOUBLE_EQ(Obs(s.d, "PC1", 0), 0.5);
    EXPECT_DOUBLE_EQ(Obs(s.d, "PC4", 0), 2.25);
    EXPECT_EQ(A::col(s.d, "PC4")(0).GetLli(), 0);
    EXPECT_TRUE(A::col(s.d, "PC1")(5).IsNull());  // G02 has no P1
    EXPECT_FALSE(A::col(s.d, "PC4")(5).IsNull());
    // L4 = lamb1 L1 - lamb2 L2 with each record's wavelengths, in metres.
    const long double gps = GNSSc::lamb1 * 1.0e8L - GNSSc::lamb2 * 0.8e8L;
    EXPECT_NEAR(Obs(s.d, "L4", 0), static_cast<double>(gps), 1e-6);
    const long double r01 = GLONASSc::lamb(0, 0) * (1.0e8L + 1) - GLONASSc::lamb(0, 1) * (0.8e8L + 1);
    EXPECT_NEAR(Obs(s.d, "L4", 1), static_cast<double>(r01), 1e-6);
    // Slots without a row of the per-slot tables (R25, R00) are missing, not the end of the run.
    EXPECT_TRUE(A::col(s.d, "L4")(2).IsNull());
    EXPECT_TRUE(A::col(s.d, "L4")(3).IsNull());
    EXPECT_TRUE(A::col(s.d, "L4")(5).IsNull());  // G02 has no L2
    // Galileo: formed with the wavelengths that the records before left in GLC; R25 and R00 set
    // none, so those of R01.
    const long double e01 = GLONASSc::lamb(0, 0) * (1.0e8L + 4) - GLONASSc::lamb(0, 1) * (0.8e8L + 4);
    EXPECT_NEAR(Obs(s.d, "L4", 4), static_cast<double>(e01), 1e-6);
    // G02 forms no L4 and sets nothing: GLC keeps the wavelengths of the last value formed.
    EXPECT_EQ(GLC::lamb1, GLONASSc::lamb(0, 0));
}

TEST(RINEXDataCombinations, SetterWithoutItsInputsDoesNothing) {
    TempDir dir;
    Store s;
    ReadText(s, dir, MinimalHeader({"C1", "L1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) +
                    ObsLines({Field(2.0e7), Field(1.0e8)}));
    s.d.SetLC_L4();
    s.d.SetLC_PC1();
    s.d.SetLC_MW(true);
    EXPECT_FALSE(A::iL4(s.h));
    EXPECT_FALSE(A::iPC1(s.h));
    EXPECT_FALSE(A::iMW(s.h));
    EXPECT_EQ(A::col(s.d, "L4").NRow(), 0);
    s.d.SetLC_CL1();
    EXPECT_NEAR(Obs(s.d, "CL1", 0), static_cast<double>(2.0e7L - GNSSc::lamb1 * 1.0e8L), 1e-6);
}

TEST(RINEXDataCombinations, LibrarySetters) {
    TempDir dir;
    Store s;
    ReadText(s, dir, MixedEpoch());
    GLONASSc::SetFrequency(1, 0);
    s.d.SetLC_PP4();
    s.d.SetLC_PC3();
    s.d.SetLC_PP3();
    s.d.SetLC_L3();
    s.d.SetLC_CLI();
    s.d.SetLC_MW(false);
    const long double c1 = 2.0e7L, p1 = c1 + 0.5L, p2 = c1 + 2.25L, l1 = 1.0e8L, l2 = 0.8e8L;
    EXPECT_DOUBLE_EQ(Obs(s.d, "PP4", 0), 1.75);
    EXPECT_NEAR(Obs(s.d, "PC3", 0), static_cast<double>(GNSSc::LCion1 * c1 - GNSSc::LCion2 * p2), 1e-6);
    EXPECT_NEAR(Obs(s.d, "PP3", 1), static_cast<double>(2.53125L * (p1 + 1) - 1.53125L * (p2 + 1)), 1e-6);
    EXPECT_TRUE(A::col(s.d, "PC3")(4).IsNull());  // Galileo: no factors
    EXPECT_NEAR(Obs(s.d, "L3", 0),
                static_cast<double>(GNSSc::LCion1 * GNSSc::lamb1 * l1 - GNSSc::LCion2 * GNSSc::lamb2 * l2), 1e-5);
    EXPECT_NEAR(Obs(s.d, "CLI", 0), static_cast<double>(c1 / 2 + GNSSc::lamb1 * l1 / 2), 1e-6);
    const long double mw = GNSSc::LCwl1 * GNSSc::lamb1 * l1 - GNSSc::LCwl2 * GNSSc::lamb2 * l2 -
                           (GNSSc::LCnl1 * p1 + GNSSc::LCnl2 * p2);
    EXPECT_TRUE(A::iMW(s.h));
    EXPECT_NEAR(Obs(s.d, "MW", 0), static_cast<double>(mw), 1e-5);
    EXPECT_TRUE(A::col(s.d, "MW")(2).IsNull());  // R25
}

// ---- L4 arcs ----

// A store of one GPS satellite (G01) and a second one (G02) at the given seconds of day, with L4
// set directly; every record at elevation 1 rad.
struct ArcStore {
    TempDir dir;
    Store s;
    matrix<long double> elev;
    ArcStore(const std::vector<double>& seconds, const std::string& intervalRecord) {
        std::string text = MinimalHeader({"L1", "L2"}, intervalRecord);
        for (double t : seconds) {
            const int mi = static_cast<int>(t / 60);
            text += EpochLine(15, 3, 15, 0, mi, t - 60 * mi, '0', {"G02", "G01"}) + ObsLines({Field(1), Field(1)}) +
                    ObsLines({Field(1), Field(1)});
        }
        ReadText(s, dir, text);
        s.d.SetLC_L4();
        for (long k = 0; k < s.d.GetNObs(); ++k) A::col(s.d, "L4")(k) = 1.0L;
        elev.Resize(s.d.GetNObs(), 1, 1.0L);
    }
    // L4 of G01 at epoch i.
    gnssobs& L4(long i) { return A::col(s.d, "L4")(2 * i + 1); }
    std::vector<AmbArcRecord> Screen(long minObs, long double dL40, long double ddL4, long& n) {
        ScopedChdir cd(dir.path());
        s.d.SetAmbFile("Ambiq.b");
        s.d.ScreenL4(elev, 0.1L, minObs, dL40, ddL4, n);
        std::ifstream in(dir.file("Ambiq.b"), std::ios::binary);
        std::vector<AmbArcRecord> arcs;
        AmbArcRecord a;
        while (ReadAmbArcRecord(in, a)) arcs.push_back(a);
        return arcs;
    }
};

std::vector<double> Grid(int n, double step) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(i * step);
    return t;
}

TEST(RINEXDataScreenL4, OneArcAndItsBytes) {
    ArcStore a(Grid(20, 30), HeaderLine("    30.000", "INTERVAL"));
    long n = -1;
    auto arcs = a.Screen(15, 0.03L, 0.01L, n);
    ASSERT_EQ(n, 2);
    ASSERT_EQ(arcs.size(), 2u);
    // In satellite-list order: G01 (records 1, 3, ...), then G02; the first-record index is the
    // epoch's first record, not the satellite's own.
    EXPECT_EQ(arcs[0].sat, 1);
    EXPECT_EQ(arcs[0].firstEpoch, 0);
    EXPECT_EQ(arcs[0].firstRecord, 0);
    EXPECT_EQ(arcs[0].lastEpoch, 19);
    EXPECT_EQ(arcs[0].nRecords, 20);
    EXPECT_EQ(arcs[1].sat, 2);
    const std::string bytes = ReadWholeFile(a.dir.file("Ambiq.b"));
    ASSERT_EQ(bytes.size(), 36u);
    const unsigned char want[18] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 0, 20, 0, 0, 0};
    for (int b = 0; b < 18; ++b) EXPECT_EQ(static_cast<unsigned char>(bytes[b]), want[b]) << b;
}

TEST(RINEXDataScreenL4, JumpLimit) {
    // 1-second data: |dt - 1| is 0 and the limit is dL40 itself (0.25 m, exact in binary).
    struct Case {
        long double jump;
        size_t arcs;
    };
    for (Case c : {Case{0.25L, 1}, Case{0.2500001L, 2}}) {
        ArcStore a(Grid(40, 1), HeaderLine("     1.000", "INTERVAL"));
        for (long i = 20; i < 40; ++i) a.L4(i) = 1.0L + c.jump;
        long n = 0;
        auto arcs = a.Screen(15, 0.25L, 0.01L, n);
        ASSERT_EQ(arcs.size(), c.arcs + 1) << static_cast<double>(c.jump);  // G02 adds one
        if (c.arcs == 2) {
            EXPECT_EQ(arcs[0].lastEpoch, 19);
            EXPECT_EQ(arcs[1].firstEpoch, 20);
            EXPECT_EQ(arcs[1].firstRecord, 40);
            EXPECT_EQ(arcs[1].nRecords, 20);
        }
    }
    // 30-second data: the limit grows with the root of the spacing: 0.03 + 0.01 sqrt(29).
    ArcStore a(Grid(40, 30), HeaderLine("    30.000", "INTERVAL"));
    const long double limit = 0.03L + 0.01L * std::sqrt(29.0L);
    for (long i = 20; i < 40; ++i) a.L4(i) = 1.0L + limit * 0.999L;
    long n = 0;
    EXPECT_EQ(a.Screen(15, 0.03L, 0.01L, n).size(), 2u);
    for (long i = 20; i < 40; ++i) a.L4(i) = 1.0L + limit * 1.001L;
    EXPECT_EQ(a.Screen(15, 0.03L, 0.01L, n).size(), 3u);
}

TEST(RINEXDataScreenL4, TimeGaps) {
    // Interval 30: the largest gap inside an arc is 30 + 0.7 s (the 0.7 in double precision). The
    // epoch seconds are read as doubles, so a gap written as exactly 30.7 s keeps the arc; 30.8 s and
    // a missing epoch (60 s) split it.
    struct Case {
        double gap;
        size_t arcs;
    };
    for (Case c : {Case{30.69, 1}, Case{30.7, 1}, Case{30.8, 2}, Case{60.0, 2}}) {
        std::vector<double> t = Grid(20, 30);
        for (int i = 10; i < 20; ++i) t[i] += c.gap - 30;
        // A G02 epoch every 30 s keeps the interval at 30.
        ArcStore a(t, HeaderLine("    30.000", "INTERVAL"));
        long n = 0;
        auto arcs = a.Screen(5, 0.03L, 0.01L, n);
        EXPECT_EQ(arcs.size(), c.arcs + c.arcs) << c.gap;  // G02 shares the epochs
        EXPECT_EQ(a.s.h.GetInterval(), 30.0f);
    }
}

TEST(RINEXDataScreenL4, ShortArcsMaskAndRecordsNotAccepted) {
    ArcStore a(Grid(15, 30), HeaderLine("    30.000", "INTERVAL"));
    long n = 0;
    EXPECT_EQ(a.Screen(15, 0.03L, 0.01L, n).size(), 2u);
    EXPECT_EQ(n, 2);
    // G01 at the mask at one epoch: 14 accepted records, no arc and not counted.
    a.elev(2 * 7 + 1) = 0.1L;
    auto arcs = a.Screen(15, 0.03L, 0.01L, n);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].sat, 2);
    EXPECT_EQ(n, 1);
    // A record that is not accepted leaves a time gap of two intervals, which splits the arc.
    a.L4(7) = 0.0L;
    a.elev(2 * 7 + 1) = 1.0L;
    arcs = a.Screen(7, 0.03L, 0.01L, n);
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[0].lastEpoch, 6);
    EXPECT_EQ(arcs[1].firstEpoch, 8);
    EXPECT_EQ(arcs[1].firstRecord, 16);
    EXPECT_EQ(arcs[1].nRecords, 7);
}

TEST(RINEXDataScreenL4, WithoutL4AndUnwritableFile) {
    TempDir dir;
    Store s;
    ReadText(s, dir, MinimalHeader({"C1", "L1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) +
                    ObsLines({Field(2.0e7), Field(1.0e8)}));
    matrix<long double> elev(1, 1, 1.0L);
    {
        // A stale file from an earlier run is emptied.
        std::ofstream(dir.file("Ambiq.b")) << "stale";
        ScopedChdir cd(dir.path());
        s.d.SetAmbFile("Ambiq.b");
        long n = -1;
        s.d.ScreenL4(elev, 0.1L, 15, 0.03L, 0.01L, n);
        EXPECT_EQ(n, 0);
    }
    EXPECT_EQ(ReadWholeFile(dir.file("Ambiq.b")), "");
    Captured c = RunCaptured([&] {
        s.d.SetAmbFile(dir.file("no/such/dir/Ambiq.b"));
        long n = 0;
        s.d.ScreenL4(elev, 0.1L, 15, 0.03L, 0.01L, n);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out,
              "\n#### RINEXData: Error -> AMBIGUITY ARC FILE CAN NOT BE WRITTEN! ####\n     Exiting RINEXData ... \n");
}

// Arcs that can not be stored (a full device) end the run like a file that can not be opened.
TEST(RINEXDataScreenL4, ArcFileOnAFullDevice) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    ArcStore a(Grid(20, 30), HeaderLine("    30.000", "INTERVAL"));
    Captured c = RunCaptured([&] {
        a.s.d.SetAmbFile("/dev/full");
        long n = 0;
        a.s.d.ScreenL4(a.elev, 0.1L, 15, 0.03L, 0.01L, n);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out,
              "\n#### RINEXData: Error -> AMBIGUITY ARC FILE CAN NOT BE WRITTEN! ####\n     Exiting RINEXData ... \n");
}

TEST(RINEXDataRealData, FullDayArcs) {
    const std::string path = SharedData("cn00-2015-074/cn000740.15o");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    Store s;
    s.r.SetFile(path);
    s.r.ReadFile();
    s.d.SetLC_PC1();
    s.d.SetLC_PC4();
    s.d.SetLC_L4();
    // P1 is declared but always empty in this file: P1-C1 exists and is missing everywhere.
    long pc1 = 0, pc4 = 0;
    for (long k = 0; k < s.d.GetNObs(); ++k) {
        pc1 += A::col(s.d, "PC1")(k).IsNull() ? 0 : 1;
        pc4 += A::col(s.d, "PC4")(k).IsNull() ? 0 : 1;
    }
    EXPECT_EQ(pc1, 0);
    EXPECT_GT(pc4, s.d.GetNObs() / 2);
    matrix<long double> elev(s.d.GetNObs(), 1, 1.0L);
    ScopedChdir cd(dir.path());
    s.d.SetAmbFile("Ambiq.b");
    long n = 0;
    s.d.ScreenL4(elev, 0.1L, 15, 0.03L, 0.01L, n);
    EXPECT_GE(n, 30);  // at least one arc for every satellite of the day
    EXPECT_EQ(static_cast<long>(ReadWholeFile(dir.file("Ambiq.b")).size()), 18 * n);
}

}  // namespace
