// The program as a whole: run the built executable in a child and look at its exit status and texts.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TarvoRun.h"
#include "support/Capture.h"
#include "support/TempDir.h"

#ifdef TARVO_EXE

namespace {

const char* const NoRinex = "\n**** Tarvo: Error -> NO RINEX (OBSERVATION) FILE SET! ****\n     Exiting Tarvo ... \n\n";

TEST(Tarvo, NoArgumentsEndsAtTheChecks) {
    Captured r = RunTarvoIn("", {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, NoRinex);
}

TEST(Tarvo, VerboseBannerBeforeTheChecks) {
    Captured r = RunTarvoIn("", {"-v"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("\nTarvo: ***** CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION *****\n"
                                 "Tarvo::GetFiles(): PARSING INPUT PARAMETERS!\n"
                                 "Tarvo::SetFiles(): CHECKING INPUT ARGUMETNS!\n"
                                 "Tarvo::SetFiles():         RINEX file!\n") +
                         NoRinex);
}

TEST(Tarvo, BadSelectorEndsTheRun) {
    Captured r = RunTarvoIn("", {"-exnav.15n"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\n**** Tarvo: Error -> EPHEMERIS FILE NOT SET CORRECTLY [ use -e[g|r|s|l]FILENAME ]! ****\n"
              "     Exiting Tarvo ... \n\n");
}

// A whole run on an hour of real GPS and GLONASS data; the steps' own tests check their numbers.
TEST(Tarvo, CompleteRunOnRealData) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    const std::string nav = SharedData("delf-2021-001/brdc0010.21n");
    if (obs.empty() || nav.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    ScopedChdir here(dir.path());
    Captured r = RunTarvoIn("", {"-r" + obs, "-eg" + nav, "-lcode", "-lphase", "-xRECION", "-ii00:15:00", "-v",
                           "-gpd" + dir.file("dcb.gp"), "-fp" + dir.file("res.bin")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Tarvo: ***** SUCCESFULLY ENDING PROGRAM *****!\n\n\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(dir.file("dcb.gp")), "");
    EXPECT_NE(ReadWholeFile(dir.file("res.bin")), "");
}

// Satellite P1-C1 biases of an hour of real data against the published monthly values of the same file set
// (P1C12011.DCB, ns): without a receiver unknown every estimate also holds the receiver's bias, so after
// removing the mean difference the satellites agree within a few decimetres. A P1 that kept the broadcast
// TGD while C1 lost it would scatter them by metres.
TEST(Tarvo, SatelliteP1C1AgreesWithThePublishedBiases) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    const std::string nav = SharedData("delf-2021-001/brdc0010.21n");
    const std::string pub = SharedData("delf-2021-001/P1C12011.DCB");
    if (obs.empty() || nav.empty() || pub.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir dir;
    Captured r = RunTarvoIn(dir.path(), {"-r" + obs, "-eg" + nav, "-lcode", "-lphase", "-xGPS,ION", "-ii01:00:00",
                                         "-me10", "-pCOSZ"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::map<int, double> published;  // m
    std::istringstream in(ReadWholeFile(pub));
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, std::regex("^G([0-9]{2}) +(-?[0-9]+\\.[0-9]+) +[0-9.]+")))
            published[std::stoi(m[1])] = std::stod(m[2]) * 1e-9 * 299792458.0;

    std::vector<double> diff;
    for (const SatDCBRow& row : SatelliteDCBRows(r.out)) {
        ASSERT_EQ(published.count(row.prn), 1u) << row.prn;
        diff.push_back(row.p1c1 - published[row.prn]);
    }
    ASSERT_GE(diff.size(), 10u);
    double mean = 0;
    for (double d : diff) mean += d / static_cast<double>(diff.size());
    for (std::size_t i = 0; i < diff.size(); ++i) EXPECT_NEAR(diff[i], mean, 0.3) << i;
}

}  // namespace

#endif
