// The program reads its input files and never writes them: a run with every kind of input, in the folder
// of the inputs (where it also writes its scratch and output files), leaves each input file byte for byte
// as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TarvoRun.h"
#include "support/Capture.h"
#include "support/TempDir.h"

#ifdef TARVO_EXE

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(TARVO_FIXTURES) + "/../../sample";
const std::string kAux = std::string(TARVO_FIXTURES) + "/aux";

// FNV-1a of the contents, with the size beside it; a file that cannot be read has none.
std::string Checksum(const std::string& path) {
    if (!fs::is_regular_file(path)) return "missing";
    const std::string bytes = ReadWholeFile(path);
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return std::to_string(bytes.size()) + ":" + std::to_string(h);
}

std::map<std::string, std::string> Checksums(const std::vector<std::string>& files) {
    std::map<std::string, std::string> sums;
    for (const std::string& f : files) sums[f] = Checksum(f);
    return sums;
}

// A clock file of zero corrections, one line per epoch of the sample (241 epochs at 60 s from MJD 55256).
std::string ZeroClockFile() {
    std::string text = "RECEIVER CLOCK CORRECTIONS OF THE DEMO STATION\nEND OF HEADER\n";
    for (int i = 0; i < 241; ++i) text += "55256 " + std::to_string(60 * i) + ".0 0.0 0.0\n";
    return text;
}

TEST(InputsUnchanged, RunWithEveryInputKindInItsFolder) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> copies = {
        {kSample + "/demo0600.10o", "demo0600.10o"}, {kSample + "/demo0600.10n", "demo0600.10n"},
        {kAux + "/P1P21301.DCB", "P1P21301.DCB"},     {kAux + "/P1P21301.DCB", "P1C11301.DCB"},
        {kAux + "/P1P21301.DCB", "P2C21301.DCB"},     {kAux + "/mp_c1.compact2", "mp_c1.compact2"},
        {kAux + "/mp_p2.compact2", "mp_p2.compact2"}, {kAux + "/receivers.lst", "receivers.lst"},
        {kAux + "/coordinates.crd", "coordinates.crd"}, {kAux + "/glonass_channels.txt", "channels.txt"},
    };
    std::vector<std::string> inputs;
    for (const auto& [from, name] : copies) {
        fs::copy_file(from, dir.file(name));
        inputs.push_back(dir.file(name));
    }
    inputs.push_back(dir.write("clock.clk", ZeroClockFile()));
    const std::map<std::string, std::string> before = Checksums(inputs);

    const Captured r = RunTarvoIn(
        dir.path(), {"-rdemo0600.10o", "-egdemo0600.10n", "-cfclock.clk", "-cb1P1P21301.DCB", "-cb2P1C11301.DCB",
                     "-cb3P2C21301.DCB", "-mp1mp_c1.compact2", "-mp2mp_p2.compact2", "-ctreceivers.lst",
                     "-gfchannels.txt", "-accoordinates.crd", "-lcode", "-lphase", "-xGPS,IONEPH", "-ii01:00:00",
                     "-me10", "-pCOSZ", "-gpiion.gp", "-gpeeph.gp", "-gpddcb.gp", "-fpres.bin", "-v"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("SUCCESFULLY ENDING PROGRAM"), std::string::npos);
    // The run wrote beside the inputs, and read the files it was given.
    EXPECT_TRUE(fs::exists(dir.file("res.bin")));
    EXPECT_NE(r.err.find("reading MULTIPATH ON"), std::string::npos) << r.err;
    EXPECT_EQ(Checksums(inputs), before);
}

// Real files are read where they lie (the shared set is read-only anyway); the run works in a folder of
// its own.
TEST(InputsUnchanged, RunOnRealData) {
    const std::vector<std::string> inputs = {
        SharedData("delf-2021-001/delf0010.21o"), SharedData("delf-2021-001/brdc0010.21n"),
        SharedData("delf-2021-001/P1C12011.DCB"), SharedData("delf-2021-001/P1P22011.DCB")};
    for (const std::string& f : inputs)
        if (f.empty()) GTEST_SKIP() << "shared data set absent";
    const std::map<std::string, std::string> before = Checksums(inputs);
    TempDir dir;
    const Captured r = RunTarvoIn(dir.path(), {"-r" + inputs[0], "-eg" + inputs[1], "-cb2" + inputs[2],
                                               "-cb1" + inputs[3], "-lcode", "-xGPS,ION", "-ii00:15:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Checksums(inputs), before);
}

}  // namespace

#endif
