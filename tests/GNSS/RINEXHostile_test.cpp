// Observation files that are cut short, whose epoch lines disagree with their records, or whose numbers
// lie outside their fields: each one reads on soundly or ends with a frame that names the place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "GNSS/RINEX.h"
#include "GNSS/RINEXTestSupport.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = RINEXTestAccess;

const std::string kDir = std::string(TARVO_FIXTURES) + "/rinex_hostile/";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// The first `n` lines of a text, each with its line end.
std::string FirstLines(const std::string& text, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return text.substr(0, at == std::string::npos ? text.size() : at);
}

std::string Frame(const std::string& cls, const std::string& msg, const std::string& file, unsigned long line) {
    return "\n#### " + cls + ": Error -> " + msg + " -> file: " + file + " -> line: " + std::to_string(line) +
           " ####\n     Exiting " + cls + " ... \n";
}

// Reads the file in a child, then lets `print` write what the test compares.
Captured ReadFileCaptured(const std::string& path, const std::function<void(Store&)>& print = nullptr) {
    return RunCaptured([&] {
        Store s;
        s.r.SetFile(path);
        s.r.ReadFile();
        if (print) print(s);
    });
}

// The data-section reader alone on the text, with counts larger than any the text can give: its own
// checks, not the first pass, must end the run.
Captured SecondPassCaptured(const std::string& text) {
    return RunCaptured([&] {
        Store s;
        std::istringstream in(text);
        in >> s.h;
        s.d.SetNRecords(1000, 100000);
        in >> s.d;
    });
}

double Obs(RINEXData& d, const char* col, long k) { return static_cast<double>(A::col(d, col)(k).GetObs()); }

// cut_epoch.15o: C1 P1 P2 L1 L2 S1 S2 (two lines a satellite); line 4 an epoch of 2 satellites, line 9 an
// epoch of 13 with its continuation line 10, its records on lines 11 to 36.
TEST(RINEXHostile, FileEndingInsideAnEpoch) {
    const std::string full = ReadWhole(kDir + "cut_epoch.15o");
    const std::string second = "15  3 15  0  0 30.0000000", first = "15  3 15  0  0  0.0000000";
    struct Case {
        const char* what;
        int lines;          // lines kept
        int cutLast;        // the last line kept is cut to this many characters (0: whole)
        long readC1, readS1;  // records with C1 and with S1 read (the others are missing)
        int whole;            // satellites of the cut epoch read whole (-1: the file is not cut)
        const char* error;  // nullptr: the file reads
        const std::string* epoch;
        unsigned long line;
    };
    const Case cases[] = {
        {"whole file", 36, 0, 15, 15, -1, nullptr, nullptr, 0},
        {"last record without its last line", 35, 0, 15, 14, 12, nullptr, nullptr, 0},
        {"only the first line of the first record", 11, 0, 3, 2, 0, nullptr, nullptr, 0},
        {"satellite list complete, no observation lines", 10, 0, 2, 2, 0, nullptr, nullptr, 0},
        {"ends before the continuation line", 9, 0, 0, 0, -1, "RINEX FILE ENDS IN THE SATELLITE LIST OF EPOCH", &second,
         9},
        {"epoch line cut inside its satellite list", 9, 50, 0, 0, -1, "RINEX FILE ENDS IN THE SATELLITE LIST OF EPOCH",
         &second, 9},
        {"short epoch line cut inside its list", 4, 35, 0, 0, -1, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH",
         &first, 4},
        {"epoch line cut after its count", 4, 32, 0, 0, -1, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", &first,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = FirstLines(full, c.lines);
        if (c.cutLast > 0) {
            const std::string before = FirstLines(full, c.lines - 1);
            text = before + text.substr(before.size(), static_cast<std::size_t>(c.cutLast)) + "\n";
        }
        TempDir dir;
        const std::string path = dir.write("cut.15o", text);
        if (c.error) {
            const Captured r = ReadFileCaptured(path);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, Frame("RINEXData", std::string(c.error) + " " + *c.epoch + "!", path, c.line));
            // The data-section reader alone meets the same check.
            EXPECT_EQ(SecondPassCaptured(text).out, Frame("RINEXData", std::string(c.error) + " " + *c.epoch + "!", "", c.line));
            continue;
        }
        // One warning names the file, the epoch and its satellites read whole; a whole file reads quietly.
        const Captured quiet = ReadFileCaptured(path);
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.out, "");
        EXPECT_EQ(quiet.err, c.whole < 0 ? ""
                                         : "\n#### Tarvo: Warning -> FILE ENDS INSIDE AN EPOCH: " + second + " -> " +
                                               std::to_string(c.whole) + " OF ITS 13 SATELLITES READ -> file: " +
                                               path + " -> line: " + std::to_string(c.lines) +
                                               " ####\n     Continuing Tarvo ... \n\n");
        Store s;
        s.r.SetFile(path);
        s.r.ReadFile();
        // Both passes agree: the store holds every record that the epoch lines list.
        EXPECT_EQ(A::nepoch(s.r), 2u);
        EXPECT_EQ(A::nobsall(s.r), 15u);
        ASSERT_EQ(s.d.GetNObs(), 15);
        EXPECT_EQ(A::sat(s.d)(14), 102);
        EXPECT_EQ(A::nComment(s.d), 0);
        long c1 = 0, s1 = 0;
        for (long k = 0; k < 15; ++k) {
            if (!A::col(s.d, "C1")(k).IsNull()) ++c1;
            if (A::scol(s.d, "S1")(k).GetObs() != 0) ++s1;
        }
        EXPECT_EQ(c1, c.readC1);
        EXPECT_EQ(s1, c.readS1);
        if (c.readC1 == 15) {
            EXPECT_DOUBLE_EQ(Obs(s.d, "L1", 14), 1.0e8 + 22);  // the last record's first line is whole
            EXPECT_EQ(A::col(s.d, "L1")(14).GetSs(), 7);
        }
    }
}

TEST(RINEXHostile, SatelliteCountAgainstItsList) {
    const std::string e0 = "15  3 15  0  0  0.0000000";
    const struct {
        const char* file;
        const char* error;
        unsigned long line;
    } cases[] = {
        // Count 3, two satellites listed.
        {"count_above_list.15o", "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", 4},
        // Count 1, two listed: the second record would be passed by as comment lines.
        {"count_below_list.15o", "SATELLITE LIST LONGER THAN ITS COUNT IN EPOCH", 4},
        // Count 13, twelve listed: the line after the epoch line is an observation line, no continuation.
        {"count_needs_continuation.15o", "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", 5},
        // Three listed and counted, two records: the next epoch line would be read as observations.
        {"count_above_records.15o", "NEXT EPOCH LINE READ AS OBSERVATIONS OF EPOCH", 7},
        // The same with an event record (a new site) after the two records.
        {"count_above_records_event.15o", "NEXT EPOCH LINE READ AS OBSERVATIONS OF EPOCH", 7},
        // A satellite count with a sign.
        {"sat_count_sign.15o", "SATELLITE COUNT OUT OF RANGE IN EPOCH", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Captured r = ReadFileCaptured(kDir + c.file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Frame("RINEXData", std::string(c.error) + " " + e0 + "!", kDir + c.file, c.line));
        EXPECT_EQ(SecondPassCaptured(ReadWhole(kDir + c.file)).out,
                  Frame("RINEXData", std::string(c.error) + " " + e0 + "!", "", c.line));
    }
}

TEST(RINEXHostile, NumbersOutOfTheirFields) {
    const struct {
        const char* file;
        const char* cls;
        const char* error;
        unsigned long line;
    } cases[] = {
        // A cycle-slip record whose count is no number: its lines could not be passed by.
        {"cycle_slip_count.15o", "RINEXData", "SATELLITE COUNT OUT OF RANGE IN EPOCH 15  3 15  0  0 10.0000000!", 6},
        {"types_count_sign.15o", "RINEXHeader", "NUMBER OF OBSERVATION TYPES OUT OF RANGE!", 2},
        // Ten types counted, eleven named: every record would be read in the wrong slots.
        {"types_count_below_names.21o", "RINEXHeader", "NUMBER OF OBSERVATION TYPES SMALLER THAN THE TYPES LISTED!", 2},
        // A year of 999999 would wrap into a valid calendar year.
        {"first_obs_year.15o", "RINEXHeader", "\"TIME OF FIRST OBS\" FIELD OUT OF RANGE!", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Captured r = ReadFileCaptured(kDir + c.file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Frame(c.cls, c.error, kDir + c.file, c.line));
    }
}

TEST(RINEXHostile, TypeCountAboveTheTypeLines) {
    // Twelve types counted, the second type line missing: the records are laid out by the count (three
    // lines a satellite), the three slots without a name are read past, and one warning says so.
    Captured r = ReadFileCaptured(kDir + "types_line_missing.15o", [](Store& s) {
        std::printf("%u %ld %ld %.3f %.3f %.3f\n", static_cast<unsigned>(s.h.GetNObs()), s.d.GetNEpoch(),
                    s.d.GetNObs(), Obs(s.d, "C1", 1), Obs(s.d, "P2", 2), static_cast<double>(A::scol(s.d, "D2")(2).GetObs()));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\n#### RINEXHeader: Warning -> NUMBER OF OBSERVATION TYPES LARGER THAN THE TYPES LISTED -> line: 2 ####\n"
              "     Continuing RINEXHeader ... \n\n"
              "12 2 3 20000001.000 20000004.250 2.500\n");
}

}  // namespace

namespace {

std::string Warning(const std::string& msg) {
    return "\n#### Tarvo: Warning -> " + msg + " ####\n     Continuing Tarvo ... \n\n";
}

// code_out_of_range.15o: C1 P1 P2 L1 L2, epochs on lines 4 and 7, records G01 R02 on lines 5, 6 and 8, 9.
TEST(RINEXHostile, CodeValuesOutOfRangeAreLeftOut) {
    const std::string path = kDir + "code_out_of_range.15o";
    Captured r = ReadFileCaptured(path, [](Store& s) {
        // Records 0 to 3: G01 R02 of the first epoch, then of the second.
        for (const char* col : {"C1", "P1", "P2", "L1"})
            for (long k = 0; k < 4; ++k)
                std::printf("%s%ld %.3f %u %u\n", col, k, Obs(s.d, col, k), A::col(s.d, col)(k).GetLli(),
                            A::col(s.d, col)(k).GetSs());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        // 99999999999.00 fits the field but is no pseudorange; the bounds themselves are kept.
        "C10 0.000 0 0\nC11 10000000.000 0 5\nC12 20000000.000 0 0\nC13 20000000.000 0 0\n"
        // Three digits lost (and its loss-of-lock digit with it), the value that remains, too large.
        "P10 0.000 0 0\nP11 22371805.329 3 0\nP12 0.000 0 0\nP13 0.000 0 0\n"
        // Negative; the upper bound; a written 0.000 is missing, not out of range.
        "P20 0.000 0 0\nP21 100000000.000 0 0\nP22 20000000.000 0 0\nP23 0.000 0 0\n"
        // Phases keep any value.
        "L10 -123456789.000 0 7\nL11 110000000.000 0 0\nL12 110000001.000 0 0\nL13 110000001.000 0 0\n");
    EXPECT_EQ(
        r.err,
        Warning("SAT: G01 -> 4 CODE OBSERVATIONS OUT OF RANGE (1E7 TO 1E8 M) LEFT OUT AS MISSING, "
                "THE FIRST -> file: " +
                path + " -> line: 5") +
            Warning(
                "SAT: R02 -> 1 CODE OBSERVATION OUT OF RANGE (1E7 TO 1E8 M) LEFT OUT AS MISSING -> file: " +
                path + " -> line: 9"));
}

TEST(RINEXHostile, FieldThatIsNotAFixedPointNumberEndsTheRun) {
    // obs_value_exponent.15o: seven types, S1 of G01 on the record's second line (line 6) holds 4.5e+1.
    const std::string path = kDir + "obs_value_exponent.15o";
    const Captured r = ReadFileCaptured(path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Frame("RINEXData",
                           "OBSERVATION VALUE NOT READABLE: S1 OF G01 IN EPOCH 15  3 15  0  0  0.0000000!",
                           path, 6));

    // The same check on every field with a store column; a type without one is read past unread.
    const std::string epoch = EpochLine(15, 3, 15, 0, 0, 0, '0', {"R07"});
    for (const char* value : {"       9.0e+99", "           nan", "          -inf", "  2.2371805E07",
                              " -  12.000", "  20000000,000", "      1.2.3   "}) {
        SCOPED_TRACE(value);
        TempDir dir;
        const std::string file =
            dir.write("obs.15o", MinimalHeader({"L1", "C1"}) + epoch +
                                     ObsLines({Field(1.0e8), std::string(value) + "  "}));
        const Captured c = ReadFileCaptured(file);
        EXPECT_EQ(c.status, 1);
        EXPECT_EQ(
            c.out,
            Frame("RINEXData",
                  "OBSERVATION VALUE NOT READABLE: C1 OF R07 IN EPOCH 15  3 15  0  0  0.0000000!", file, 5));
    }
    TempDir dir;
    Store s;
    ReadText(s, dir,
             MinimalHeader({"L1", "C7", "X9", "C1"}) + epoch +
                 ObsLines({Field(1.0e8), "       9.0e+99  ", "           nan  ", std::string(16, ' ')}));
    EXPECT_DOUBLE_EQ(Obs(s.d, "L1", 0), 1.0e8);
    EXPECT_TRUE(A::col(s.d, "C1")(0).IsNull());
}

// epoch_earlier.15o: epochs on lines 4, 6, 8 (one of four months earlier) and 10.
TEST(RINEXHostile, EpochEarlierThanTheOneBeforeEndsTheRun) {
    const std::string path = kDir + "epoch_earlier.15o";
    const std::string msg =
        "EPOCH 14 11 15  0  0 30.0000000 EARLIER THAN THE EPOCH BEFORE IT (15  3 15  0  0 30.0000000)!";
    const Captured r = ReadFileCaptured(path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Frame("RINEXData", msg, path, 8));
    EXPECT_EQ(SecondPassCaptured(ReadWhole(path)).out, Frame("RINEXData", msg, "", 8));
}

// epoch_repeated.15o: 00:00:00 (G01 G02, line 4), 00:00:30 (G01, line 7), 00:00:30 again (G01 G02, line 9),
// an event record of one comment line, an external event dated 00:00:00, 00:00:30 a third time (G02, line 15)
// and 00:01:00 (G01 G02, line 17).
TEST(RINEXHostile, RepeatedEpochIsLeftOutAndTheFirstCopyStays) {
    const std::string path = kDir + "epoch_repeated.15o";
    Captured r = ReadFileCaptured(path, [](Store& s) {
        // Both passes leave out the same epochs: the store is sized to the epochs kept.
        std::printf("%lu %lu %ld %ld %ld %g\n", A::nepoch(s.r), A::nobsall(s.r), s.d.GetNEpoch(),
                    s.d.GetNObs(), A::nComment(s.d), static_cast<double>(s.h.GetInterval()));
        for (long e = 0; e < s.d.GetNEpoch(); ++e)
            std::printf("%.1f %d\n", static_cast<double>(A::epoch(s.d)(e).GetSecond()), A::nsat(s.d)(e));
        for (long k = 0; k < s.d.GetNObs(); ++k) std::printf("%d %.3f\n", A::sat(s.d)(k), Obs(s.d, "C1", k));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "3 5 3 5 3 30\n0.0 2\n30.0 1\n60.0 2\n"
              "1 20000000.000\n2 21000000.000\n1 20000030.000\n1 20000060.000\n2 21000060.000\n");
    const std::string again =
        "REPEATED EPOCH 15  3 15  0  0 30.0000000 LEFT OUT (THE FIRST COPY IS KEPT)! -> file: " + path;
    EXPECT_EQ(r.err, Warning(again + " -> line: 9") + Warning(again + " -> line: 15"));
}

TEST(RINEXHostile, TypeCountOfZeroOrUnreadableBeforeTypeNames) {
    const std::string path = kDir + "types_count_zero.15o";
    Captured r = ReadFileCaptured(path);
    EXPECT_EQ(r.status, 1);
    const std::string zero = "NUMBER OF OBSERVATION TYPES 0 OR BLANK BEFORE THE TYPES LISTED!";
    EXPECT_EQ(r.out, Frame("RINEXHeader", zero, path, 2));
    const std::string body = HeaderLine("", "END OF HEADER") + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) +
                             ObsLines({Field(2.0e7), Field(1.0e8)});
    const struct {
        const char* count;
        const std::string error;
    } cases[] = {
        {"      ", zero},
        {"    00", zero},
        {"   nan", "NUMBER OF OBSERVATION TYPES NOT READABLE!"},
        {"   2.0", "NUMBER OF OBSERVATION TYPES NOT READABLE!"},
        {"    2x", "NUMBER OF OBSERVATION TYPES NOT READABLE!"},
        {"  2e0 ", "NUMBER OF OBSERVATION TYPES NOT READABLE!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TempDir dir;
        const std::string file = dir.write(
            "obs.15o", HeaderLine(std::string(c.count) + "    C1    L1", "# / TYPES OF OBSERV") + body);
        r = ReadFileCaptured(file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Frame("RINEXHeader", c.error, file, 1));
    }
}

TEST(RINEXHostile, TypeCountAboveTheNamesListed) {
    // types_count_above_names.15o: eight types counted, seven named on the one type line; the eighth slot of
    // each record is read past.
    Captured r = ReadFileCaptured(kDir + "types_count_above_names.15o", [](Store& s) {
        std::printf("%u %ld %.3f %.3f\n", static_cast<unsigned>(s.h.GetNObs()), s.d.GetNObs(),
                    Obs(s.d, "P2", 0), static_cast<double>(A::scol(s.d, "S2")(0).GetObs()));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\n#### RINEXHeader: Warning -> NUMBER OF OBSERVATION TYPES LARGER THAN THE TYPES LISTED -> "
              "line: 2 ####\n"
              "     Continuing RINEXHeader ... \n\n"
              "8 1 20000002.250 30.000\n");
}

// Three epochs of one satellite, C1 and L1, at 0, 30 and 45 s: epoch lines on lines 4, 6 and 8, each with its
// observation line.
std::string ThreeEpochs() {
    std::string text = MinimalHeader({"C1", "L1"});
    const double sec[3] = {0, 30, 45};
    for (int i = 0; i < 3; ++i)
        text += EpochLine(15, 3, 15, 0, 0, sec[i], '0', {"G01"}) + ObsLines({Field(2.0e7 + i), Field(1.0e8 + i)});
    return text;
}

// The text with line `n` (from 1) replaced by `by` (which may hold several lines).
std::string ReplaceLine(const std::string& text, int n, const std::string& by) {
    const std::string before = FirstLines(text, n - 1);
    return before + by + "\n" + text.substr(FirstLines(text, n).size());
}

TEST(RINEXHostile, LinesWhereAnEpochLineMustStand) {
    // The second epoch line (line 6, 00:00:30) in other layouts: a date and time that Fortran writes so reads
    // as that epoch; any other line there ends the run naming it.
    const struct {
        const char* line;
        const char* error;  // nullptr: three epochs read, the second at 30 s
    } cases[] = {
        {" 15  3 15  0  0       30.0  0  1G01", nullptr},
        {" 15  3 15  0  0        30.  0  1G01", nullptr},
        {" 15  3 15  0  0   30.00000  0  1G01", nullptr},
        {" 15  3 15  0  0 30.0000000  1  1G01", nullptr},
        {" 15  3 15  0  0        3e1  0  1G01", "EPOCH LINE NOT READABLE: SECOND IN COLUMNS 16-26 \"        3e1\"!"},
        {" 15  3 15  0  0        nan  0  1G01", "EPOCH LINE NOT READABLE: SECOND IN COLUMNS 16-26 \"        nan\"!"},
        {" 15  3 15  0  0 -0.0000001  0  1G01", "EPOCH LINE NOT READABLE: SECOND IN COLUMNS 16-26 \" -0.0000001\"!"},
        // Without its point, Fortran would read the field with seven implied decimals.
        {" 15  3 15  0  0         30  0  1G01", "EPOCH LINE NOT READABLE: SECOND IN COLUMNS 16-26 \"         30\"!"},
        {" 15  3 15 -1  0 30.0000000  0  1G01", "EPOCH LINE NOT READABLE: HOUR IN COLUMNS 10-12 \" -1\"!"},
        {"15  3 15  0  0 30.0000000  0  1G01", "EPOCH LINE NOT READABLE: YEAR IN COLUMNS 1-3 \"15 \"!"},
        {"junk", "EPOCH LINE NOT READABLE: YEAR IN COLUMNS 1-3 \"jun\"!"},
        {" 15  3 15  0  0 30.0000000  7  1G01", "EVENT FLAG NOT VALID (0 TO 6): \"7\"!"},
        {" 15  3 15  0  0 30.0000000  9  1G01", "EVENT FLAG NOT VALID (0 TO 6): \"9\"!"},
        {" 15  3 15  0  0 30.0000000     1G01", "EVENT FLAG NOT VALID (0 TO 6): \" \"!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        const std::string path = dir.write("obs.15o", ReplaceLine(ThreeEpochs(), 6, c.line));
        const Captured r = ReadFileCaptured(path, [](Store& s) {
            std::printf("%ld %.3f\n", s.d.GetNEpoch(), static_cast<double>(A::epoch(s.d)(1).GetSecond()));
        });
        if (c.error) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, Frame("RINEXData", c.error, path, 6));
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, "3 30.000\n");
            EXPECT_EQ(r.err, "");
        }
    }
    // Blank lines and header records between epochs hold no epoch and are passed by.
    TempDir dir;
    const std::string text =
        ReplaceLine(ThreeEpochs(), 6, "\n" + HeaderLine("A COMMENT", "COMMENT") + " 15  3 15  0  0 30.0000000  0  1G01");
    const Captured r = ReadFileCaptured(dir.write("obs.15o", text), [](Store& s) {
        std::printf("%ld %ld\n", s.d.GetNEpoch(), A::nComment(s.d));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 2\n");
}

TEST(RINEXHostile, RecordsThatAnnounceMoreLinesThanFollow) {
    // Each would take the epochs after it for its own lines; the run ends naming its line (line 6).
    const struct {
        const char* what;
        std::string lines;  // in place of the second epoch and its observation line
        const char* error;
    } cases[] = {
        {"event of 99 lines, one comment", "                            4 99\n" + HeaderLine("ONE", "COMMENT"),
         "EVENT RECORD ANNOUNCES MORE LINES THAN FOLLOW!"},
        {"dated event of 3 lines, two records",
         " 15  3 15  0  0 30.0000000  3  3\n" + HeaderLine("SITE", "MARKER NAME") + HeaderLine("1", "MARKER NUMBER"),
         "EVENT RECORD ANNOUNCES MORE LINES THAN FOLLOW!"},
        {"event in another layout", " 15  3 15  0  0       30.0  4  2\n" + HeaderLine("ONE", "COMMENT"),
         "EVENT RECORD ANNOUNCES MORE LINES THAN FOLLOW!"},
        {"cycle slips of two satellites, one record", " 15  3 15  0  0 30.0000000  6  2G01G02\n" +
                                                           ObsLines({Field(1.0), Field(2.0)}),
         "CYCLE-SLIP RECORD ANNOUNCES MORE LINES THAN FOLLOW!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = ThreeEpochs();
        text = FirstLines(text, 5) + c.lines + text.substr(FirstLines(text, 7).size());
        TempDir dir;
        const std::string path = dir.write("obs.15o", text);
        const Captured r = ReadFileCaptured(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Frame("RINEXData", c.error, path, 6));
        // At the end of the file as well.
        const std::string last = dir.write("last.15o", FirstLines(ThreeEpochs(), 5) + c.lines);
        EXPECT_EQ(ReadFileCaptured(last).out, Frame("RINEXData", c.error, last, 6));
    }
}

// The frame of a date check with the place appended.
std::string DateFrame(const char* msg, unsigned long line, const std::string& file) {
    return "\n**** ymdhms: Error -> " + std::string(msg) + " IN LINE " + std::to_string(line) + " OF FILE " + file +
           "! ****\n     Exiting class ymdhms ... \n";
}

TEST(RINEXHostile, DateChecksNameTheirFieldAndLine) {
    const struct {
        int line;  // of the epoch text (a header record when 3)
        const char* text;
        const char* error;
    } cases[] = {
        {6, " 15  3 15 24 30 30.0000000  0  1G01", "HOUR not valid"},
        {6, " 15  3 15 24  0  0.0000001  0  1G01", "HOUR not valid"},
        {6, " 15 13 15  0  0 30.0000000  0  1G01", "MONTH not valid"},
        {6, " 15  2 30  0  0 30.0000000  0  1G01", "DAY not valid"},
        {6, " 15  3 15  0 60 30.0000000  0  1G01", "MINUTE not valid"},
        {4, " 15  3 15  0  0 60.0000000  0  1G01", "SECOND not valid"},
        {3, "  2015     3    15    24    30    0.0000000     GPS         TIME OF FIRST OBS", "HOUR not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = ThreeEpochs();
        text = c.line == 3 ? FirstLines(text, 2) + c.text + "\n" + text.substr(FirstLines(text, 2).size())
                           : ReplaceLine(text, c.line, c.text);
        TempDir dir;
        const std::string path = dir.write("obs.15o", text);
        const Captured r = ReadFileCaptured(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, DateFrame(c.error, static_cast<unsigned long>(c.line), path));
    }
    // The epoch line is named, not the satellite continuation line read after it.
    std::vector<std::string> sats;
    for (int i = 1; i <= 13; ++i) sats.push_back(i < 10 ? "G0" + std::to_string(i) : "G" + std::to_string(i));
    std::string many = MinimalHeader({"C1"}) + EpochLine(15, 13, 15, 0, 0, 0, '0', sats);
    for (int i = 0; i < 13; ++i) many += ObsLines({Field(2.0e7 + i)});
    TempDir dir;
    const std::string path = dir.write("many.15o", many);
    EXPECT_EQ(ReadFileCaptured(path).out, DateFrame("MONTH not valid", 4, path));
    // 24:00:00 is 00:00 of the next day, in an epoch line and in the header.
    std::string text = FirstLines(ThreeEpochs(), 2) +
                       HeaderLine("  2015     3    14    24     0    0.0000000     GPS", "TIME OF FIRST OBS") +
                       ThreeEpochs().substr(FirstLines(ThreeEpochs(), 2).size());
    text = ReplaceLine(text, 5, " 15  3 14 24  0  0.0000000  0  1G01");
    const Captured r = ReadFileCaptured(dir.write("obs.15o", text), [](Store& s) {
        std::printf("%ld %lu %lu\n", s.d.GetNEpoch(), A::epoch(s.d)(0).GetMJDay(), A::epoch(s.d)(1).GetMJDay());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 57096 57096\n");
}

TEST(RINEXHostile, OverlongLinesEndTheRunNamingTheLine) {
    // A file of NUL bytes ends at its first line instead of being taken in whole; so does a long line in the
    // header or in the data section.
    TempDir dir;
    const std::string nul = dir.write("nul.15o", std::string(3u << 20, '\0'));
    const std::string longHeader =
        dir.write("head.15o", FirstLines(ThreeEpochs(), 1) + std::string(70000, ' ') + "\n" + ThreeEpochs().substr(FirstLines(ThreeEpochs(), 1).size()));
    const std::string longData = dir.write("data.15o", ReplaceLine(ThreeEpochs(), 7, std::string(70000, '1')));
    for (const auto& [path, line] : {std::pair<std::string, int>{nul, 1}, {longHeader, 2}, {longData, 7}}) {
        SCOPED_TRACE(path);
        const Captured r = ReadFileCaptured(path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\n**** LineReader: Error -> LINE LONGER THAN 65536 CHARACTERS IN LINE " + std::to_string(line) +
                             " OF FILE " + path + "! ****\n     Exiting LineReader ... \n");
    }
}

}  // namespace
