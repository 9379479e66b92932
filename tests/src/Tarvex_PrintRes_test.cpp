/*
 * Solves a synthetic ionosphere problem with ProcIono, has PrintRes write its binary residual
 * file, and reads that file back entry by entry. The problem object fills the state of the run,
 * and the tests then change elevations, observations or use flags through the access classes to
 * decide which entries appear. The console report is checked against the same counts. Two cases
 * call PrintRes without a solution: with the option off, and with no observation in use.
 */
#include "src/Tarvex_PrintRes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "IonoTestProblem.h"
#include "ResidualFileReader.h"
#include "src/Tarvex_ProcIono.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// The residuals of the solution of exact observations are zero; a known offset of one observation
// after the solution shows in its entry with the computed-minus-observed sign.
TEST(PrintRes, FileLayoutAndResiduals) {
    TempDir dir;
    IonoTestProblem p;
    p.grad = true;
    p.nEpoch = 8;
    p.firstOfInterval = {0, 4};
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    // epoch 2: every record below the mask, so no epoch block
    for (long j = 0; j < 4; ++j) A::ELV(gc)(p.Rec(2, j)) = 0.05L;
    const Captured c = RunCaptured([&] {
        std::ostringstream sink;
        // Whatever ProcIono prints goes to the sink, so that c.out holds the report of PrintRes
        // alone. The old buffer must be back before PrintRes runs, or its report would end up in
        // the sink too.
        std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
        ProcIono(gc);
        std::cout.rdbuf(old);
        // The offsets come after the solution, so the estimates cannot absorb them. P2 observed
        // 0.5 m too long gives 0 - 0.5 = -0.5, and L4 observed 0.25 m too short gives +0.25.
        R::col(d, "P2")(p.Rec(3, 1)) = R::col(d, "P2")(p.Rec(3, 1)).GetObs() + 0.5L;
        R::col(d, "L4")(p.Rec(3, 1)) = R::col(d, "L4")(p.Rec(3, 1)).GetObs() - 0.25L;
        A::ifPrintRes(gc) = true;
        A::resfile(gc) = dir.file("res.bin");
        PrintRes(gc);
    });
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    // Epoch 2 is masked out, which leaves 7 epochs of 4 satellites with 3 types each: 7 * 4 * 3 =
    // 84.
    EXPECT_EQ(c.out, "PRINTING OF RESIDUALS:\n----------------------\n\n  Output residual file : " + dir.file("res.bin") +
                         "\n  #of printed residuals: 84\n\n");

    Reader r{ReadWholeFile(dir.file("res.bin"))};
    ASSERT_EQ(r.I16(), 4);
    for (int s : {3, 7, 12, 20}) EXPECT_EQ(r.I16(), s);
    const std::vector<Epoch> eps = ReadEpochs(r);
    ASSERT_EQ(eps.size(), 7u);
    EXPECT_EQ(eps[2].day, 56109u);
    EXPECT_EQ(eps[2].sec, 90.0L);  // epoch 3: epoch 2 has no block
    ASSERT_EQ(eps[2].e.size(), 12u);
    const int types[3] = {1, 2, 5};
    // Entries are ordered by satellite, then by type. Entry 4 is satellite index 4 / 3 = 1 with
    // type 2, entry 5 the same satellite with type 5: the two shifted observations.
    for (std::size_t j = 0; j < 12; ++j) {
        EXPECT_EQ(eps[2].e[j].sat, p.sats[j / 3]);
        EXPECT_EQ(eps[2].e[j].type, types[j % 3]);
    }
    EXPECT_NEAR(static_cast<double>(eps[2].e[4].v), -0.5, 1e-8);
    EXPECT_NEAR(static_cast<double>(eps[2].e[5].v), 0.25, 1e-8);
    for (const Epoch& ep : eps)
        for (const Entry& e : ep.e)
            if (&ep != &eps[2]) {
                EXPECT_NEAR(static_cast<double>(e.v), 0.0, 1e-8);
            }
}

TEST(PrintRes, ObservationTypesAndUseFlags) {
    TempDir dir;
    IonoTestProblem p;
    p.nEpoch = 6;
    p.firstOfInterval = {0};
    p.code = false;
    p.rec = false;
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    const Captured c = RunCaptured([&] {
        std::ostringstream sink;
        std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
        ProcIono(gc);
        std::cout.rdbuf(old);
        // rejected observations have no entry; an epoch without any has no block
        for (long j = 0; j < 4; ++j) A::ifOL4(gc)(p.Rec(0, j)) = false;
        A::ifOL4(gc)(p.Rec(1, 2)) = false;
        A::ifPrintRes(gc) = true;
        A::verbose(gc) = true;
        A::resfile(gc) = dir.file("res.bin");
        PrintRes(gc);
    });
    ASSERT_EQ(c.status, 0);
    EXPECT_NE(c.err.find("Tarvo::PrintRes(): WRITING RESIDUALS IN BINARY PLOT FILE!\n"), std::string::npos);
    // 6 epochs of 4 satellites give 24 phase entries; 4 rejected in epoch 0 and 1 in epoch 1 leave
    // 19.
    EXPECT_NE(c.out.find("  #of printed residuals: 19\n"), std::string::npos);
    Reader r{ReadWholeFile(dir.file("res.bin"))};
    // Skips the satellite list: a 16-bit count and four 16-bit numbers, 10 bytes.
    r.pos = 2 + 2 * 4;
    const std::vector<Epoch> eps = ReadEpochs(r);
    ASSERT_EQ(eps.size(), 5u);
    EXPECT_EQ(eps[0].sec, 30.0L);
    ASSERT_EQ(eps[0].e.size(), 3u);
    // Satellite index 2 is the rejected one, so the third entry is already the fourth satellite.
    EXPECT_EQ(eps[0].e[2].sat, 20);
    for (const Epoch& ep : eps)
        for (const Entry& e : ep.e) EXPECT_EQ(e.type, 5);
}

TEST(PrintRes, NothingWithoutTheOption) {
    TempDir dir;
    ScopedChdir cd(dir.path());
    IonoTestProblem p;
    p.nEpoch = 4;
    p.firstOfInterval = {0};
    TarvexRun run;
    p.Build(run);
    const Captured c = RunCaptured([&] { PrintRes(run.gc); });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "");
}

// No used observation at all: the file holds only the satellite list.
TEST(PrintRes, NoResiduals) {
    TempDir dir;
    IonoTestProblem p;
    p.nEpoch = 4;
    p.firstOfInterval = {0};
    TarvexRun run;
    p.Build(run);
    TarvexC& gc = run.gc;
    // With one flag per record cleared for P1, P2 and L4 alike, no residual qualifies, although
    // the option is on.
    A::ifOP1C1(gc).Resize(p.nRec, 1, false);
    A::ifOP2C1(gc).Resize(p.nRec, 1, false);
    A::ifOL4(gc).Resize(p.nRec, 1, false);
    A::ifPrintRes(gc) = true;
    A::resfile(gc) = dir.file("res.bin");
    const Captured c = RunCaptured([&] { PrintRes(gc); });
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("  #of printed residuals: 0\n\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir.file("res.bin")).size(), 10u);
}

}  // namespace
