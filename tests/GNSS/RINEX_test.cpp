/*
 * Builds small RINEX 2 observation texts, reads them from a temporary directory into a Store and
 * compares header, epoch and observation values with the numbers put in. RINEXTestAccess supplies
 * the columns, satellite lists and counters to compare. Refused input ends the reading process
 * with status 1, so those cases run in a child through RunCaptured, which hands back status and
 * output. Reading data needs the counts of epochs and records beforehand, and one test feeds wrong
 * counts to show that they are enforced. The tests on real files come last and are skipped when
 * the shared data set is absent.
 */
#include "GNSS/RINEX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "GNSS/RINEXTestSupport.h"
#include "GNSS/RINEXf.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = RINEXTestAccess;

// Runs the reader on the text in a child process.
Captured ReadCaptured(const std::string& text) {
    // The directory is a local of this function and stands until RunCaptured has returned, so the
    // child finds the file.
    TempDir dir;
    const std::string path = dir.write("obs.15o", text);
    return RunCaptured([&] {
        Store s;
        s.r.SetFile(path);
        s.r.ReadFile();
    });
}

// Narrows to double because EXPECT_DOUBLE_EQ compares doubles. The index k runs over the records
// of the whole file: after a first epoch of three satellites, k = 3 is the first record of the
// second epoch.
double Obs(RINEXData& d, const char* col, long k) { return static_cast<double>(A::col(d, col)(k).GetObs()); }

TEST(RINEX, ReadsEpochsRecordsAndValues) {
    const std::vector<std::string> types = {"C1", "L1", "L2", "P2", "S1", "S5", "D5"};  // two lines a satellite
    // The record gives a time but leaves the time system blank, which the check on obsfirstts
    // below relies on.
    std::string text = MinimalHeader(types, HeaderLine("  2015     3    15     0     0    0.0000000", "TIME OF FIRST OBS"));
    text += EpochLine(15, 3, 15, 0, 0, 0, '0', {"G05", "R07", "E11"}, "    0.000123");
    // The L1 field carries flags 1 and 7 behind its value. The S5 text fills 16 columns by hand:
    // its first 14 alone would read 37.500, the full width reads 37.50012.
    text += ObsLines({Field(21000000.125), Field(110000000.5, 1, 7), Field(85000000.25), Field(21000005.5),
                      Field(45.25), "        37.50012", Field(12.0)});
    text += ObsLines({Field(22000000.0), Field(0), Field(0), Field(0), Field(0), Field(0), Field(0)});
    text += ObsLines({Field(23000000.0), Field(1.0), Field(2.0), Field(3.0), Field(4.0), Field(5.0), Field(6.0)});
    text += HeaderLine("A COMMENT BETWEEN EPOCHS", "COMMENT");
    // Flag 1 still opens a normal epoch, unlike the event flags and flag 6.
    text += EpochLine(15, 3, 15, 0, 0, 30, '1', {"G05"});  // no clock offset on this line
    text += ObsLines({Field(21000300.0), Field(1.5), Field(2.5), Field(0), Field(0), Field(0), Field(0)});
    TempDir dir;
    Store s;
    ReadText(s, dir, text);

    EXPECT_EQ(s.d.GetNEpoch(), 2);
    EXPECT_EQ(s.d.GetNObs(), 4);
    EXPECT_EQ(A::nComment(s.d), 1);
    EXPECT_EQ(A::nsat(s.d)(0), 3);
    EXPECT_EQ(A::nsat(s.d)(1), 1);
    EXPECT_EQ(A::flag(s.d)(1), '1');
    // Numbers carry the system in the hundreds: R07 is 100 + 7 and E11 is 200 + 11. G05 returns at
    // index 3 because the second epoch's record follows the three of the first.
    const short sats[4] = {5, 107, 211, 5};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(A::sat(s.d)(k), sats[k]);
    // Four records but three entries, since G05 is listed once. ASSERT ends the test before the
    // indexed reads below if the length differs.
    ASSERT_EQ(A::satList(s.d).NRow(), 3);
    EXPECT_EQ(A::satList(s.d)(0), 5);
    EXPECT_EQ(A::satList(s.d)(2), 211);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 0), 21000000.125);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L1", 0), 110000000.5);
    EXPECT_EQ(A::col(s.d, "L1")(0).GetLli(), 1);
    EXPECT_EQ(A::col(s.d, "L1")(0).GetSs(), 7);
    EXPECT_TRUE(A::col(s.d, "L1")(1).IsNull());
    EXPECT_DOUBLE_EQ(Obs(s.d, "P2", 3), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::scol(s.d, "S1")(0).GetObs()), 45.25);
    // S5 takes the whole 16-character field, flags included.
    EXPECT_DOUBLE_EQ(static_cast<double>(A::scol(s.d, "S5")(0).GetObs()), 37.50012);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::scol(s.d, "S5")(2).GetObs()), 5.0);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L2", 3), 2.5);
    EXPECT_EQ(A::col(s.d, "C2").NRow(), 0);  // not in the file: no column

    // Clock offsets: the first epoch line decides; a later line without one reads 0.
    EXPECT_TRUE(A::IfTimeCorr(s.d));
    EXPECT_DOUBLE_EQ(static_cast<double>(A::TCorr(s.d)(0)), 0.000123);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::TCorr(s.d)(1)), 0.0);
    // The interval comes from the data; the header epochs from the data section.
    EXPECT_EQ(s.h.GetInterval(), 30.0f);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::obslast(s.h).GetSecond()), 30.0);
    // 1 January 2015 is day 57023, and 15 March lies 73 days later.
    EXPECT_EQ(A::obslast(s.h).GetMJDay(), 57096u);
    EXPECT_EQ(A::text(s.h, "obslastts"), "GPS");
    EXPECT_EQ(A::text(s.h, "obsfirstts"), "   ");  // the record has blanks there, which are kept
    EXPECT_EQ(A::iend(s.d), 2);
}

TEST(RINEX, ContinuationLinesOfSatellitesAndObservations) {
    // 25 satellites: two satellite continuation lines; 11 types: three lines a satellite.
    std::vector<std::string> types = {"C1", "P1", "P2", "L1", "L2", "C2", "S1", "S2", "D1", "D2", "L5"};
    std::vector<std::string> sats;
    for (int i = 1; i <= 25; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "G%02d", i);
        sats.push_back(b);
    }
    std::string text = MinimalHeader(types) + EpochLine(15, 3, 15, 0, 0, 0, '0', sats);
    // The first and the eleventh type get values that depend on the satellite, so one line read
    // too many or too few shows up. Index 10 is the first field of the third observation line.
    for (int i = 1; i <= 25; ++i) {
        std::vector<std::string> f(11, Field(0));
        f[0] = Field(20000000.0 + i);
        f[10] = Field(1000.0 + i, 0, 5);
        text += ObsLines(f);
    }
    // Thirteen satellites are one more than an epoch line holds, so R01 stands alone on a
    // continuation line.
    text += EpochLine(15, 3, 15, 0, 0, 1, '0', {"G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08", "G09", "G10",
                                                "G11", "G12", "R01"});
    for (int i = 1; i <= 13; ++i) text += ObsLines(std::vector<std::string>(11, Field(7.0)));
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    // The reader's own counts, 2 epochs and 25 + 13 = 38 records, must agree with what the data
    // store holds.
    EXPECT_EQ(A::nepoch(s.r), 2u);
    EXPECT_EQ(A::nobsall(s.r), 38u);
    ASSERT_EQ(s.d.GetNObs(), 38);
    // Index 24 is the 25th satellite, alone on the second continuation line (12 + 12 + 1). Index
    // 37 below is the last record, R01 of the second epoch.
    EXPECT_EQ(A::sat(s.d)(24), 25);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 24), 20000025.0);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L5", 24), 1025.0);
    EXPECT_EQ(A::sat(s.d)(37), 101);
    EXPECT_EQ(A::nComment(s.d), 0);
    EXPECT_EQ(s.h.GetInterval(), 1.0f);
}

TEST(RINEX, ThreeDigitSatelliteCount) {
    // 105 satellites (all systems, numbers 1 to 21 each): the whole count of columns 30-32 and
    // eight continuation lines.
    std::vector<std::string> sats;
    // The letters follow the number offsets 0, 100, 200, 300 and 400, so the last satellite, C21,
    // becomes 421.
    const char letters[] = "GRESC";
    for (int l = 0; l < 5; ++l)
        for (int i = 1; i <= 21; ++i) {
            char b[4];
            std::snprintf(b, sizeof b, "%c%02d", letters[l], i);
            sats.push_back(b);
        }
    std::string text = MinimalHeader({"C1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', sats);
    for (int i = 0; i < 105; ++i) text += ObsLines({Field(2.0e7 + i)});
    // A further epoch shows that the reader consumed exactly the 105 observation lines before it.
    // It raises the records to 106, while the satellite list stays at 105 because G01 is already
    // in it.
    text += EpochLine(15, 3, 15, 0, 0, 30, '0', {"G01"}) + ObsLines({Field(2.0e7)});
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    ASSERT_EQ(s.d.GetNObs(), 106);
    EXPECT_EQ(A::nsat(s.d)(0), 105);
    EXPECT_EQ(A::sat(s.d)(104), 421);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 104), 2.0e7 + 104);
    EXPECT_EQ(A::satList(s.d).NRow(), 105);
    EXPECT_EQ(A::nComment(s.d), 0);
}

TEST(RINEX, EventAndCycleSlipRecordsArePassedBy) {
    std::string text = MinimalHeader({"C1", "L1"});
    text += EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) + ObsLines({Field(1.0e7), Field(2.0e7)});
    // A new site occupation: an event with a date, its special records header records.
    text += " 15  3 15  0  0 10.0000000  3  2\n";
    // The count 2 on the event line says how many records belong to it, so both must be passed
    // over together with that line.
    text += HeaderLine("NEW SITE", "MARKER NAME");
    text += HeaderLine("NEW SITE 2", "MARKER NUMBER");
    // A header-information event without a date, longer than an epoch line.
    text += "                            4  1       \n";
    text += HeaderLine("    10.000", "INTERVAL");
    // A cycle-slip record repeats observations of satellites and is not an epoch.
    text += EpochLine(15, 3, 15, 0, 0, 20, '6', {"G01", "G02"}) + ObsLines({Field(1.0), Field(2.0)}) +
            ObsLines({Field(3.0), Field(4.0)});
    // These values differ from those of the cycle-slip record, so the check on record 1 shows
    // which lines were stored.
    text += EpochLine(15, 3, 15, 0, 0, 30, '0', {"G01"}) + ObsLines({Field(1.1e7), Field(2.1e7)});
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    EXPECT_EQ(s.d.GetNEpoch(), 2);
    EXPECT_EQ(s.d.GetNObs(), 2);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 1), 1.1e7);
    // Had the event at 10 s or the cycle-slip record at 20 s counted as an epoch, the smallest
    // spacing would be 10 s.
    EXPECT_EQ(s.h.GetInterval(), 30.0f);
    EXPECT_EQ(A::nComment(s.d), 8);  // 3 + 2 event lines, 3 cycle-slip lines
}

TEST(RINEX, UnknownSatelliteFieldsStayOutOfTheSatelliteList) {
    std::string text = MinimalHeader({"C1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"J01", "G0X", "R25", "G12"});
    for (int i = 0; i < 4; ++i) text += ObsLines({Field(2.0e7 + i)});
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    EXPECT_EQ(A::sat(s.d)(0), SatNumberUnknown);
    EXPECT_EQ(A::sat(s.d)(1), SatNumberUnknown);
    // Unknown satellites keep their records but get no entry here. The list is ascending, 12
    // before 125, although R25 stands before G12 on the epoch line.
    ASSERT_EQ(A::satList(s.d).NRow(), 2);
    EXPECT_EQ(A::satList(s.d)(0), 12);
    EXPECT_EQ(A::satList(s.d)(1), 125);
    // Record 3 holds the fourth value only if the observation lines of the two unknown satellites
    // were consumed as well.
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 3), 2.0e7 + 3);
}

TEST(RINEX, P1StandsInForAMissingC1) {
    // C1 is not among the types. G01 has a P1 and a P2 larger by 3; G02 has no P1, so nothing can
    // stand in for its C1.
    std::string text = MinimalHeader({"P1", "P2"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01", "G02"}) +
                       ObsLines({Field(2.0e7), Field(2.0e7 + 3)}) + ObsLines({Field(0), Field(2.1e7)});
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    EXPECT_TRUE(A::iC1(s.h));
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 0), 2.0e7);
    // P1-C1 of a stand-in C1 is no observation, also after C1 is corrected later.
    A::col(s.d, "C1")(0) += 1.5L;
    // After the correction P1 and C1 of G01 differ by 1.5, so a plain difference would look like a
    // real one. The entry must be null because both values come from the same measurement.
    s.d.SetLC_PC1();
    EXPECT_TRUE(A::iPC1(s.h));
    EXPECT_TRUE(A::col(s.d, "PC1")(0).IsNull());
    s.d.SetLC_PC4();
    // The corrected C1 is used: 2.0e7 + 3 less 2.0e7 + 1.5 leaves 1.5, where the unchanged P1
    // would give 3.
    EXPECT_DOUBLE_EQ(Obs(s.d, "PC4", 0), 3 - 1.5);
    EXPECT_TRUE(A::col(s.d, "PC4")(1).IsNull());
}

TEST(RINEX, IntervalRule) {
    struct Case {
        const char* what;
        std::string headerRecord;
        std::vector<double> seconds;  // seconds of day of the epochs (86400 and more: next day)
        // Compared with EXPECT_EQ, so a value that is merely close fails: data spaced by 30.0005 s
        // must still give the header's exact 30.
        float interval;
    };
    // Spacings of 30, 60 and 30 give the smallest, 30, and a repeated epoch adds no spacing of 0.
    // A header value gives way when the data are denser (30 against 1) and also when it lies below
    // the spacings found (1 against 30, 30 and 60).
    const std::vector<Case> cases = {
        {"header 30, data 30", HeaderLine("    30.000", "INTERVAL"), {0, 30, 60}, 30.0f},
        {"no header record", "", {0, 30, 60}, 30.0f},
        {"one gap of 60", "", {0, 30, 90, 120}, 30.0f},
        {"header 0 counts as unset", HeaderLine("     0.000", "INTERVAL"), {0, 30, 60}, 30.0f},
        {"a repeated epoch never gives 0", "", {0, 30, 30, 60}, 30.0f},
        {"only a repeated epoch", HeaderLine("    30.000", "INTERVAL"), {0, 0}, 30.0f},
        {"midnight leaves the interval", "", {86340, 86370, 86400, 86430}, 30.0f},
        {"two epochs across midnight", "", {86370, 86400}, 86370.0f},
        {"header below every spacing: data at 30", HeaderLine("     1.000", "INTERVAL"), {0, 30, 60, 120}, 30.0f},
        {"header below every spacing: data at 60", HeaderLine("    30.000", "INTERVAL"), {0, 60, 120}, 60.0f},
        {"header 30, two epochs across midnight", HeaderLine("    30.000", "INTERVAL"), {86370, 86400}, 30.0f},
        {"header 30, data 1", HeaderLine("    30.000", "INTERVAL"), {0, 1, 2}, 1.0f},
        {"header 30, data a little off its grid", HeaderLine("    30.000", "INTERVAL"), {0, 30.0005, 60.001}, 30.0f},
    };
    for (const Case& c : cases) {
        std::string text = MinimalHeader({"C1"}, c.headerRecord);
        for (double t : c.seconds) {
            // Splits the running seconds into calendar fields: 86430 becomes day 16 at 30 s, and
            // 86370 becomes 23:59:30 on day 15. The day comes first because the other fields count
            // from its midnight.
            const int day = 15 + static_cast<int>(t / 86400);
            const double sod = t - 86400 * (day - 15);
            const int hh = static_cast<int>(sod / 3600), mi = static_cast<int>((sod - 3600 * hh) / 60);
            text += EpochLine(15, 3, day, hh, mi, sod - 3600 * hh - 60 * mi, '0', {"G01"}) + ObsLines({Field(2.0e7)});
        }
        // A new Store for each case keeps an interval found in one case out of the next.
        TempDir dir;
        Store s;
        ReadText(s, dir, text);
        EXPECT_EQ(s.h.GetInterval(), c.interval) << c.what;
    }
}

TEST(RINEX, Errors) {
    // SetFile alone reports the missing file; ReadFile is never reached.
    Captured c = RunCaptured([] {
        Store s;
        s.r.SetFile("/nonexistent/obs.15o");
    });
    EXPECT_EQ(c.status, 1);
    // The whole output is compared, so wording, line breaks and the name in the frame are fixed
    // here. Errors from the data store carry RINEXData in place of RINEX.
    EXPECT_EQ(c.out, "\n#### RINEX: Error -> RINEX FILE CAN NOT BE OPENED! ####\n     Exiting RINEX ... \n");

    c = ReadCaptured(MinimalHeader({"C1"}) + " \n");
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out,
              "\n#### RINEXData: Error -> NUMBER OF EPOCH IN RINEX FILE NOT DETERMINED! ####\n"
              "     Exiting RINEXData ... \n");
    // No "END OF HEADER": the header reads to the end and the store finds no data.
    c = ReadCaptured(HeaderLine("     1    C1", "# / TYPES OF OBSERV") + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}));
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("NUMBER OF EPOCH IN RINEX FILE NOT DETERMINED!"), std::string::npos);

    // An epoch without satellites counts as an epoch but adds no record, hence the other message.
    // The clock offset also takes the line past 32 characters, the length at which IsFirstObsLine
    // still rejects it.
    c = ReadCaptured(MinimalHeader({"C1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {}, "    0.000100"));
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out,
              "\n#### RINEXData: Error -> NUMBER OF OBSERVATIONS IN RINEX FILE NOT DETERMINED! ####\n"
              "     Exiting RINEXData ... \n");

    // An invalid epoch time: the calendar epoch's frame.
    c = ReadCaptured(MinimalHeader({"C1"}) + EpochLine(15, 3, 15, 0, 0, 60, '0', {"G01"}) + ObsLines({Field(2.0e7)}));
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("SECOND not valid"), std::string::npos);

    // Files that are not RINEX 2 observation files are refused by their first header record.
    const std::string body = TypesLines({"C1"}) + HeaderLine("", "END OF HEADER") +
                             EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) + ObsLines({Field(2.0e7)});
    // The body above is a complete version 2 text, so the first record alone decides the refusal.
    const struct {
        const char* record;
        const char* error;
    } refused[] = {
        {"     3.01           OBSERVATION DATA    M (MIXED)", "RINEX VERSION 3 AND LATER NOT SUPPORTED!"},
        {"     2.11           N: GPS NAV DATA", "RINEX FILE IS NOT AN OBSERVATION FILE!"},
    };
    for (const auto& r : refused) {
        c = ReadCaptured(HeaderLine(r.record, "RINEX VERSION / TYPE") + body);
        EXPECT_EQ(c.status, 1) << r.error;
        EXPECT_EQ(c.out, std::string("\n#### RINEX: Error -> ") + r.error + " ####\n     Exiting RINEX ... \n");
    }
}

TEST(RINEX, SecondPassStaysWithinTheCountsOfTheFirst) {
    const std::string body = EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01", "G02"}) + ObsLines({Field(2.0e7)}) +
                             ObsLines({Field(2.1e7)}) + EpochLine(15, 3, 15, 0, 0, 30, '0', {"G01"}) +
                             ObsLines({Field(2.0e7)});
    const std::string text = MinimalHeader({"C1"}) + body;
    // The text has 2 epochs and 3 records. The pairs announce one epoch too few, one record too
    // few, one epoch too many and one record too many; a surplus must fail just like a shortage.
    for (auto counts : {std::pair<long, long>{1, 3}, {2, 2}, {3, 3}, {2, 4}}) {
        Captured c = RunCaptured([&] {
            Store s;
            std::istringstream in(text);
            in >> s.h;
            // Takes the place of the counting pass. It must come after the header, which leaves
            // the stream at the data section, and before the data are read against these counts.
            s.d.SetNRecords(static_cast<unsigned long>(counts.first), static_cast<unsigned long>(counts.second));
            in >> s.d;
        });
        EXPECT_EQ(c.status, 1) << counts.first << " " << counts.second;
        EXPECT_EQ(c.out,
                  "\n#### RINEXData: Error -> RINEX FILE INCONSISTENT BETWEEN READING PASSES! ####\n"
                  "     Exiting RINEXData ... \n");
    }
}

TEST(RINEX, LastLineWithoutLineEnd) {
    // Field adds no line end, so the file stops right after the value. A reader that tests for the
    // end of the file before using the line would lose it.
    std::string text = MinimalHeader({"C1"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) + Field(2.0e7);
    TempDir dir;
    Store s;
    ReadText(s, dir, text);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 0), 2.0e7);
}

// ---- Real files ----

struct RealFile {
    const char* path;
    long epochs, records, satellites;  // counted independently with a short script over the text
    // Numbers include the system offset: 124 in the table is R24, not a GPS satellite.
    short firstSat, lastSat;
    // 0 leaves the interval unchecked in the loop; the bell file has a test of its own for it.
    float interval;
};

TEST(RINEXRealData, CountsSatellitesAndInterval) {
    // The counts fit the intervals: 2880 epochs at 30 s fill a day, and 120 epochs fill an hour.
    const RealFile files[] = {
        {"cn00-2015-074/cn000740.15o", 2880, 26662, 30, 1, 32, 30.0f},
        {"delf-2021-001/delf0010.21o", 105, 2079, 24, 1, 124, 30.0f},
        {"bell-2002-030/bell0300.02o", 2880, 23241, 28, 1, 31, 0.0f},
        {"arl1-2015-200/arlm200a.15o", 120, 1222, 11, 2, 29, 30.0f},
    };
    for (const RealFile& f : files) {
        const std::string path = SharedData(f.path);
        // GTEST_SKIP returns from the test, so one absent file also leaves out those after it in
        // the table.
        if (path.empty()) {
            GTEST_SKIP() << "shared data set absent: " << f.path;
        }
        Store s;
        const auto t0 = std::chrono::steady_clock::now();
        s.r.SetFile(path);
        s.r.ReadFile();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Wall-clock time for opening and reading together, so a heavily loaded machine counts
        // against the limit.
        EXPECT_LT(secs, 5.0) << f.path;
        EXPECT_EQ(s.d.GetNEpoch(), f.epochs) << f.path;
        EXPECT_EQ(s.d.GetNObs(), f.records) << f.path;
        // ASSERT because the reads below use satellites - 1 as an index.
        ASSERT_EQ(A::satList(s.d).NRow(), f.satellites) << f.path;
        EXPECT_EQ(A::satList(s.d)(0), f.firstSat) << f.path;
        EXPECT_EQ(A::satList(s.d)(f.satellites - 1), f.lastSat) << f.path;
        if (f.interval > 0) {
            EXPECT_EQ(s.h.GetInterval(), f.interval) << f.path;
        }
        EXPECT_EQ(A::nComment(s.d), 0) << f.path;
    }
}

TEST(RINEXRealData, ValuesCheckedByHand) {
    const std::string path = SharedData("delf-2021-001/delf0010.21o");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    Store s;
    s.r.SetFile(path);
    s.r.ReadFile();
    // First epoch (20 satellites, one continuation line), types L1 L2 C1 P2 P1 S1 S2; values read
    // off the text of the file.
    EXPECT_EQ(A::nsat(s.d)(0), 20);
    EXPECT_EQ(A::sat(s.d)(0), 7);
    EXPECT_EQ(A::sat(s.d)(6), 124);
    EXPECT_EQ(A::sat(s.d)(12), 118);  // first satellite of the continuation line
    EXPECT_EQ(A::sat(s.d)(19), 115);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L1", 0), 126298057.858);
    EXPECT_EQ(A::col(s.d, "L1")(0).GetLli(), 0);
    EXPECT_EQ(A::col(s.d, "L1")(0).GetSs(), 6);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L2", 0), 98414080.647);
    EXPECT_EQ(A::col(s.d, "L2")(0).GetLli(), 4);
    EXPECT_EQ(A::col(s.d, "L2")(0).GetSs(), 3);
    EXPECT_DOUBLE_EQ(Obs(s.d, "C1", 0), 24033720.416);
    EXPECT_DOUBLE_EQ(Obs(s.d, "P2", 0), 24033721.351);
    EXPECT_DOUBLE_EQ(Obs(s.d, "P1", 0), 24033719.353);
    // S1 is the sixth type and so the first field of the satellite's second line. The L1 check on
    // record 1 then needs both lines of record 0 consumed.
    EXPECT_DOUBLE_EQ(static_cast<double>(A::scol(s.d, "S1")(0).GetObs()), 40.0);
    EXPECT_DOUBLE_EQ(Obs(s.d, "L1", 1), 111982965.979);
    EXPECT_TRUE(s.d.HasGPSObs());
    EXPECT_TRUE(s.d.HasGLONASSObs());
}

TEST(RINEXRealData, BellInterval) {
    // Epochs off the 30 s grid: the interval is the smallest spacing, just below 30 s.
    const std::string path = SharedData("bell-2002-030/bell0300.02o");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    Store s;
    s.r.SetFile(path);
    s.r.ReadFile();
    EXPECT_GT(s.h.GetInterval(), 29.9f);
    // The bound includes 30 because a spacing such as 29.9999999 rounds to 30 as a float.
    EXPECT_LE(s.h.GetInterval(), 30.0f);
}

TEST(RINEXRealData, EdgeFilesEndCleanly) {
    const char* names[] = {"badtime.10o", "blank.10o", "blank3.10o", "default_time_system2.10o", "demo.10o",
                           "junk_time_obs3.10o", "minimal2.10o", "mixed211.05o", "rinex2onesat.10o",
                           "wrong_obs2_count.10o", "test_input_rinex2_obs_BadEpochFlag.06o",
                           "test_input_rinex2_obs_BadEpochLine.06o", "test_input_rinex2_obs_IncompleteHeader.06o",
                           "test_input_rinex2_obs_InvalidLineLength.06o", "test_input_rinex2_obs_NotObs.06o",
                           "test_input_rinex2_obs_RinexContData.06o", "test_input_rinex2_obs_RinexObsFile.06o",
                           "test_input_rinex2_obs_SystemGlonass.06o", "test_input_rinex2_obs_SystemMixed.06o",
                           "test_input_rinex2_obs_UnSupVersion.06o"};
    for (const char* n : names) {
        const std::string path = SharedData(std::string("edge/") + n);
        if (path.empty()) {
            GTEST_SKIP() << "shared data set absent";
        }
        // In a child, a refusal or crash on one file does not end the loop over the others.
        Captured c = RunCaptured([&] {
            Store s;
            s.r.SetFile(path);
            s.r.ReadFile();
            std::printf("epochs %ld records %ld\n", s.d.GetNEpoch(), s.d.GetNObs());
        });
        // Reading to the end (0) and refusing with a message (1) both pass; a child that did not
        // exit normally fails.
        EXPECT_TRUE(c.exited() && (c.status == 0 || c.status == 1)) << n << " status " << c.status;
        if (c.status == 1) {
            EXPECT_NE(c.out, "") << n;  // every refusal says why
        }
        // On success the child's own printf line, newline included, is shown. A refusal is cut to
        // 90 characters, so the line below adds the newline.
        std::printf("%-45s %d %s", n, c.status, c.status == 0 ? c.out.c_str() : c.out.substr(0, 90).c_str());
        if (c.status != 0) std::printf("\n");
    }
}

}  // namespace
