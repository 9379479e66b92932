#include "src/Tarvex_ProcIono.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "IonoTestProblem.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// Standard output of a call.
template <class F>
std::string Stdout(F f) {
    std::ostringstream buf;
    std::streambuf* old = std::cout.rdbuf(buf.rdbuf());
    f();
    std::cout.rdbuf(old);
    return buf.str();
}

// GLONASS slot 5 on channel 1, as the channel step sets it.
struct Slot5 {
    Slot5() {
        const long double f1 = 1602.0e6L + 0.5625e6L, f2 = 1246.0e6L + 0.4375e6L;
        GLONASSc::alphaG(4, 0) = (1575.42e6L / f1) * (1575.42e6L / f1);
        GLONASSc::alphaG(4, 1) = (1575.42e6L / f2) * (1575.42e6L / f2);
    }
    ~Slot5() { GLONASSc::alphaG(4, 0) = GLONASSc::alphaG(4, 1) = 0.0L; }
};

void ExpectIono(TarvexC& gc, const IonoTestProblem& p, double tol) {
    for (long k = 0; k < A::nIono(gc); ++k) {
        EXPECT_NEAR(static_cast<double>(A::xION(gc)(k, 0)), static_cast<double>(p.ionTruth[k][0]), tol) << k;
        EXPECT_NEAR(static_cast<double>(A::xION(gc)(k, 1)), static_cast<double>(p.ionTruth[k][1]), tol) << k;
        if (p.grad) {
            EXPECT_NEAR(static_cast<double>(A::xIGRAD(gc)(k, 0)), static_cast<double>(p.ionTruth[k][2]), tol) << k;
            EXPECT_NEAR(static_cast<double>(A::xIGRAD(gc)(k, 1)), static_cast<double>(p.ionTruth[k][3]), tol) << k;
        }
    }
}

void ExpectAmbiguities(TarvexC& gc, const IonoTestProblem& p, double tol) {
    for (long a = 0; a < A::nAmb(gc); ++a)
        EXPECT_NEAR(static_cast<double>(A::xAmb(gc)(a)), static_cast<double>(p.amb[a]), tol) << a;
}

TEST(ProcIono, HelperFunctions) {
    matrix<short> list(3, 1);
    list(0) = 4, list(1) = 105, list(2) = 9;
    matrix<long> ix(3, 2);
    for (long r = 0; r < 3; ++r) ix(r, 0) = 10 + r, ix(r, 1) = 20 + r;
    long n = 3, i1 = -7, i2 = -8, k = 0;
    short prn = 105;
    GetIndexSatDCB(prn, list, ix, n, i1, i2, k);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(i1, 11);
    EXPECT_EQ(i2, 21);
    prn = 30;
    GetIndexSatDCB(prn, list, ix, n, i1, i2, k);
    EXPECT_EQ(k, 3);  // no match: the indexes keep their values
    EXPECT_EQ(i1, 11);

    matrix<long> ai(3, 4, 0L);
    matrix<short> ap(3, 1);
    ap(0) = 4, ap(1) = 9, ap(2) = 4;
    ai(0, 0) = 0, ai(0, 2) = 9, ai(1, 0) = 0, ai(1, 2) = 30, ai(2, 0) = 10, ai(2, 2) = 30;
    long namb = 3, iamb = 0;
    prn = 4;
    struct Case {
        long ieph, expect;
    };
    for (Case c : {Case{0, 0}, Case{9, 0}, Case{10, 2}, Case{30, 2}, Case{31, -1}}) {
        long ieph = c.ieph;
        GetAmbIndex(prn, ieph, ai, ap, namb, iamb, k);
        EXPECT_EQ(iamb, c.expect) << c.ieph;
    }

    // Only the leading block is cleared; the norm leaves out the constraint multipliers.
    SparseMatrix N(3);
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 3; ++j) N.Set(i, j, 2.0L);
    matrix<long double> t(3, 1, 5.0L);
    long two = 2;
    ResetNS(N, t, two);
    EXPECT_EQ(N(1, 1), 0.0L);
    EXPECT_EQ(N(2, 1), 2.0L);
    EXPECT_EQ(N(1, 2), 2.0L);
    EXPECT_EQ(t(1), 0.0L);
    EXPECT_EQ(t(2), 5.0L);
    matrix<long double> x(3, 1);
    x(0) = 3, x(1) = 4, x(2) = 100;
    EXPECT_EQ(PartNorm(x, two), 5.0L);
}

// Receiver DCBs, two tied intervals with gradients and six L4 arcs: exact observations give the
// chosen values back after a second iteration that changes nothing.
TEST(ProcIono, RecoversReceiverDcbsIonosphereAndAmbiguities) {
    IonoTestProblem p;
    p.grad = true;
    p.cosz = true;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    const std::string out = Stdout([&] { ProcIono(gc); });

    EXPECT_NEAR(static_cast<double>(A::xP1C1(gc)), 1.25, 1e-9);
    EXPECT_NEAR(static_cast<double>(A::xP2C1(gc)), -2.5, 1e-9);
    ExpectIono(gc, p, 1e-8);
    ExpectAmbiguities(gc, p, 1e-8);
    EXPECT_EQ(A::IterDone(gc), 2);
    EXPECT_LT(A::IterThresFin(gc), 1e-9);
    // three observations per record, a pair counting two
    EXPECT_EQ(A::NObs(gc), 3 * p.nRec);
    EXPECT_EQ(A::NUnk(gc), 2 + 5 + 8);
    EXPECT_NEAR(static_cast<double>(A::NRed(gc)), 1.0 + 3 * 160 - 15, 0);
    EXPECT_LT(A::s0apost(gc), 1e-15L);
    EXPECT_EQ(A::ObsPerUnk(gc)(0), p.nRec);  // every record's P1-C1
    EXPECT_EQ(A::ObsPerUnk(gc)(2), 20);      // first arc: 20 epochs
    // QxxAll holds the diagonal of the inverse for the unknowns
    EXPECT_EQ(A::QxxAll(gc).NRow(), 15);
    EXPECT_EQ(out,
              "ESTIMATION OF IONOSPHERIC DELAY:\n--------------------------------\n\nPROCESSING DATA:\n"
              "  DONE!        #OBS:        480     #UNK:         15     #OUT:          0      REF. VAR. "
              "APOSTERORI:     0.0000    [SQRT]:      0.000\n\n");
}

// GPS and GLONASS satellite DCBs with the ionosphere of two untied intervals; GLONASS records use
// the factors of their slot.
TEST(ProcIono, RecoversSatelliteDcbsOfBothSystems) {
    Slot5 slot;
    IonoTestProblem p;
    p.rec = false;
    p.satGPS = p.satGLN = true;
    p.phase = false;
    p.tieIntervals = false;
    p.sats = {3, 7, 105, 12, 20};
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    Stdout([&] { ProcIono(gc); });
    for (long j = 0; j < 5; ++j) {
        EXPECT_NEAR(static_cast<double>(A::xbSAT(gc)(j, 0)), static_cast<double>(p.sP1C1[j]), 1e-9) << j;
        EXPECT_NEAR(static_cast<double>(A::xbSAT(gc)(j, 1)), static_cast<double>(p.sP2C1[j]), 1e-8) << j;
    }
    ExpectIono(gc, p, 1e-8);
    EXPECT_EQ(A::nIonoConst(gc), 0);
    EXPECT_EQ(A::NObs(gc), 2 * p.nRec);
    // one satellite of five is GLONASS: its P1-C1 and P2-C1 of every epoch
    EXPECT_EQ(A::NObsR(gc), 2 * p.nEpoch);
    EXPECT_EQ(A::NObsG(gc), 2 * p.nRec - 2 * p.nEpoch);
}

// Misclosure test: a P1-C1 above 50/3 m drops its whole record, a P2-C1 above MaxfDiff drops itself
// and the record's L4; the answer is that of the remaining exact observations.
TEST(ProcIono, MisclosureTestLeavesOutRecords) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    A::isMaxfDiff(gc) = true;
    const long kp1 = p.Rec(5, 1), kp2 = p.Rec(12, 2);
    R::col(d, "PC1")(kp1) = R::col(d, "PC1")(kp1).GetObs() + 20.0L;
    R::col(d, "P2")(kp2) = R::col(d, "P2")(kp2).GetObs() + 100.0L;
    const std::string out = Stdout([&] { ProcIono(gc); });

    EXPECT_NEAR(static_cast<double>(A::xP1C1(gc)), 1.25, 1e-9);
    EXPECT_NEAR(static_cast<double>(A::xP2C1(gc)), -2.5, 1e-9);
    ExpectIono(gc, p, 1e-8);
    ExpectAmbiguities(gc, p, 1e-8);
    EXPECT_EQ(A::NObsOutl(gc), 2);  // last iteration only
    EXPECT_EQ(A::NObs(gc), 3 * p.nRec - 3 - 2);
    // per-system counts: all records are GPS
    EXPECT_EQ(A::NObsG(gc), A::NObs(gc));
    EXPECT_EQ(A::NObsR(gc), 0);
    EXPECT_EQ(A::NObsOutlG(gc), 2);
    EXPECT_EQ(A::NObsOutlR(gc), 0);
    EXPECT_FALSE(A::ifOP1C1(gc)(kp1));
    EXPECT_FALSE(A::ifOP2C1(gc)(kp1));
    EXPECT_FALSE(A::ifOL4(gc)(kp1));
    EXPECT_TRUE(A::ifOP1C1(gc)(kp2));
    EXPECT_FALSE(A::ifOP2C1(gc)(kp2));
    EXPECT_FALSE(A::ifOL4(gc)(kp2));
    // one pair of lines per iteration, the misclosures at the values of that iteration
    EXPECT_EQ(out.find("PROCESSING DATA:\n"
                       "  EPH:       5   56109   150.0   PRN:    7  OUTLIER P1-C1 (F):    -21.250\n"
                       "  EPH:      12   56109   360.0   PRN:   12  OUTLIER P2-C1 (F):   -100.612\n"
                       "  EPH:       5   56109   150.0   PRN:    7  OUTLIER P1-C1 (F):    -20.000\n"
                       "  EPH:      12   56109   360.0   PRN:   12  OUTLIER P2-C1 (F):   -100.000\n"
                       "  DONE!"),
              out.find("PROCESSING DATA:"))
        << out;
    EXPECT_NE(out.find("#OUT:          2"), std::string::npos);
}

// Residual test after the iterations: rejected observations leave the normal equations and the
// final solution is that of the others; a P2-C1 rejected alone leaves its P1-C1 in.
TEST(ProcIono, OutlierPhaseRejectsByResidual) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    A::isThresBlunder(gc) = A::isThresBlunderL4(gc) = true;
    const long kc = p.Rec(7, 3), kl = p.Rec(30, 0);
    R::col(d, "P2")(kc) = R::col(d, "P2")(kc).GetObs() + 40.0L;
    R::col(d, "L4")(kl) = R::col(d, "L4")(kl).GetObs() + 6.0L;
    const std::string out = Stdout([&] { ProcIono(gc); });

    EXPECT_NEAR(static_cast<double>(A::xP1C1(gc)), 1.25, 1e-9);
    EXPECT_NEAR(static_cast<double>(A::xP2C1(gc)), -2.5, 1e-9);
    ExpectIono(gc, p, 1e-8);
    ExpectAmbiguities(gc, p, 1e-8);
    EXPECT_EQ(A::NObsOutl(gc), 2);
    EXPECT_EQ(A::NObs(gc), 3 * p.nRec - 2);
    EXPECT_EQ(A::NObsG(gc) + A::NObsR(gc), A::NObs(gc));
    EXPECT_EQ(A::NObsOutlG(gc) + A::NObsOutlR(gc), 2);
    // the variance of unit weight is that of the final fit: the remaining observations are exact
    EXPECT_LT(A::s0apost(gc), 1e-15L);
    EXPECT_TRUE(A::ifOP1C1(gc)(kc));
    EXPECT_FALSE(A::ifOP2C1(gc)(kc));
    EXPECT_TRUE(A::ifOL4(gc)(kc));
    EXPECT_FALSE(A::ifOL4(gc)(kl));
    EXPECT_TRUE(A::ifOP2C1(gc)(kl));
    EXPECT_NE(out.find("PROCESSING DATA - OUTLIER DETECTION:\n"), std::string::npos);
    EXPECT_NE(out.find("  EPH:       7   56109   210.0   PRN:   20  OUTLIER P2-C1 (V):    -39.748\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  EPH:      30   56109   900.0   PRN:    3  OUTLIER L1-L2 (V):    -5.6982\n"), std::string::npos);
    EXPECT_NE(out.find("#OBS:        478     #UNK:         11     #OUT:          2"), std::string::npos);
}

// With -bl alone only L4 is tested; a residual at the threshold stays in.
TEST(ProcIono, OutlierPhaseTestsOnlyItsTypes) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    A::isThresBlunderL4(gc) = true;
    RINEXData& d = run.rnxd;
    const long kc = p.Rec(7, 3);
    R::col(d, "P2")(kc) = R::col(d, "P2")(kc).GetObs() + 40.0L;
    Stdout([&] { ProcIono(gc); });
    EXPECT_TRUE(A::ifOP2C1(gc)(kc));
    EXPECT_EQ(A::NObsOutl(gc), 0);
    // no rejection: one more solution, which changes nothing
    EXPECT_EQ(A::NObs(gc), 3 * p.nRec);
}

TEST(ProcIono, ElevationMaskAndIterationLimits) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    // a record exactly at the mask is not used
    A::MinElevation(gc) = 20.0;
    const long k = p.Rec(0, 0);
    A::ELV(gc)(k) = static_cast<long double>(20.0) * static_cast<long double>(3.141592653589793) / 180.0L;
    A::MaxIter(gc) = 0;
    Stdout([&] { ProcIono(gc); });
    EXPECT_FALSE(A::ifOP1C1(gc)(k));
    EXPECT_FALSE(A::ifOL4(gc)(k));
    EXPECT_EQ(A::IterDone(gc), 1);
}

// An unknown that no observation reaches keeps its value and its diagonal is 1 in the inverse.
TEST(ProcIono, UnknownWithoutObservations) {
    IonoTestProblem p;
    p.ion = false;
    p.phase = false;
    p.rec = false;
    p.satGPS = true;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    for (long i = 0; i < p.nEpoch; ++i) R::col(d, "PC1")(p.Rec(i, 2)) = 0.0L;  // satellite 12 has no P1-C1
    A::xbSAT(gc)(2, 0) = 0.125L;
    Stdout([&] { ProcIono(gc); });
    const long u = A::ixbSAT(gc)(2, 0);
    EXPECT_EQ(A::ObsPerUnk(gc)(u), 0);
    EXPECT_EQ(A::xbSAT(gc)(2, 0), 0.125L);
    EXPECT_NEAR(static_cast<double>(A::QxxAll(gc)(u)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(A::xbSAT(gc)(2, 1)), 0.3, 1e-9);
    // its P2-C1 then enters alone with the diagonal weight 2/3
    EXPECT_EQ(A::NObs(gc), 2 * p.nRec - p.nEpoch);
}

// A single satellite at a constant elevation cannot separate its ambiguity from the delay.
TEST(ProcIono, SingularNormalMatrixEndsTheRun) {
    IonoTestProblem p;
    p.code = false;
    p.rec = false;
    p.sats = {5};
    p.firstOfInterval = {0};
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    for (long k = 0; k < p.nRec; ++k) A::ELV(gc)(k) = 0.8L;
    const Captured c = RunCaptured([&] { ProcIono(gc); });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("**** Tarvo: Error -> PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!! ****"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(c.out.find("DONE!"), std::string::npos);
}

// Receiver DCBs from code alone over ten epochs, with P1-C1 values 30 m off, alternately up and down,
// and the residual test on: every P1-C1 is rejected after the iterations.
void BuildP1C1Blunders(IonoTestProblem& p, TarvexRun& run) {
    p.ion = false;
    p.phase = false;
    p.nEpoch = 10;
    p.Build(run);
    RINEXData& d = run.rnxd;
    for (long k = 0; k < p.nRec; ++k)
        R::col(d, "PC1")(k) = R::col(d, "PC1")(k).GetObs() + (k % 2 ? 30.0L : -30.0L);
    A::isThresBlunder(run.gc) = true;
}

// All observations of an unknown that no constraint ties rejected: it is left as an unknown without
// observations, with a unit diagonal and the value of the iterations, and a warning names it; the other
// receiver DCB keeps its observations.
TEST(ProcIono, UnknownLosingAllObservations) {
    IonoTestProblem p;
    TarvexRun run;
    BuildP1C1Blunders(p, run);
    TarvexC& gc = run.gc;
    const Captured c = RunCaptured([&] {
        ProcIono(gc);
        std::cout << "\nX " << static_cast<double>(A::xP1C1(gc)) << " Q " << static_cast<double>(A::QxxAll(gc)(0))
                  << " OBS " << A::NObs(gc) << "\n";
    });
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.err.find("ALL OBSERVATIONS OF THE RECEIVER P1-C1 DCB REJECTED: IT KEEPS ITS VALUE!"), std::string::npos)
        << c.err;
    // the +-30 m offsets alternate, so the iterations leave the true 1.25 m
    EXPECT_NE(c.out.find("\nX 1.250 Q 1.000 OBS 40\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("  EPH:       9   56109   270.0   PRN:   20  OUTLIER P1-C1 (V):    -30.000\n"),
              std::string::npos)
        << c.out;
}

// Twenty epochs, each an interval of its own (the default ionosphere).
void BuildOneIntervalPerEpoch(IonoTestProblem& p, TarvexRun& run) {
    p.nEpoch = 20;
    p.firstOfInterval.clear();
    for (long i = 0; i < p.nEpoch; ++i) p.firstOfInterval.push_back(i);
    p.Build(run);
}

// One interval per epoch, and every observation of epoch 10 rejected by the residual test: its delay is
// tied to both neighbours by the continuity constraints, so it keeps its row and follows them, without a
// warning; the rates of single-epoch intervals, which no observation reaches, are held by their
// constraints alone and the fit converges at once.
TEST(ProcIono, TiedDelayLosingAllObservationsFollowsItsNeighbours) {
    IonoTestProblem p;
    TarvexRun run;
    BuildOneIntervalPerEpoch(p, run);
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    for (long j = 0; j < 4; ++j) {
        const long k = p.Rec(10, j);
        R::col(d, "P2")(k) = R::col(d, "P2")(k).GetObs() + (j % 2 ? 50.0L : -50.0L);
        R::col(d, "L4")(k) = 0.0L;
    }
    A::isThresBlunder(gc) = A::isThresBlunderL4(gc) = true;
    const Captured c = RunCaptured([&] {
        ProcIono(gc);
        const long u = A::NUnkDCB(gc) + A::nAmb(gc) + 2 * 10;
        std::cout << "\nITER " << A::IterDone(gc) << " PASS";
        for (long j = 0; j < 4; ++j) std::cout << " " << A::ifOP2C1(gc)(p.Rec(10, j));
        std::cout << " Q " << (A::QxxAll(gc)(u) > 0.0L) << " X " << static_cast<double>(A::xP2C1(gc)) << "\n";
    });
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.err.find("REJECTED"), std::string::npos) << c.err;
    EXPECT_NE(c.out.find("\nITER 2 PASS 0 0 0 0 Q 1 X -2.500\n"), std::string::npos) << c.out;
}

// One interval per epoch and no observation at all at epoch 10: its delay and the rates on either side
// are held by the constraints alone, which leave them one free direction. Whatever value along it the
// unknowns start from (the neighbours start at 0), the delay ends on the straight line between its
// neighbours and the two rates agree.
TEST(ProcIono, EpochWithoutObservationsLiesBetweenItsNeighbours) {
    const long double starts[] = {0.0L, 10.0L, -4.0L};  // m, delay of epoch 10
    std::vector<std::string> printed;
    for (const long double start : starts) {
        IonoTestProblem p;
        TarvexRun run;
        BuildOneIntervalPerEpoch(p, run);
        TarvexC& gc = run.gc;
        RINEXData& d = run.rnxd;
        for (long j = 0; j < static_cast<long>(p.sats.size()); ++j) {
            const long k = p.Rec(10, j);
            R::col(d, "PC1")(k) = R::col(d, "PC4")(k) = R::col(d, "L4")(k) = 0.0L;
        }
        const long double dt = static_cast<long double>(p.step) / 3600.0L;  // h
        A::xION(gc)(10, 0) = start;
        A::xION(gc)(9, 1) = start / dt;
        A::xION(gc)(10, 1) = -start / dt;
        const Captured c = RunCaptured([&] {
            ProcIono(gc);
            const matrix<long double>& x = A::xION(gc);
            std::cout << std::setprecision(4) << "\nMID " << static_cast<double>(x(10, 0) - (x(9, 0) + x(11, 0)) / 2)
                      << " RATES " << static_cast<double>(x(9, 1) - x(10, 1)) << " "
                      << static_cast<double>(x(9, 1) - (x(10, 0) - x(9, 0)) / dt) << " DELAY "
                      << static_cast<double>(x(10, 0)) << "\n";
        });
        ASSERT_EQ(c.status, 0) << c.err;
        EXPECT_EQ(c.err.find("REJECTED"), std::string::npos) << c.err;
        const std::size_t at = c.out.find("\nMID ");
        ASSERT_NE(at, std::string::npos) << c.out;
        printed.push_back(c.out.substr(at));
    }
    // the same solution from every start, on the line between the neighbours to 1e-4 m; the rates agree
    // to a few cm/h (the small diagonal also pulls the delay itself a little towards 0)
    for (const std::string& s : printed) EXPECT_EQ(s, printed[0]);
    double mid = 1, rates = 1, step = 1;
    ASSERT_EQ(std::sscanf(printed[0].c_str(), "\nMID %lf RATES %lf %lf", &mid, &rates, &step), 3) << printed[0];
    EXPECT_NEAR(mid, 0.0, 1e-4);
    EXPECT_NEAR(rates, 0.0, 0.05);
    EXPECT_NEAR(step, 0.0, 1e-6);
}

// Iterations that end at the limit with the norm above the threshold are reported; the results stand.
TEST(ProcIono, StopAtTheIterationLimitUnconvergedWarns) {
    struct Case {
        int maxIter;
        double threshold;  // m
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {0, 0.005, "NO CONVERGENCE AFTER 1 ITERATIONS: LAST NORM "},
        {1, 0.005, "NO CONVERGENCE AFTER 1 ITERATIONS: LAST NORM "},
        {1, 1e6, ""},                                        // the first step is below this threshold
        {10, 0.005, ""},                                     // converges in 2
        {1, 1e-4, "NO CONVERGENCE AFTER 1 ITERATIONS: LAST NORM "},
        {3, 0.0, "NO CONVERGENCE AFTER 3 ITERATIONS: LAST NORM "},  // a threshold no rounding reaches
    };
    for (const Case& cs : cases) {
        IonoTestProblem p;
        TarvexRun run;
        p.Build(run);
        TarvexC& gc = run.gc;
        A::MaxIter(gc) = cs.maxIter;
        A::IterThres(gc) = cs.threshold;
        const Captured c = RunCaptured([&] { ProcIono(gc); });
        SCOPED_TRACE(std::to_string(cs.maxIter) + " " + std::to_string(cs.threshold));
        ASSERT_EQ(c.status, 0) << c.err;
        if (*cs.warning) {
            EXPECT_NE(c.err.find(std::string("#### Tarvo: Warning -> ") + cs.warning), std::string::npos) << c.err;
            const std::string thr = cs.threshold == 0.005 ? "0.005" : cs.threshold == 1e-4 ? "1.000e-04" : "0.000";
            EXPECT_NE(c.err.find(" M, THRESHOLD " + thr + " M! ####"), std::string::npos) << c.err;
        } else {
            EXPECT_EQ(c.err.find("NO CONVERGENCE"), std::string::npos) << c.err;
        }
    }
}

// Every observation of the only unknown rejected: nothing is left to estimate it from, and the run ends.
TEST(ProcIono, NoRedundancyEndsTheRun) {
    IonoTestProblem p;
    TarvexRun run;
    BuildP1C1Blunders(p, run);
    TarvexC& gc = run.gc;
    A::ixP2C1(gc) = -1;
    A::NUnk(gc) = A::NUnkDCB(gc) = 1;
    A::Nall(gc).Resize(1);
    A::tall(gc).Resize(1, 1, 0.0L);
    A::ObsPerUnk(gc).Resize(1, 1, 0L);
    for (long k = 0; k < p.nRec; ++k) R::col(run.rnxd, "PC4")(k) = 0.0L;
    const Captured c = RunCaptured([&] { ProcIono(gc); });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("**** Tarvo: Error -> NOT ENOUGH OBSERVATIONS FOR THE UNKNOWNS: #OBS 0, #UNK 1, #CONSTRAINTS 0! ****"),
              std::string::npos)
        << c.err;
    // the iterations had 40 observations; the final fit has none and prints no DONE block
    EXPECT_EQ(c.out.find("DONE!        #OBS:          0"), std::string::npos) << c.out;

    // the same with no usable observation from the start
    TarvexRun run2;
    p.Build(run2);
    for (long k = 0; k < p.nRec; ++k) R::col(run2.rnxd, "PC1")(k) = R::col(run2.rnxd, "PC4")(k) = 0.0L;
    const Captured c2 = RunCaptured([&] { ProcIono(run2.gc); });
    EXPECT_EQ(c2.status, 1);
    EXPECT_NE(c2.err.find("NOT ENOUGH OBSERVATIONS FOR THE UNKNOWNS: #OBS 0, #UNK 2, #CONSTRAINTS 0!"), std::string::npos)
        << c2.err;
    EXPECT_EQ(c2.out.find("DONE!"), std::string::npos) << c2.out;
}

// A GLONASS slot beyond the per-slot tables has no frequency factors: its records are left out.
TEST(ProcIono, GlonassSlotOutsideTheTables) {
    IonoTestProblem p;
    p.ion = false;
    p.sats = {3, 7, 130};
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    const Captured c = RunCaptured([&] {
        ProcIono(gc);
        std::cout << "\nL4 " << A::ifOL4(gc)(p.Rec(4, 2)) << " " << A::ifOL4(gc)(p.Rec(4, 1)) << "\n";
    });
    EXPECT_EQ(c.status, 0) << c.out;
    EXPECT_NE(c.out.find("\nL4 0 1\n"), std::string::npos) << c.out;
}

// Nothing to estimate: the log is still written and nothing is inverted.
TEST(ProcIono, NoUnknownsAtAll) {
    IonoTestProblem p;
    p.rec = false;
    p.ion = false;
    p.phase = false;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    const Captured c = RunCaptured([&] { ProcIono(gc); });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "");
    EXPECT_NE(c.err.find("NO UNKNOWNS TO ESTIMATE WITH THE SETTINGS AND OBSERVATIONS GIVEN!"), std::string::npos) << c.err;
}

// Epochs after the last interval have no ionosphere: their P2-C1 and L4 stay out, P1-C1 stays in.
TEST(ProcIono, EpochsAfterTheLastInterval) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    A::IonoEstInd(gc)(1, 1) = 37;
    const Captured c = RunCaptured([&] {
        ProcIono(gc);
        std::cout << "\nP1 " << A::ifOP1C1(gc)(p.Rec(39, 1)) << " P2 " << A::ifOP2C1(gc)(p.Rec(39, 1)) << " L4 "
                  << A::ifOL4(gc)(p.Rec(39, 1)) << " P2in " << A::ifOP2C1(gc)(p.Rec(37, 1)) << "\n";
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("\nP1 1 P2 0 L4 0 P2in 1\n"), std::string::npos) << c.out;
    // and one warning says how many records that leaves out (two epochs of all satellites)
    const std::string n = std::to_string(2 * p.nRec / p.nEpoch);
    EXPECT_NE(c.err.find(n + " OBSERVATION RECORDS IN NO IONOSPHERE INTERVAL: THEIR P2-C1 AND L4 ARE LEFT OUT!"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(c.err.find("IONOSPHERE INTERVAL", c.err.find("IONOSPHERE INTERVAL") + 1), std::string::npos) << c.err;
}

// Records of a system that is not processed and satellites numbered 200 and above are left out
// whole; the others give their three observations.
TEST(ProcIono, SystemsNotProcessedAreLeftOut) {
    Slot5 slot;
    struct Case {
        bool gps, gln;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        IonoTestProblem p;
        p.sats = {3, 7, 105, 230};
        p.satGLN = true;  // gives the GLONASS records a P1-C1 value (a zero one is missing)
        TarvexRun run;
        p.Build(run);
        TarvexC& gc = run.gc;
        A::isGPS(gc) = c.gps;
        A::isGLN(gc) = c.gln;
        const Captured r = RunCaptured([&] {
            ProcIono(gc);
            std::cout << "\nUSED";
            for (long j = 0; j < 4; ++j) {
                const long k = p.Rec(4, j);
                std::cout << " " << A::ifOP1C1(gc)(k) << A::ifOP2C1(gc)(k) << A::ifOL4(gc)(k);
            }
            std::cout << " NOBS " << A::NObs(gc) << "\n";
        });
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const char* gps = c.gps ? "111" : "000";
        const std::string used = std::string("USED ") + gps + " " + gps + " " + (c.gln ? "111" : "000") + " 000";
        const long nobs = 3L * p.nEpoch * ((c.gps ? 2 : 0) + (c.gln ? 1 : 0));
        EXPECT_NE(r.out.find("\n" + used + " NOBS " + std::to_string(nobs) + "\n"), std::string::npos)
            << c.gps << c.gln << r.out;
    }
}

// A correction norm equal to the threshold goes on iterating (observations that the starting values fit
// exactly: the norm is 0).
TEST(ProcIono, NormEqualToThresholdContinues) {
    IonoTestProblem p;
    p.ion = false;
    p.phase = false;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    for (long k = 0; k < p.nRec; ++k) {
        R::col(run.rnxd, "PC1")(k) = 1.0L;
        R::col(run.rnxd, "P2")(k) = R::col(run.rnxd, "C1")(k).GetObs() + 2.0L;
    }
    A::xP1C1(gc) = 1.0L;
    A::xP2C1(gc) = 2.0L;
    A::IterThres(gc) = 0.0;
    A::MaxIter(gc) = 3;
    const Captured c = RunCaptured([&] {
        ProcIono(gc);
        std::cout << "\nITER " << A::IterDone(gc) << " NORM " << A::IterThresFin(gc) << "\n";
    });
    ASSERT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("\nITER 3 NORM 0.000\n"), std::string::npos) << c.out;
}

// Outlier phase with -bt alone: L4 is not tested; an observation the misclosure test left out in the
// last iteration is not tested either and stays out; a residual equal to the threshold stays in.
TEST(ProcIono, OutlierPhaseWithCodeThresholdOnly) {
    {
        IonoTestProblem p;
        TarvexRun run;
        p.Build(run);
        TarvexC& gc = run.gc;
        RINEXData& d = run.rnxd;
        A::isThresBlunder(gc) = true;
        A::isMaxfDiff(gc) = true;
        const long kl = p.Rec(30, 0), kp1 = p.Rec(5, 1);
        R::col(d, "L4")(kl) = R::col(d, "L4")(kl).GetObs() + 6.0L;
        R::col(d, "PC1")(kp1) = R::col(d, "PC1")(kp1).GetObs() + 30.0L;
        const std::string out = Stdout([&] { ProcIono(gc); });
        EXPECT_TRUE(A::ifOL4(gc)(kl));
        EXPECT_FALSE(A::ifOP1C1(gc)(kp1));
        EXPECT_EQ(A::NObsOutl(gc), 0) << out;
        EXPECT_EQ(out.find("(V)"), std::string::npos) << out;
        EXPECT_EQ(A::NObs(gc), 3 * p.nRec - 3);
    }
    {
        // no observation reaches the receiver DCBs: every residual is minus its observation, 0.5 m, and
        // the threshold 0.5 m
        IonoTestProblem p;
        p.ion = false;
        p.phase = false;
        TarvexRun run;
        p.Build(run);
        TarvexC& gc = run.gc;
        RINEXData& d = run.rnxd;
        A::ixP1C1(gc) = A::ixP2C1(gc) = -1;
        for (long k = 0; k < p.nRec; ++k) {
            R::col(d, "PC1")(k) = 0.5L;
            R::col(d, "PC4")(k) = 0.5L;
            R::col(d, "P2")(k) = R::col(d, "C1")(k).GetObs() + 0.5L;
        }
        R::col(d, "PC1")(p.Rec(6, 2)) = 0.75L;
        A::isThresBlunder(gc) = true;
        A::ThresBlunder(gc) = 0.5L;
        const std::string out = Stdout([&] { ProcIono(gc); });
        EXPECT_EQ(A::NObsOutl(gc), 1) << out;
        EXPECT_EQ(A::NObs(gc), 2 * p.nRec - 1);
        EXPECT_NE(out.find("  EPH:       6   56109   180.0   PRN:   12  OUTLIER P1-C1 (V):     -0.750\n"),
                  std::string::npos)
            << out;
    }
}

TEST(ProcIono, VerboseProgress) {
    IonoTestProblem p;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    A::verbose(gc) = true;
    A::isThresBlunder(gc) = true;
    const Captured c = RunCaptured([&] { ProcIono(gc); });
    const std::string bs(6, '\b');
    EXPECT_EQ(c.err.find("Tarvo::ProcIono(): DETERMINING IONO DELAY AND DCB VALUES!\n"
                         "Tarvo::ProcIono():           1:   Process:       " +
                         bs + "   0 %" + bs + "   5 %"),
              0u)
        << c.err;
    EXPECT_NE(c.err.find(bs + "  95 %" + bs + " 100 %\nTarvo::ProcIono():           2:   Process:       "),
              std::string::npos);
    EXPECT_NE(c.err.find("Tarvo::ProcIono(): OUTLIER DETECTION AND ELIMINATION -> 0 OUTLIERS!\n"), std::string::npos);
}

}  // namespace
