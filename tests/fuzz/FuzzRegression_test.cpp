// The regression corpus: every input that a fuzz target found (tests/fixtures/fuzz/<target>/) and every seed
// (tests/fuzz/corpus/<target>/) runs through the entry of its target in a child, as the fuzz target ran it.
// It must end by itself, with status 0 or 1 (a framed error), within the time limit and without asking for
// more than 1 GB at once. Inputs under pending/ wait for a fix in a reader of another owner and are skipped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "support/Capture.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer a request over 1 GB fails (or is reported) as any request the allocator cannot meet.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }
#endif

namespace {

namespace fs = std::filesystem;

const std::string kFound = std::string(TARVO_FIXTURES) + "/fuzz";
const std::string kSeeds = std::string(TARVO_FIXTURES) + "/../fuzz/corpus";
const unsigned kSeconds = 20;                // a hang of the fuzz targets is 10 s; sanitizer builds are slower
const std::size_t kBigRequest = 1UL << 30;   // 1 GB

// Regular files of a folder, sorted; none when it does not exist.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// In the child, outside the address sanitizer: the address space is limited to what is in use and 1 GB more,
// so a request over 1 GB fails (the matrix library then reports that the memory is not available).
void LimitMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kBigRequest;
    const rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
#endif
}

Captured RunInput(const FuzzTarget& target, const std::string& file) {
    const std::string text = ReadWholeFile(file);
    TempDir work;
    return RunCaptured([&] {
        alarm(kSeconds);
        LimitMemory();
        RunFuzzInput(target, work.path(), text);
    });
}

// What went wrong with a run, or "" when it ended as a reader may end.
std::string Fault(const Captured& r, bool mayFail) {
    if (r.status == 128 + SIGALRM) return "no end within " + std::to_string(kSeconds) + " s";
    if (r.out.find("Matrix memory not available") != std::string::npos ||
        r.err.find("exceeds maximum supported size") != std::string::npos)
        return "asks for more than 1 GB";
    if (r.status == 0) return "";
    if (mayFail && r.status == 1) {
        const bool framed = r.out.find("Error -> ") != std::string::npos || r.err.find("Error -> ") != std::string::npos ||
                            r.out.find("MATRIX::ERROR") != std::string::npos;
        return framed ? "" : "status 1 without an error frame";
    }
    return "status " + std::to_string(r.status);  // 86 is a sanitizer report, 128 + n a signal
}

std::string Tail(const std::string& s) { return s.size() > 600 ? "..." + s.substr(s.size() - 600) : s; }

TEST(FuzzRegression, EveryFolderNamesATarget) {
    for (const std::string& root : {kFound, kSeeds}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root, ec))
            EXPECT_NE(FindFuzzTarget(e.path().filename().string()), nullptr) << e.path();
    }
}

TEST(FuzzRegression, FoundInputsEndWithAFramedErrorAtMost) {
    for (const FuzzTarget& t : FuzzTargets())
        for (const std::string& file : FilesIn(kFound + "/" + t.name)) {
            const Captured r = RunInput(t, file);
            EXPECT_EQ(Fault(r, true), "") << file << "\nstdout: " << Tail(r.out) << "\nstderr: " << Tail(r.err);
        }
}

// The seeds are well-formed shapes of their formats, so that the fuzzing starts from inputs that read.
TEST(FuzzRegression, SeedsReadWithoutError) {
    for (const FuzzTarget& t : FuzzTargets()) {
        const std::vector<std::string> files = FilesIn(kSeeds + "/" + t.name);
        EXPECT_FALSE(files.empty()) << "no seed for " << t.name;
        // The command line seeds name files that are not there, which is an error of the checks.
        const bool mayFail = std::string(t.name) == "cmdline";
        for (const std::string& file : files) {
            const Captured r = RunInput(t, file);
            EXPECT_EQ(Fault(r, mayFail), "") << file << "\nstdout: " << Tail(r.out) << "\nstderr: " << Tail(r.err);
        }
    }
}

TEST(FuzzRegression, PendingInputs) {
    std::string pending;
    for (const FuzzTarget& t : FuzzTargets())
        for (const std::string& file : FilesIn(kFound + "/" + t.name + "/pending")) pending += "\n  " + file;
    if (!pending.empty()) GTEST_SKIP() << "inputs waiting for a fix elsewhere:" << pending;
}

}  // namespace
