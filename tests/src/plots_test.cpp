// The plotting script of the README (doc/plots.gp) on the GNUPlot files tarvo writes: gnuplot tabulates each
// plot (`set table`) and every point must carry the values of the right columns of its line, for a
// one-digit and a two-digit satellite number, GPS and GLONASS, the receiver row and the rate. Skipped
// where gnuplot is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TarvoRun.h"
#include "support/Capture.h"
#include "support/TempDir.h"

#ifdef TARVO_EXE

namespace {

const std::string kSample = std::string(TARVO_FIXTURES) + "/../../sample";
const std::string kScript = std::string(TARVO_FIXTURES) + "/../../doc/plots.gp";

bool GnuplotOnPath() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/gnuplot").c_str(), X_OK) == 0) return true;
    return false;
}

// One tabulated point of a plot with error bars; `drawn` is false for a point gnuplot leaves out (type "u").
struct Point {
    double x, y, ylow, yhigh;
    bool drawn;
};
using Curve = std::vector<Point>;

// The curves gnuplot tabulates for the script's plot `kind` of `data` (written into `dir`).
std::vector<Curve> Tabulate(const TempDir& dir, const std::string& kind, const std::string& data) {
    const std::string table = dir.file(kind + ".tab");
    Captured r = RunCaptured([&] {
        std::vector<std::string> args{"gnuplot", "-e", "set table '" + table + "'", "-c", kScript,
                                      kind,      data};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("gnuplot", argv.data());
        _exit(127);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<Curve> curves;
    std::istringstream in(ReadWholeFile(table));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# Curve ", 0) == 0 && line.find(" of ") != std::string::npos) curves.emplace_back();
        if (line.empty() || line[0] == '#' || curves.empty()) continue;
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.size() < 3) continue;
        Point p{};
        p.x = std::strtod(w[0].c_str(), nullptr);
        p.y = std::strtod(w[1].c_str(), nullptr);  // "NaN" for a point left out
        if (w.size() >= 5) {
            p.ylow = std::strtod(w[2].c_str(), nullptr);
            p.yhigh = std::strtod(w[3].c_str(), nullptr);
        }
        p.drawn = w.back() != "u";
        curves.back().push_back(p);
    }
    return curves;
}

// A point drawn at x with value v and standard deviation s.
void ExpectPoint(const Point& p, double x, double v, double s, const std::string& what) {
    EXPECT_TRUE(p.drawn) << what;
    EXPECT_NEAR(p.x, x, 1e-4) << what;
    EXPECT_NEAR(p.y, v, 1e-3) << what;
    EXPECT_NEAR(p.ylow, v - s, 1e-3) << what;
    EXPECT_NEAR(p.yhigh, v + s, 1e-3) << what;
}

// The DCB plot's curves: the first carries the satellite labels and draws nothing; the P1-C1 and P2-C1
// curves follow.
std::vector<Curve> DcbCurves(const TempDir& dir, const std::string& data) {
    std::vector<Curve> curves = Tabulate(dir, "dcb", data);
    EXPECT_EQ(curves.size(), 3u);
    if (curves.empty()) return curves;
    for (const Point& p : curves[0]) EXPECT_FALSE(p.drawn) << "label curve at " << p.x;
    curves.erase(curves.begin());
    return curves;
}

// The data lines of a GNUPlot file, split at blanks.
std::vector<std::vector<std::string>> DataWords(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadWholeFile(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        rows.push_back(w);
    }
    return rows;
}

// An ionosphere file of the demo (on MJD 55256) with `values` estimates a line: day, seconds, then per
// estimate value, "+-", sigma (delay, then rate); the plot has a curve per estimate against the hours of the
// day.
void ExpectIonosphereCurves(const TempDir& dir, const std::string& kind, std::size_t values) {
    const auto lines = DataWords(dir.file(kind + ".dat"));
    const auto curves = Tabulate(dir, kind, dir.file(kind + ".dat"));
    ASSERT_EQ(curves.size(), values) << kind;
    for (std::size_t c = 0; c < values; ++c) {
        ASSERT_EQ(curves[c].size(), lines.size()) << kind;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& w = lines[i];
            ASSERT_EQ(w.size(), 2 + 3 * values) << kind << " line " << i;
            const double h = (std::stod(w[0]) - 55256) * 24 + std::stod(w[1]) / 3600;
            ExpectPoint(curves[c][i], h, std::stod(w[2 + 3 * c]), std::stod(w[4 + 3 * c]),
                        kind + " curve " + std::to_string(c) + " line " + std::to_string(i));
        }
    }
}

// The P1-C1 points stand 0.12 left of the row number, the P2-C1 points 0.12 right of it.
constexpr double kDCBShift = 0.12;

TEST(Plots, DemoFilesPlotTheColumnsTheirLinesCarry) {
    if (!GnuplotOnPath()) GTEST_SKIP() << "gnuplot is not on PATH";
    TempDir dir;
    for (const char* f : {"demo0600.10o", "demo0600.10n"}) {
        std::ifstream src(kSample + "/" + f, std::ios::binary);
        std::ofstream(dir.file(f), std::ios::binary) << src.rdbuf();
    }
    // The demo's run (sample/args) with the three GNUPlot files, as make demo and make plots make them.
    Captured run =
        RunTarvoIn(dir.path(), {"-rdemo0600.10o", "-egdemo0600.10n", "-lcode", "-lphase", "-xGPS,IONEPH",
                                "-me10", "-pCOSZ", "-ii01:00:00", "-mi10", "-mt0.001", "-gpiiono_linear.dat",
                                "-gpeiono_epoch.dat", "-gpddcb.dat"});
    ASSERT_EQ(run.status, 0) << run.err;

    // DCB rows: the last four words are P1-C1, its sigma, P2-C1, its sigma; the satellite is one word ("G10")
    // or two ("G", "5") before them.
    const auto dcb = DataWords(dir.file("dcb.dat"));
    const auto dcbCurves = DcbCurves(dir, dir.file("dcb.dat"));
    ASSERT_EQ(dcbCurves.size(), 2u);
    ASSERT_EQ(dcbCurves[0].size(), dcb.size());
    ASSERT_EQ(dcbCurves[1].size(), dcb.size());
    bool oneDigit = false, twoDigit = false;
    for (std::size_t i = 0; i < dcb.size(); ++i) {
        const auto& w = dcb[i];
        ASSERT_GE(w.size(), 6u);
        oneDigit |= w.size() == 7;
        twoDigit |= w.size() == 6;
        const std::size_t n = w.size();
        const std::string row = "dcb.dat row " + std::to_string(i);
        ExpectPoint(dcbCurves[0][i], i - kDCBShift, std::stod(w[n - 4]), std::stod(w[n - 3]), row + " P1-C1");
        ExpectPoint(dcbCurves[1][i], i + kDCBShift, std::stod(w[n - 2]), std::stod(w[n - 1]), row + " P2-C1");
    }
    EXPECT_TRUE(oneDigit && twoDigit) << "the demo should have satellites numbered below and above 9";

    ExpectIonosphereCurves(dir, "iono_linear", 2);  // delay, rate
    ExpectIonosphereCurves(dir, "iono_epoch", 1);   // delay
}

// A line in the layout tarvo writes, from a printf format.
template <typename... T>
std::string Line(const char* format, T... values) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, values...);
    return std::string(buf) + "\n";
}

// Rows the demo does not have: the receiver, GLONASS slots of one and two digits; ionosphere lines whose
// standard deviation of 100 or more joins the "+-" before it, and a second day.
TEST(Plots, ReceiverGlonassWideSigmasAndASecondDay) {
    if (!GnuplotOnPath()) GTEST_SKIP() << "gnuplot is not on PATH";
    TempDir dir;
    const char* row = "%s%6s%2s%12.4f%10.4f%12.4f%10.4f";  // the DCB row: type, letter, number, 4 values
    const std::string dcb = dir.write(
        "dcb.dat", "#REFERECNE EPOCH:  55256  7200.0\n#TYPE SAT_PRN      P1C1[m]               P2C1[m]\n" +
                       Line(row, "R", " ", "", 0.45, 0.01, -2.1, 0.02) +
                       Line(row, "S", "G", " 5", 0.3, 0.04, -1.2, 0.05) +
                       Line(row, "S", "G", "10", -0.6, 0.06, 2.3, 0.07) +
                       Line(row, "S", "R", " 3", 1.4, 0.08, -3.5, 0.09) +
                       Line(row, "S", "R", "21", -0.25, 0.11, 4.75, 0.12));
    const auto curves = DcbCurves(dir, dcb);
    ASSERT_EQ(curves.size(), 2u);
    struct Want {
        const char* sat;
        double p1c1, sp1c1, p2c1, sp2c1;
    };
    const Want want[] = {{"receiver", 0.45, 0.01, -2.1, 0.02},
                         {"G05", 0.3, 0.04, -1.2, 0.05},
                         {"G10", -0.6, 0.06, 2.3, 0.07},
                         {"R03", 1.4, 0.08, -3.5, 0.09},
                         {"R21", -0.25, 0.11, 4.75, 0.12}};
    ASSERT_EQ(curves[0].size(), std::size(want));
    ASSERT_EQ(curves[1].size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Want& w = want[i];
        ExpectPoint(curves[0][i], i - kDCBShift, w.p1c1, w.sp1c1, std::string(w.sat) + " P1-C1");
        ExpectPoint(curves[1][i], i + kDCBShift, w.p2c1, w.sp2c1, std::string(w.sat) + " P2-C1");
    }

    const char* ion = " %6d%8.1f%12.4f +-%8.4f%14.4f +-%8.4f";  // epoch, delay +- sigma, rate +- sigma
    const std::string lin =
        dir.write("iono_linear.dat", "#ION_TYPE: LINEAR\n#    EPOCH[MJD]\n" +
                                         Line(ion, 55256, 82800.0, 12.3456, 0.0123, -0.5, 123.4567) +
                                         Line(ion, 55257, 1800.0, 11.0, 150.0, 0.25, 0.01));
    const auto linCurves = Tabulate(dir, "iono_linear", lin);
    ASSERT_EQ(linCurves.size(), 2u);
    ASSERT_EQ(linCurves[0].size(), 2u);
    ASSERT_EQ(linCurves[1].size(), 2u);
    ExpectPoint(linCurves[0][0], 23.0, 12.3456, 0.0123, "delay, first day");
    ExpectPoint(linCurves[1][0], 23.0, -0.5, 123.4567, "rate, first day");
    ExpectPoint(linCurves[0][1], 24.5, 11.0, 150.0, "delay, second day");
    ExpectPoint(linCurves[1][1], 24.5, 0.25, 0.01, "rate, second day");

    const char* epochLine = " %6d%8.1f%12.4f +-%8.4f";  // epoch, delay +- sigma
    const std::string eph = dir.write("iono_epoch.dat", "#ION_TYPE: EPOCH BY EPOCH\n" +
                                                            Line(epochLine, 55256, 86370.0, -1.5, 100.25) +
                                                            Line(epochLine, 55257, 30.0, 0.75, 0.5));
    const auto ephCurves = Tabulate(dir, "iono_epoch", eph);
    ASSERT_EQ(ephCurves.size(), 1u);
    ASSERT_EQ(ephCurves[0].size(), 2u);
    ExpectPoint(ephCurves[0][0], 86370.0 / 3600, -1.5, 100.25, "epoch-wise delay, first day");
    ExpectPoint(ephCurves[0][1], 24 + 30.0 / 3600, 0.75, 0.5, "epoch-wise delay, second day");
}

// What the run did not estimate is not drawn: a DCB written "0.0000 0.0000" (no unknown, or no observation
// of it; its row keeps its label), and at the default ionosphere the last epoch's rate, which no
// observation or constraint reaches and the file holds as 0. A rate of 0 elsewhere, and a value of 0 with a
// standard deviation, are estimates and are drawn.
TEST(Plots, WhatTheRunDidNotEstimateIsNotDrawn) {
    if (!GnuplotOnPath()) GTEST_SKIP() << "gnuplot is not on PATH";
    TempDir dir;
    const char* row = "%s%6s%2s%12.4f%10.4f%12.4f%10.4f";
    const std::string dcb = dir.write(
        "dcb.dat", "#REFERECNE EPOCH:  57096 43185.0\n#TYPE SAT_PRN      P1C1[m]               P2C1[m]\n" +
                       Line(row, "S", "G", " 1", 0.0, 0.0, 5.08, 0.1871) +    // C1/P2 receiver: no P1-C1
                       Line(row, "S", "G", "13", 0.0, 0.0, 0.0, 0.0) +        // no observation
                       Line(row, "S", "G", "14", 0.0, 0.05, 2.565, 0.1874));  // an estimate of 0
    const auto curves = DcbCurves(dir, dcb);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0].size(), 3u);
    ASSERT_GE(curves[1].size(), 2u);
    EXPECT_FALSE(curves[0][0].drawn);
    ExpectPoint(curves[1][0], kDCBShift, 5.08, 0.1871, "G01 P2-C1");
    EXPECT_FALSE(curves[0][1].drawn);
    EXPECT_FALSE(curves[1][1].drawn);
    ExpectPoint(curves[0][2], 2 - kDCBShift, 0.0, 0.05, "G14 P1-C1");
    ASSERT_EQ(curves[1].size(), 3u);
    ExpectPoint(curves[1][2], 2 + kDCBShift, 2.565, 0.1874, "G14 P2-C1");

    const char* ion = " %6d%8.1f%12.4f +-%8.4f%14.4f +-%8.4f";
    const std::string lin = dir.write("iono_linear.dat", "#ION_TYPE: LINEAR\n#    EPOCH[MJD]\n" +
                                                             Line(ion, 57096, 86310.0, 6.1808, 0.1687, 0.0, 27.6) +
                                                             Line(ion, 57096, 86340.0, 6.1701, 0.1687, -1.4058, 27.6) +
                                                             Line(ion, 57096, 86370.0, 6.1584, 0.1687, 0.0, 2.8638));
    const auto linCurves = Tabulate(dir, "iono_linear", lin);
    ASSERT_EQ(linCurves.size(), 2u);
    // (gnuplot's table leaves out a last point that is not drawn, or lists it as such)
    ASSERT_GE(linCurves[1].size(), 2u);
    ExpectPoint(linCurves[1][0], 86310.0 / 3600, 0.0, 27.6, "a rate of 0 before the last line");
    ExpectPoint(linCurves[1][1], 86340.0 / 3600, -1.4058, 27.6, "rate");
    if (linCurves[1].size() > 2) {
        EXPECT_FALSE(linCurves[1][2].drawn) << "the last epoch's rate";
    }
    ExpectPoint(linCurves[0][2], 86370.0 / 3600, 6.1584, 0.1687, "the last epoch's delay");
}

}  // namespace

#endif
