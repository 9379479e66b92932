#include "GNSS/GLNbEph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/cfilef.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const long double kC = 299792458.0L;
const long double kGM = 3.9860044e14, kOmega = 7.292115e-5, kAE = 6378136.0, kC20 = -1.08263e-3;

std::string Fixture(const std::string& name) {
    return std::string(TARVO_FIXTURES) + "/nav/" + name;
}

std::string HeaderLine(const std::string& text, const std::string& label) {
    std::string l = text;
    l.resize(60, ' ');
    return l + label + "\n";
}

// A header with the given "CORR TO SYSTEM TIME" value text (columns 21-39).
std::string Header(const std::string& tauC = " 0.000000000000D+00") {
    return HeaderLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE") +
           HeaderLine("  2010     6     1   " + tauC, "CORR TO SYSTEM TIME") +
           HeaderLine("", "END OF HEADER");
}

// The state of slot 3 on 2012-10-31 00:15 (brdc3050.12g): clock, position, velocity, acceleration (km).
const long double kState[15] = {-1.236097887158e-04,
                                0,
                                1.077e+04,
                                -2.380982128906e+04,
                                2.289457321167e-01,
                                -3.725290298462e-09,
                                0,
                                -8.908935546875e+03,
                                2.536134719849e-01,
                                9.313225746155e-10,
                                5,
                                2.209434082031e+03,
                                3.556049346924e+00,
                                -1.862645149231e-09,
                                0};

// One record in the layout of the format (UTC epoch, D19.12 values, 'D' exponents).
std::string Record(int slot, int y, int m, int d, int h, int mi, double s, const long double* v) {
    char buf[128];
    std::string r;
    std::snprintf(buf, sizeof buf, "%2d %02d %2d %2d %2d %2d%5.1f", slot, y % 100, m, d, h, mi, s);
    r += buf;
    for (int j = 0; j < 15; ++j) {
        if (j == 3 || j == 7 || j == 11) r += "\n   ";
        std::snprintf(buf, sizeof buf, "%19.12E", static_cast<double>(v[j]));
        std::string f = buf;
        f[f.find('E')] = 'D';
        r += f;
    }
    return r + "\n";
}

mjd Gps(int y, int m, int d, int h, int mi, long double s) {
    ymdhms e(static_cast<unsigned short>(y), static_cast<unsigned short>(m), static_cast<unsigned short>(d),
             static_cast<unsigned short>(h), static_cast<unsigned short>(mi), s);
    return ymdhms2mjd(e);
}

mjd Plus(mjd t, long double s) {
    t += s;
    return t;
}

xyz Pos(const xyzt& p) {
    return xyz(p.GetX(), p.GetY(), p.GetZ());
}

long double Dist(const xyz& a, const xyz& b) {
    return (a - b).GetLength();
}

// Reads a navigation file quietly (header warnings go to standard output).
void Load(GLNbEph& eph, const std::string& path) {
    eph.SetFile(path);
    testing::internal::CaptureStdout();
    eph.ReadFile();
    testing::internal::GetCapturedStdout();
}

// ---- reading ----

TEST(GLNbEphReading, HeaderAndRecordsOfTheValueForms) {
    GLNbEph eph;
    Load(eph, Fixture("glonass_forms.10g"));
    const GLNbEphHeader& h = eph.GetHeader();
    EXPECT_FLOAT_EQ(h.GetVersion(), 2.10f);
    EXPECT_EQ(h.GetType(), "G: GLONASS NAV DATA");
    EXPECT_EQ(h.GetPgm(), "TESTGEN 1.0");
    EXPECT_EQ(h.GetRunBy(), "TARVO LAB");
    EXPECT_EQ(h.GetDate(), "20100602 01:02:03UTC");
    EXPECT_NEAR(static_cast<double>(h.GetTauC()), -1.23456789012e-8, 1e-22);
    EXPECT_EQ(h.GetRefTimeCorr().GetYear(), 2010);
    EXPECT_EQ(h.GetRefTimeCorr().GetDay(), 1);
    EXPECT_EQ(h.GetLeaps(), 15);

    // The fourth record is cut short at the end of the file and is dropped.
    ASSERT_EQ(eph.GetNSat(), 3);
    const GLNbEphData& r = eph.GetData();
    EXPECT_EQ(r.GetSat(0), 3);
    EXPECT_EQ(r.GetSat(2), 4);
    ASSERT_EQ(r.GetSatList().NRow(), 2);
    EXPECT_EQ(r.GetSatList()(0), 3);
    EXPECT_EQ(r.GetSatList()(1), 4);

    // 2010-06-01 00:15:00 UTC is 00:15:15 GPS time (15 leap seconds).
    EXPECT_EQ(r.GetEpoch(0).GetMJDay(), 55348u);
    EXPECT_NEAR(static_cast<double>(r.GetEpoch(0).GetSecond()), 915.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.GetEpoch(1).GetSecond()), 2715.0, 1e-9);

    // D, E, d and e exponents; negative values glued to the value before them.
    const struct {
        long k, j;
        double v;
    } cases[] = {{0, 0, -1.236097887158e-04},
                 {0, 2, 1.077e+04},
                 {0, 5, -3.725290298462e-09},
                 {0, 10, 5.0},
                 {0, 14, 0.0},
                 {1, 1, 1.0e-12},
                 {1, 4, -1.082687377930e+00},
                 {1, 7, -7.787384765625e+03},
                 {1, 8, -6.165351867676e-01},
                 {2, 3, -2.079326220703e+04},
                 {2, 13, -9.313225746155e-10}};
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(r.GetValue(c.k, c.j)), c.v, std::fabs(c.v) * 1e-15)
            << c.k << "," << c.j;
}

TEST(GLNbEphReading, UnknownHeaderLabelsWarnTwice) {
    Captured c = RunCaptured([] {
        GLNbEph eph;
        eph.SetFile(Fixture("glonass_forms.10g"));
        eph.ReadFile();
    });
    EXPECT_EQ(c.status, 0);
    const std::string w1 =
        "\n#### GLNbEphHeader: Warning -> STRANGE LABEL -> UNKNOWN HEADER LABEL ####\n"
        "     Continuing GLNbEphHeader ... \n";
    // A line that ends before the label columns gives an empty text.
    const std::string w2 =
        "\n#### GLNbEphHeader: Warning ->  -> UNKNOWN HEADER LABEL ####\n"
        "     Continuing GLNbEphHeader ... \n";
    EXPECT_EQ(c.out, w1 + w2 + w1 + w2);
}

TEST(GLNbEphReading, ErrorFrames) {
    const long double* v = kState;
    const std::string good = Record(3, 2010, 6, 1, 0, 15, 0, v);
    std::string noLetter = good;  // the second value written without its exponent letter
    noLetter.replace(noLetter.find(" 0.000000000000D+00"), 19, "    0.000000000000 ");
    std::string infinite = good;
    infinite.replace(infinite.find("D+04"), 4, "D+9999");
    std::string shortLine = good;  // the last line ends before its last value
    shortLine.erase(shortLine.size() - 20);
    shortLine += "\n";

    std::string notANumber = good;  // the second value written as "nan"
    notANumber.replace(notANumber.find(" 0.000000000000D+00"), 19, "             nanD+00");

    // The frame's text ends with the place, at the line that ended the records when there are none.
    const std::string noRecords = "\n#### GLNbEphData: Error -> NUMBER OF RECORDS not set";
    const std::string noRecordsEnd = " ####\n     Exiting GLNbEphData ... \n";
    const struct {
        const char* name;
        std::string text;
        std::string out, outEnd;  // the frame before and after the place
        int line;  // of a value not readable, whose frame names the file and the line; else that of the place
    } cases[] = {
        {"value without exponent letter", Header() + noLetter + good, "", "", 4},
        {"value not finite", Header() + good + infinite, "", "", 8},
        {"value not a number", Header() + notANumber + good, "", "", 4},
        {"values missing inside the file", Header() + shortLine + good, "", "", 7},
        {"no END OF HEADER",
         HeaderLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE") + good, noRecords,
         noRecordsEnd, -5},
        {"RINEX 3 records", Header() + "R03 2012 10 31 00 15 00-1.236097887158D-04 0.000000000000D+00\n",
         noRecords, noRecordsEnd, -4},
        {"empty data section", Header(), noRecords, noRecordsEnd, -3},
        // The calendar test of a record epoch names the epoch's line; so does the line reader's bound.
        {"invalid record epoch", Header() + good + Record(3, 2010, 2, 30, 0, 15, 0, v),
         "\n**** ymdhms: Error -> DAY not valid", " ****\n     Exiting class ymdhms ... \n", -8},
        {"line longer than 64 KiB", Header() + good + std::string(70000, ' ') + "\n" + good,
         "\n**** LineReader: Error -> LINE LONGER THAN 65536 CHARACTERS", " ****\n     Exiting LineReader ... \n", -8},
        {"two-digit year of the time correction",
         HeaderLine("    10     6     1    0.000000000000D+00", "CORR TO SYSTEM TIME") +
             HeaderLine("", "END OF HEADER") + good,
         "\n**** ymdhms: Error -> YEAR not valid", " ****\n     Exiting class ymdhms ... \n", -1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("case.10g", c.text);
        Captured r = RunCaptured([&] {
            GLNbEph eph;
            eph.SetFile(path);
            eph.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.name;
        if (c.line > 0) {
            EXPECT_EQ(r.out, "\n#### GLNbEphData: Error -> NAVIGATION RECORD VALUE NOT READABLE" +
                                 InLineOfFile(c.line, path) + "! ####\n     Exiting GLNbEphData ... \n")
                << c.name;
            continue;
        }
        // Without "END OF HEADER" the record lines are header lines (each an unknown label) first.
        const std::string out = c.out + InLineOfFile(-c.line, path) + "!" + c.outEnd;
        ASSERT_GE(r.out.size(), out.size()) << c.name;
        EXPECT_EQ(r.out.substr(r.out.size() - out.size()), out) << c.name;
    }
}

// Whole numbers outside their field's range end the run naming the file and the line: a slot that no
// integer holds (the fixture; it used to end the records without a word), one that would wrap or leave
// the GLONASS numbers, a channel that is not one, calendar fields of the records and of the time
// correction, leap seconds. Channels written as unsigned bytes (253 for -3), as in real files, are read.
TEST(GLNbEphReading, NumbersOutOfRangeNameTheFileAndLine) {
    auto frame = [](const char* cls, const std::string& what, const std::string& path, int line) {
        return "\n#### " + std::string(cls) + ": Error -> " + what + " OUT OF RANGE" +
               InLineOfFile(line, path) + "! ####\n     Exiting " + cls + " ... \n";
    };
    const std::string fixture = std::string(TARVO_FIXTURES) + "/orbits_hostile/slot_overflow.10g";
    const Captured f = RunCaptured([&] {
        GLNbEph eph;
        eph.SetFile(fixture);
        eph.ReadFile();
    });
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, frame("GLNbEphData", "GLONASS SLOT", fixture, 8));

    auto withChannel = [](long double k) {
        long double v[15];
        for (int j = 0; j < 15; ++j) v[j] = kState[j];
        v[10] = k;
        return Record(3, 2010, 6, 1, 0, 15, 0, v);
    };
    const std::string good = Record(3, 2010, 6, 1, 0, 15, 0, kState);
    auto edit = [](std::string text, std::size_t at, std::size_t n, const std::string& by) {
        return text.replace(at, n, by);
    };
    const std::string corr = "CORR TO SYSTEM TIME";
    const struct {
        const char* cls;
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"GLNbEphData", "GLONASS SLOT", Header() + edit(good, 0, 2, " 0"), 4},
        {"GLNbEphData", "GLONASS SLOT", Header() + edit(good, 0, 2, "-3"), 4},
        {"GLNbEphData", "GLONASS SLOT", Header() + good + edit(good, 0, 2, "100"), 8},
        {"GLNbEphData", "EPOCH DAY", Header() + edit(good, 9, 2, "32"), 4},
        {"GLNbEphData", "EPOCH HOUR", Header() + edit(good, 12, 2, "24"), 4},
        {"GLNbEphData", "GLONASS FREQUENCY CHANNEL", Header() + withChannel(256), 6},
        {"GLNbEphData", "GLONASS FREQUENCY CHANNEL", Header() + good + withChannel(2.5L), 10},
        {"GLNbEphData", "GLONASS FREQUENCY CHANNEL", Header() + withChannel(2147483647.0L), 6},
        {"GLNbEphHeader", "CORR TO SYSTEM TIME YEAR",
         HeaderLine(" 70000     6     1    0.000000000000D+00", corr) + HeaderLine("", "END OF HEADER") + good, 1},
        {"GLNbEphHeader", "CORR TO SYSTEM TIME MONTH",
         HeaderLine("  2010    -6     1    0.000000000000D+00", corr) + HeaderLine("", "END OF HEADER") + good, 1},
        {"GLNbEphHeader", "LEAP SECONDS", HeaderLine("    -1", "LEAP SECONDS") + Header() + good, 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("r.10g", c.text);
        const Captured r = RunCaptured([&] {
            GLNbEph eph;
            eph.SetFile(path);
            eph.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_EQ(r.out, frame(c.cls, c.what, path, c.line)) << c.text;
    }

    GLNbEph eph;
    Load(eph, dir.write("k.10g", Header() + withChannel(253) + good));
    EXPECT_EQ(eph.GetData().GetValue(0, 10), 253.0L);
}

// A position, velocity or acceleration that no GLONASS orbit can have ends the run naming the axis, the file
// and the line (a position of 9e99 km, the fixture, used to drop the slot's records without a word); the
// values at the bounds are read, and so is a clock bias of 9e99 s, which no step uses.
TEST(GLNbEphReading, OrbitValuesThatCannotBeNameTheAxisFileAndLine) {
    auto frame = [](const std::string& what, const std::string& path, int line) {
        return "\n#### GLNbEphData: Error -> GLONASS SATELLITE " + what + InLineOfFile(line, path) +
               "! ####\n     Exiting GLNbEphData ... \n";
    };
    const std::string fixture = Fixture("glonass_position_9e99.10g");
    const Captured f = RunCaptured([&] {
        GLNbEph eph;
        eph.SetFile(fixture);
        eph.ReadFile();
    });
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, frame("POSITION OUT OF RANGE (|X| > 1E5 KM)", fixture, 11));

    auto with = [](int column, long double value) {
        long double v[15];
        for (int j = 0; j < 15; ++j) v[j] = kState[j];
        v[column] = value;
        return Record(3, 2010, 6, 1, 0, 45, 0, v);
    };
    const struct {
        int column;
        long double value;
        const char* what;
        int line;  // after a good record
    } bad[] = {
        {3, 100000.5L, "POSITION OUT OF RANGE (|X| > 1E5 KM)", 9},
        {7, -9e99L, "POSITION OUT OF RANGE (|Y| > 1E5 KM)", 10},
        {11, 2e5L, "POSITION OUT OF RANGE (|Z| > 1E5 KM)", 11},
        {4, -20.5L, "VELOCITY OUT OF RANGE (|VX| > 20 KM/S)", 9},
        {8, 9e99L, "VELOCITY OUT OF RANGE (|VY| > 20 KM/S)", 10},
        {12, 21.0L, "VELOCITY OUT OF RANGE (|VZ| > 20 KM/S)", 11},
        {5, 1.1e-3L, "ACCELERATION OUT OF RANGE (|AX| > 1E-3 KM/S2)", 9},
        {9, -9e99L, "ACCELERATION OUT OF RANGE (|AY| > 1E-3 KM/S2)", 10},
        {13, 2e-3L, "ACCELERATION OUT OF RANGE (|AZ| > 1E-3 KM/S2)", 11},
    };
    const std::string good = Record(3, 2010, 6, 1, 0, 15, 0, kState);
    TempDir dir;
    for (const auto& c : bad) {
        const std::string path = dir.write("b.10g", Header() + good + with(c.column, c.value));
        const Captured r = RunCaptured([&] {
            GLNbEph eph;
            eph.SetFile(path);
            eph.ReadFile();
        });
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, frame(c.what, path, c.line)) << c.what;
    }

    GLNbEph eph;
    Load(eph, dir.write("e.10g", Header() + with(3, -99999.0L) + with(8, 19.9L) + with(13, -0.9e-3L) +
                                     with(0, 9e99L)));
    ASSERT_EQ(eph.GetNSat(), 4);
    EXPECT_EQ(eph.GetData().GetValue(0, 3), -99999.0L);
    EXPECT_EQ(eph.GetData().GetValue(3, 0), 9e99L);
}

TEST(GLNbEphReading, RecordCutShortAtTheEndIsDropped) {
    const std::string good = Record(3, 2010, 6, 1, 0, 15, 0, kState);
    // Cut inside its first line, after three lines, and inside its last line (no line end).
    const std::string cuts[] = {good.substr(0, 30), good.substr(0, good.rfind('\n', good.size() - 2) + 1),
                                good.substr(0, good.size() - 25)};
    for (const std::string& cut : cuts) {
        TempDir dir;
        GLNbEph eph;
        Load(eph, dir.write("cut.10g", Header() + good + "\n" + good + cut));
        EXPECT_EQ(eph.GetNSat(), 2) << cut;
    }
}

TEST(GLNbEphReading, LeapSecondsOfTheTableApplyAfter2015) {
    TempDir dir;
    GLNbEph eph;
    Load(eph, dir.write("late.17g", Header() + Record(1, 2017, 6, 1, 0, 15, 0, kState) +
                                        Record(1, 2015, 6, 30, 23, 45, 0, kState) +
                                        Record(1, 2015, 7, 1, 0, 15, 0, kState)));
    ASSERT_EQ(eph.GetNSat(), 3);
    EXPECT_NEAR(static_cast<double>(eph.GetData().GetEpoch(0).GetSecond()), 918.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(eph.GetData().GetEpoch(1).GetSecond()), 85516.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(eph.GetData().GetEpoch(2).GetSecond()), 917.0, 1e-9);
}

TEST(GLNbEphRealData, FileOf2012WithLeapSecondsBeforeTheCorrection) {
    const std::string nav = SharedData("glonass-2012-305/brdc3050.12g");
    if (nav.empty()) GTEST_SKIP() << "shared data set absent";
    GLNbEph eph;
    Load(eph, nav);
    EXPECT_EQ(eph.GetHeader().GetLeaps(), 16);
    EXPECT_NEAR(static_cast<double>(eph.GetHeader().GetTauC()), 1.597218215466e-07, 1e-20);
    EXPECT_EQ(eph.GetHeader().GetRefTimeCorr().GetDay(), 30);
    const GLNbEphData& r = eph.GetData();
    EXPECT_EQ(eph.GetNSat(), r.GetNRecords());
    EXPECT_GT(eph.GetNSat(), 500);
    // First record: slot 3, 2012-10-31 00:15:00 UTC = 00:15:16 GPS; frequency channel 5.
    EXPECT_EQ(r.GetSat(0), 3);
    EXPECT_EQ(r.GetEpoch(0).GetMJDay(), 56231u);
    EXPECT_NEAR(static_cast<double>(r.GetEpoch(0).GetSecond()), 916.0, 1e-9);
    EXPECT_EQ(r.GetValue(0, 10), 5);
    EXPECT_EQ(r.GetValue(2, 10), -7);  // slot 14
    EXPECT_EQ(r.GetSatList().NRow(), 24);
}

TEST(GLNbEphRealData, FileOf2021WithEighteenLeapSeconds) {
    const std::string nav = SharedData("delf-2021-001/dlf10010.21g");
    if (nav.empty()) GTEST_SKIP() << "shared data set absent";
    GLNbEph eph;
    Load(eph, nav);
    EXPECT_EQ(eph.GetNSat(), 7);
    // 2020-12-31 23:45:00 UTC, no "LEAP SECONDS" line: 18 s from the table.
    EXPECT_EQ(eph.GetData().GetEpoch(0).GetMJDay(), 59214u);
    EXPECT_NEAR(static_cast<double>(eph.GetData().GetEpoch(0).GetSecond()), 85518.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(eph.GetHeader().GetTauC()), -1.862645149231e-09, 1e-22);
}

// ---- record choice ----

TEST(GLNbEphChoice, NearestRecordOfTheSlot) {
    // Slot 1 at 00:00 and 03:00 GPS time (UTC epochs 15 s earlier), slot 2 between them, with other states.
    long double b[15], c[15];
    for (int j = 0; j < 15; ++j) b[j] = c[j] = kState[j];
    b[3] += 100;
    c[7] += 200;
    TempDir dir;
    GLNbEph eph;
    Load(eph, dir.write("choice.10g", Header() + Record(1, 2010, 5, 31, 23, 59, 45, kState) +
                                          Record(2, 2010, 6, 1, 1, 29, 45, c) +
                                          Record(1, 2010, 6, 1, 2, 59, 45, b)));
    const mjd first = Gps(2010, 6, 1, 0, 0, 0), second = Gps(2010, 6, 1, 3, 0, 0);
    // With the correction to system time 0, integrating from the chosen record to its own epoch takes no
    // step: the result is that record's state exactly, and any other record would give another.
    const struct {
        long double query;
        const mjd* chosen;
    } cases[] = {
        {-600, &first},  {0, &first},      {2000, &first},   {5400, &first},  // 5400 s: a tie, the earlier
        {5401, &second}, {10800, &second}, {20000, &second},
    };
    for (const auto& cs : cases) {
        mjd q = Plus(first, cs.query);
        mjd t0 = *cs.chosen;
        xyzt pos, vel;
        eph.CalcSatPosition(1, t0, q, pos, vel, 0);
        const long k = cs.chosen == &first ? 0 : 2;
        EXPECT_EQ(pos.GetX(), 1000 * eph.GetData().GetValue(k, 3)) << static_cast<double>(cs.query);
        EXPECT_EQ(vel.GetY(), 1000 * eph.GetData().GetValue(k, 8)) << static_cast<double>(cs.query);
    }

    Captured r = RunCaptured([&] {
        mjd t = first;
        xyzt pos, vel;
        eph.CalcSatPosition(9, t, t, pos, vel, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "\n**** GLNbEph: Error -> SAT: R09 IS NOT LISTED IN GLONASS NAVIGATION FILE!!! ****\n"
              "     Exiting GLNbEph ... \n");
}

// ---- integration ----

struct Integrated {
    xyzt pos, vel;
};

Integrated At(GLNbEph& eph, const mjd& e0, long double dt, long double step = 30) {
    eph.SetIntegrationStep(step);
    Integrated r;
    mjd t = Plus(e0, dt), ti = e0;
    eph.CalcSatPosition(1, t, ti, r.pos, r.vel, 0);
    eph.SetIntegrationStep(30);
    return r;
}

// Jacobi integral of the rotating frame for the force model without lunisolar terms: kinetic energy,
// potential of the central and C20 terms, centrifugal potential (m^2/s^2).
long double Jacobi(const Integrated& s) {
    const long double x = s.pos.GetX(), y = s.pos.GetY(), z = s.pos.GetZ();
    const long double r = std::sqrt(x * x + y * y + z * z);
    const long double v2 =
        s.vel.GetX() * s.vel.GetX() + s.vel.GetY() * s.vel.GetY() + s.vel.GetZ() * s.vel.GetZ();
    const long double pot =
        -kGM / r - 0.5L * kC20 * kGM * kAE * kAE * (3 * z * z / (r * r) - 1) / (r * r * r);
    return v2 / 2 + pot - kOmega * kOmega * (x * x + y * y) / 2;
}

class GLNbEphIntegration : public testing::Test {
protected:
    void SetUp() override {
        long double v[15];
        for (int j = 0; j < 15; ++j) v[j] = kState[j];
        v[5] = v[9] = v[13] = 0;  // no lunisolar accelerations, so the Jacobi integral holds
        Load(eph, dir.write("one.10g", Header() + Record(1, 2010, 6, 1, 0, 15, 0, v)));
        e0 = Gps(2010, 6, 1, 0, 15, 15);
    }
    TempDir dir;
    GLNbEph eph;
    mjd e0;
};

TEST_F(GLNbEphIntegration, ZeroPartialAndNegativeSteps) {
    const Integrated s0 = At(eph, e0, 0);
    const GLNbEphData& r = eph.GetData();
    EXPECT_EQ(s0.pos.GetX(), 1000 * r.GetValue(0, 3));
    EXPECT_EQ(s0.pos.GetY(), 1000 * r.GetValue(0, 7));
    EXPECT_EQ(s0.pos.GetZ(), 1000 * r.GetValue(0, 11));
    EXPECT_EQ(s0.vel.GetZ(), 1000 * r.GetValue(0, 12));
    EXPECT_EQ(s0.vel.GetT(), 0);
    const xyz p0 = Pos(s0.pos), v0 = Pos(s0.vel);

    // Each span against the straight line of the start velocity (off by half the acceleration, below
    // 0.6 m/s^2 with the Coriolis term, times the span squared) and against finer steps; a step in the wrong
    // direction, one stopping short or one overshooting is tens of km off.
    const struct { long double dt, fine; } cases[] = {{-10, 2.5}, {45, 15}, {45, 5}, {800, 10}, {-1000, 10}};
    for (const auto& c : cases) {
        const Integrated s = At(eph, e0, c.dt);
        const xyz line = p0 + v0 * c.dt;
        EXPECT_LT(Dist(Pos(s.pos), line), 0.3L * c.dt * c.dt) << static_cast<double>(c.dt);
        EXPECT_LT(Dist(Pos(s.pos), Pos(At(eph, e0, c.dt, c.fine).pos)), 1e-3L) << static_cast<double>(c.dt);
        EXPECT_NEAR(static_cast<double>(Jacobi(s)), static_cast<double>(Jacobi(s0)), 1e-3);
    }
}

TEST_F(GLNbEphIntegration, AllTheWayWithinTheReachOfARecord) {
    const Integrated s0 = At(eph, e0, 0);
    for (long double dt : {15000.0L, -15000.0L, 15029.5L}) {
        const Integrated s = At(eph, e0, dt);
        // Finer steps reach the same point; a cap on the number of steps would stop them at different epochs.
        EXPECT_LT(Dist(Pos(s.pos), Pos(At(eph, e0, dt, 15).pos)), 0.05L) << static_cast<double>(dt);
        // Half a minute nearer the record is about 30 s of flight away, not the same point.
        const long double back = dt > 0 ? -30 : 30;
        EXPECT_NEAR(static_cast<double>(Dist(Pos(s.pos), Pos(At(eph, e0, dt + back).pos)) / 30),
                    static_cast<double>(s.vel.GetLength()), 100);
        EXPECT_NEAR(static_cast<double>(Jacobi(s)), static_cast<double>(Jacobi(s0)), 1e-3);
    }
}

// Beyond 15030 s (501 steps of 30 s) from its record a slot has no position: zero position and velocity,
// false from the single-epoch form and -1 from the light-time forms, at once however far the epoch is, with
// one warning for each slot.
TEST(GLNbEphReach, EpochsBeyondTheReachOfTheRecordsHaveNoPosition) {
    GLNbEph eph;
    Load(eph, std::string(TARVO_FIXTURES) + "/orbits_hostile/glonass_june2010.10g");
    const mjd r1 = Gps(2010, 6, 1, 0, 15, 15), last = Gps(2010, 6, 1, 0, 45, 15);
    const Captured c = RunCaptured([&] {
        mjd t = Plus(last, 15029.5L), ti = t;
        xyzt pos, vel;
        if (!eph.CalcSatPosition(1, t, ti, pos, vel, 0)) std::exit(3);
        for (long double dt : {15031.0L, -15031.0L, 2 * 365.25L * 86400, -86400.0L * 800}) {
            t = Plus(dt < 0 ? r1 : last, dt);
            ti = t;
            pos.Set(1, 2, 3, 4);
            vel.Set(5, 6, 7, 8);
            if (eph.CalcSatPosition(1, t, ti, pos, vel, 1) || pos.GetX() != 0 || vel.GetX() != 0 || pos.GetT() != 0)
                std::exit(4);
            xyz rec(6378137, 0, 0);
            pos.Set(1, 2, 3, 4);
            if (eph.CalcSatPosition(7, t, ti, rec, pos, vel, 0) != -1.0L || pos.GetX() != 0) std::exit(5);
            gnssobs code;
            code = 2.1e7L;
            if (eph.CalcSatPosition(7, t, ti, rec, pos, vel, code, 0) != -1.0L) std::exit(6);
        }
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, "");  // not the 16-minute warning either
    const std::string tail =
        " -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF GLONASS NAVIGATION ORBIT FILE! NO SATELLITE POSITION! ####\n"
        "     Continuing Tarvo ... \n\n";
    EXPECT_EQ(c.err, "\n#### Tarvo: Warning -> SAT: R01" + tail + "\n#### Tarvo: Warning -> SAT: R07" + tail);
}

TEST(GLNbEphClock, BroadcastClockAndRelativity) {
    long double v[15];
    for (int j = 0; j < 15; ++j) v[j] = kState[j];
    v[0] = 1.5e-4;   // -TauN
    v[1] = 2.0e-11;  // GammaN
    TempDir dir;
    GLNbEph eph;
    Load(eph, dir.write("clk.10g", Header("-0.200000000000D-07") + Record(1, 2010, 6, 1, 0, 15, 0, v)));
    const mjd e0 = Gps(2010, 6, 1, 0, 15, 15);
    mjd t = Plus(e0, 600), ti = t;
    xyzt pos, vel;
    eph.CalcSatPosition(1, t, ti, pos, vel, 0);
    const long double dt = 600 + 2.0e-8L;  // from the record epoch corrected to system time
    const long double rel = 2 * (Pos(pos) * Pos(vel)) / (kC * kC);
    EXPECT_NEAR(static_cast<double>(eph.GetRelativity()), static_cast<double>(rel), 1e-20);
    EXPECT_NEAR(static_cast<double>(pos.GetT()),
                static_cast<double>(-2.0e-8L + 1.5e-4L + 2.0e-11L * dt - rel), 1e-18);
}

TEST(GLNbEphWarning, EpochFarFromTheRecord) {
    TempDir dir;
    GLNbEph eph;
    Load(eph, dir.write("w.10g", Header() + Record(1, 2010, 6, 1, 0, 15, 0, kState)));
    const mjd e0 = Gps(2010, 6, 1, 0, 15, 15);
    auto run = [&](long double dt, short warning) {
        return RunCaptured([&] {
            mjd t = Plus(e0, dt), ti = e0;
            xyzt pos, vel;
            eph.CalcSatPosition(1, t, ti, pos, vel, warning);
        });
    };
    EXPECT_EQ(
        run(1000, 1).out,
        "\n#### GLNbEph: Warning -> SAT: R01 [2010-06-01 00:31:55.0] -> DT = 16.67' PARAMETER TO BIG [>16'] "
        "####\n     Continuing GLNbEph ... \n");
    EXPECT_EQ(run(950, 1).out, "");
    EXPECT_EQ(run(-1000, 0).out, "");
}

TEST(GLNbEphRealData, IntegrationAgainstAnIndependentReference) {
    const std::string nav = SharedData("glonass-2009-091/brdc0910.09g");
    if (nav.empty()) GTEST_SKIP() << "shared data set absent";
    GLNbEph eph;
    Load(eph, nav);
    // Slot 2, record of 2009-04-01 00:15:00 UTC (00:15:15 GPS). Reference states (m, m/s) from a separate
    // integration of the same equations of motion, written in Python: RK4 in float64 with 0.25 s steps.
    const struct {
        long double span;
        long double x, y, z, vx, vy, vz;
    } cases[] = {
        {900, 9200686.3848, -13622891.5617, -19513650.5187, -90.2715, 2670.9656, -1906.0830},
        {-900, 9669750.1991, -17923199.8216, -15373314.3293, -401.8733, 2069.3392, -2664.4414},
        {15000, 21532682.5685, 13608841.5901, 1190705.5817, -52.0260, -230.9121, 3571.0690},
        {-15000, -1634838.3539, -11091093.9977, 22909430.5898, 2867.1211, -1275.9651, -411.7018},
    };
    const mjd rec = Gps(2009, 4, 1, 0, 15, 15);
    for (const auto& c : cases) {
        mjd t = Plus(rec, c.span), ti = rec;
        xyzt pos, vel;
        eph.CalcSatPosition(2, t, ti, pos, vel, 0);
        EXPECT_LT(Dist(Pos(pos), xyz(c.x, c.y, c.z)), 0.002L) << static_cast<double>(c.span);
        EXPECT_LT(Dist(Pos(vel), xyz(c.vx, c.vy, c.vz)), 1e-3L) << static_cast<double>(c.span);
    }
}

// ---- light time ----

TEST(GLNbEphLightTime, RangeAndTurnedReceiver) {
    const std::string nav = SharedData("glonass-2009-091/brdc0910.09g");
    if (nav.empty()) GTEST_SKIP() << "shared data set absent";
    GLNbEph eph;
    Load(eph, nav);
    mjd t = Gps(2009, 4, 1, 10, 7, 30);

    xyz centre(0, 0, 0);
    xyzt psat, vsat;
    long double range = eph.CalcSatPosition(2, t, t, centre, psat, vsat, 0);
    EXPECT_NEAR(static_cast<double>(range), static_cast<double>(Pos(psat).GetLength()), 1e-6);

    xyz rec(4194424.0, 1162702.0, 4647245.0);  // a point on the Earth's surface, m
    for (short slot : {2, 8, 17}) {
        range = eph.CalcSatPosition(slot, t, t, rec, psat, vsat, 0);
        const long double tau = range / kC;
        EXPECT_GT(range, 1.9e7L);
        EXPECT_LT(range, 4.5e7L);
        // The satellite is taken at the transmission epoch, the receiver turned by the Earth's rotation.
        xyzt at, vat;
        mjd tt = Plus(t, -tau);
        eph.CalcSatPosition(slot, tt, t, at, vat, 0);
        EXPECT_LT(Dist(Pos(at), Pos(psat)), 1e-4L);
        const xyz turned = rec.RotateZ(tau * kOmega);
        EXPECT_LT(Dist(eph.GetTurnedReceiver(), turned), 1e-6L);
        EXPECT_NEAR(static_cast<double>(Dist(turned, Pos(psat))), static_cast<double>(range), 1e-4);
        EXPECT_EQ(eph.GetTransmissionEpoch().GetSecond(), t.GetSecond());

        // The observed-code form with the same range finds the same geometry (satellite turned by
        // -tau*omega).
        gnssobs P;
        P = range;
        xyzt ps2, vs2;
        EXPECT_NEAR(static_cast<double>(eph.CalcSatPosition(slot, t, t, rec, ps2, vs2, P, 0)),
                    static_cast<double>(range), 1e-4);
    }
}

struct Sp3Point {
    mjd t;  // GPS time
    short slot;
    xyz p;  // m
};

// The few SP3 lines a comparison needs: '*' epoch lines and the 'PR' position lines (km).
std::vector<Sp3Point> ReadSp3Glonass(const std::string& path) {
    std::vector<Sp3Point> pts;
    std::ifstream in(path.c_str());
    std::string line;
    mjd t;
    while (std::getline(in, line)) {
        if (line.size() > 1 && line[0] == '*') {
            std::istringstream s(line.substr(1));
            int y, m, d, h, mi;
            long double sec;
            s >> y >> m >> d >> h >> mi >> sec;
            ymdhms e(static_cast<unsigned short>(y), static_cast<unsigned short>(m),
                     static_cast<unsigned short>(d), static_cast<unsigned short>(h),
                     static_cast<unsigned short>(mi), sec);
            t = ymdhms2mjd(e);
        } else if (line.size() > 46 && line[0] == 'P' && line[1] == 'R') {
            Sp3Point p;
            p.t = t;
            p.slot = static_cast<short>(std::stoi(line.substr(2, 2)));
            const long double x = std::stold(line.substr(4, 14)), y = std::stold(line.substr(18, 14)),
                              z = std::stold(line.substr(32, 14));
            if (x == 0 && y == 0 && z == 0) continue;  // no orbit
            p.p = xyz(1000 * x, 1000 * y, 1000 * z);
            pts.push_back(p);
        }
    }
    return pts;
}

TEST(GLNbEphRealData, BroadcastAgreesWithPreciseOrbitsOverADay) {
    const std::string nav = SharedData("glonass-2009-091/brdc0910.09g");
    if (nav.empty()) GTEST_SKIP() << "shared data set absent";
    GLNbEph eph;
    eph.SetFile(nav);
    eph.ReadFile();
    EXPECT_EQ(eph.GetNSat(), 912);  // 19 slots, 48 records each
    for (const char* sp3 : {"glonass-2009-091/igl15253.sp3", "glonass-2009-091/esa15253.sp3"}) {
        std::vector<Sp3Point> pts = ReadSp3Glonass(SharedData(sp3));
        ASSERT_GT(pts.size(), 1000u);
        long double sum2 = 0, worst = 0;
        for (Sp3Point& p : pts) {
            xyzt pos, vel;
            eph.CalcSatPosition(p.slot, p.t, p.t, pos, vel, 0);
            xyz d = p.p - pos;
            const long double e = d.GetLength();
            sum2 += e * e;
            if (e > worst) worst = e;
        }
        const long double rms = std::sqrt(sum2 / pts.size());
        std::printf("%s: %zu points rms %.2Lf m worst %.2Lf m\n", sp3, pts.size(), rms, worst);
        EXPECT_LT(rms, 10.0L);
        EXPECT_LT(worst, 30.0L);
    }
}

}  // namespace
