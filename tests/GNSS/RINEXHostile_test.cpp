// Observation files that are cut short, whose epoch lines disagree with their records, or whose numbers
// lie outside their fields: each one reads on soundly or ends with a frame that names the place.
#include <gtest/gtest.h>

#include <fstream>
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

Captured ReadFileCaptured(const std::string& path) {
    return RunCaptured([&] {
        Store s;
        s.r.SetFile(path);
        s.r.ReadFile();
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
        const char* error;  // nullptr: the file reads
        const std::string* epoch;
        unsigned long line;
    };
    const Case cases[] = {
        {"whole file", 36, 0, 15, 15, nullptr, nullptr, 0},
        {"last record without its last line", 35, 0, 15, 14, nullptr, nullptr, 0},
        {"only the first line of the first record", 11, 0, 3, 2, nullptr, nullptr, 0},
        {"satellite list complete, no observation lines", 10, 0, 2, 2, nullptr, nullptr, 0},
        {"ends before the continuation line", 9, 0, 0, 0, "RINEX FILE ENDS IN THE SATELLITE LIST OF EPOCH", &second, 9},
        {"epoch line cut inside its satellite list", 9, 50, 0, 0, "RINEX FILE ENDS IN THE SATELLITE LIST OF EPOCH",
         &second, 9},
        {"short epoch line cut inside its list", 4, 35, 0, 0, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", &first,
         4},
        {"epoch line cut after its count", 4, 32, 0, 0, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", &first, 4},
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
    Captured r = RunCaptured([] {
        Store s;
        s.r.SetFile(kDir + "types_line_missing.15o");
        s.r.ReadFile();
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
