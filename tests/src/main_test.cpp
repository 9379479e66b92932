// The program as a whole: run the built executable in a child and look at its exit status and texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "support/Capture.h"
#include "support/TempDir.h"

#ifdef TARVO_EXE

namespace {

Captured RunTarvo(const std::vector<std::string>& args) {
    return RunCaptured([&] {
        std::vector<char*> argv;
        std::string exe = TARVO_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    });
}

const char* const NoRinex = "\n**** Tarvo: Error -> NO RINEX (OBSERVATION) FILE SET! ****\n     Exiting Tarvo ... \n\n";

TEST(Tarvo, NoArgumentsEndsAtTheChecks) {
    Captured r = RunTarvo({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, NoRinex);
}

TEST(Tarvo, VerboseBannerBeforeTheChecks) {
    Captured r = RunTarvo({"-v"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("\nTarvo: ***** CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION *****\n"
                                 "Tarvo::GetFiles(): PARSING INPUT PARAMETERS!\n"
                                 "Tarvo::SetFiles(): CHECKING INPUT ARGUMETNS!\n"
                                 "Tarvo::SetFiles():         RINEX file!\n") +
                         NoRinex);
}

TEST(Tarvo, BadSelectorEndsTheRun) {
    Captured r = RunTarvo({"-exnav.15n"});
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
    Captured r = RunTarvo({"-r" + obs, "-eg" + nav, "-lcode", "-lphase", "-xRECION", "-ii00:15:00", "-v",
                           "-gpd" + dir.file("dcb.gp"), "-fp" + dir.file("res.bin")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Tarvo: ***** SUCCESFULLY ENDING PROGRAM *****!\n\n\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(dir.file("dcb.gp")), "");
    EXPECT_NE(ReadWholeFile(dir.file("res.bin")), "");
}

}  // namespace

#endif
