#include <gtest/gtest.h>

#include <string>

#include "support/Capture.h"
#include "support/TempDir.h"
#include "teqc/CompactTEQC.h"

// Reads the private fields of the reader.
struct CompactTEQCTestAccess {
    const CompactTEQC& c;
    float interval() const { return c.interval; }
    short version() const { return c.version; }
    unsigned sat(long i) const { return c.sat(i); }
    unsigned nsat(long e) const { return c.nsat(e); }
    double obs(long i) const { return c.obs(i); }
    bool slip(long i) const { return c.slip(i); }
    const mjd& eph(long e) const { return c.eph(e); }
    const matrix<unsigned short>& satList() const { return c.satList; }
};

namespace {

const std::string kFile = std::string(TARVO_FIXTURES) + "/aux/mp_c1.compact2";

const char* kHead = "COMPACT2\nT_SAMP 30.000\nSTART_TIME_MJD 55197.5\n";

TEST(CompactTEQC, ReadsEpochsSatellitesAndValues) {
    CompactTEQC mp;
    mp.SetFile(kFile);
    mp.ReadFile();
    const CompactTEQCTestAccess a{mp};
    EXPECT_EQ(a.version(), 2);
    EXPECT_EQ(a.interval(), 30.0f);
    // Four data epochs; the record with 0 satellites has no data line but takes its 30 s.
    ASSERT_EQ(mp.NEph(), 4);
    ASSERT_EQ(mp.NObs(), 3 + 3 + 4 + 2);
    const long double secs[] = {0, 30, 90, 120};
    const unsigned counts[] = {3, 3, 4, 2};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(a.eph(e).GetMJDay(), 55197u) << e;
        EXPECT_EQ(a.eph(e).GetSecond(), secs[e]) << e;
        EXPECT_EQ(a.nsat(e), counts[e]) << e;
    }
    // The record with -1 repeats the list of the record before it.
    const unsigned sats[] = {1, 3, 105, 1, 3, 105, 7, 211, kCompactOtherSystem, kCompactOtherSystem, 3, 1};
    const double values[] = {0.1, -0.5001, 0.3, 1.1, 1.2, 1.3, 2.1, 2.2, 2.3, 2.4, -3.03, 3.01};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(a.sat(i), sats[i]) << i;
        EXPECT_DOUBLE_EQ(a.obs(i), values[i]) << i;
    }
    // Slip mark: character 8 of the field is blank.
    EXPECT_FALSE(a.slip(0));
    EXPECT_TRUE(a.slip(2));
    // Distinct satellites, ascending; the SBAS and BeiDou fields are not marked.
    ASSERT_EQ(a.satList().NRow(), 5);
    const unsigned list[] = {1, 3, 7, 105, 211};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.satList()(i), list[i]) << i;
}

TEST(CompactTEQC, ShortAndMissingDataLinesReadAsZero) {
    TempDir dir;
    CompactTEQC mp;
    // The first data line holds one of two values; the file ends before the second data line.
    mp.SetFile(dir.write("m.c2", std::string(kHead) + "2 G01 G02\n    0.5000\n2 G01 G02"));
    mp.ReadFile();
    const CompactTEQCTestAccess a{mp};
    ASSERT_EQ(mp.NEph(), 2);
    EXPECT_EQ(a.eph(0).GetSecond(), 43200.0L);  // START_TIME_MJD 55197.5
    EXPECT_EQ(a.eph(1).GetSecond(), 43230.0L);
    EXPECT_EQ(a.obs(0), 0.5);
    EXPECT_EQ(a.obs(1), 0.0);
    EXPECT_EQ(a.obs(2), 0.0);
    EXPECT_EQ(a.obs(3), 0.0);
}

TEST(CompactTEQC, FilesWithoutDataEpochs) {
    TempDir dir;
    const std::string texts[] = {
        std::string(kHead),                       // no epoch record at all
        std::string(kHead) + "0\n0\n",            // only empty epochs
        std::string(kHead) + "x 2 G01 G02\n",     // the first record's count cannot be read: the file ends
    };
    for (const std::string& t : texts) {
        CompactTEQC mp;
        mp.SetFile(dir.write("m.c2", t));
        mp.ReadFile();
        EXPECT_EQ(mp.NEph(), 0);
        EXPECT_EQ(mp.NObs(), 0);
        EXPECT_EQ(CompactTEQCTestAccess{mp}.satList().NRow(), 0);
    }
}

std::string ErrorFrame(const std::string& msg) { return "\n**** Tarvo: Error -> " + msg + " ****\n     Exiting Tarvo ... \n\n"; }

// Reads the file in a child.
Captured ReadCaptured(const std::string& f) {
    return RunCaptured([&] {
        CompactTEQC mp;
        mp.SetFile(f);
        mp.ReadFile();
    });
}

TEST(CompactTEQC, Errors) {
    TempDir dir;
    // While the file is read, an error names the line it was read from.
    const auto InLine = [&](const std::string& what, int line) {
        return ErrorFrame(what + " IN LINE " + std::to_string(line) + " OF FILE " + dir.file("m.c2") + "!");
    };
    const auto InCompact = [&](const std::string& what, int line) {
        return ErrorFrame(what + " IN LINE " + std::to_string(line) + " OF TEQC COMPACT FILE " + dir.file("m.c2") +
                          "!");
    };
    const auto OutOfRange = [&](const std::string& what, int line) { return InCompact(what + " OUT OF RANGE", line); };
    struct Case {
        const char* name;
        std::string text;
        std::string err;
    };
    const Case cases[] = {
        {"not COMPACT2", "COMPACT\nT_SAMP 30\nSTART_TIME_MJD 55197\n",
         InLine("TEQC COMPACT FILE IS NOT WRITTEN IN VERSION COMPACT2", 1)},
        {"no start line", "COMPACT2\nT_SAMP 30\n", InLine("TEQC COMPACT FILE HAS NO T_SAMP OR START_TIME_MJD LINE", 2)},
        {"start before sampling", "COMPACT2\nSTART_TIME_MJD 55197\nT_SAMP 30\n",
         InLine("TEQC COMPACT FILE HAS NO T_SAMP OR START_TIME_MJD LINE", 3)},
        {"satellite field beyond the line", std::string(kHead) + "3 G01 G02 G0\n 1 2 3\n",
         InLine("TEQC COMPACT FILE FORMAT ERROR - SATELLITE LIST SHORTER THAN ITS COUNT", 4)},
        // Numbers are checked before they are used, naming the line.
        {"count beyond an unsigned short", std::string(kHead) + "1 G01\n    1.0000\n65536 G01\n",
         OutOfRange("SATELLITE COUNT", 6)},
        {"count beyond a long", std::string(kHead) + "\n99999999999999999999 G01\n    1.0000\n",
         OutOfRange("SATELLITE COUNT", 5)},
        {"zero interval", "COMPACT2\nT_SAMP 0\nSTART_TIME_MJD 55197\n", OutOfRange("SAMPLING INTERVAL", 2)},
        {"negative interval", "COMPACT2\nT_SAMP -30\nSTART_TIME_MJD 55197\n", OutOfRange("SAMPLING INTERVAL", 2)},
        {"interval beyond a day", "COMPACT2\nT_SAMP 1e40\nSTART_TIME_MJD 55197\n",
         OutOfRange("SAMPLING INTERVAL", 2)},
        {"interval not a number", "COMPACT2\nX\nT_SAMP nan\nSTART_TIME_MJD 55197\n",
         OutOfRange("SAMPLING INTERVAL", 3)},
        // Satellite fields of a known system hold digits where their number stands.
        {"letter for a digit", std::string(kHead) + "1 G01\n    1.0000\n1 RX1\n    1.0000\n",
         InCompact("SATELLITE FIELD 'RX1' NOT VALID", 6)},
        {"blank units digit", std::string(kHead) + "1 E1 \n    1.0000\n", InCompact("SATELLITE FIELD 'E1' NOT VALID", 4)},
        // Multipath values are fixed-point numbers of at most 100 m.
        {"exponent", std::string(kHead) + "1 G01\n      1e99\n",
         InCompact("MULTIPATH VALUE OF FIELD 1 IS NOT A FIXED-POINT NUMBER", 5)},
        {"just beyond 100 m", std::string(kHead) + "2 G01 G02\n    1.0000 -100.0001\n",
         InCompact("MULTIPATH VALUE OF FIELD 2 OUT OF RANGE (|VALUE| > 100 M)", 5)},
    };
    for (const Case& c : cases) {
        Captured r = ReadCaptured(dir.write("m.c2", c.text));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }

    Captured missing = RunCaptured([] {
        CompactTEQC mp;
        mp.SetFile("/nonexistent/m.c2");
    });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, ErrorFrame("TEQC COMPACT FILE DOES NOT EXISTS!"));
}

// Values that cannot be real: a satellite numbered -29 by its field "G-1", a "-nan" value, a field of
// nines. Each ends the run naming the file, the line and the field.
TEST(CompactTEQC, HostileFilesEndTheRunNamingLineAndField) {
    const std::string dir = std::string(TARVO_FIXTURES) + "/aux_hostile/";
    struct Case {
        const char* file;
        const char* what;
        int line;
    };
    const Case cases[] = {
        {"compact2_satellite_G-1.compact2", "SATELLITE FIELD 'G-1' NOT VALID", 4},
        {"compact2_nan.compact2", "MULTIPATH VALUE OF FIELD 2 IS NOT A FIXED-POINT NUMBER", 5},
        {"compact2_80_nines.compact2", "MULTIPATH VALUE OF FIELD 1 OUT OF RANGE (|VALUE| > 100 M)", 7},
    };
    for (const Case& c : cases) {
        const std::string f = dir + c.file;
        Captured r = ReadCaptured(f);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, ErrorFrame(std::string(c.what) + " IN LINE " + std::to_string(c.line) + " OF TEQC COMPACT FILE " +
                                    f + "!"));
        EXPECT_EQ(r.out, "") << c.file;
    }
}

// A satellite list repeated by "-1" records over empty data lines announces 6100 values in 746 characters.
TEST(CompactTEQC, MoreValuesThanTheFileHoldsEndTheRun) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/aux_hostile/compact2_repeated_list.compact2";
    Captured r = ReadCaptured(fixture);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, ErrorFrame("TEQC COMPACT FILE FORMAT ERROR - MORE VALUES THAN CHARACTERS IN FILE " + fixture + "!"));
}

}  // namespace
