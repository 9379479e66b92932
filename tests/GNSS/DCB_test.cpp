#include "GNSS/DCB.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PROGINC/cfilef.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kFixture = std::string(TARVO_FIXTURES) + "/aux/P1P21301.DCB";

// EXPECT_NEAR takes double arguments, so the long double results are narrowed explicitly here.
double D(long double v) { return static_cast<double>(v); }

// A file of the shared real data set, "" when the set is absent.
std::string RealData(const std::string& relative) {
    // A non-empty SharedData path wins over the copy under TARVO_DATA. Callers test the result for
    // "" and skip.
    const std::string p = SharedData(relative);
    if (!p.empty()) return p;
    const std::string own = std::string(TARVO_DATA) + "/" + relative;
    return FileExists(own) ? own : "";
}

TEST(DCB, SatelliteLinesInNanosecondsToSeconds) {
    DCB dcb;
    dcb.SetFile(kFixture);
    dcb.ReadFile();
    // G01 (twice), R24, G07 (tab at column 3), G05 (short line); E11, "G 1" and the station row are skipped.
    EXPECT_EQ(dcb.GetNSat(), 5);
    // The file holds nanoseconds, so -8.357 must come back as -8.357e-9 s. The tolerance of 1e-21
    // s is tight enough to expose a detour through float.
    EXPECT_NEAR(D(dcb.GetDCBVAL(1)), -8.357e-9, 1e-21);  // the first of the two G01 lines
    EXPECT_NEAR(D(dcb.GetDCBRMS(1)), 0.012e-9, 1e-21);
    // GLONASS slots are numbered from 100, so R24 is asked for as 124.
    EXPECT_NEAR(D(dcb.GetDCBVAL(124)), 4.954e-9, 1e-21);
    EXPECT_NEAR(D(dcb.GetDCBVAL(7)), 0.250e-9, 1e-21);
    long double val = 1, rms = 1;
    dcb.GetDCB(124, val, rms);
    EXPECT_NEAR(D(val), 4.954e-9, 1e-21);
    EXPECT_NEAR(D(rms), 0.009e-9, 1e-21);
    // A line too short for its value columns reads them as 0, without a warning.
    Captured r = RunCaptured([&] {
        // A failed check leaves the lambda as exit status 3, which the parent compares with 0.
        if (dcb.GetDCBVAL(5) != 0 || dcb.GetDCBRMS(5) != 0) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(DCB, NotListedWarnsAndGivesZero) {
    DCB dcb;
    dcb.SetFile(kFixture);
    dcb.ReadFile();
    Captured r = RunCaptured([&] {
        // Both start at 1, so a final 0 shows that GetDCB wrote them rather than left them alone.
        long double val = 1, rms = 1;
        // Both getters must run to produce the first two warnings. The || only reaches the RMS
        // call when the first result is 0, and exit codes 3 and 4 tell which check failed.
        if (dcb.GetDCBVAL(211) != 0 || dcb.GetDCBRMS(3) != 0) std::exit(3);
        dcb.GetDCB(102, val, rms);
        if (val != 0 || rms != 0) std::exit(4);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "\n#### Tarvo: Warning -> SATELLITE: 211 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR VAL! ####\n"
              "     Continuing Tarvo ... \n\n"
              "\n#### Tarvo: Warning -> SATELLITE: 03 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR RMS! ####\n"
              "     Continuing Tarvo ... \n\n"
              "\n#### Tarvo: Warning -> SATELLITE: 102 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES! ####\n"
              "     Continuing Tarvo ... \n\n");
}

TEST(DCB, FilesWithoutSatelliteLines) {
    TempDir dir;
    // The first text has the label line but only a station row, with no satellite number after the
    // G. The second has a proper G01 row but no label line, so the row must not be counted.
    const char* texts[] = {
        "HEADER\nPRN / STATION NAME        VALUE (NS)  RMS (NS)\n\nG     AIRA   1.0  0.1\n",
        "no label line\nG01                          -8.357       0.012\n",
    };
    for (const char* t : texts) {
        DCB dcb;
        dcb.SetFile(dir.write("P1C11301.DCB", t));
        dcb.ReadFile();
        EXPECT_EQ(dcb.GetNSat(), 0);
        Captured r = RunCaptured([&] {
            if (dcb.GetDCBVAL(1) != 0) std::exit(3);
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find("SATELLITE: 01 NOT LISTED IN DCB VALUES"), std::string::npos);
    }
}

// Validity month from the file name: (day, second) of the start and of the end.
TEST(DCB, ValidityFromTheFileName) {
    // The four digits are year and month: P1P21301 is January 2013, starting on day 56293 and
    // ending 1 ms before day 56324, which is day 56323, second 86399.999. Year 99 means 1999.
    // Names that yield no month from 01 to 12 expect the wide span from 44250 to 85000.
    struct Case {
        const char* name;
        unsigned long startDay;
        long double startSec;
        unsigned long endDay;
        long double endSec;
    };
    // MJD 56293 = 2013-01-01, 56324 = 2013-02-01, 56262 = 2012-12-01, 51513 = 1999-12-01, 51544 = 2000-01-01
    // (from the calendar, independently of the conversion code).
    const Case cases[] = {
        {"P1P21301.DCB", 56293, 0, 56323, 86399.999L},
        {"P1C11212_ALL.DCB", 56262, 0, 56292, 86399.999L},
        {"P1P29912.DCB", 51513, 0, 51543, 86399.999L},
        {"P1C1_ALL.DCB", 44250, 0, 85000, 0},
        {"dcb_2013.txt", 44250, 0, 85000, 0},
        {"P1P21313.DCB", 44250, 0, 85000, 0},
        {"P1P21300.DCB", 44250, 0, 85000, 0},
        {"1301.DCB", 56293, 0, 56323, 86399.999L},
        // Names shorter than the date positions (relative paths in the working directory).
        {"a.DCB", 44250, 0, 85000, 0},
        {"x_ALL.DCB", 44250, 0, 85000, 0},
    };
    TempDir dir;
    // Working inside the directory lets the bare names be opened as they are, so "a.DCB" really is
    // only five characters long when its date is looked for.
    ScopedChdir in(dir.path());
    for (const Case& c : cases) {
        DCB dcb;
        // The label line alone carries no date, so the expected epochs can come only from the
        // name.
        dir.write(c.name, "PRN / STATION NAME\n");
        dcb.SetFile(c.name);
        dcb.ReadFile();
        EXPECT_EQ(dcb.GetStartEpoch().GetMJDay(), c.startDay) << c.name;
        EXPECT_EQ(dcb.GetStartEpoch().GetSecond(), c.startSec) << c.name;
        EXPECT_EQ(dcb.GetEndEpoch().GetMJDay(), c.endDay) << c.name;
        // 86399.999 has no exact binary form, so the end second gets a tolerance, while the start
        // second is a whole 0 and is compared exactly.
        EXPECT_NEAR(D(dcb.GetEndEpoch().GetSecond()), D(c.endSec), 1e-9) << c.name;
    }
}

TEST(DCB, RealMonthlyFiles) {
    const std::string p1p2 = RealData("delf-2021-001/P1P22011.DCB");
    const std::string p1c1 = RealData("dcb/P1C11709.DCB");
    // One missing file skips the checks of both.
    if (p1p2.empty() || p1c1.empty()) GTEST_SKIP() << "shared data set absent";
    DCB a;
    a.SetFile(p1p2);
    a.ReadFile();
    EXPECT_EQ(a.GetNSat(), 53);
    EXPECT_NEAR(D(a.GetDCBVAL(1)), -6.858e-9, 1e-21);
    EXPECT_NEAR(D(a.GetDCBVAL(101)), -5.816e-9, 1e-21);
    EXPECT_NEAR(D(a.GetDCBVAL(124)), 0.794e-9, 1e-21);
    // The digits 2011 mean year 20, month 11, not the year 2011.
    EXPECT_EQ(a.GetStartEpoch().GetMJDay(), 59154u);  // 2020-11-01
    EXPECT_EQ(a.GetEndEpoch().GetMJDay(), 59183u);    // 2020-11-30, 1 ms before December

    DCB b;
    b.SetFile(p1c1);
    b.ReadFile();
    EXPECT_EQ(b.GetNSat(), 32);
    EXPECT_NEAR(D(b.GetDCBVAL(2)), -1.216e-9, 1e-21);
    EXPECT_EQ(b.GetStartEpoch().GetMJDay(), 57997u);  // 2017-09-01
}

TEST(DCB, RealFilesWithStationRowsAndThirtyDayNames) {
    const std::string p2c2 = RealData("dcb/P2C21709.DCB");
    const std::string all = RealData("dcb/P1P2_ALL.DCB");
    if (p2c2.empty() || all.empty()) GTEST_SKIP() << "shared data set absent";
    DCB a;
    a.SetFile(p2c2);
    a.ReadFile();
    EXPECT_EQ(a.GetNSat(), 43);  // the "G     AIRA" station rows are not satellites
    DCB b;
    b.SetFile(all);
    b.ReadFile();
    EXPECT_EQ(b.GetNSat(), 52);
    EXPECT_NEAR(D(b.GetDCBVAL(1)), 2.042e-9, 1e-21);
    EXPECT_EQ(b.GetStartEpoch().GetMJDay(), 44250u);  // no month in "P1P2_ALL.DCB"
}

std::string ErrorFrame(const std::string& msg) { return "\n**** Tarvo: Error -> " + msg + " ****\n     Exiting Tarvo ... \n\n"; }

// The object is built and read inside the captured run, because the inputs given here make
// ReadFile end the process.
Captured ReadCaptured(const std::string& f) {
    return RunCaptured([&] {
        DCB dcb;
        dcb.SetFile(f);
        dcb.ReadFile();
    });
}

// The count of satellite lines is held in a short: 32767 lines are read, one more ends the run at its line.
TEST(DCB, MoreSatelliteLinesThanTheCountHoldsEndTheRun) {
    TempDir dir;
    std::string text = "PRN / STATION NAME        VALUE (NS)  RMS (NS)\n";
    // Every row repeats G01, so the expected 32767 counts lines and not distinct satellites.
    for (int i = 0; i < 32767; ++i) text += "G01                           1.000       0.010\n";
    const std::string full = dir.write("P1C11301.DCB", text);
    DCB dcb;
    dcb.SetFile(full);
    dcb.ReadFile();
    EXPECT_EQ(dcb.GetNSat(), 32767);

    const std::string over = dir.write("P1P21301.DCB", text + "\nR24                           1.000       0.010\n");
    Captured r = ReadCaptured(over);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, ErrorFrame("TOO MANY SATELLITE LINES (MORE THAN 32767) IN LINE 32770 OF FILE " + over + "!"));
}

TEST(DCB, ValueThatIsNotAFiniteNumberEndsTheRun) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/aux_hostile/P1C11301_nan.DCB";
    Captured nan = ReadCaptured(fixture);
    EXPECT_EQ(nan.status, 1);
    EXPECT_EQ(nan.err, ErrorFrame("DCB VALUE IS NOT A FINITE NUMBER IN LINE 9 OF FILE " + fixture + "!"));

    TempDir dir;
    // Here the value is fine and the RMS is not, yet the same message is expected. 1e5000 lies
    // beyond the largest 80-bit long double, about 1.19e4932, whereas 1e999 would still be finite
    // there.
    const std::string rms =
        dir.write("P1C11301.DCB", "PRN / STATION NAME\nG01                           1.000      1e5000\n");
    Captured inf = ReadCaptured(rms);
    EXPECT_EQ(inf.status, 1);
    EXPECT_EQ(inf.err, ErrorFrame("DCB VALUE IS NOT A FINITE NUMBER IN LINE 2 OF FILE " + rms + "!"));
}

// A bias beyond 1000 ns (a DCB of 9e99 ns, the fixture, used to give a run with absurd results and status 0)
// ends the run naming the file and the line; 1000 ns either way is read. The root mean square, which no
// step uses, is not bounded.
TEST(DCB, ValueBeyondAMicrosecondEndsTheRun) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/aux_hostile/P1C11301_9e99.DCB";
    const std::string what = "DCB VALUE OUT OF RANGE (|VALUE| > 1000 NS)";
    Captured big = ReadCaptured(fixture);
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.err, ErrorFrame(what + " IN LINE 9 OF FILE " + fixture + "!"));

    // A satellite line with the value and the root mean square in their columns (26 and 38).
    auto row = [](const char* sat, const char* val, const char* rms) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%-26s%9s   %9s\n", sat, val, rms);
        return std::string(buf);
    };
    TempDir dir;
    for (const char* v : {"1000.001", "-1000.001", "-9e99"}) {
        const std::string path = dir.write(
            "P1C11301.DCB", "PRN / STATION NAME\n" + row("G01", "1.000", "0.010") + row("R24", v, "0.010"));
        Captured r = ReadCaptured(path);
        EXPECT_EQ(r.status, 1) << v;
        EXPECT_EQ(r.err, ErrorFrame(what + " IN LINE 3 OF FILE " + path + "!")) << v;
    }

    const std::string edges =
        dir.write("P1P21301.DCB", "PRN / STATION NAME\n" + row("G01", "1000.000", "0.010") +
                                      row("G02", "-1000.000", "5000.000") + row("R03", "-999.999", "0.010"));
    DCB dcb;
    dcb.SetFile(edges);
    dcb.ReadFile();
    EXPECT_NEAR(D(dcb.GetDCBVAL(1)), 1000e-9, 1e-21);
    EXPECT_NEAR(D(dcb.GetDCBVAL(2)), -1000e-9, 1e-21);
    EXPECT_NEAR(D(dcb.GetDCBRMS(2)), 5000e-9, 1e-21);
    EXPECT_NEAR(D(dcb.GetDCBVAL(103)), -999.999e-9, 1e-21);
}

}  // namespace
