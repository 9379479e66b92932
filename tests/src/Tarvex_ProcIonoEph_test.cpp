#include "src/Tarvex_ProcIonoEph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "IonoTestProblem.h"
#include "src/Tarvex_ProcIono.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// Lines of a text.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// Solves a built problem; the standard output of the estimation is dropped.
void Solve(TarvexRun& run) {
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    ProcIono(run.gc);
    std::cout.rdbuf(old);
}

// With the biases and ambiguities fixed at their estimates, each epoch gives back the delay of the
// linear model at that epoch.
TEST(ProcIonoEph, DelayPerEpoch) {
    TempDir dir;
    IonoTestProblem p;
    p.nEpoch = 10;
    p.firstOfInterval = {0, 5};
    TarvexRun run;
    TarvexC& gc = run.gc;
    p.Build(run);
    const Captured c = RunCaptured([&] {
        Solve(run);
        // epoch 9: one observation left, not estimated
        for (long j = 0; j < 4; ++j) A::ifOP2C1(gc)(p.Rec(9, j)) = A::ifOL4(gc)(p.Rec(9, j)) = false;
        A::ifOL4(gc)(p.Rec(9, 1)) = true;
        // epoch 8: two observations from one record, estimated
        for (long j = 0; j < 4; ++j) A::ifOP2C1(gc)(p.Rec(8, j)) = A::ifOL4(gc)(p.Rec(8, j)) = j == 2;
        A::ifEstIONEph(gc) = true;
        A::isGNUPlotIonEph(gc) = true;
        A::gnuplotIonEph(gc) = dir.file("ion.gpe");
        ProcIonoEph(gc);
    });
    ASSERT_EQ(c.status, 0) << c.out;
    const std::vector<std::string> out = Lines(c.out);
    ASSERT_EQ(out.size(), 3u + 2u + 9u + 2u + 1u) << c.out;
    EXPECT_EQ(out[0], "ESTIMATION OF EPOCH TO EPOCH IONOSPHERIC DELAY:");
    EXPECT_EQ(out[1], "-----------------------------------------------");
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(out[3], "  EPOCH[MJD]              ION DELAY[m]");
    EXPECT_EQ(out[4], " -------------------------------------");
    for (long i = 0; i < 9; ++i) {
        const std::string& l = out[5 + static_cast<std::size_t>(i)];
        char ep[32];
        std::snprintf(ep, sizeof ep, "  56109%8.1f", 30.0 * static_cast<double>(i));
        EXPECT_EQ(l.substr(0, 15), ep) << l;
        ASSERT_EQ(l.size(), 15u + 12u + 3u + 8u) << l;
        EXPECT_EQ(l.substr(27, 3), " +-");
        const long k = p.IntervalOf(i);
        const double dt = (30.0 * static_cast<double>(i - p.firstOfInterval[k])) / 3600.0;
        const double expect = static_cast<double>(p.ionTruth[k][0] + p.ionTruth[k][1] * dt);
        EXPECT_NEAR(std::stod(l.substr(15, 12)), expect, 6e-5) << l;
    }
    EXPECT_EQ(out[14], " -------------------------------------");
    EXPECT_EQ(out[15], "  #of estimated Iono delays: 9");
    EXPECT_EQ(out[16], "");

    const std::vector<std::string> f = Lines(ReadWholeFile(dir.file("ion.gpe")));
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[0], "#ION_TYPE: EPOCH BY EPOCH");
    EXPECT_EQ(f[1], "#    EPOCH[MJD]           ION_DELAY[m]");
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(f[2 + i], out[5 + i]);
}

// With gradients, four observations per epoch give the delay and both gradients of the epoch.
TEST(ProcIonoEph, DelayAndGradients) {
    IonoTestProblem p;
    p.nEpoch = 6;
    p.grad = true;
    p.sats = {3, 7, 12, 20, 25};
    p.firstOfInterval = {0};
    TarvexRun run;
    TarvexC& gc = run.gc;
    p.Build(run);
    const Captured c = RunCaptured([&] {
        Solve(run);
        A::verbose(gc) = true;
        // epoch 5: three observations, not enough
        for (long j = 0; j < 5; ++j) A::ifOP2C1(gc)(p.Rec(5, j)) = A::ifOL4(gc)(p.Rec(5, j)) = false;
        A::ifOL4(gc)(p.Rec(5, 0)) = A::ifOL4(gc)(p.Rec(5, 1)) = A::ifOL4(gc)(p.Rec(5, 2)) = true;
        A::ifEstIONEph(gc) = true;
        ProcIonoEph(gc);
    });
    ASSERT_EQ(c.status, 0) << c.out;
    EXPECT_EQ(c.err, "Tarvo::ProcIonoEph(): EPOCH TO EPOCH ESTIMATION OF IONOSPHERIC DELAY!\n");
    const std::vector<std::string> out = Lines(c.out);
    ASSERT_EQ(out.size(), 3u + 2u + 5u + 3u) << c.out;
    EXPECT_EQ(out[3], "  EPOCH[MJD]              ION DELAY[m]         ION GRAD E               ION GRAD N");
    EXPECT_EQ(out[4], " -------------------------------------" + std::string(46, '-'));
    for (long i = 0; i < 5; ++i) {
        const std::string& l = out[5 + static_cast<std::size_t>(i)];
        ASSERT_EQ(l.size(), 15u + 3u * 23u) << l;
        const double dt = 30.0 * static_cast<double>(i) / 3600.0;
        EXPECT_NEAR(std::stod(l.substr(15, 12)), static_cast<double>(p.a0 + p.a1 * dt), 6e-5) << l;
        EXPECT_NEAR(std::stod(l.substr(38, 12)), static_cast<double>(p.gE), 6e-5) << l;
        EXPECT_NEAR(std::stod(l.substr(61, 12)), static_cast<double>(p.gN), 6e-5) << l;
    }
    EXPECT_EQ(out[11], "  #of estimated Iono delays: 5");
}

TEST(ProcIonoEph, NothingWithoutTheOption) {
    IonoTestProblem p;
    p.nEpoch = 4;
    p.firstOfInterval = {0};
    TarvexRun run;
    p.Build(run);
    const Captured c = RunCaptured([&] { ProcIonoEph(run.gc); });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "");
}

// A GLONASS slot whose factors were never filled gives no mapping: no delay is estimated.
TEST(ProcIonoEph, SlotWithoutFrequencyFactors) {
    IonoTestProblem p;
    p.nEpoch = 4;
    p.sats = {104};
    p.rec = false;
    p.satGLN = true;
    p.ion = false;
    TarvexRun run;
    TarvexC& gc = run.gc;
    p.Build(run);
    A::ifOP2C1(gc).Resize(p.nRec, 1, true);
    A::ifOL4(gc).Resize(p.nRec, 1, true);
    A::ifEstIONEph(gc) = true;
    const Captured c = RunCaptured([&] { ProcIonoEph(gc); });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out.find("nan"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("  #of estimated Iono delays: 0\n"), std::string::npos);
}

// With gradients, observations all from one direction cannot separate them: nothing is printed.
TEST(ProcIonoEph, GradientsFromOneDirection) {
    IonoTestProblem p;
    p.nEpoch = 3;
    p.sats = {3, 7};
    p.grad = true;
    p.firstOfInterval = {0};
    TarvexRun run;
    TarvexC& gc = run.gc;
    p.Build(run);
    for (long i = 0; i < p.nEpoch; ++i) {
        A::ELV(gc)(p.Rec(i, 1)) = A::ELV(gc)(p.Rec(i, 0));
        A::AZM(gc)(p.Rec(i, 1)) = A::AZM(gc)(p.Rec(i, 0));
    }
    A::ifOP2C1(gc).Resize(p.nRec, 1, true);
    A::ifOL4(gc).Resize(p.nRec, 1, true);
    A::ifEstIONEph(gc) = true;
    const Captured c = RunCaptured([&] { ProcIonoEph(gc); });
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("  #of estimated Iono delays: 0\n"), std::string::npos) << c.out;
}

// Builds the problem with every P2-C1 and L4 in use and the biases and ambiguities fixed at their true
// values, so the delay of an epoch follows from its observations alone.
void BuildWithTrueBiases(IonoTestProblem& p, TarvexRun& run) {
    TarvexC& gc = run.gc;
    p.Build(run);
    A::ifOP2C1(gc).Resize(p.nRec, 1, true);
    A::ifOL4(gc).Resize(p.nRec, 1, true);
    A::xP2C1(gc) = p.rP2C1;
    for (long a = 0; a < A::nAmb(gc); ++a) A::xAmb(gc)(a) = p.amb[a];
    A::ifEstIONEph(gc) = true;
}

// P2-C1 enters with the record weight, L4 with 100 times it: with one value of each and a 1 m
// inconsistency the estimate lies 100/101 of the way towards the L4 value.
TEST(ProcIonoEph, WeightsOfCodeAndPhase) {
    IonoTestProblem p;
    p.nEpoch = 4;
    p.sats = {3};
    p.firstOfInterval = {0};
    TarvexRun run;
    TarvexC& gc = run.gc;
    const Captured c = RunCaptured([&] {
        BuildWithTrueBiases(p, run);
        RINEXData& d = run.rnxd;
        // mapping of record 0: the code value says one metre of slant delay more than the phase value
        R::col(d, "PC4")(0) = R::col(d, "PC4")(0).GetObs() - 1.0L;
        ProcIonoEph(gc);
    });
    const std::vector<std::string> out = Lines(c.out);
    ASSERT_GE(out.size(), 6u);
    const long double z = std::asin(6371.0L / 6821.0L * std::cos(IonoTestProblem::Elev(0, 0)));
    const long double m = (1.0L - GNSSc::alpha) / std::cos(z);
    const double expect = static_cast<double>(p.a0 + (1.0L / 101.0L) / m);
    EXPECT_NEAR(std::stod(out[5].substr(15, 12)), expect, 6e-5) << out[5];
    // two observations, weights 1 and 100, 1 m apart: s0 = 100/101 and the deviation
    // sqrt(s0 / (101 m^2)) = 10 / (101 |m|)
    EXPECT_NEAR(std::stod(out[5].substr(30, 8)), static_cast<double>(10.0L / (101.0L * std::fabs(m))), 6e-5)
        << out[5];
}

// Observations that the delay fits exactly, with and without gradients: the shortcut vtPv - x'Nx of the
// variance cancels to rounding and may come out below 0; no deviation is the root of a negative number.
TEST(ProcIonoEph, ExactFitPrintsNoNan) {
    for (bool grad : {false, true}) {
        SCOPED_TRACE(grad ? "with gradients" : "delay only");
        IonoTestProblem p;
        p.grad = grad;
        p.nEpoch = 40;
        p.firstOfInterval = {0};
        p.a0 = 2500.0L;  // a large delay makes the cancellation visible
        TarvexRun run;
        const Captured c = RunCaptured([&] {
            BuildWithTrueBiases(p, run);
            ProcIonoEph(run.gc);
        });
        ASSERT_EQ(c.status, 0) << c.err;
        EXPECT_EQ(c.out.find("nan"), std::string::npos) << c.out;
        EXPECT_NE(c.out.find("#of estimated Iono delays: 40"), std::string::npos) << c.out;
    }
}

}  // namespace
