// The whole program on the shared real days: the default ionosphere converges, the settings that stress
// the normal equations keep them regular, a fit without redundancy is no result, an epoch whose
// observations the residual test takes away is held by its neighbours, and a run that the iteration limit
// stops unconverged says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TarvoRun.h"
#include "support/TempDir.h"

namespace {

// The iterations of a report's "#ITERATIONS:" line; -1 when there is none.
int Iterations(const std::string& report) {
    const std::size_t p = report.find("#ITERATIONS:");
    if (p == std::string::npos) return -1;
    return std::stoi(report.substr(p + 12, 12));
}

struct Station {
    const char* obs;
    const char* nav;
};

const Station kCN00{"cn00-2015-074/cn000740.15o", "cn00-2015-074/brdc0740.15n"};
const Station kDELF{"delf-2021-001/delf0010.21o", "delf-2021-001/brdc0010.21n"};
const Station kARL1{"arl1-2015-200/arlm200a.15o", "arl1-2015-200/glob200a.15n"};
const Station kBELL{"bell-2002-030/bell0300.02o", "bell-2002-030/brdc0300.02n"};

// Runs tarvo on a station with `extra` after the common options, in a scratch directory.
Captured RunStation(const Station& st, const std::vector<std::string>& extra, const std::string& obsFile = "") {
    TempDir tmp;
    std::vector<std::string> args = {"-r" + (obsFile.empty() ? SharedData(st.obs) : obsFile),
                                     "-eg" + SharedData(st.nav), "-lCODE", "-lPHASE", "-xGPS,ION", "-pCOSZ"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTarvoIn(tmp.path(), args);
}

bool HaveSharedData() { return !SharedData(kCN00.obs).empty(); }

TEST(RealDays, DefaultIonosphereConvergesInAFewIterations) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data set absent";
    // one interval per epoch on a full day at 30 s: the rates of single-epoch intervals are held by
    // their constraints alone, and the first solution is already the answer
    const Captured c = RunStation(kCN00, {"-me10"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_LE(Iterations(c.out), 3) << c.out.substr(0, 4000);
    EXPECT_NE(c.out.find("THRESHOLD:      0.000"), std::string::npos);
}

TEST(RealDays, StressedSettingsStayRegular) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data set absent";
    struct Case {
        const Station* st;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {&kCN00, {"-me60"}},
        {&kCN00, {"-me60", "-ii00:05:00"}},
        {&kCN00, {"-me10", "-ft5", "-bt3", "-bl0.3"}},
        {&kDELF, {"-me60"}},
        {&kDELF, {"-me10", "-ft5"}},
        {&kARL1, {"-me10", "-bt3", "-bl0.3"}},
        {&kARL1, {"-me30", "-xGPS,ION,IGRAD"}},
        {&kBELL, {"-me60", "-ii00:05:00"}},
        {&kBELL, {"-me10", "-bt3", "-bl0.3"}},
    };
    for (const Case& c : cases) {
        std::string what = c.st->obs;
        for (const std::string& e : c.extra) what += " " + e;
        SCOPED_TRACE(what);
        const Captured r = RunStation(*c.st, c.extra);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_GE(Iterations(r.out), 1);
        EXPECT_EQ(r.out.find("nan"), std::string::npos);
    }
}

TEST(RealDays, NoObservationAboveTheMaskIsNoResult) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data set absent";
    const Captured c = RunStation(kARL1, {"-me89"});
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("**** Tarvo: Error -> NOT ENOUGH OBSERVATIONS FOR THE UNKNOWNS: #OBS 0, #UNK 262, "
                         "#CONSTRAINTS 119! ****"),
              std::string::npos)
        << c.err;
    EXPECT_EQ(c.out.find("DONE!"), std::string::npos);
}

// The first two hours of cn00 with the epoch 00:50:00 spoiled: phases blank and P2 50 m too long. The
// residual test takes every observation of that epoch, and its delay, which a continuity constraint
// ties to each neighbour, follows them: no warning, a regular system, biases as without the epoch.
TEST(RealDays, DelayOfAnEpochThatLosesEveryObservationFollowsItsNeighbours) {
    const std::string src = SharedData(kCN00.obs);
    if (src.empty()) GTEST_SKIP() << "shared data set absent";
    TempDir tmp;
    std::istringstream in(ReadWholeFile(src));
    std::string text, line;
    auto next = [&]() {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    while (next()) {
        text += line + "\n";
        if (line.find("END OF HEADER") != std::string::npos) break;
    }
    // epoch blocks: the epoch line, a continuation line per 12 satellites beyond the first 12, and two
    // lines per record (7 types: L1 L2 C1 P2 P1 S1 S2)
    while (next()) {
        if (line.compare(0, 16, " 15  3 15  2  0 ") == 0) break;
        const bool spoil = line.compare(0, 26, " 15  3 15  0 50  0.0000000") == 0;
        const int n = std::stoi(line.substr(29, 3));
        text += line + "\n";
        for (int j = 0; j < (n - 1) / 12 && next(); ++j) text += line + "\n";
        for (int r = 0; r < 2 * n && next(); ++r) {
            if (spoil && r % 2 == 0) {
                line.resize(80, ' ');
                const std::string p2 = line.substr(48, 14);
                if (p2.find_first_not_of(' ') != std::string::npos) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%14.3f", std::stod(p2) + 50.0);
                    line.replace(48, 14, buf);
                }
                line.replace(0, 32, std::string(32, ' '));  // L1 and L2 blank
            }
            text += line + "\n";
        }
    }
    const std::string obs = tmp.write("cn00spoil.15o", text);
    const Captured c = RunStation(kCN00, {"-me10", "-bt3", "-bl0.3"}, obs);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.err.find("REJECTED: IT KEEPS ITS VALUE!"), std::string::npos) << c.err;
    // every P2-C1 of the spoiled epoch is rejected
    const std::string at = "  EPH:     100   57096  3000.0   PRN:";
    std::size_t n = 0;
    for (std::size_t p = c.out.find(at); p != std::string::npos; p = c.out.find(at, p + 1))
        if (c.out.compare(p + at.size() + 5, 21, "  OUTLIER P2-C1 (V): ") == 0) ++n;
    EXPECT_GE(n, 6u) << c.out.substr(0, 6000);
    EXPECT_EQ(c.out.find("nan"), std::string::npos);
}

// arl1: the residual test takes every observation of the epoch 2130 s (G06 carries code blunders of up
// to 4.8 km). The constraints alone hold that epoch's delay and the rates on either side of it: it lies
// between its neighbours (3.9426 and 3.9708 m) instead of where the blunders had put it (10.3843 m, with
// rates of 773 and -770 m/h).
TEST(RealDays, EpochWithoutObservationsLiesBetweenItsNeighbours) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data set absent";
    TempDir tmp;
    const Captured c = RunTarvoIn(tmp.path(), {"-r" + SharedData(kARL1.obs), "-eg" + SharedData(kARL1.nav), "-lCODE",
                                               "-lPHASE", "-xGPS,ION,IONEPH", "-me10", "-bt3", "-bl0.3",
                                               "-gpiiono.dat"});
    ASSERT_EQ(c.status, 0) << c.err;
    const std::string gp = ReadWholeFile(tmp.file("iono.dat"));
    EXPECT_NE(gp.find("  57222  2100.0      3.9427 +-  0.2484        1.6724 +-"), std::string::npos) << gp.substr(0, 6000);
    EXPECT_NE(gp.find("  57222  2130.0      3.9566 +-123.6001        1.7054 +-"), std::string::npos);
    EXPECT_NE(gp.find("  57222  2160.0      3.9708 +-  0.0463        4.8080 +-  4.8411"), std::string::npos);
}

// bell -ft5 against the zero a-priori ionosphere: the misclosure test takes one P2-C1 in and out on
// alternate iterations, so the norm repeats and the iteration limit ends the run unconverged. It says so.
TEST(RealDays, IterationLimitWithoutConvergenceWarns) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data set absent";
    const Captured c = RunStation(kBELL, {"-me10", "-ft5"});
    ASSERT_EQ(c.status, 0) << c.err;
    // (without -pCOSZ the norm repeats at 35.520 m; with it at 7.639 m)
    EXPECT_NE(c.err.find("#### Tarvo: Warning -> NO CONVERGENCE AFTER 10 ITERATIONS: LAST NORM 7.639 M, "
                         "THRESHOLD 0.005 M! ####"),
              std::string::npos)
        << c.err;
    // a converged run does not warn
    const Captured d = RunStation(kBELL, {"-me10", "-ii01:00:00"});
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.err.find("NO CONVERGENCE"), std::string::npos) << d.err;
}

}  // namespace
