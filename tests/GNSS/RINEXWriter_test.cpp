// RINEX 2 observation writer: header records column by column, epoch and observation lines, the file
// writers and their error frame, and writer -> reader round trips on crafted and real files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/RINEXTestSupport.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kFixtures = std::string(TARVO_FIXTURES) + "/rinexw/";

// A header, store and reader with the file read into them.
struct Loaded : Store {
    explicit Loaded(const std::string& path) {
        r.SetFile(path);
        r.ReadFile();
    }
    std::string Header() {
        std::ostringstream os;
        os << h;
        return os.str();
    }
    std::string Data() {
        std::ostringstream os;
        os << d;
        return os.str();
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The header lines of a written file with the given label (columns 61 on).
std::vector<std::string> Records(const std::string& header, const std::string& label) {
    std::vector<std::string> found;
    for (const std::string& l : Lines(header))
        if (l.size() > 60 && l.substr(60) == label) found.push_back(l.substr(0, 60));
    return found;
}

// The writing date is the only part of a written file that changes from one write to the next.
std::string WithoutDate(const std::string& text) {
    return std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d:\\d\\d"), "DATE");
}

std::string Pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// Every 16-column observation field of a file's data section, in file order, with the header's type names.
struct Fields {
    std::vector<std::string> types;
    std::vector<std::string> fields;
};

Fields ObservationFields(const std::string& text) {
    Fields f;
    std::vector<std::string> lines = Lines(text);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    std::size_t i = 0, count = 0;
    for (; i < lines.size(); ++i) {
        const std::string l = Pad(lines[i].substr(0, 80), 80);
        if (l.substr(60, 13) == "END OF HEADER") break;
        if (l.substr(60, 19) != "# / TYPES OF OBSERV") continue;
        if (f.types.empty()) count = static_cast<std::size_t>(std::atoi(l.substr(0, 6).c_str()));
        for (std::size_t s = 0; s < 9 && f.types.size() < count; ++s) f.types.push_back(l.substr(10 + 6 * s, 2));
    }
    const std::size_t perSat = (count + 4) / 5;
    for (++i; i < lines.size();) {
        const std::string& l = lines[i++];
        if (l.size() < 33 || l[18] != '.') continue;  // not an epoch line
        const int n = std::atoi(l.substr(29, 3).c_str());
        i += static_cast<std::size_t>((n + 11) / 12 - 1);
        for (int s = 0; s < n; ++s) {
            std::string joined;
            for (std::size_t k = 0; k < perSat && i < lines.size(); ++k) joined += Pad(lines[i++].substr(0, 80), 80);
            for (std::size_t j = 0; j < count; ++j) f.fields.push_back(joined.substr(16 * j, 16));
        }
    }
    return f;
}

// Checks that every field of `back` (a file the writer wrote) holds what the field of `orig` (the file it
// was read from) held: the value as written, blank flags as 0, no flag
// columns for signal strengths and Doppler values, and blanks for types without a store column.
// A blank or zero value is missing and written as 0.000 without flags.
void ExpectSameFields(const Fields& orig, const Fields& back) {
    ASSERT_FALSE(orig.fields.empty());
    ASSERT_EQ(back.fields.size(), orig.fields.size());
    const std::string columns = " C1 P1 P2 L1 L2 C2 S1 S2 D1 D2 C5 L5 S5 ";
    const std::size_t nobs = orig.types.size();
    int mismatches = 0;
    for (std::size_t j = 0; j < orig.fields.size() && mismatches < 5; ++j) {
        const std::string& o = orig.fields[j];
        const std::string& type = orig.types[j % nobs];
        const bool isShort = type[0] == 'S' || type[0] == 'D';
        std::string expected;
        if (columns.find(" " + type + " ") == std::string::npos) {
            expected = std::string(16, ' ');
        } else if (std::fabs(std::atof(o.substr(0, 14).c_str())) <= 1e-5) {  // blank or 0.000: missing
            expected = "         0.000  ";
        } else {
            expected = o.substr(0, 14);
            if (isShort)
                expected += "  ";
            else
                for (char c : o.substr(14, 2)) expected += c == ' ' ? '0' : c;
        }
        if (back.fields[j] != expected) {
            ++mismatches;
            ADD_FAILURE() << "field " << j << " (" << type << "): \"" << o << "\" written as \"" << back.fields[j]
                          << "\"";
        }
    }
}

}  // namespace

TEST(RINEXWriter, HeaderRecordsColumnByColumn) {
    Loaded in(kFixtures + "mixed.rnx");
    const std::string h = in.Header();

    const std::vector<std::string> labels = {
        "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "MARKER NAME",          "MARKER NUMBER",
        "OBSERVER / AGENCY",    "REC # / TYPE / VERS", "ANT # / TYPE",         "APPROX POSITION XYZ",
        "ANTENNA: DELTA H/E/N", "WAVELENGTH FACT L1/2", "# / TYPES OF OBSERV", "# / TYPES OF OBSERV",
        "INTERVAL",             "TIME OF FIRST OBS",   "TIME OF LAST OBS",     "END OF HEADER"};
    const std::vector<std::string> lines = Lines(h);
    ASSERT_EQ(lines.size(), labels.size()) << h;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_GE(lines[i].size(), 60u) << lines[i];
        EXPECT_EQ(lines[i].substr(60), labels[i]);
    }

    EXPECT_EQ(lines[0].substr(0, 60), Pad("     2.11           O                   M", 60));
    EXPECT_TRUE(std::regex_match(lines[1].substr(0, 60),
                                 std::regex("Tarvo {15}K\\.MORLAK TQD-ZRBLW  \\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d:\\d\\d")))
        << lines[1];
    EXPECT_EQ(Records(h, "MARKER NAME")[0], Pad("TEST", 60));
    EXPECT_EQ(Records(h, "MARKER NUMBER")[0], Pad("12345M001", 60));
    EXPECT_EQ(Records(h, "OBSERVER / AGENCY")[0], Pad(Pad("OBSERVER", 20) + "AGENCY OF TESTS", 60));
    EXPECT_EQ(Records(h, "REC # / TYPE / VERS")[0],
              Pad(Pad("5035K69749", 20) + Pad("RECEIVER TYPE X", 20) + "4.85", 60));
    EXPECT_EQ(Records(h, "ANT # / TYPE")[0], Pad(Pad("1441112501", 20) + "ANTENNA TYPE Y", 60));
    EXPECT_EQ(Records(h, "APPROX POSITION XYZ")[0], Pad("  2761434.1234 -5374765.4321  1908320.0100", 60));
    // Read as H, E, N and written back in that order.
    EXPECT_EQ(Records(h, "ANTENNA: DELTA H/E/N")[0], Pad("        0.0083        0.0010        0.0020", 60));
    EXPECT_EQ(Records(h, "WAVELENGTH FACT L1/2")[0], Pad("     1     1", 60));
    // Ten types: nine names, then one; the unknown type XX is written as blanks.
    const std::vector<std::string> types = Records(h, "# / TYPES OF OBSERV");
    EXPECT_EQ(types[0], "    10    L1    L2    C1    P1    P2    S1    D1    D5      ");
    EXPECT_EQ(types[1], "          C5" + std::string(48, ' '));
    EXPECT_EQ(Records(h, "INTERVAL")[0], Pad("    30.000", 60));
    // The first and last epochs are those of the data section; an empty time system became GPS.
    EXPECT_EQ(Records(h, "TIME OF FIRST OBS")[0], Pad("  2015     3    15     0     0    0.0000000     GPS", 60));
    EXPECT_EQ(Records(h, "TIME OF LAST OBS")[0], Pad("  2015     3    15     0     1    0.0000000     GPS", 60));
    EXPECT_EQ(Records(h, "END OF HEADER")[0], std::string(60, ' '));
}

TEST(RINEXWriter, UnreadCharactersAreWrittenAsBlanks) {
    TempDir dir;
    const std::string path = dir.write("novers.rnx",
                                       "TEST                                                        MARKER NAME\n"
                                       "     2    C1    L1                                          # / TYPES OF OBSERV\n"
                                       "                                                            END OF HEADER\n"
                                       " 15  3 15  0  0  0.0000000  0  1G01\n"
                                       "  20000000.000   110000000.000\n");
    Loaded in(path);
    const std::string h = in.Header();
    EXPECT_EQ(h.find('\0'), std::string::npos);
    EXPECT_EQ(Records(h, "RINEX VERSION / TYPE")[0], Pad("     0.00", 60));
    // No interval in the file and a single epoch: the unset value is written as it is held.
    EXPECT_EQ(Records(h, "INTERVAL")[0], Pad("    -1.000", 60));
}

TEST(RINEXWriter, EpochAndObservationLines) {
    Loaded in(kFixtures + "mixed.rnx");
    const std::vector<std::string> lines = Lines(in.Data());

    // 13 satellites: twelve on the epoch line, the thirteenth on a continuation line of 32 blanks.
    ASSERT_GE(lines.size(), 2u + 2 * 13);
    EXPECT_EQ(lines[0], " 15  3 15  0  0  0.0000000  0 13G 5R 7R23E11S20C 1G 1G 2G 3G 4G 6G 7");
    EXPECT_EQ(lines[1], std::string(32, ' ') + "G 8");
    // Ten slots: five fields, then five; D5 and the unknown type are blank, a blank flag is written as 0.
    EXPECT_EQ(lines[2], " 110000000.12317  85000000.50005  20000000.25000  20000001.50000  20000003.75000");
    EXPECT_EQ(lines[3], "        45.000       -1234.567  " + std::string(32, ' ') + "  20000010.00000");
    // R23 has no L2: a missing value is written as 0.000 without flags.
    EXPECT_EQ(lines[6].substr(16, 16), "         0.000  ");

    // Epoch 2: missing codes and a missing signal strength and Doppler.
    const std::size_t e2 = 2 + 2 * 13;
    ASSERT_GE(lines.size(), e2 + 5 + 3);
    EXPECT_EQ(lines[e2], " 15  3 15  0  0 30.0000000  0  2G 5G 1");
    EXPECT_EQ(lines[e2 + 1], " 110000100.00000  85000100.00000  20000100.00000         0.000    20000103.00000");
    EXPECT_EQ(lines[e2 + 2], "         0.000           0.000  " + std::string(32, ' ') + "         0.000  ");
    // Epoch 3: a satellite field of no known system is written as blanks.
    EXPECT_EQ(lines[e2 + 5], " 15  3 15  0  1  0.0000000  0  2G 5   ");
    EXPECT_EQ(lines.size(), e2 + 5 + 5);
}

TEST(RINEXWriter, ClockOffsetsInColumns69To80) {
    Loaded in(kFixtures + "clock.rnx");
    const std::vector<std::string> lines = Lines(in.Data());
    ASSERT_GE(lines.size(), 2u + 13 + 1);
    EXPECT_EQ(lines[0], " 15  3 15  0  0  0.0000000  0 13G 1G 2G 3G 4G 5G 6G 7G 8G 9G10G11G12 0.123456789");
    EXPECT_EQ(lines[1], std::string(32, ' ') + "G13");
    EXPECT_EQ(lines[2], "  20000000.00000  20000003.00000 110000000.00000  85000000.00000        40.000  ");
    EXPECT_EQ(lines[15], " 15  3 15  0  0 30.0000000  0  2G 1G 2" + std::string(30, ' ') + "-0.000123456");
}

TEST(RINEXWriter, PrintFileRoundTripsThroughTheReader) {
    for (const char* name : {"mixed.rnx", "clock.rnx"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        Loaded first(kFixtures + name);
        first.r.PrintFile(dir.file("a.rnx").c_str());
        Loaded second(dir.file("a.rnx"));
        second.r.PrintFile(dir.file("b.rnx").c_str());
        EXPECT_EQ(second.d.GetNEpoch(), first.d.GetNEpoch());
        EXPECT_EQ(second.d.GetNObs(), first.d.GetNObs());
        EXPECT_EQ(second.h.GetInterval(), first.h.GetInterval());
        const std::string a = ReadWholeFile(dir.file("a.rnx")), b = ReadWholeFile(dir.file("b.rnx"));
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(WithoutDate(b), WithoutDate(a));
        // The values read from the file come back as written, field by field.
        ExpectSameFields(ObservationFields(ReadWholeFile(kFixtures + name)), ObservationFields(a));
    }
}

TEST(RINEXWriter, PrintFileToStandardOutput) {
    Loaded in(kFixtures + "clock.rnx");
    const std::string expected = in.Header() + in.Data();
    Captured c = RunCaptured([&] { in.r.PrintFile(); });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(WithoutDate(c.out), WithoutDate(expected));
}

TEST(RINEXWriter, PrintFileToAnUnwritablePath) {
    Loaded in(kFixtures + "clock.rnx");
    Captured c = RunCaptured([&] { in.r.PrintFile("/nonexistent-dir/out.rnx"); });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out,
              "\n#### RINEX: Error -> FILE /nonexistent-dir/out.rnx CAN NOT BE OPENED FOR WRITING ####\n"
              "     Exiting RINEX ... \n");
}

// A real file written back: every observation field keeps its value and flags (blank flags become 0,
// blank values 0.000, signal strengths and Doppler values lose their flag columns).
TEST(RINEXWriter, RealFilesRoundTrip) {
    for (const char* rel : {"cn00-2015-074/cn000740.15o", "delf-2021-001/delf0010.21o", "bell-2002-030/bell0300.02o",
                            "arl1-2015-200/arlm200a.15o"}) {
        SCOPED_TRACE(rel);
        const std::string path = SharedData(rel);
        if (path.empty()) GTEST_SKIP() << "shared data set absent";
        TempDir dir;
        Loaded first(path);
        first.r.PrintFile(dir.file("a.rnx").c_str());
        Loaded second(dir.file("a.rnx"));
        EXPECT_EQ(second.d.GetNEpoch(), first.d.GetNEpoch());
        EXPECT_EQ(second.d.GetNObs(), first.d.GetNObs());

        const Fields orig = ObservationFields(ReadWholeFile(path));
        const Fields back = ObservationFields(ReadWholeFile(dir.file("a.rnx")));
        EXPECT_EQ(back.types, orig.types);
        ExpectSameFields(orig, back);
    }
}
