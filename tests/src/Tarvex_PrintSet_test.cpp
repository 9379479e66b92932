/*
 * Checks the settings page that PrintSet writes to standard output before processing. A helper
 * builds a run with typical settings, lets the test adjust them, prints the page and then writes
 * one more number to expose the number format left on the stream. One test compares the entire
 * default page, another looks for single lines under changed settings, and the last checks the
 * progress message on standard error. What the page shows depends on flags as well as on the
 * stored names and values, so both have to be set together.
 */
#include "src/Tarvex_PrintSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <regex>
#include <string>

#include "src/CombinationStepsSupport.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// The settings of a run with an observation file, a GPS navigation file and code observations, whose
// receiver DCBs became unknowns; `change` adjusts them before the printout. After it a long double of 2.5
// is written, to show the stream state the printout leaves.
Captured Print(const std::function<void(TarvexC&, RINEXHeader&)>& change) {
    // The run is created inside the captured call, so each printout starts from fresh settings.
    return RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        A::rnxfile(gc) = "data/cn000740.15o";
        A::gnavfile(gc) = "brdc0740.15n";
        A::isRnx(gc) = A::isGPSnav(gc) = A::isGPS(gc) = true;
        A::ifCodeObs(gc) = true;
        // With code observations on, these two give "P1-C1 P4->[P2-C1]"; clearing iPC1 leaves only
        // the second part.
        R::iPC1(run.rnxh) = R::iPC4(run.rnxh) = true;
        A::ifEstREC(gc) = A::isxP1C1(gc) = A::isxP2C1(gc) = true;
        // Runs after the common settings, so a test can switch any of them off again.
        change(gc, run.rnxh);
        PrintSet(gc);
        // The format shows in the digits: 2.5 means one decimal is in force, 2.500 means three.
        std::cout << 2.5L;
    });
}

TEST(PrintSet, DefaultSettings) {
    Captured c = Print([](TarvexC&, RINEXHeader&) {});
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, "");
    // The run date is the local time now.
    const std::regex date("DATE: [0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}:[0-9]{2}\n");
    std::smatch m;
    // The match refers into c.out, which must stay unchanged while m is used. Without a match the
    // positions below would be meaningless, so the test stops here.
    ASSERT_TRUE(std::regex_search(c.out, m, date)) << c.out;
    // The changing date is replaced by a fixed mark so that the rest of the page can be compared
    // exactly.
    const std::string out =
        c.out.substr(0, m.position(0)) + "DATE: <now>\n" + c.out.substr(m.position(0) + m.length(0));
    // Inputs without a flag show as "---". The elevation limit appears twice, and only the second
    // line says where the value comes from. The navigation file alone makes the DCB source
    // "Navigation time group delay".
    EXPECT_EQ(out, std::string(120, '_') + "\n" +
                       "          PROGRAM:               Tarvo                                      CODE AND "
                       "PHASE BASED "
                       "IONOSPHERE DELAY\n"
                       "          RELEASE:               20 JUL 2012                                         "
                       "  DATE: <now>\n" +
                       std::string(120, '=') + "\n\n\n" +
                       "INPUT DATA (FILE NAMES):\n"
                       "------------------------\n\n"
                       "  Apriori coordinate file             :  ---\n"
                       "  Observation (RINEX) file            : data/cn000740.15o\n"
                       "  Clock correction file               :  ---\n"
                       "  GPS broadcast navigation file       : brdc0740.15n\n"
                       "  GLONASS broadcast navigation file   :  ---\n"
                       "  GPS precise ephemeris file          :  ---\n"
                       "  GLONASS precise ephemeris file      :  ---\n"
                       "  GLONASS frequency channel file      :  ---\n"
                       "  Differential code bias file (P1P2)  :  ---\n"
                       "  Differential code bias file (P1C1)  :  ---\n"
                       "  Differential code bias file (P2C2)  :  ---\n"
                       "  Receiver code tracking type file    :  ---\n"
                       "  Multipath on P1/C1 file             :  ---\n"
                       "  Multipath on P2 file                :  ---\n"
                       "\n\n"
                       "PROCESSING SETTINGS USED:\n"
                       "-------------------------\n\n"
                       "  Minimum elevation angle             : 5.0\n"
                       "  Observations used in processing     :\n"
                       "                Code observations     : P1-C1 P4->[P2-C1]\n"
                       "               Phase observations     :  ---\n"
                       "  Minimum elevation angle             : 5.0 [DEFAULT VALUE]\n"
                       "  Differential code biases            : Navigation time group delay\n"
                       "  Observation weighting               :  ---\n"
                       "  Blunder detection in observations   : \n"
                       "      Misclosure vector f [threshold] : NO\n"
                       "      Correction vector v [threshold] :\n"
                       "        Code observations             : NO\n"
                       "        Phase observations L4         : NO\n"
                       "  Unknowns determined in processing   :\n"
                       "      Receiver DCB values             : P1-C1 P2-C1\n"
                       "      GPS DCB values                  :  ---\n"
                       "      GLONASS DCB values              :  ---\n"
                       "      Ionospheric delay values        :  ---\n"
                       "      Ionospheric gradients           :  ---\n"
                       "      Ionospheric time interval       :  ---\n"
                       "\n\n"
                       "2.5");  // fixed-point with the last decimals stays in force
}

TEST(PrintSet, SettingVariants) {
    // Each case changes the common settings in one respect or a few and names the lines that must
    // follow from it.
    struct Case {
        const char* what;
        std::function<void(TarvexC&, RINEXHeader&)> change;
        std::vector<std::string> lines;  // each must appear as a whole line
        std::string after;               // the 2.5 written after the printout
    } cases[] = {
        {"manual elevation mask",
         [](TarvexC& gc, RINEXHeader&) {
             A::MinElevation(gc) = 7.5;
             // The flag changes only the tag on the second elevation line, from [DEFAULT VALUE] to
             // [MANUALLY SET].
             A::isMinElev(gc) = true;
         },
         {"  Minimum elevation angle             : 7.5",
          "  Minimum elevation angle             : 7.5 [MANUALLY SET]"},
         "2.5"},
        {"misclosure thresholds in width 6",
         [](TarvexC& gc, RINEXHeader&) {
             A::isMaxfDiff(gc) = true;
             A::MaxfDiff(gc) = 5;
             // The code threshold is left alone, so the expected 20.000 m is its default; 5 m is
             // padded to " 5.000" to fill the width.
             A::isThresBlunder(gc) = true;
             A::isThresBlunderL4(gc) = true;
             A::ThresBlunderL4(gc) = 50;
             A::ifEstION(gc) = true;
             // The interval is printed with whatever decimals were set last. The thresholds switch
             // to three, which gives 3600.000 here and leaves 2.500 behind.
             A::IonoInterval(gc) = 3600;
         },
         {"      Misclosure vector f [threshold] : YES [ 5.000 m]",
          "        Code observations             : YES [20.000 m]",
          "        Phase observations L4         : YES [50.000 m]",
          "      Ionospheric delay values        : YES",
          "      Ionospheric time interval       : 3600.000 s"},
         "2.500"},
        {"interval with the decimals of the elevation lines",
         [](TarvexC& gc, RINEXHeader&) {
             A::ifEstION(gc) = A::ifEstIGrad(gc) = true;
             // No threshold is printed in this case, so the single decimal of the elevation lines
             // is still in force and the same interval reads 3600.0.
             A::IonoInterval(gc) = 3600;
         },
         {"      Ionospheric gradients           : YES", "      Ionospheric time interval       : 3600.0 s"},
         "2.5"},
        {"P2 multipath alone, DCB file with the navigation file, weighting, phase, satellites",
         [](TarvexC& gc, RINEXHeader& h) {
             A::mp2file(gc) = "mp2.txt";
             A::isMP2(gc) = true;
             A::dcbp2c2file(gc) = "P2C2.DCB";
             // The navigation file is still set, but the DCB file takes precedence in the line on
             // code biases.
             A::isP2C2(gc) = true;
             A::obsP(gc) = 1;
             A::ifPhaseObs(gc) = true;
             R::iPC1(h) = false;
             // isxP1C1 and isxP2C1 stay true, yet the receiver line must fall back to "---".
             A::ifEstREC(gc) = false;
             A::ifEstGPS(gc) = A::ifEstGLN(gc) = true;
         },
         {"  Multipath on P1/C1 file             :  ---", "  Multipath on P2 file                : mp2.txt",
          "  Differential code bias file (P2C2)  : P2C2.DCB",
          "  Differential code biases            : DCB values provided by CODE",
          "  Observation weighting               : COS(Z) model",
          "                Code observations     : P4->[P2-C1]",
          "               Phase observations     : L4->[L1-L2]",
          "      Receiver DCB values             :  ---", "      GPS DCB values                  : YES",
          "      GLONASS DCB values              : YES"},
         "2.5"},
        {"replaced broadcast file and no navigation file at all",
         [](TarvexC& gc, RINEXHeader&) {
             // The file name stays filled in, so this shows that the flag decides. With no
             // navigation file and no DCB file, the bias source becomes "---" too.
             A::isGPSnav(gc) = false;
             A::gsp3file(gc) = "igs18360.sp3";
             A::isGpEph(gc) = true;
             // P2-C1 is then the only receiver DCB listed.
             A::isxP1C1(gc) = false;
         },
         {"  GPS broadcast navigation file       :  ---",
          "  GPS precise ephemeris file          : igs18360.sp3",
          "  Differential code biases            :  ---", "      Receiver DCB values             : P2-C1"},
         "2.5"},
    };
    for (const Case& k : cases) {
        Captured c = Print(k.change);
        EXPECT_EQ(c.status, 0) << k.what;
        // The newlines on both sides force a match of the whole line; otherwise the plain
        // elevation line would also be found inside the one tagged [MANUALLY SET].
        for (const std::string& l : k.lines)
            EXPECT_NE(c.out.find("\n" + l + "\n"), std::string::npos) << k.what << ": " << l;
        // The first newline ends the last settings line and the other two are the empty lines that
        // close the page; the extra number must follow directly.
        const std::string tail = "\n\n\n" + k.after;
        EXPECT_EQ(c.out.substr(c.out.size() - tail.size()), tail) << k.what;
    }
}

TEST(PrintSet, ProgressLine) {
    Captured c = Print([](TarvexC& gc, RINEXHeader&) { A::verbose(gc) = true; });
    // Compared for equality, so the progress message must be the only text on standard error;
    // without verbose that stream stays empty, as the default test checks.
    EXPECT_EQ(c.err, "Tarvo::PrintSet(): PRINTING PROCESSING SETTINGS!\n");
}

}  // namespace
