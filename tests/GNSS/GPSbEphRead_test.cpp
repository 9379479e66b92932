// Reading RINEX 2 GPS navigation files: header lines, the value reader, record counting and the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GNSS/GPSbEph.h"
#include "GNSS/TimeConverse.h"
#include "NavText.h"
#include "PROGINC/cfilef.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using navtext::Field;
using navtext::Header;
using navtext::Line;
using navtext::Record;
using navtext::Typical;
using navtext::Values;

using navtext::Read;

// Compares the 28 values of record k with v. The tolerance scales with the expected value, and the
// added 1e-30 keeps it above zero where the expected value is 0. EXPECT rather than ASSERT lets
// the loop go on, so one run reports each column that differs.
void ExpectValuesNear(const GPSbEphData& d, unsigned long k, const Values& v) {
    for (long j = 0; j < 28; ++j)
        EXPECT_NEAR(static_cast<double>(d.GetValue(k, j)), static_cast<double>(v[static_cast<std::size_t>(j)]),
                    1e-12 * std::fabs(static_cast<double>(v[static_cast<std::size_t>(j)])) + 1e-30)
            << "record " << k << " column " << j;
}

TEST(GPSbEphRead, HeaderLinesAreDecodedByLabel) {
    TempDir dir;
    // The lines are spelled out in full because the decoding depends on columns. In the second
    // line the date fills its 20 columns and touches the label "PGM / RUN BY / DATE" without a
    // blank.
    const std::string head =
        "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
        "teqc  2014Jan16     CORS-ADM Account    20150319 12:45:04UTCPGM / RUN BY / DATE\n"
        "    2.1420D-08  7.4510D-09 -1.1920D-07  0.0000D+00          ION ALPHA\n"
        "    1.2290D+05  0.0000D+00 -2.6210D+05  1.9660D+05          ION BETA\n"
        "    1.862645149231D-09 1.776356839400D-15   233472     1836 DELTA-UTC: A0,A1,T,W\n"
        "    16                                                      LEAP SECONDS\n"
        "                                                            END OF HEADER\n";
    // One valid record follows the header, since a file without records ends the run with status
    // 1.
    const GPSbEph nav = Read(dir.write("h.15n", head + Record(1, 15, 3, 15, 0, 0, 0.0, Typical())));
    const GPSbEphHeader& h = nav.GetHeader();
    EXPECT_FLOAT_EQ(h.GetVersion(), 2.10f);
    EXPECT_EQ(h.GetType(), "N: GPS NAV DATA");
    // Program, agency and date come from three adjacent 20-column fields. Inner blanks survive, as
    // the two after "teqc" show, while the padding at the end is dropped.
    EXPECT_EQ(h.GetPgm(), "teqc  2014Jan16");
    EXPECT_EQ(h.GetRunBy(), "CORS-ADM Account");
    EXPECT_EQ(h.GetDate(), "20150319 12:45:04UTC");
    const double alfa[4] = {2.142e-08, 7.451e-09, -1.192e-07, 0.0};
    const double beta[4] = {1.229e+05, 0.0, -2.621e+05, 1.966e+05};
    for (int i = 0; i < 4; ++i) {
        // The bounds lie about twelve orders of magnitude below the coefficients, so a value that
        // lost digits on the way would fail.
        EXPECT_NEAR(static_cast<double>(h.GetAlfa(i)), alfa[i], 1e-20) << i;
        EXPECT_NEAR(static_cast<double>(h.GetBeta(i)), beta[i], 1e-8) << i;
    }
    EXPECT_NEAR(static_cast<double>(h.GetA0()), 1.862645149231e-09, 1e-21);
    EXPECT_NEAR(static_cast<double>(h.GetA1()), 1.776356839400e-15, 1e-27);
    EXPECT_EQ(h.GetT(), 233472);
    EXPECT_EQ(h.GetW(), 1836);
    EXPECT_EQ(h.GetLeaps(), 16);
}

TEST(GPSbEphRead, CommentHoldingALabelIsDecodedAsThatLabel) {
    TempDir dir;
    // The line's own label is COMMENT, and LEAP SECONDS stands in its data part. The expected 17
    // pins that the label text is matched there too.
    const std::string path = dir.write(
        "c.15n", Header(Line("    17 LEAP SECONDS IN A COMMENT", "COMMENT")) +
                     Record(1, 15, 3, 15, 0, 0, 0.0, Typical()));
    EXPECT_EQ(Read(path).GetHeader().GetLeaps(), 17);
}

TEST(GPSbEphRead, UnknownLabelWarnsOnCountAndOnRead) {
    TempDir dir;
    // A CRLF line: the '\r' is not part of the quoted label. A short line quotes nothing.
    const std::string path =
        dir.write("u.15n", Header(Line("GPUT  0.0000000000e+00 0.000000000e+00      0    0", "TIME SYSTEM CORR\r") +
                                  "short line\n") +
                               Record(1, 15, 3, 15, 0, 0, 0.0, Typical()));
    // The warnings go to standard output, so the read runs under capture. Status 0 shows that an
    // unknown label does not stop the reading.
    const Captured r = RunCaptured([&] { Read(path); });
    const std::string once =
        "\n#### GPSbEphHeader: Warning -> TIME SYSTEM CORR -> UNKNOWN HEADER LABEL ####\n"
        "     Continuing GPSbEphHeader ... \n"
        "\n#### GPSbEphHeader: Warning ->  -> UNKNOWN HEADER LABEL ####\n"
        "     Continuing GPSbEphHeader ... \n";
    EXPECT_EQ(r.status, 0);
    // The header is passed over twice, once to count the records and once to read them, so the
    // pair of warnings appears two times in the same order.
    EXPECT_EQ(r.out, once + once);
    EXPECT_EQ(r.err, "");
}

TEST(GPSbEphRead, ExponentLettersAndAdjacentNegativeValues) {
    TempDir dir;
    Values a = Typical();
    Values b = Typical();
    for (std::size_t j = 0; j < 28; ++j) b[j] = -b[j] * 1.5L;  // negative fields run into one another
    b[3] = 0.0L;
    b[21] = 1836.0L;  // a GPS week, an eccentricity and the root of an axis are never negative
    b[8] = -b[8];
    b[10] = -b[10];
    const std::string text = Header() + Record(26, 15, 3, 15, 12, 0, 0.0, a, "DEde") +
                             Record(26, 15, 3, 15, 14, 0, 0.0, b, "E") + Record(3, 15, 3, 15, 12, 0, 0.0, a, "d");
    const GPSbEph nav = Read(dir.write("x.15n", text));
    const GPSbEphData& d = nav.GetData();
    ASSERT_EQ(nav.GetNSat(), 3u);
    ExpectValuesNear(d, 0, a);
    ExpectValuesNear(d, 1, b);
    ExpectValuesNear(d, 2, a);
    EXPECT_EQ(d.GetSat(0), 26);
    EXPECT_EQ(d.GetSat(2), 3);
    // The distinct PRNs in ascending order.
    ASSERT_EQ(d.GetSatList().NRow(), 2);
    EXPECT_EQ(d.GetSatList()(0), 3);
    EXPECT_EQ(d.GetSatList()(1), 26);
    // Epochs are the time of clock as written, GPS time: 2015-03-15 14:00 is MJD 57096, 50400 s.
    EXPECT_EQ(d.GetEpoch(1).GetMJDay(), 57096u);
    EXPECT_EQ(static_cast<double>(d.GetEpoch(1).GetSecond()), 50400.0);
}

TEST(GPSbEphRead, ValueWrittenExactlyAsInTheFile) {
    // A full-width first line as broadcast files write it: the seconds run into a negative value.
    TempDir dir;
    std::string rec = Record(1, 15, 3, 15, 12, 0, 0.0, Typical());
    // Only the first line is replaced; the other lines of the record keep the Typical values.
    rec.replace(0, rec.find('\n'),
                " 1 15  3 15 12  0  0.0-7.939990609884D-06 4.547473508865D-13 0.000000000000D+00");
    const GPSbEph nav = Read(dir.write("f.15n", Header() + rec));
    // The comparison is exact, so the reader must form mantissa times a power of ten in long
    // double. Another route to the same number could differ in the last bit and fail here.
    EXPECT_EQ(nav.GetData().GetValue(0, 0), -7.939990609884L * std::pow(10.0L, -6.0L));
    EXPECT_EQ(nav.GetData().GetValue(0, 1), 4.547473508865L * std::pow(10.0L, -13.0L));
    // Column 27 is the last of the 28 values, so it shows that the lines after the replaced one
    // are still read in step.
    EXPECT_EQ(nav.GetData().GetValue(0, 27), 3.6e4L);
}

TEST(GPSbEphRead, TwoDigitYears) {
    TempDir dir;
    // The three years lie around the turn of the century rule: 80 is read as 1980, while 79
    // becomes 2079 and 04 becomes 2004.
    const std::string text = Header() + Record(1, 4, 1, 1, 0, 0, 0.0, Typical()) +
                             Record(2, 80, 1, 6, 0, 0, 0.0, Typical()) + Record(3, 79, 1, 1, 0, 0, 0.0, Typical());
    const GPSbEph nav = Read(dir.write("y.15n", text));
    const GPSbEphData& d = nav.GetData();
    EXPECT_EQ(mjd2ymdhms(d.GetEpoch(0)).GetYear(), 2004);
    EXPECT_EQ(d.GetEpoch(1).GetMJDay(), 44244u);  // 1980-01-06
    EXPECT_EQ(mjd2ymdhms(d.GetEpoch(2)).GetYear(), 2079);
}

TEST(GPSbEphRead, CountsRecordsNotSatellites) {
    TempDir dir;
    std::string text = Header();
    // Twelve epochs, two hours apart, with three satellites each give 12 * 3 = 36 records but only
    // 3 distinct PRNs.
    for (int h = 0; h < 24; h += 2)
        for (int prn : {5, 17, 30}) text += Record(prn, 15, 3, 15, h, 0, 0.0, Typical());
    // The extra newline leaves an empty line at the end of the file, which must not count as a
    // record.
    const GPSbEph nav = Read(dir.write("n.15n", text + "\n"));
    EXPECT_EQ(nav.GetNSat(), 36u);
    EXPECT_EQ(nav.GetData().GetNRecords(), 36u);
    EXPECT_EQ(nav.GetData().GetSatList().NRow(), 3);
}

TEST(GPSbEphRead, RecordCutShortAtTheEndIsDropped) {
    TempDir dir;
    const std::string whole = Record(7, 15, 3, 15, 2, 0, 0.0, Typical());
    // Cut after five lines, and cut inside the last value of line 8.
    std::size_t at = 0;
    for (int k = 0; k < 5; ++k) at = whole.find('\n', at) + 1;
    const std::string cutLines = whole.substr(0, at);
    // The inner rfind gives the last D and the outer one the D before it. Cutting four characters
    // ahead of that letter leaves a value without its exponent and its last digits.
    const std::string cutValue = whole.substr(0, whole.rfind('D', whole.rfind('D') - 1) - 4);
    for (const std::string& tail : {cutLines, cutValue}) {
        const std::string path =
            dir.write("cut.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, Typical()) + tail);
        // The results are printed inside the capture and compared as text. "1 1 5" means one
        // record, one satellite, PRN 5; the exact match also shows that dropping the cut record of
        // PRN 7 prints no warning.
        const Captured r = RunCaptured([&] {
            const GPSbEph nav = Read(path);
            std::printf("%lu %ld %d", nav.GetNSat(), nav.GetData().GetSatList().NRow(),
                        static_cast<int>(nav.GetData().GetSatList()(0)));
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "1 1 5");
    }
}

TEST(GPSbEphRead, ErrorFrames) {
    TempDir dir;
    const std::string good = Record(5, 15, 3, 15, 0, 0, 0.0, Typical());
    std::string noLetter = good;  // the exponent letter of line 3's second value removed
    {
        std::size_t line3 = noLetter.find('\n', noLetter.find('\n') + 1) + 1;
        std::size_t letter = noLetter.find('D', noLetter.find('D', line3) + 1);
        noLetter.replace(letter, 4, "    ");
    }
    std::string infinite = good;
    infinite.replace(infinite.find("D-07"), 4, "D99999");  // af0 field: 9.8e+99999 overflows
    std::string notANumber = good;  // IDOT, the first value of line 6, written as "nan"
    {
        const std::string idot = Field(Typical()[19]);
        notANumber.replace(notANumber.find(idot), idot.size(), std::string(idot.size() - 7, ' ') + "nanD+00");
    }
    auto notReadable = [](int line) {
        return [line](const std::string& path) {
            return "\n#### GPSbEphData: Error -> NAVIGATION RECORD VALUE NOT READABLE" +
                   InLineOfFile(line, path) + "! ####\n     Exiting GPSbEphData ... \n";
        };
    };
    // The line that ended the records when there are none.
    auto noRecords = [](int line) {
        return [line](const std::string& path) {
            return "\n#### GPSbEphData: Error -> NUMBER OF RECORDS not set" + InLineOfFile(line, path) +
                   "! ####\n     Exiting GPSbEphData ... \n";
        };
    };
    struct Case {
        const char* what;
        std::string text;
        std::function<std::string(const std::string&)> out;  // of the path
    };
    const std::string rinex3 =
        "G05 2015 03 15 00 00 00-9.815208613873E-07-1.136868377216E-12 0.000000000000E+00\n";
    std::string badDay = good;  // 30 February: each field in its range, the date not valid
    badDay.replace(3, 8, "15  2 30");
    const Case cases[] = {
        {"value without exponent letter", Header() + noLetter + good, notReadable(6)},
        {"value not finite", Header() + infinite, notReadable(4)},
        {"value not a number", Header() + good + notANumber, notReadable(17)},
        {"no record", Header(), noRecords(3)},
        {"records that begin with a letter", Header() + rinex3, noRecords(4)},
        {"invalid epoch", Header() + badDay,
         [](const std::string& path) {
             return "\n**** ymdhms: Error -> DAY not valid" + InLineOfFile(4, path) +
                    "! ****\n     Exiting class ymdhms ... \n";
         }},
        {"line longer than 64 KiB", Header() + good + "   " + std::string(70000, '0') + "\n",
         [](const std::string& path) {
             return "\n**** LineReader: Error -> LINE LONGER THAN 65536 CHARACTERS" + InLineOfFile(12, path) +
                    "! ****\n     Exiting LineReader ... \n";
         }},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("e.15n", c.text);
        const Captured r = RunCaptured([&] { Read(path); });
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, c.out(path)) << c.what;
    }
}

// Whole numbers outside their field's range end the run naming the file and the line, before any of them
// is used: a PRN too long for any integer (the fixture), or one that would wrap or fall into another
// system's numbers, calendar fields, the GPS week, the header's leap seconds.
TEST(GPSbEphRead, NumbersOutOfRangeNameTheFileAndLine) {
    auto frame = [](const std::string& what, const std::string& path, int line) {
        return "\n#### " + std::string(line == 2 ? "GPSbEphHeader" : "GPSbEphData") + ": Error -> " + what +
               " OUT OF RANGE" + InLineOfFile(line, path) + "! ####\n     Exiting " +
               (line == 2 ? "GPSbEphHeader" : "GPSbEphData") + " ... \n";
    };
    const std::string fixture = std::string(TARVO_FIXTURES) + "/orbits_hostile/prn_overflow.15n";
    const Captured f = RunCaptured([&] { Read(fixture); });
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, frame("PRN", fixture, 12));

    const std::string good = Record(5, 15, 3, 15, 0, 0, 0.0, Typical());
    auto edit = [](std::string text, std::size_t at, std::size_t n, const std::string& by) {
        return text.replace(at, n, by);
    };
    Values week = Typical();
    week[21] = -1.0L;
    Values far = Typical();
    far[21] = 1.0e6L;
    const struct {
        const char* what;
        std::string records;
        std::string header;
        int line;
    } cases[] = {
        {"PRN", edit(good, 0, 2, " 0"), "", 4},
        {"PRN", edit(good, 0, 2, "-5"), "", 4},  // would read as 65531
        {"PRN", edit(good, 0, 2, "100"), "", 4},
        {"EPOCH MONTH", edit(good, 3, 5, "15 13"), "", 4},
        {"EPOCH YEAR", edit(good, 3, 2, "70000"), "", 4},
        {"EPOCH MINUTE", edit(good, 15, 2, "-1"), "", 4},
        {"GPS WEEK", Record(5, 15, 3, 15, 0, 0, 0.0, week), "", 9},
        {"GPS WEEK", good + Record(7, 15, 3, 15, 0, 0, 0.0, far), "", 17},
        {"LEAP SECONDS", good, navtext::Line("  70000", "LEAP SECONDS"), 2},
    };
    TempDir dir;
    for (const auto& c : cases) {
        std::string header = Header();
        header.insert(header.find('\n') + 1, c.header);
        const std::string path = dir.write("r.15n", header + c.records);
        const Captured r = RunCaptured([&] { Read(path); });
        EXPECT_EQ(r.status, 1) << c.records;
        EXPECT_EQ(r.out, frame(c.what, path, c.line)) << c.records;
    }
}

// Orbit and bias values that no orbit can have end the run naming the field, the file and the line, in the
// count already: the square root of the semi-major axis of 9e99 (the fixture) or outside 2500 to 10000,
// an eccentricity outside [0, 1), a TGD beyond 1000 ns. Values at the bounds and a clock bias of 9e99 s,
// which no step uses, are read.
TEST(GPSbEphRead, OrbitAndBiasValuesThatCannotBeNameTheFieldFileAndLine) {
    const std::string sqrtA = "SQUARE ROOT OF SEMI-MAJOR AXIS OUT OF RANGE (SQRT(A) < 2500 OR > 10000 M^0.5)";
    const std::string ecc = "ORBIT ECCENTRICITY OUT OF RANGE (E < 0 OR E >= 1)";
    const std::string tgd = "GROUP DELAY TGD OUT OF RANGE (|TGD| > 1000 NS)";
    auto frame = [](const std::string& what, const std::string& path, int line) {
        return "\n#### GPSbEphData: Error -> " + what + InLineOfFile(line, path) +
               "! ####\n     Exiting GPSbEphData ... \n";
    };
    const std::string fixture = std::string(TARVO_FIXTURES) + "/nav/gps_sqrta_9e99.15n";
    const Captured f = RunCaptured([&] { Read(fixture); });
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.out, frame(sqrtA, fixture, 6));

    auto with = [](std::size_t column, long double value) {
        Values v = Typical();
        v[column] = value;
        return v;
    };
    const std::string good = Record(5, 15, 3, 15, 0, 0, 0.0, Typical());
    const struct {
        std::size_t column;
        long double value;
        const std::string& what;
        int line;  // of the value, after a good record
    } bad[] = {
        {10, 0.0L, sqrtA, 14},     {10, 2499.9L, sqrtA, 14}, {10, 10000.1L, sqrtA, 14},
        {10, -5153.6L, sqrtA, 14}, {8, -1e-9L, ecc, 14},     {8, 1.0L, ecc, 14},
        {8, 1.5L, ecc, 14},        {25, 1.001e-6L, tgd, 18}, {25, -9e99L, tgd, 18},
    };
    TempDir dir;
    for (const auto& c : bad) {
        const std::string path =
            dir.write("b.15n", Header() + good + Record(7, 15, 3, 15, 2, 0, 0.0, with(c.column, c.value)));
        const Captured r = RunCaptured([&] { Read(path); });
        EXPECT_EQ(r.status, 1) << c.column << " " << static_cast<double>(c.value);
        EXPECT_EQ(r.out, frame(c.what, path, c.line)) << c.column << " " << static_cast<double>(c.value);
    }

    const Values edges[] = {with(10, 2500.0L), with(10, 10000.0L), with(8, 0.0L),
                            with(8, 0.999L),   with(25, -999e-9L), with(0, 9e99L)};
    std::string records;
    for (const Values& v : edges) records += Record(5, 15, 3, 15, 0, 0, 0.0, v);
    const GPSbEph nav = Read(dir.write("e.15n", Header() + records));
    ASSERT_EQ(nav.GetNSat(), 6u);
    EXPECT_EQ(nav.GetData().GetValue(5, 0), 9e99L);
}

TEST(GPSbEphRead, MissingHeaderEndEndsWithNoRecords) {
    // Without "END OF HEADER" the header takes the whole file; every record line is an unknown label.
    TempDir dir;
    std::string text = Header();
    text.erase(text.find("                                                            END OF HEADER"));
    const std::string path = dir.write("m.15n", text + Record(5, 15, 3, 15, 0, 0, 0.0, Typical()));
    const Captured r = RunCaptured([&] { Read(path); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("UNKNOWN HEADER LABEL"), std::string::npos);
    // Named at the file's last line, where the header ended.
    const std::string tail = "#### GPSbEphData: Error -> NUMBER OF RECORDS not set" + InLineOfFile(10, path) +
                             "! ####\n     Exiting GPSbEphData ... \n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(GPSbEphRead, SharedFilesOfSeveralWriters) {
    struct Case {
        const char* file;
        unsigned long records;
        long satellites;
        float version;
    };
    // Record counts: "grep -c" of the record first lines (two-digit PRN at the line start) of each file.
    const Case cases[] = {
        {"cn00-2015-074/brdc0740.15n", 478, 32, 2.10f},
        {"delf-2021-001/brdc0010.21n", 463, 32, 2.11f},
        {"arl1-2015-200/glob200a.15n", 405, 31, 2.10f},
        {"bell-2002-030/brdc0300.02n", 369, 28, 2.0f},
        {"glonass-2012-305/brdc3050.12n", 423, 32, 2.0f},
    };
    for (const Case& c : cases) {
        const std::string path = SharedData(c.file);
        // An empty path means the file is not there. The skip leaves the whole test, so the files
        // after it are not checked either.
        if (path.empty()) GTEST_SKIP() << "shared data set absent";
        const GPSbEph nav = Read(path);
        // GetNSat returns the number of records, such as 478, whereas the satellite list has one
        // row for each distinct PRN, here 32.
        EXPECT_EQ(nav.GetNSat(), c.records) << c.file;
        EXPECT_EQ(nav.GetData().GetSatList().NRow(), c.satellites) << c.file;
        EXPECT_FLOAT_EQ(nav.GetHeader().GetVersion(), c.version) << c.file;
    }
}

}  // namespace
