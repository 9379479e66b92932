#include "src/Tarvex_SetAmbiguities.h"

#include <gtest/gtest.h>

#include "GNSS/GNSSc.h"
#include "GNSS/xyz_flh.h"
#include "PROGINC/cfilef.h"
#include "src/CombinationStepsSupport.h"
#include "src/Tarvex_Eclipsing.h"
#include "src/Tarvex_SetLinearCombinations.h"
#include "src/Tarvex_SetUnknowns.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

double L1G01(int i) {
    return 1.0e8 + 0.1 * i;
}
double L2G01(int i) {
    return 7.8e7 + 0.1 * i;
}

// 20 epochs at 30 s: G02 (first in each epoch) loses L2 at the last epoch, G01 is complete; every record
// at 0.5 rad elevation but G01 at epoch 10, which lies below the 5 degree mask. An interval of 60 s lets the
// arc of G01 bridge the epoch it misses.
struct ArcRun {
    TempDir dir;
    ScopedChdir cd{dir.path()};
    TarvexRun run;
    TarvexC& gc = run.gc;
    ArcRun(bool phase = true) {
        ReadObs(run, dir, ObsFile({"L1", "L2"}, 20, 30, [](int i) {
                    return std::vector<SatRec>{{"G02", {1.2e8, i == 19 ? 0.0 : 9.1e7}},
                                               {"G01", {L1G01(i), L2G01(i)}}};
                }));
        R::interval(run.rnxh) = 60;
        A::ifPhaseObs(gc) = phase;
        A::ifCodeObs(gc) = !phase;
        A::isGPS(gc) = true;
        A::ELV(gc).Resize(run.rnxd.GetNObs(), 1, 0.5L);
        A::ELV(gc)(2 * 10 + 1) = 0.01L;
        SetLinearCombinations(gc);
    }
};

TEST(SetAmbiguities, ArcsReadBackWithTheirMeanL4) {
    ArcRun r;
    SetAmbiguities(r.gc);
    TarvexC& gc = r.gc;
    ASSERT_EQ(A::nAmb(gc), 2);
    // Satellite-list order: G01, then G02.
    EXPECT_EQ(A::AmbSat(gc)(0), 1);
    EXPECT_EQ(A::AmbSat(gc)(1), 2);
    const long want[2][4] = {{0, 0, 19, 19}, {0, 0, 18, 19}};  // G01's record below the mask is not counted
    for (int a = 0; a < 2; ++a)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(A::AmbIndex(gc)(a, j), want[a][j]) << a << " " << j;
    // The mean L4 of the whole arc, the record below the mask included (each L4 is lamb1 L1 - lamb2 L2, m).
    long double sum = 0;
    for (int i = 0; i < 20; ++i) sum += GNSSc::lamb1 * L1G01(i) - GNSSc::lamb2 * L2G01(i);
    EXPECT_NEAR(D(A::xAmb(gc)(0)), D(sum / 20), 1e-6);
    EXPECT_NEAR(D(A::xAmb(gc)(1)), D(GNSSc::lamb1 * 1.2e8L - GNSSc::lamb2 * 9.1e7L), 1e-6);
    // The file stays on disk: two records of 18 bytes.
    EXPECT_EQ(ReadWholeFile(r.dir.file("Ambiq.b")).size(), 36u);
}

TEST(SetAmbiguities, CodeOnlyWritesNothing) {
    ArcRun code(false);
    SetAmbiguities(code.gc);
    EXPECT_EQ(A::nAmb(code.gc), 0);
    EXPECT_FALSE(FileExists(code.dir.file("Ambiq.b")));
}

TEST(SetAmbiguities, ProgressLines) {
    Captured c = RunCaptured([] {
        ArcRun r;
        A::verbose(r.gc) = true;
        SetAmbiguities(r.gc);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "Tarvo::SetAmbiguities(): SETTING AMBIGUITIES FOR PHASE OBSERVATIONS!\n"
              "Tarvo::SetAmbiguities():         Screening L4 linear combination!\n"
              "Tarvo::SetAmbiguities():         Storing ambiguities!\n"
              "Tarvo::SetAmbiguities():         #of ambiguities: 2\n");
}

TEST(SetAmbiguities, UnreadableArcFileEndsTheRun) {
    TempDir dir;
    // One record and a half: the second cannot be read in full.
    const std::string path = dir.write("Ambiq.b", std::string(27, '\1'));
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.file("none.b"),
         "**** Tarvo: Error -> AMBIGUITY FILE " + dir.file("none.b") + " CAN NOT BE OPENED! ****"},
        {path, "**** Tarvo: Error -> AMBIGUITY FILE " + path + " CAN NOT BE READ! ****"},
    };
    for (const Case& k : cases) {
        Captured c = RunCaptured([&] {
            matrix<short> sat;
            matrix<long> idx;
            ReadAmbiguityArcs(k.path, 2, sat, idx);
        });
        EXPECT_EQ(c.status, 1);
        EXPECT_EQ(c.out, "");
        EXPECT_NE(c.err.find(k.message), std::string::npos) << c.err;
    }
}

}  // namespace

namespace {

// A whole real day (CN00, 2015-03-15, 30 s, a C1/P2 receiver whose P1 is declared but empty) through the
// combination, eclipsing, arc and layout steps, every record at 1 rad elevation.
TEST(RealDay, ArcsEclipsingAndLayout) {
    const std::string obs = SharedData("cn00-2015-074/cn000740.15o");
    const std::string nav = SharedData("cn00-2015-074/brdc0740.15n");
    if (obs.empty() || nav.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    ScopedChdir cd(dir.path());
    TarvexRun run;
    TarvexC& gc = run.gc;
    run.rnx.SetFile(obs);
    run.rnx.ReadFile();
    run.gpsnav.SetFile(nav);
    run.gpsnav.ReadFile();
    A::RecPosFC(gc) = R::X0(run.rnxh);
    elipsoid e;
    e.Set(0);
    A::RecPosFCG(gc) = xyz2flh(R::X0(run.rnxh), e);
    A::isGPS(gc) = A::isGPSnav(gc) = true;
    A::ifCodeObs(gc) = A::ifPhaseObs(gc) = true;
    A::ifEstREC(gc) = A::ifEstION(gc) = true;
    A::NIonUnkT(gc) = 2;
    A::IonoInterval(gc) = 3600;
    const long n = run.rnxd.GetNObs();
    A::ELV(gc).Resize(n, 1, 1.0L);

    SetLinearCombinations(gc);
    long present = 0;
    for (long k = 0; k < n; ++k) present += !R::col(run.rnxd, "L4")(k).IsNull();
    GetEclipsing(gc);
    long after = 0;
    for (long k = 0; k < n; ++k) after += !R::col(run.rnxd, "L4")(k).IsNull();
    long eclipsing = 0;
    for (long j = 0; j < A::NEclipsSat(gc); ++j) eclipsing += A::EclipsNObs(gc)(j);
    EXPECT_GT(A::NEclipsSat(gc), 0);        // mid-March: some GPS orbit planes are in their eclipse season
    EXPECT_EQ(present - after, eclipsing);  // every record with L4 was complete

    SetAmbiguities(gc);
    ASSERT_GT(A::nAmb(gc), 30);
    for (long a = 0; a < A::nAmb(gc); ++a) {
        EXPECT_GE(A::AmbIndex(gc)(a, 3), 15);
        EXPECT_LE(A::AmbIndex(gc)(a, 0), A::AmbIndex(gc)(a, 2));
        EXPECT_LT(A::AmbIndex(gc)(a, 2), 2880);
        EXPECT_TRUE(std::fabs(A::xAmb(gc)(a)) > 0);
    }
    PhaseWindUp(gc);
    SetUnknowns(gc);
    // P1 is empty: P1-C1 never forms, so only the receiver's P2-C1 DCB is estimated, at index 0.
    EXPECT_FALSE(A::isxP1C1(gc));
    EXPECT_TRUE(A::isxP2C1(gc));
    EXPECT_EQ(A::ixP2C1(gc), 0);
    EXPECT_EQ(A::ixAmb(gc)(0), 1);
    EXPECT_EQ(A::nIono(gc), 24);
    EXPECT_EQ(A::nIonoConst(gc), 23);
    EXPECT_EQ(A::NUnk(gc), 1 + A::nAmb(gc) + 48);
    EXPECT_FALSE(FileExists("Iono.int"));
    EXPECT_TRUE(FileExists("Ambiq.b"));
}

}  // namespace
