/*
 * Fills a run with a hand-made solution and compares the text and plot files of PrintResults with
 * the expected ones, character by character. Solution sets the shared state that each test starts
 * from; a test then turns switches, indices or counts off and checks which blocks remain. Expected
 * text is built as a list of lines, with the common head first and the blocks in report order
 * after it. Because the numbers are set directly, no estimation runs and every printed value can
 * be traced back to Solution.
 */
#include "src/Tarvex_PrintResults.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "GNSS/RINEXTestSupport.h"
#include "PROGINC/cfilef.h"
#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "src/TarvexCTestAccess.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// Each line gets its newline here, the last one too, so an empty string in a list stands for an
// empty line of the report.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}
// The count n covers the dashes only; the lead, usually the indent of the rule, comes on top of
// it.
std::string Dashes(const char* lead, int n) { return std::string(lead) + std::string(static_cast<std::size_t>(n), '-'); }

// A solution as the estimator leaves it: three epochs (MJD 56109, 0 s to 86370 s), satellites 5, 9,
// 105 and 230, receiver and satellite DCBs, four arcs and one interval with gradients. Every
// standard deviation is 0.1 m (a-posteriori variance 4, diagonal of the inverse 0.0025).
void Solution(TarvexRun& run) {
    TarvexC& gc = run.gc;
    RINEXData& d = run.rnxd;
    d.SetNRecords(3, 12);
    R::epoch(d).Resize(3, 1);
    // MJD 56109 is 2012-07-01, so the three epochs appear as 00:00:00, 12:00:00 and 23:59:30 in
    // the ambiguity table.
    R::epoch(d)(0) = mjd(56109, 0.0L);
    R::epoch(d)(1) = mjd(56109, 43200.0L);
    R::epoch(d)(2) = mjd(56109, 86370.0L);
    R::satList(d).Resize(4, 1);
    const short sats[4] = {5, 9, 105, 230};
    for (long j = 0; j < 4; ++j) R::satList(d)(j) = sats[j];

    A::ifEstREC(gc) = A::ifEstGPS(gc) = A::ifEstGLN(gc) = true;
    A::ifEstION(gc) = A::ifEstIGrad(gc) = A::ifPhaseObs(gc) = true;
    A::IterDone(gc) = 2;
    A::IterThresFin(gc) = 0.0001234;
    A::NObs(gc) = 1234;
    A::NObsOutl(gc) = 3;
    A::s0apost(gc) = 4.0L;
    A::NUnk(gc) = 15;
    // A printed standard deviation is sqrt(s0apost * Qxx) = sqrt(4 * 0.0025) = 0.1 m. The same
    // variance gives the 2.00 for its square root in the head.
    A::QxxAll(gc).Resize(15, 1, 0.0025L);
    A::ObsPerUnk(gc).Resize(15, 1, 0L);
    // Order of the unknowns: 0 and 1 receiver DCBs, 2 to 6 satellite DCBs, 7 to 10 ambiguities, 11
    // to 14 ionosphere. The sizes must stay in step with NUnkDCB = 7, nAmb = 4 and NIonUnkT = 4,
    // which add up to NUnk = 15.
    const long opu[15] = {500, 480, 40, 38, 0, 20, 20, 2, 2, 1, 3, 300, 300, 300, 300};
    for (long k = 0; k < 15; ++k) A::ObsPerUnk(gc)(k) = opu[k];

    A::ixP1C1(gc) = 0;
    A::ixP2C1(gc) = 1;
    A::xP1C1(gc) = 1.0L;
    A::xP2C1(gc) = -2.5L;
    // An index of -1 marks a DCB that is not estimated. Rows follow the satellite list and columns
    // are P1-C1 and P2-C1; satellite 230 keeps -1 in both and gets no row in the DCB tables.
    A::ixbSAT(gc).Resize(4, 2, -1L);
    A::xbSAT(gc).Resize(4, 2, 0.0L);
    // Satellite 9 has only a P2-C1 unknown, number 4, whose observation count is 0. Its value of
    // 0.7 must therefore show up neither in the report nor in the file.
    A::ixbSAT(gc)(0, 0) = 2, A::ixbSAT(gc)(0, 1) = 3, A::ixbSAT(gc)(1, 1) = 4;
    A::ixbSAT(gc)(2, 0) = 5, A::ixbSAT(gc)(2, 1) = 6;
    A::xbSAT(gc)(0, 0) = 1.0L, A::xbSAT(gc)(0, 1) = -0.5L, A::xbSAT(gc)(1, 1) = 0.7L;
    A::xbSAT(gc)(2, 0) = 0.3L, A::xbSAT(gc)(2, 1) = -0.2L;
    A::NUnkDCB(gc) = 7;

    A::nAmb(gc) = 4;
    A::AmbSat(gc).Resize(4, 1);
    A::AmbIndex(gc).Resize(4, 4, 0L);
    A::xAmb(gc).Resize(4, 1);
    const short asat[4] = {5, 105, 105, 230};
    const long first[4] = {0, 1, 2, 0}, last[4] = {1, 2, 2, 2}, nrec[4] = {2, 2, 1, 3};
    const long double x[4] = {5.5L, -3.25L, 12.0L, 0.75L};
    for (long a = 0; a < 4; ++a) {
        A::AmbSat(gc)(a) = asat[a];
        // Columns 0 and 2 hold the indices of the first and last epoch of the arc, column 3 its
        // number of observations. Arc 1 runs from epoch 1 to epoch 2 with 2 observations, so it is
        // printed from 12:00:00 to 23:59:30.
        A::AmbIndex(gc)(a, 0) = first[a];
        A::AmbIndex(gc)(a, 2) = last[a];
        A::AmbIndex(gc)(a, 3) = nrec[a];
        A::xAmb(gc)(a) = x[a];
    }

    A::NIonUnkT(gc) = 4;
    A::nIono(gc) = 1;
    A::IonoEstInd(gc).Resize(1, 2, 0L);
    // The single interval spans epochs 0 to 2; the first index is the 0 from the Resize. The
    // report shows the interval by its starting epoch, 56109 0.0.
    A::IonoEstInd(gc)(0, 1) = 2;
    A::xION(gc).Resize(1, 2);
    A::xION(gc)(0, 0) = 3.2L, A::xION(gc)(0, 1) = 0.6L;
    A::xIGRAD(gc).Resize(1, 2);
    A::xIGRAD(gc)(0, 0) = 0.4L, A::xIGRAD(gc)(0, 1) = -0.25L;
}

// Common to all reports here, since no test changes the counts behind it. The threshold of
// 0.0001234 has three decimals in print and so reads 0.000.
const std::vector<std::string> Head = {
    "RECEIVER/SATELLITE DCB VALUES AND IONOSPHERE DELAY - RESULTS:",
    Dashes("", 61),
    "",
    "  #ITERATIONS:          2       THRESHOLD:      0.000",
    "  #EPOCHS    :          3",
    "  #OBS       :       1234    G:        0    R:        0",
    "  #OUTLIERS  :          3    G:        0    R:        0",
    "",
    "  REF. STD. APRIORI                              :            1.00",
    "  REF. STD. APOSTERIORI                          :            2.00",
    "  REFERENCE VARIANCE OF UNIT WEIGHT [GLOBAL TEST]:            4.00         [SQRT]      2.00",
    "",
};

const std::string SatHead =
    "  PRN           P1-C1 DCB [m +- m, msec +- msec]        #OBS/DCB                P2-C1 DCB [m +- m, msec +- msec]"
    "       #OBS/DCB";

TEST(PrintResults, FullReportAndFiles) {
    TempDir dir;
    TarvexRun run;
    Solution(run);
    TarvexC& gc = run.gc;
    A::isGNUPlotDCB(gc) = A::isGNUPlotIon(gc) = true;
    A::gnuplotDCB(gc) = dir.file("dcb.gpd");
    A::gnuplotIon(gc) = dir.file("ion.gpi");
    A::verbose(gc) = true;
    const Captured c = RunCaptured([&] {
        std::cout.setf(std::ios::fixed, std::ios::floatfield);
        PrintResults(gc);
        // Pins the decimals of seconds in force after the call, 1 for MJD and 0 for calendar
        // times. They are namespace-wide settings, so a change would also alter epochs printed
        // later.
        std::cout << "NDEC " << mjdns::NDecSecond << " " << ymdhmsns::NDecSecond << "\n";
    });
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.err, "Tarvo::PrintResults():         Printing results to STDOUT!\n");
    std::vector<std::string> expect = Head;
    // The second pair of a DCB is the first divided by the speed of light: 1 m takes 3.34e-9 s and
    // appears as 0.00334, -2.5 m as -0.00834. Satellite 105 is listed by its number in the DCB
    // table but as R 5 among the arcs, while 230 has no label there. Empty lines between arcs fall
    // where the satellite changes, so the two arcs of 105 stay together.
    const std::vector<std::string> rest = {
        " RECEIVER GPS DCB VALUES:",
        Dashes(" ", 20),
        "",
        "  P1-C1 DCB:       1.0000 m +-     0.1000 m             0.00334 msec +-    0.00033 msec     [500 OBS / P1-C1 "
        "DCB]",
        "  P2-C1 DCB:      -2.5000 +-     0.1000            -0.00834 msec +-    0.00033 msec     [480 OBS / P2-C1 DCB]",
        "",
        " SATELLITE GPS DCB VALUES:",
        Dashes(" ", 25),
        "",
        SatHead,
        Dashes(" ", 126),
        "    5      1.0000 +-  0.1000      0.0033 +-  0.0003   [    40]       -0.5000 +-  0.1000     -0.0017 +-  0.0003"
        "   [    38]  ",
        "    9" + std::string(128, ' '),
        Dashes(" ", 126),
        "",
        "",
        " SATELLITE GLONASS DCB VALUES:",
        Dashes(" ", 29),
        "",
        SatHead,
        Dashes(" ", 126),
        "  105      0.3000 +-  0.1000      0.0010 +-  0.0003   [    20]       -0.2000 +-  0.1000     -0.0007 +-  0.0003"
        "   [    20]  ",
        Dashes(" ", 126),
        "",
        "",
        "  PHASE L4 AMBIGUITIES (REAL VALUES):",
        Dashes("  ", 35),
        "    Number of all ambiguities:          4",
        "",
        "    ID     PRN        START_EPOCH              END_EPOCH                     L4 AMBIGUITY[m]       #OBS/AMBIG",
        Dashes("   ", 106),
        "     1     G 5    2012-07-01 00:00:00    2012-07-01 12:00:00              5.5000 +-     0.1000              2",
        "",
        "     2     R 5    2012-07-01 12:00:00    2012-07-01 23:59:30             -3.2500 +-     0.1000              2",
        "     3     R 5    2012-07-01 23:59:30    2012-07-01 23:59:30             12.0000 +-     0.1000              1",
        "",
        "     4       2012-07-01 00:00:00    2012-07-01 23:59:30              0.7500 +-     0.1000              3",
        Dashes("   ", 106),
        "",
        "",
        " IONOSPHERE DELAYS:",
        Dashes(" ", 18),
        "",
        "  EPOCH[MJD]         ION DELAY[m]          ION DELAY RATE [m/h]         ION GRAD E               ION GRAD N"
        "       #OBS/DELAY",
        Dashes(" ", 127),
        "  56109     0.0      3.2000 +-  0.1000        0.6000 +-  0.1000      0.4000 +-  0.1000       -0.2500 +-  0.1000"
        "         [   300]  ",
        Dashes(" ", 127),
        "",
        "",
        "NDEC 1 0",
    };
    expect.insert(expect.end(), rest.begin(), rest.end());
    EXPECT_EQ(c.out, Join(expect));

    // The reference epoch is the middle of the first and last epoch, (0 + 86370) / 2 = 43185 s,
    // not the middle record at 43200 s.
    EXPECT_EQ(ReadWholeFile(dir.file("dcb.gpd")),
              Join({"#REFERECNE EPOCH:  56109 43185.0",
                    "#TYPE SAT_PRN      P1C1[m]               P2C1[m]",
                    "R              1.0000    0.1000     -2.5000    0.1000",
                    "S     G 5      1.0000    0.1000     -0.5000    0.1000",
                    // G 9 has no observations: blank in the report, zeros in the file
                    "S     G 9      0.0000    0.0000      0.0000    0.0000",
                    "S     R 5      0.3000    0.1000     -0.2000    0.1000"}));
    // Holds the same interval row as the report, without the observation count.
    EXPECT_EQ(ReadWholeFile(dir.file("ion.gpi")),
              Join({"#ION_TYPE: LINEAR",
                    "#    EPOCH[MJD]           ION_DELAY[m]      ION_DELAY_RATE[m/h]   ION GRAD E     ION GRAD N",
                    "  56109     0.0      3.2000 +-  0.1000        0.6000 +-  0.1000      0.4000 +-  0.1000       -0.2500 "
                    "+-  0.1000"}));
}

// Receiver block without any receiver DCB solved for: title, rule and two empty lines; its file
// row holds zeros. Without ION and phase neither block nor -gpi file.
TEST(PrintResults, BlocksFollowTheirSwitches) {
    TempDir dir;
    TarvexRun run;
    Solution(run);
    TarvexC& gc = run.gc;
    // Receiver estimation stays on while both receiver indices become -1 below, which separates
    // the switch that prints the block from the indices that fill it.
    A::ifEstGPS(gc) = A::ifEstGLN(gc) = A::ifEstION(gc) = A::ifPhaseObs(gc) = false;
    A::ixP1C1(gc) = A::ixP2C1(gc) = -1;
    A::isGNUPlotDCB(gc) = A::isGNUPlotIon(gc) = true;
    A::gnuplotDCB(gc) = dir.file("dcb.gpd");
    A::gnuplotIon(gc) = dir.file("ion.gpi");
    const Captured c = RunCaptured([&] {
        std::cout.setf(std::ios::fixed, std::ios::floatfield);
        PrintResults(gc);
    });
    ASSERT_EQ(c.status, 0);
    std::vector<std::string> expect = Head;
    for (const std::string& l : {std::string(" RECEIVER GPS DCB VALUES:"), Dashes(" ", 20), std::string(""),
                                 std::string("")})
        expect.push_back(l);
    EXPECT_EQ(c.out, Join(expect));
    EXPECT_EQ(ReadWholeFile(dir.file("dcb.gpd")),
              Join({"#REFERECNE EPOCH:  56109 43185.0", "#TYPE SAT_PRN      P1C1[m]               P2C1[m]",
                    "R              0.0000    0.0000      0.0000    0.0000"}));
    // The plot option for the ionosphere is on, but without ionosphere estimation the file is not
    // even created.
    EXPECT_FALSE(FileExists(dir.file("ion.gpi")));

    // no DCB estimated at all: no DCB file
    TempDir dir2;
    // With the last DCB switch off only the head remains. The new directory keeps the file of the
    // first run from being read again.
    A::ifEstREC(gc) = false;
    A::gnuplotDCB(gc) = dir2.file("dcb.gpd");
    const Captured c2 = RunCaptured([&] { PrintResults(gc); });
    EXPECT_EQ(c2.status, 0);
    EXPECT_EQ(c2.out, Join(Head));
    EXPECT_EQ(ReadWholeFile(dir2.file("dcb.gpd")), "");
}

// Phase without arcs: the head with 0 and the two rules.
TEST(PrintResults, PhaseWithoutArcs) {
    TarvexRun run;
    Solution(run);
    TarvexC& gc = run.gc;
    A::ifEstREC(gc) = A::ifEstGPS(gc) = A::ifEstGLN(gc) = A::ifEstION(gc) = false;
    // The arrays still hold four arcs, so the test shows that the count nAmb governs the table and
    // not the array sizes.
    A::nAmb(gc) = 0;
    const Captured c = RunCaptured([&] {
        std::cout.setf(std::ios::fixed, std::ios::floatfield);
        PrintResults(gc);
    });
    std::vector<std::string> expect = Head;
    for (const std::string& l :
         {std::string("  PHASE L4 AMBIGUITIES (REAL VALUES):"), Dashes("  ", 35),
          std::string("    Number of all ambiguities:          0"), std::string(""),
          std::string("    ID     PRN        START_EPOCH              END_EPOCH                     L4 AMBIGUITY[m]  "
                      "     #OBS/AMBIG"),
          Dashes("   ", 106), Dashes("   ", 106), std::string(""), std::string("")})
        expect.push_back(l);
    EXPECT_EQ(c.out, Join(expect));
}

}  // namespace
