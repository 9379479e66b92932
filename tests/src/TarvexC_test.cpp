/*
 * Checks the state a freshly built TarvexRun gives its estimator, and the few public methods that
 * depend only on flags. Private members are read and set through the access class, and each test
 * builds its own run, so no flag carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "src/TarvexCTestAccess.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;

TEST(TarvexC, Defaults) {
    TarvexRun run;
    TarvexC& gc = run.gc;
    // Comparing addresses shows that the estimator works on the run's own objects; equal copies
    // would fail here.
    EXPECT_EQ(&A::rnxd(gc), &run.rnxd);
    EXPECT_EQ(&A::mp1(gc), &run.mp1);
    EXPECT_EQ(&A::mp2(gc), &run.mp2);
    EXPECT_EQ(&A::pephG(gc), &run.pephG);
    EXPECT_EQ(&A::pephR(gc), &run.pephR);
    EXPECT_EQ(&A::p1p2(gc), &run.p1p2);
    EXPECT_EQ(&A::p2c2(gc), &run.p2c2);
    EXPECT_EQ(&A::stide(gc), &run.stide);

    EXPECT_FALSE(A::verbose(gc));
    EXPECT_FALSE(A::isMaxfDiff(gc));
    EXPECT_FALSE(A::ifCodeObs(gc));
    EXPECT_TRUE(A::rnxfile(gc).empty());
    EXPECT_EQ(A::obsP(gc), 0);
    EXPECT_EQ(A::NIonUnkT(gc), 0);
    EXPECT_EQ(A::WPh2Code(gc), 100.0);
    EXPECT_EQ(A::MinElevation(gc), 5.0);
    EXPECT_EQ(A::ThresBlunder(gc), 20.0L);
    EXPECT_EQ(A::ThresBlunderL4(gc), 2.0L);
    EXPECT_EQ(A::MaxfDiff(gc), 50.0L);
    // One third of the MaxfDiff limit, divided in long double so that the exact comparison holds.
    EXPECT_EQ(A::MaxfDiffP1C1(gc), 50.0L / 3.0L);
    EXPECT_EQ(A::MinObs(gc), 5);
    // 14 degrees through the double conversion, then widened.
    EXPECT_EQ(A::satEclipsThres(gc), static_cast<long double>(14.0 / 180.0 * 3.141592653589793));
    EXPECT_EQ(A::EclipsSat(gc).NRow(), 100);
    EXPECT_EQ(A::EclipsNObs(gc).NRow(), 100);
    EXPECT_EQ(A::NEclipsSat(gc), 0);
    // -1 means that no unknown is assigned, since 0 is a valid index.
    EXPECT_EQ(A::ixP1C1(gc), -1);
    EXPECT_EQ(A::ixP2C1(gc), -1);
    EXPECT_EQ(A::MaxIonGap(gc), 601.0);
    EXPECT_EQ(A::MinObsAmb(gc), 15);
    // The double 0.03 widened differs from 0.03L, so the cast is needed for equality.
    EXPECT_EQ(A::ThresL40(gc), static_cast<long double>(0.03));
    EXPECT_EQ(A::dThresL4(gc), static_cast<long double>(0.01));
    EXPECT_EQ(A::MaxIter(gc), 10);
    EXPECT_EQ(A::IterThres(gc), 0.005);
    EXPECT_EQ(A::ELV(gc).Length(), 0);
}

TEST(TarvexC, BannersOnlyWhenVerbose) {
    Captured quiet = RunCaptured([] {
        TarvexRun run;
        run.gc.StartProg();
        run.gc.EndProg();
    });
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");

    Captured loud = RunCaptured([] {
        TarvexRun run;
        A::verbose(run.gc) = true;
        run.gc.StartProg();
        run.gc.EndProg();
    });
    EXPECT_EQ(loud.status, 0);
    // The banners go to standard error, leaving standard output empty even when verbose.
    EXPECT_EQ(loud.out, "");
    EXPECT_EQ(loud.err,
              "\nTarvo: ***** CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION *****\n"
              "Tarvo: ***** SUCCESFULLY ENDING PROGRAM *****!\n\n\n");
}

TEST(TarvexC, Getters) {
    TarvexRun run;
    A::verbose(run.gc) = true;
    // Only one of the two flags is set, so a getter returning the other's flag would fail.
    A::isMP2(run.gc) = true;
    EXPECT_TRUE(run.gc.GetVerbose());
    EXPECT_FALSE(run.gc.GetIsMP1());
    EXPECT_TRUE(run.gc.GetIsMP2());
}

}  // namespace
