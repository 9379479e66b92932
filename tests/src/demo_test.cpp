// The whole program on the bundled sample: standard output, standard error, exit status and the files it
// writes, against the recorded run (only the run date is masked).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ResidualFileReader.h"
#include "TarvoRun.h"
#include "support/Capture.h"
#include "support/TempDir.h"

#ifdef TARVO_EXE

namespace {

const std::string kSample = std::string(TARVO_FIXTURES) + "/../../sample";
const std::string kGolden = std::string(TARVO_FIXTURES) + "/golden";

std::vector<std::string> SampleArgs() {
    std::vector<std::string> args;
    std::ifstream in(kSample + "/args");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string w;
        while (words >> w) args.push_back(w);
    }
    return args;
}

// The residual file against the recorded one: the layout, satellites, epochs and types exactly, the extended
// values to 1e-12 m (the last bits of an extended value may differ between machines' maths libraries).
void ExpectSameResiduals(const std::string& got, const std::string& want) {
    Reader g{got}, w{want};
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(ReadSatelliteList(g), ReadSatelliteList(w));
    const std::vector<Epoch> ge = ReadEpochs(g), we = ReadEpochs(w);
    ASSERT_EQ(ge.size(), we.size());
    for (std::size_t i = 0; i < ge.size(); ++i) {
        EXPECT_EQ(ge[i].day, we[i].day);
        EXPECT_NEAR(static_cast<double>(ge[i].sec), static_cast<double>(we[i].sec), 1e-9) << "epoch " << i;
        ASSERT_EQ(ge[i].e.size(), we[i].e.size()) << "epoch " << i;
        for (std::size_t j = 0; j < ge[i].e.size(); ++j) {
            EXPECT_EQ(ge[i].e[j].sat, we[i].e[j].sat);
            EXPECT_EQ(ge[i].e[j].type, we[i].e[j].type);
            EXPECT_NEAR(static_cast<double>(ge[i].e[j].v), static_cast<double>(we[i].e[j].v), 1e-12)
                << "epoch " << i << " entry " << j;
        }
    }
}

// The sample's observation and navigation files, copied into the run's working directory.
void CopySampleInto(const TempDir& dir) {
    for (const char* f : {"demo0600.10o", "demo0600.10n"})
        std::filesystem::copy_file(kSample + "/" + f, dir.file(f));
}

std::string MaskDate(const std::string& text) {
    return std::regex_replace(text, std::regex("DATE: [0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}"),
                              "DATE: YYYY-MM-DD  hh:mm:ss");
}

TEST(Demo, RecordedRun) {
    TempDir dir;
    CopySampleInto(dir);
    std::vector<std::string> args = SampleArgs();
    ASSERT_FALSE(args.empty());
    args.push_back("-gpiion.gp");
    args.push_back("-gpddcb.gp");
    args.push_back("-fpres.bin");

    Captured r = RunTarvoIn(dir.path(), args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(MaskDate(r.out), ReadWholeFile(kGolden + "/demo.out"));
    EXPECT_EQ(ReadWholeFile(dir.file("ion.gp")), ReadWholeFile(kGolden + "/demo_ion.gp"));
    EXPECT_EQ(ReadWholeFile(dir.file("dcb.gp")), ReadWholeFile(kGolden + "/demo_dcb.gp"));
    ExpectSameResiduals(ReadWholeFile(dir.file("res.bin")), ReadWholeFile(kGolden + "/demo_res.bin"));
    EXPECT_EQ(ReadWholeFile(dir.file("Ambiq.b")), ReadWholeFile(kGolden + "/demo_Ambiq.b"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Iono.int")));  // the scratch file is removed
}

// The sample was made with a vertical delay of 1.2 m at 00:00 rising 0.55 m per hour (sample/truth.txt):
// the first interval's delay and rate come back within a few centimetres.
TEST(Demo, RecoversTheIonosphereTheSampleWasMadeWith) {
    TempDir dir;
    CopySampleInto(dir);
    Captured r = RunTarvoIn(dir.path(), SampleArgs());
    ASSERT_EQ(r.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("55256     0\\.0 +([0-9.]+) \\+- +[0-9.]+ +([0-9.]+) \\+-")));
    EXPECT_NEAR(std::stod(m[1]), 1.2, 0.05);
    EXPECT_NEAR(std::stod(m[2]), 0.55, 0.03);
}

// Without a receiver unknown in the demo run, each satellite's estimate carries the receiver's bias too:
// it comes back as satellite plus receiver bias of sample/truth.txt, within 0.15 m.
TEST(Demo, RecoversTheSatelliteBiasesTheSampleWasMadeWith) {
    TempDir dir;
    CopySampleInto(dir);
    Captured r = RunTarvoIn(dir.path(), SampleArgs());
    ASSERT_EQ(r.status, 0);

    std::ifstream truth(kSample + "/truth.txt");
    std::string line;
    double recP1 = 0, recP2 = 0;
    std::map<int, std::pair<double, double>> sat;
    std::smatch m;
    while (std::getline(truth, line)) {
        if (std::regex_search(line, m, std::regex("^receiver P1-C1 (\\S+)  P2-C1 (\\S+)"))) {
            recP1 = std::stod(m[1]);
            recP2 = std::stod(m[2]);
        } else if (std::regex_search(line, m, std::regex("^G([0-9]{2}) P1-C1 (\\S+)  P2-C1 (\\S+)"))) {
            sat[std::stoi(m[1])] = {std::stod(m[2]), std::stod(m[3])};
        }
    }
    ASSERT_EQ(sat.size(), 24u);

    int rows = 0;
    for (const SatDCBRow& row : SatelliteDCBRows(r.out)) {
        ASSERT_EQ(sat.count(row.prn), 1u) << row.prn;
        EXPECT_NEAR(row.p1c1, sat[row.prn].first + recP1, 0.15) << "P1-C1 of G" << row.prn;
        EXPECT_NEAR(row.p2c1, sat[row.prn].second + recP2, 0.15) << "P2-C1 of G" << row.prn;
        ++rows;
    }
    EXPECT_EQ(rows, 13);
}

// Output files that can not be written: the report and the other files still come, then each lost file
// is named and the run ends with an error instead of reporting success.
TEST(Demo, UnwritableOutputFilesEndTheRunAfterTheReport) {
    TempDir dir;
    CopySampleInto(dir);
    std::vector<std::string> args = SampleArgs();
    args.push_back("-gpino/such/dir/ion.gp");
    args.push_back("-gpddcb.gp");
    args.push_back("-fpno/such/dir/res.bin");
    Captured r = RunTarvoIn(dir.path(), args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("PHASE L4 AMBIGUITIES"), std::string::npos);
    EXPECT_NE(r.out.find("  #of printed residuals:"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir.file("dcb.gp")), ReadWholeFile(kGolden + "/demo_dcb.gp"));
    EXPECT_EQ(r.err,
              "\n#### Tarvo: Warning -> OUTPUT FILE no/such/dir/ion.gp CAN NOT BE WRITTEN! ####\n"
              "     Continuing Tarvo ... \n\n"
              "\n#### Tarvo: Warning -> OUTPUT FILE no/such/dir/res.bin CAN NOT BE WRITTEN! ####\n"
              "     Continuing Tarvo ... \n\n"
              "\n**** Tarvo: Error -> NOT EVERY OUTPUT FILE COULD BE WRITTEN! ****\n"
              "     Exiting Tarvo ... \n\n");
}

}  // namespace

#endif
