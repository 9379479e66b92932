/*
 * Tests how ClkErr reads receiver clock files: header handling, the conversion of corrections from
 * microseconds to seconds, values carried over from the line before, and input that ends the run.
 * Files come from the fixture directory or are written to a temporary one. Where the run must end,
 * the read goes through RunCaptured and the exit status and message are compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "GNSS/ClkErr.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

// TARVO_FIXTURES has to be a string literal defined by the build, as it is used here without a
// declaration.
const std::string kFixture = std::string(TARVO_FIXTURES) + "/aux/clock.clk";

TEST(ClkErr, ReadsEpochsAndMicrosecondsInOrder) {
    ClkErr clk;
    clk.SetFile(kFixture);
    clk.ReadFile();
    // The empty last line counts as an epoch and repeats the line before it.
    ASSERT_EQ(clk.GetNEpoch(), 4);
    EXPECT_EQ(clk.GetMJD(0).GetMJDay(), 55197u);
    EXPECT_EQ(clk.GetMJD(0).GetSecond(), 30.0L);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(0)), 1.5e-6, 1e-18);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(1)), -2.25e-6, 1e-18);  // a line ending in "\r\n"
    EXPECT_EQ(clk.GetMJD(2).GetSecond(), 90.0L);
    EXPECT_EQ(clk.GetMJD(3).GetSecond(), 90.0L);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(3)), 0.5e-6, 1e-18);
    EXPECT_NEAR(static_cast<double>(clk.GetGPSGLONASS()), 1.23e-7, 1e-20);
}

TEST(ClkErr, HeaderCases) {
    struct Case {
        const char* name;
        std::string text;
        long nepoch;
        long double gpsGln;
    };
    // The long line has 13 + 90 = 103 characters, so reading stops before it and the valid line
    // behind it is not counted either: one epoch. The other has 12 + 87 = 99 and is still read:
    // two epochs.
    const Case cases[] = {
        {"no GPS_GLONASS line", "HEADER\nEND OF HEADER\n55197 30 1 0\n", 1, 0},
        {"no END OF HEADER: no epochs", "HEADER\n55197 30 1 0\n55197 60 1 0\n", 0, 0},
        {"label anywhere in the line", "xx END OF HEADER xx\n55197 30 1 0\n55197 60 1 0\n", 2, 0},
        // The count stops at a line longer than 99 characters, and so does the data read.
        {"line over 99 characters ends the data",
         "END OF HEADER\n55197 30 1 0\n55197 60 1 0 " + std::string(90, ' ') + "\n55197 90 1 0\n", 1, 0},
        {"line of exactly 99 characters is read",
         "END OF HEADER\n55197 30 1 0\n" + ("55197 60 1 0" + std::string(87, ' ')) + "\n", 2, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ClkErr clk;
        clk.SetFile(dir.write("c.clk", c.text));
        clk.ReadFile();
        // The case name is printed on failure, since all cases share this one assertion.
        EXPECT_EQ(clk.GetNEpoch(), c.nepoch) << c.name;
        EXPECT_EQ(clk.GetGPSGLONASS(), c.gpsGln) << c.name;
    }
}

TEST(ClkErr, UnscannedValuesKeepThoseOfTheLineBefore) {
    TempDir dir;
    ClkErr clk;
    clk.SetFile(dir.write("c.clk", "END OF HEADER\nnothing here\n55198 45.5 2.0 0\n55198 x\n55199 50 abc\n"));
    clk.ReadFile();
    ASSERT_EQ(clk.GetNEpoch(), 4);
    // A first line without numbers has no line before it: zeros.
    EXPECT_EQ(clk.GetMJD(0).GetMJDay(), 0u);
    EXPECT_EQ(clk.GetClkErr(0), 0.0L);
    // Only the day was scanned: second and correction stay.
    EXPECT_EQ(clk.GetMJD(2).GetMJDay(), 55198u);
    EXPECT_EQ(clk.GetMJD(2).GetSecond(), 45.5L);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(2)), 2.0e-6, 1e-18);
    // Day and second are scanned, but "abc" stops the scan at the correction, so the 2.0
    // microseconds of record 1 reach record 3 by way of record 2.
    EXPECT_EQ(clk.GetMJD(3).GetMJDay(), 55199u);
    EXPECT_EQ(clk.GetMJD(3).GetSecond(), 50.0L);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(3)), 2.0e-6, 1e-18);
}

TEST(ClkErr, EpochIsStoredWithoutValidation) {
    TempDir dir;
    ClkErr clk;
    clk.SetFile(dir.write("c.clk", "END OF HEADER\n250000 30 1 0\n"));
    clk.ReadFile();
    ASSERT_EQ(clk.GetNEpoch(), 1);
    // Day 250000 must not end the run. The test checks the count and the correction, not the
    // stored day.
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(0)), 1e-6, 1e-18);
}

TEST(ClkErr, NonFiniteCorrectionEndsTheRun) {
    TempDir dir;
    const std::string f = dir.write("c.clk", "END OF HEADER\n55197 30 1 0\n55197 60 nan 0\n");
    // The whole read runs inside the lambda, so that the fatal exit comes back as a status and
    // text to compare.
    Captured r = RunCaptured([&] {
        ClkErr clk;
        clk.SetFile(f);
        clk.ReadFile();
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "\n**** ClkErr: Error -> RECEIVER CLOCK CORRECTION OF DATA LINE 2 IS NOT A FINITE NUMBER! ****\n"
              "     Exiting ClkErr ... \n");
    EXPECT_EQ(r.err, "");
}

// The day is read as an int and checked before it is added to the epoch; a day beyond the epoch's own
// limits is still stored as written.
TEST(ClkErr, DayOutOfRangeEndsTheRunNamingFileAndLine) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/aux_hostile/clock_negative_day.clk";
    TempDir dir;
    const std::string files[] = {
        fixture,
        dir.write("big.clk", "RECEIVER CLOCK CORRECTIONS\nEND OF HEADER\n55197 30 1 0\n2147483648 60 1 0\n"),
        dir.write("huge.clk", "RECEIVER CLOCK CORRECTIONS\nEND OF HEADER\n55197 30 1 0\n99999999999999999999 60 1 0\n"),
    };
    for (const std::string& f : files) {
        Captured r = RunCaptured([&] {
            ClkErr clk;
            clk.SetFile(f);
            clk.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << f;
        EXPECT_EQ(r.out, "\n**** ClkErr: Error -> MODIFIED JULIAN DAY OUT OF RANGE IN LINE 4 OF FILE " + f +
                             "! ****\n     Exiting ClkErr ... \n");
    }
    // The largest int is the upper edge of the accepted range: one day less than in big.clk, and
    // the line is read as an epoch.
    ClkErr clk;
    clk.SetFile(dir.write("max.clk", "END OF HEADER\n2147483647 30 1 0\n"));
    clk.ReadFile();
    EXPECT_EQ(clk.GetNEpoch(), 1);
}

}  // namespace
