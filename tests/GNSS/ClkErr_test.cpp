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

// A line without any text repeats the line before it (zeros for a first line); a line with text must give
// all four values.
TEST(ClkErr, EmptyLineRepeatsTheLineBefore) {
    TempDir dir;
    ClkErr clk;
    clk.SetFile(dir.write("c.clk", "END OF HEADER\n\n55198 45.5 2.0 0\n   \n"));
    clk.ReadFile();
    ASSERT_EQ(clk.GetNEpoch(), 3);
    EXPECT_EQ(clk.GetMJD(0).GetMJDay(), 0u);
    EXPECT_EQ(clk.GetClkErr(0), 0.0L);
    EXPECT_EQ(clk.GetMJD(2).GetMJDay(), 55198u);
    EXPECT_EQ(clk.GetMJD(2).GetSecond(), 45.5L);
    EXPECT_NEAR(static_cast<double>(clk.GetClkErr(2)), 2.0e-6, 1e-18);
}

std::string ClkFrame(const std::string& msg) { return "\n**** ClkErr: Error -> " + msg + " ****\n     Exiting ClkErr ... \n"; }

// Values that cannot be real end the run naming the line (the third line of the file, after a good one).
TEST(ClkErr, LinesThatCannotBeRealEndTheRun) {
    const char* const unread = "NOT ALL FOUR VALUES OF THE RECEIVER CLOCK LINE CAN BE READ";
    const char* const range = "RECEIVER CLOCK CORRECTION OUT OF RANGE (|CORRECTION| >= 1 S)";
    const char* const second = "SECOND OF DAY OF RECEIVER CLOCK LINE OUT OF RANGE";
    struct Case {
        const char* line;
        const char* msg;  // nullptr when the line is read
    };
    const Case cases[] = {
        {"nothing here", unread},
        {"55198 x", unread},
        {"55199 50 abc", unread},
        {"55199 50 1", unread},
        {"55199 50 1 x", unread},
        {"55197 60 nan 0", "RECEIVER CLOCK CORRECTION IS NOT A FINITE NUMBER"},
        {"55197 60 -1e9 0", range},
        {"55197 60 999999.999 0", nullptr},
        {"55197 60 -999999.999 nan", nullptr},  // the fourth value is read and not used
        {"55197 -1 1 0", second},
        {"55197 86400.5 1 0", second},
        {"55197 nan 1 0", second},
        {"55197 86400 1 0", nullptr},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string f = dir.write("c.clk", std::string("END OF HEADER\n55197 30 1 0\n") + c.line + "\n");
        Captured r = RunCaptured([&] {
            ClkErr clk;
            clk.SetFile(f);
            clk.ReadFile();
        });
        if (!c.msg) {
            EXPECT_EQ(r.status, 0) << c.line << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_EQ(r.out, ClkFrame(std::string(c.msg) + " IN LINE 3 OF FILE " + f + "!")) << c.line;
        EXPECT_EQ(r.err, "") << c.line;
    }
}

// A line that does not read, and a correction of a whole second, end the run naming the line.
TEST(ClkErr, HostileFilesEndTheRun) {
    const std::string dir = std::string(TARVO_FIXTURES) + "/aux_hostile/";
    struct Case {
        const char* file;
        const char* msg;
    };
    const Case cases[] = {
        {"clock_unreadable_line.clk", "NOT ALL FOUR VALUES OF THE RECEIVER CLOCK LINE CAN BE READ"},
        {"clock_correction_1s.clk", "RECEIVER CLOCK CORRECTION OUT OF RANGE (|CORRECTION| >= 1 S)"},
    };
    for (const Case& c : cases) {
        const std::string f = dir + c.file;
        Captured r = RunCaptured([&] {
            ClkErr clk;
            clk.SetFile(f);
            clk.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.out, ClkFrame(std::string(c.msg) + " IN LINE 4 OF FILE " + f + "!"));
    }
}

// Data line i belongs to observation epoch i: compared as written, within 1 ms.
TEST(ClkErr, LineForAnotherEpochEndsTheRun) {
    TempDir dir;
    const std::string f =
        dir.write("c.clk", "CLOCK\nEND OF HEADER\n55197 30.0 1 0\n99999 60.0 1 0\n55197 89.9995 1 0\n");
    ClkErr clk;
    clk.SetFile(f);
    clk.ReadFile();
    ASSERT_EQ(clk.GetNEpoch(), 3);
    struct Case {
        long i;
        mjd t;
        const char* msg;  // nullptr when the line matches
    };
    const Case cases[] = {
        {0, mjd(55197, 30.0L), nullptr},
        {2, mjd(55197, 90.0L), nullptr},
        {0, mjd(55197, 30.002L), "(MJD 55197 30.000000 S) DIFFERS FROM ITS RINEX EPOCH (MJD 55197 30.002000 S) IN LINE 3"},
        {0, mjd(55198, 30.0L), "(MJD 55197 30.000000 S) DIFFERS FROM ITS RINEX EPOCH (MJD 55198 30.000000 S) IN LINE 3"},
        {1, mjd(55197, 60.0L), "(MJD 99999 60.000000 S) DIFFERS FROM ITS RINEX EPOCH (MJD 55197 60.000000 S) IN LINE 4"},
    };
    for (const Case& c : cases) {
        Captured r = RunCaptured([&] { clk.CheckEpoch(c.i, c.t); });
        if (!c.msg) {
            EXPECT_EQ(r.status, 0) << c.i;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.msg;
        EXPECT_EQ(r.out, ClkFrame(std::string("EPOCH OF RECEIVER CLOCK LINE ") + c.msg + " OF FILE " + f + "!"));
    }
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
