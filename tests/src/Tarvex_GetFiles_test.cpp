/*
 * Drives the command-line parser and the argument checks that follow it, then compares the
 * resulting settings and the exact text on standard error. Parse turns a list of words into argc
 * and argv for ParseArgumetns; CheckArgumetns then works on the same TarvexC, so parsing has to
 * come first. Fields are read through TarvexCTestAccess, aliased as A. Code that may end the
 * process or print runs inside RunCaptured, in a child whose changes to memory do not come back.
 * Tests therefore send state out through the exit status, or repeat the call in the parent once
 * the child has ended well. The last tests start the built program on real files and are skipped
 * when TARVO_EXE is not defined.
 */
#include "src/Tarvex_GetFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TarvoRun.h"
#include "src/TarvexCTestAccess.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using A = TarvexCTestAccess;

// The program name goes in at index 0, as main would receive it, so the first real argument is
// argv[1]. The pointers are collected after that insert, because an insert can move the strings.
// They point into the by-value args and die when Parse returns.
void Parse(TarvexC& gc, std::vector<std::string> args) {
    args.insert(args.begin(), "tarvo");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    ParseArgumetns(gc, static_cast<int>(argv.size()), argv.data());
}

// Builds the whole block as printed, including the blank before the last two line ends. Many tests
// compare all of standard error with such strings joined in order, so a changed space or a missing
// newline in the program fails them.
std::string Warning(const std::string& msg) {
    return "\n#### Tarvo: Warning -> " + msg + " ####\n     Continuing Tarvo ... \n\n";
}
// Same idea for the fatal form. The tests that expect it also expect exit status 1.
std::string Error(const std::string& msg) {
    return "\n**** Tarvo: Error -> " + msg + " ****\n     Exiting Tarvo ... \n\n";
}

// Runs the command line in a child and reports how it ended.
Captured ParseCaptured(const std::vector<std::string>& args) {
    // The run object is built inside the child, so an error that exits there ends the child and
    // not the test program.
    return RunCaptured([&] {
        TarvexRun run;
        Parse(run.gc, args);
    });
}

// A file key and its name form one word: "-cb1p1p2.dcb" is key -cb1 with the name p1p2.dcb.
// Two-letter keys are given here wholly in lower or wholly in upper case, while the selector
// behind -e or -gp may differ in case from what precedes it, as in "-eGgps.n" and "-GPeeph.gp".
TEST(ParseArgumetns, FileKeysAndTheirCases) {
    TarvexRun run;
    TarvexC& gc = run.gc;
    Parse(gc, {"-RobsA.15o", "-CFclk.txt", "-eGgps.n", "-Egeph.n", "-ERgln.g", "-esg.sp3", "-ELr.sp3",
               "-cb1p1p2.dcb", "-CB2p1c1.dcb", "-cb3p2c2.dcb", "-mp1m1.txt", "-MP2m2.txt", "-ctrec.lst",
               "-GFch.txt", "-acsta.crd", "-gpIion.gp", "-GPeeph.gp", "-gpddcb.gp", "-fpres.bin", "-robs.15o"});
    EXPECT_EQ(A::rnxfile(gc), "obs.15o");  // the last of a repeated key holds
    EXPECT_TRUE(A::isRnx(gc));
    EXPECT_EQ(A::clkfile(gc), "clk.txt");
    EXPECT_TRUE(A::isClkFile(gc));
    EXPECT_EQ(A::gnavfile(gc), "eph.n");
    EXPECT_TRUE(A::isGPSnav(gc));
    EXPECT_EQ(A::rnavfile(gc), "gln.g");
    EXPECT_TRUE(A::isGLNnav(gc));
    EXPECT_EQ(A::gsp3file(gc), "g.sp3");
    EXPECT_TRUE(A::isGpEph(gc));
    EXPECT_EQ(A::rsp3file(gc), "r.sp3");
    EXPECT_TRUE(A::isRpEph(gc));
    EXPECT_EQ(A::dcbp1p2file(gc), "p1p2.dcb");
    EXPECT_EQ(A::dcbp1c1file(gc), "p1c1.dcb");
    EXPECT_EQ(A::dcbp2c2file(gc), "p2c2.dcb");
    EXPECT_TRUE(A::isP1P2(gc) && A::isP1C1(gc) && A::isP2C2(gc));
    EXPECT_EQ(A::mp1file(gc), "m1.txt");
    EXPECT_EQ(A::mp2file(gc), "m2.txt");
    EXPECT_TRUE(A::isMP1(gc) && A::isMP2(gc));
    EXPECT_EQ(A::rctrackfile(gc), "rec.lst");
    EXPECT_TRUE(A::isRCodTrc(gc));
    EXPECT_EQ(A::glnfreqch(gc), "ch.txt");
    EXPECT_TRUE(A::isGLNfrch(gc));
    EXPECT_EQ(A::aprcrdfile(gc), "sta.crd");
    EXPECT_TRUE(A::isAprCrd(gc));
    EXPECT_EQ(A::gnuplotIon(gc), "ion.gp");
    EXPECT_EQ(A::gnuplotIonEph(gc), "eph.gp");
    EXPECT_EQ(A::gnuplotDCB(gc), "dcb.gp");
    EXPECT_TRUE(A::isGNUPlotIon(gc) && A::isGNUPlotIonEph(gc) && A::isGNUPlotDCB(gc));
    EXPECT_EQ(A::resfile(gc), "res.bin");
    EXPECT_TRUE(A::ifPrintRes(gc));
    // Several keys above start with c, and iCout is what a word starting with -c sets when no
    // two-letter key matches. It stays false here, which shows that the longer keys are tried
    // first and end the matching.
    EXPECT_FALSE(A::iCout(gc));
    EXPECT_FALSE(A::verbose(gc));
}

// Neither "-Cf" nor "-cB" matches its two-letter key, so both words are taken as the one-letter
// key c. The rest of the word is dropped: no clock file name is stored and no DCB flag is set.
TEST(ParseArgumetns, MixedCaseTwoLetterKeysFallThrough) {
    TarvexRun run;
    Parse(run.gc, {"-Cfclk.txt", "-cB1x.dcb"});
    EXPECT_TRUE(A::iCout(run.gc));
    EXPECT_FALSE(A::isClkFile(run.gc));
    EXPECT_TRUE(A::clkfile(run.gc).empty());
    EXPECT_FALSE(A::isP1P2(run.gc));
}

TEST(ParseArgumetns, EmptyAndLongFileNames) {
    TarvexRun run;
    const std::string longName(400, 'x');
    // The output name is one character longer than the input name and differs in its last letter,
    // so a cut at 400 characters would show. The bare "-r" still raises its flag with an empty
    // name; it is CheckArgumetns that later treats this as no file.
    Parse(run.gc, {"-r", "-es" + longName, "-fp" + longName + "r"});
    EXPECT_TRUE(A::isRnx(run.gc));
    EXPECT_EQ(A::rnxfile(run.gc), "");
    // Names are kept whole, inputs and outputs alike.
    EXPECT_EQ(A::gsp3file(run.gc), longName);
    EXPECT_EQ(A::resfile(run.gc), longName + "r");
}

TEST(ParseArgumetns, SelectorErrors) {
    struct Case {
        const char* arg;
        const char* msg;
    };
    // A missing selector is refused like a wrong one: "-e" gives the same message as "-exfile",
    // and "-CB" the same as "-cb4file". The weighting word has to be all lower or all upper case,
    // so "-pCosZ" is refused although "-pcosz" and "-PCOSZ" are accepted in NumericSettings.
    const Case cases[] = {
        {"-exfile", "EPHEMERIS FILE NOT SET CORRECTLY [ use -e[g|r|s|l]FILENAME ]!"},
        {"-e", "EPHEMERIS FILE NOT SET CORRECTLY [ use -e[g|r|s|l]FILENAME ]!"},
        {"-cb4file", "DIFFERENTIAL CODE BIAS (DCB) FILE NOT SET CORRECTLY [ use -cb[1|2|3]FILENAME ]!"},
        {"-CB", "DIFFERENTIAL CODE BIAS (DCB) FILE NOT SET CORRECTLY [ use -cb[1|2|3]FILENAME ]!"},
        {"-mp3file", "MULTIPATH FILE NOT SET CORRECTLY [ use -mp[1|2]FILENAME ]!"},
        {"-gpxfile", "GNUPLOT FILE NOT SET CORRECTLY [ use -gp[i,e,d]FILENAME ]!"},
        {"-pCosZ", "WEIGHTING OF OBSERVATIONS NOT SET CORRECTLY [ use -p[COSZ] ]!"},
    };
    // A selector error ends the process with status 1, so every case needs a child of its own.
    for (const auto& c : cases) {
        // The arguments after the bad one are not read: no warning for the plain word behind it.
        Captured r = ParseCaptured({"-robs.15o", c.arg, "plain"});
        EXPECT_EQ(r.status, 1) << c.arg;
        EXPECT_EQ(r.out, "") << c.arg;
        EXPECT_EQ(r.err, Error(c.msg)) << c.arg;
    }
}

TEST(ParseArgumetns, WarningsGoOn) {
    Captured r = RunCaptured([] {
        TarvexRun run;
        Parse(run.gc, {"-", "-q", "obs.15o", "", "-rlast.15o"});
        // The parsed fields exist only in the child, so a wrong value is turned into exit status
        // 2. That is distinct from the 1 of a fatal error and the 0 of a normal end.
        if (A::rnxfile(run.gc) != "last.15o" || A::verbose(run.gc)) std::exit(2);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Words with a dash but no known key, "-" included, are reported as unknown; words without a
    // dash, even the empty one, are reported as lacking a parameter. The empty word leaves nothing
    // after the arrow, so the expected text keeps the blank there. Parsing goes on through all
    // four and still takes the -r at the end.
    EXPECT_EQ(r.err, Warning("UNKNOWN PARAMETHER: -") + Warning("UNKNOWN PARAMETHER: -q") +
                         Warning(" - PARAMETHER MANDATORY -> obs.15o") + Warning(" - PARAMETHER MANDATORY -> "));
}

TEST(ParseArgumetns, PlainWordWithVAsSecondCharacterTurnsOnVerbose) {
    TarvexRun run;
    Captured r = RunCaptured([&] {
        Parse(run.gc, {"/var/obs.15o"});
        if (!A::verbose(run.gc)) std::exit(2);
    });
    EXPECT_EQ(r.status, 0);
    // Both texts are searched for and not compared as a whole, so this test leaves their order and
    // the rest of the output open.
    EXPECT_NE(r.err.find(" - PARAMETHER MANDATORY -> /var/obs.15o"), std::string::npos);
    EXPECT_NE(r.err.find("CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION"), std::string::npos);
}

TEST(ParseArgumetns, NumericSettings) {
    TarvexRun run;
    TarvexC& gc = run.gc;
    Parse(gc, {"-me10.1", "-bt3.5", "-bl0.4", "-ft7", "-mi25", "-mt0.0001", "-ii00:30:00", "-pcosz"});
    // Settings are parsed in double precision, not through single precision.
    EXPECT_EQ(A::MinElevation(gc), 10.1);
    EXPECT_TRUE(A::isMinElev(gc));
    EXPECT_EQ(A::ThresBlunder(gc), 3.5L);
    EXPECT_TRUE(A::isThresBlunder(gc));
    // The expected value is the double 0.4 widened to long double. The literal 0.4L would be a
    // different number where long double is wider than double, as 0.4 has no exact binary form.
    // 3.5 and 7 are exact in either type, so plain L literals do for them.
    EXPECT_EQ(A::ThresBlunderL4(gc), static_cast<long double>(0.4));
    EXPECT_TRUE(A::isThresBlunderL4(gc));
    EXPECT_EQ(A::MaxfDiff(gc), 7.0L);
    EXPECT_TRUE(A::isMaxfDiff(gc));
    EXPECT_EQ(A::MaxfDiffP1C1(gc), 50.0L / 3.0L);  // not changed by -ft
    EXPECT_EQ(A::MaxIter(gc), 25);
    EXPECT_EQ(A::IterThres(gc), 0.0001);
    // The interval is held in seconds: 00:30:00 gives 30 * 60 = 1800. Fractions of a second are
    // kept, as the 30.5 of the second run shows.
    EXPECT_EQ(A::IonoInterval(gc), 1800.0L);
    EXPECT_EQ(A::obsP(gc), 1);

    TarvexRun run2;
    Parse(run2.gc, {"-ii00:00:30.5", "-PCOSZ"});
    EXPECT_EQ(A::IonoInterval(run2.gc), 30.5L);
    EXPECT_EQ(A::obsP(run2.gc), 1);
    // The is... flags tell that a setting was given on the command line. Without -ft this one
    // stays false.
    EXPECT_FALSE(A::isMaxfDiff(run2.gc));
}

TEST(ParseArgumetns, ObservationTypes) {
    struct Case {
        std::vector<std::string> args;
        bool code, phase, warns;
    };
    // An unknown type such as "-lgps" selects both code and phase, with a warning, when nothing
    // was chosen before it. After "-lcode" it changes nothing and stays silent. The first case
    // passes no arguments, so the parser sees just the program name and leaves both types off.
    const Case cases[] = {
        {{}, false, false, false},
        {{"-lcode", "-lPHASE"}, true, true, false},
        {{"-LCode"}, true, false, false},
        {{"-lPhase"}, false, true, false},
        {{"-lgps"}, true, true, true},
        {{"-lcode", "-lgps"}, true, false, false},  // a type already chosen counts
    };
    for (const auto& c : cases) {
        Captured r = RunCaptured([&] {
            TarvexRun run;
            Parse(run.gc, c.args);
            // Packs the two flags into the exit status: code adds 2 and phase adds 4, so both give
            // 6 and neither gives 0. The value 1 is never produced here and remains the sign of a
            // fatal error.
            std::exit((A::ifCodeObs(run.gc) ? 2 : 0) + (A::ifPhaseObs(run.gc) ? 4 : 0));
        });
        EXPECT_EQ(r.status, (c.code ? 2 : 0) + (c.phase ? 4 : 0));
        EXPECT_EQ(r.err, c.warns ? Warning("TYPE OF OBSERVATIONS NOT USED CORRECTLY [ use -l[CODE|PHASE] ]: "
                                           "USING ALL OBSERVATIONS!")
                                 : "");
    }
}

TEST(ParseArgumetns, EstimationKeywords) {
    struct Case {
        std::vector<std::string> args;
        bool rec, gps, gln, ion, ioneph, igrad;
    };
    // Keywords are found anywhere in the word, with or without commas: "-xrecion" sets the
    // receiver and ionosphere unknowns. IONEPH contains ION and so sets both of those flags,
    // whereas IGRAD sets only the gradients. Repeated -x keys add up, as "-xREC" with "-xgln"
    // shows, and a word with no keyword leaves every flag off.
    const Case cases[] = {
        {{"-xIONEPH"}, false, false, false, true, true, false},
        {{"-xIGRAD"}, false, false, false, false, false, true},
        {{"-xGPS,GLN,ION"}, false, true, true, true, false, false},
        {{"-xrecion"}, true, false, false, true, false, false},
        {{"-xREC", "-xgln"}, true, false, true, false, false, false},
        {{"-xnothing"}, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        TarvexRun run;
        Parse(run.gc, c.args);
        EXPECT_EQ(A::ifEstREC(run.gc), c.rec) << c.args[0];
        EXPECT_EQ(A::ifEstGPS(run.gc), c.gps) << c.args[0];
        EXPECT_EQ(A::ifEstGLN(run.gc), c.gln) << c.args[0];
        EXPECT_EQ(A::ifEstION(run.gc), c.ion) << c.args[0];
        EXPECT_EQ(A::ifEstIONEph(run.gc), c.ioneph) << c.args[0];
        EXPECT_EQ(A::ifEstIGrad(run.gc), c.igrad) << c.args[0];
    }
}

TEST(ParseArgumetns, ProgressLines) {
    // -v comes near the end on purpose: the settings before it must be reported as well as the -ft
    // after it. The -mp2 key has no line of its own in the expected text.
    Captured r = ParseCaptured({"-rSITE0010.08O", "-xRECIONEPH", "-ii01:00:00", "-me10.1", "-lcode", "-mp2m2.txt",
                                "-pCOSZ", "-mi5", "-mt0.005", "-v", "-ft7.25"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Progress goes to standard error, which leaves standard output empty. Values are printed as
    // parsed and converted, so 01:00:00 appears as 3600 s, and the words REC and IONEPH appear as
    // three unknowns because IONEPH also switches on ION.
    EXPECT_EQ(r.err,
              "\nTarvo: ***** CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION *****\n"
              "Tarvo::GetFiles(): PARSING INPUT PARAMETERS!\n"
              "Tarvo::GetFiles():         RINEX file name: SITE0010.08O!\n"
              "Tarvo::GetFiles():         Unknowns set:  REC-DCB ION-Delay[Linear] ION-Delay[Epoch]\n"
              "Tarvo::GetFiles():         Ionospheric delay estimation time interval: 3600 s!\n"
              "Tarvo::GetFiles():         Minimum elevation angle: 10.1!\n"
              "Tarvo::GetFiles():         Type of observations used in processing:  CODE\n"
              "Tarvo::GetFiles():         Weighting of observations: YES (COS(Z) model)!\n"
              "Tarvo::GetFiles():         Maximum number of iteration: 5!\n"
              "Tarvo::GetFiles():         Iteration process threshold: 0.005!\n"
              "Tarvo::GetFiles():         Threshold for blunder detection (misclosure vector f): 7.25!\n");
}

// ---- argument checks ----

// The command line `args` completed with an observation type and an ionosphere interval, which every run
// needs; the cases without them are the checks' own.
void ParseRunnable(TarvexC& gc, std::vector<std::string> args) {
    args.push_back("-lcode");
    // These two are appended after the caller's own arguments. A test that supplies its own -ii,
    // or needs a line without -l or -ii, calls Parse directly instead. A caller's "-lphase" is
    // kept, and together with this "-lcode" it gives a run with both types.
    args.push_back("-ii01:00:00");
    Parse(gc, args);
}

// Supplies the files for the argument checks. dir has to stay the first member: members are
// initialised in the order of declaration, and the others are built from it. The contents are a
// dummy line because the checks ask whether a file can be opened, not whether its format is right.
struct CheckRun {
    TempDir dir;
    std::string obs = dir.write("obs.15o", "x\n");
    std::string nav = dir.write("gps.15n", "x\n");
    std::string gnav = dir.write("gln.15g", "x\n");
    std::string sp3 = dir.write("g.sp3", "x\n");
    std::string rsp3 = dir.write("r.sp3", "x\n");
    std::string any = dir.write("any.txt", "x\n");
    // Only a path is formed here. No file is created under it, so opening it fails.
    std::string missing = dir.file("missing.txt");
};

// Parses and checks in one child, for tests that need just the exit status and the printed text.
// The run object is lost with the child.
Captured CheckCaptured(const std::vector<std::string>& args) {
    return RunCaptured([&] {
        TarvexRun run;
        ParseRunnable(run.gc, args);
        CheckArgumetns(run.gc);
    });
}

TEST(CheckArgumetns, FatalFiles) {
    CheckRun f;
    const std::string r = "-r" + f.obs, eg = "-eg" + f.nav, m = f.missing;
    struct Case {
        std::vector<std::string> args;
        const char* msg;
    };
    // The order of the checks shows in the cases. With no arguments both the observation and the
    // ephemeris file are missing, and the first is what gets reported. The DCB and frequency
    // channel cases carry a readable -eg so that they get past the ephemeris check. A directory
    // given to -r is refused like a missing file, and a key without a name counts as no file set.
    const Case cases[] = {
        {{}, "NO RINEX (OBSERVATION) FILE SET!"},
        {{"-r", eg}, "NO RINEX (OBSERVATION) FILE SET!"},
        {{"-r" + m, eg}, "RINEX (OBSERVATION) FILE CAN NOT BE OPENED!"},
        {{"-r" + f.dir.path(), eg}, "RINEX (OBSERVATION) FILE CAN NOT BE OPENED!"},
        {{r}, "NO EPHEMERIS FILE SET!"},
        {{r, "-eg"}, "NO EPHEMERIS FILE SET!"},
        {{r, "-eg" + m}, "GPS NAVIGATION FILE CAN NOT BE OPENED!"},
        {{r, "-er" + m}, "GLONAS NAVIGATION FILE CAN NOT BE OPENED!"},
        {{r, "-es" + m}, "GPS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!"},
        {{r, "-el" + m}, "GLONASS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!"},
        {{r, eg, "-cb1" + m}, "DCB FILE - P1P2 CAN NOT BE OPENED!"},
        {{r, eg, "-cb2" + m}, "DCB FILE - P1C1 CAN NOT BE OPENED!"},
        {{r, eg, "-cb3" + m}, "DCB FILE - P2C2 CAN NOT BE OPENED!"},
        {{r, eg, "-gf" + m}, "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!"},
    };
    for (const auto& c : cases) {
        Captured res = CheckCaptured(c.args);
        EXPECT_EQ(res.status, 1) << c.msg;
        EXPECT_EQ(res.out, "") << c.msg;
        // Unknowns are checked after the files: an error comes before any warning about them.
        EXPECT_EQ(res.err, Error(c.msg)) << c.msg;
    }
}

TEST(CheckArgumetns, OptionalFilesDroppedWithWarnings) {
    CheckRun f;
    const std::string m = f.missing;
    Captured r = RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        ParseRunnable(gc, {"-r" + f.obs, "-eg" + f.nav, "-cf" + m, "-mp1" + m, "-mp2" + m, "-ac" + m, "-xION", "-ct" + m});
        CheckArgumetns(gc);
        // An optional file that cannot be opened has its flag cleared and the run goes on. The -ct
        // flag is different: it stays set and adds no warning at this stage. With just a GPS
        // navigation file, GPS is in use and GLONASS is not, and -xION gives two ionosphere
        // unknowns.
        const bool ok = !A::isClkFile(gc) && !A::isMP1(gc) && !A::isMP2(gc) && !A::isAprCrd(gc) && A::isGPS(gc) &&
                        !A::isGLN(gc) && A::isGPSnav(gc) && A::NIonUnkT(gc) == 2 && A::isRCodTrc(gc);
        std::exit(ok ? 0 : 2);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Warning("CLOCK CORRECTION FILE CAN NOT BE OPENED!") +
                         Warning("MULTIPATH FILE (P1) CAN NOT BE OPENED!") +
                         Warning("MULTIPATH FILE (P2) CAN NOT BE OPENED!") +
                         Warning("APRIORI COORDINATE FILE CAN NOT BE OPENED - USING RINEX VALUES!"));
}

TEST(CheckArgumetns, ReadableOptionalFilesKept) {
    CheckRun f;
    TarvexRun run;
    TarvexC& gc = run.gc;
    ParseRunnable(gc, {"-r" + f.obs, "-er" + f.gnav, "-cf" + f.any, "-mp1" + f.any, "-mp2" + f.any, "-ac" + f.any,
               "-cb1" + f.any, "-cb2" + f.any, "-cb3" + f.any, "-gf" + f.any, "-xGLN"});
    // The checks change gc, but here they do so in the child's copy. The child shows first that
    // they neither exit nor print; the same call in the parent then starts from the untouched
    // parse result and leaves the flags to be read.
    Captured r = RunCaptured([&] { CheckArgumetns(gc); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    CheckArgumetns(gc);
    EXPECT_TRUE(A::isClkFile(gc) && A::isMP1(gc) && A::isMP2(gc) && A::isAprCrd(gc) && A::isGLNfrch(gc));
    EXPECT_TRUE(A::isGLN(gc));
    EXPECT_FALSE(A::isGPS(gc));
    EXPECT_TRUE(A::ifEstGLN(gc));
    EXPECT_FALSE(A::ifEstREC(gc));  // a GLONASS satellite DCB is an unknown: no fallback to the receiver
}

TEST(CheckArgumetns, KeyWithoutNameIsNotAFile) {
    CheckRun f;
    TarvexRun run;
    TarvexC& gc = run.gc;
    ParseRunnable(gc, {"-r" + f.obs, "-es" + f.sp3, "-eg", "-cf", "-mp1", "-ac", "-cb2", "-gf", "-xGPS", "-fp",
                       "-gpi", "-gpe", "-gpd"});
    Captured r = RunCaptured([&] { CheckArgumetns(gc); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    CheckArgumetns(gc);
    // The parser raises these flags even for an empty name, and the checks lower them again
    // without a word, which is why standard error is empty above.
    EXPECT_FALSE(A::isGPSnav(gc) || A::isClkFile(gc) || A::isMP1(gc) || A::isAprCrd(gc) || A::isP1C1(gc) ||
                 A::isGLNfrch(gc));
    // Output keys without a name write nothing.
    EXPECT_FALSE(A::ifPrintRes(gc) || A::isGNUPlotIon(gc) || A::isGNUPlotIonEph(gc) || A::isGNUPlotDCB(gc));
    // The unnamed -eg does not take GPS away, because -es supplies the orbits. It also brings no
    // warning about two GPS sources, since an unnamed key is not a file.
    EXPECT_TRUE(A::isGpEph(gc) && A::isGPS(gc));
}

TEST(CheckArgumetns, PreciseOrbitsReplaceBroadcast) {
    CheckRun f;
    TarvexRun run;
    TarvexC& gc = run.gc;
    ParseRunnable(gc, {"-r" + f.obs, "-eg" + f.nav, "-es" + f.sp3, "-er" + f.gnav, "-el" + f.rsp3, "-xGPS"});
    Captured r = RunCaptured([&] { CheckArgumetns(gc); });
    EXPECT_EQ(r.status, 0);
    // The choice is made for each system separately, GPS first. The broadcast flag is cleared and
    // the precise one kept, so the system itself remains in use.
    EXPECT_EQ(r.err, Warning("BOTH PRECISE EPHEMERIS AND NAVIGATION FILES FOR GPS SET -> USING ONLY PRECISE "
                             "EPHEMERIS FILE!") +
                         Warning("BOTH PRECISE EPHEMERIS AND NAVIGATION FILES FOR GLONASS SET -> USING ONLY "
                                 "PRECISE EPHEMERIS FILE!"));
    CheckArgumetns(gc);
    EXPECT_FALSE(A::isGPSnav(gc));
    EXPECT_FALSE(A::isGLNnav(gc));
    EXPECT_TRUE(A::isGpEph(gc) && A::isRpEph(gc) && A::isGPS(gc) && A::isGLN(gc));
}

TEST(CheckArgumetns, ChoiceOfUnknowns) {
    CheckRun f;
    const std::string r = "-r" + f.obs, eg = "-eg" + f.nav, el = "-el" + f.rsp3;
    const std::string noUnk = Warning("NO UNKNOWNS SET: ESTIMATION OF ONLY RECEIVER DCB VALUES!");
    struct Case {
        std::vector<std::string> args;
        bool rec, gps, gln, ion, igrad;
        int nIonUnkT;
        std::string err;
    };
    // Requested unknowns are pruned first, and what is left decides the outcome. With only GLONASS
    // orbits, "-xGPS" is dropped, nothing remains, and the receiver DCBs are estimated instead,
    // hence two warnings in that order. Receiver and GPS satellite DCBs cannot be separated, so
    // "-xREC,GPS" loses the receiver. Gradients without the delay do not count as an unknown and
    // are dropped too. nIonUnkT is 0 without the ionosphere, 2 with it and 4 when gradients join
    // it.
    const Case cases[] = {
        {{r, eg}, true, false, false, false, false, 0, noUnk},
        {{r, el, "-xGPS"}, true, false, false, false, false, 0,
         Warning("GPS OBSERVATIONS NOT USED: GPS DCB VALUES NOT SET AS UNKNOWNS!") + noUnk},
        {{r, eg, "-xGLN"}, true, false, false, false, false, 0,
         Warning("GLONASS OBSERVATIONS NOT USED: GLONASS DCB VALUES NOT SET AS UNKNOWNS!") + noUnk},
        {{r, eg, "-xREC,GPS"}, false, true, false, false, false, 0,
         Warning("BOTH GPS DCB UNKNOWNS SET (RECEIVER AND SATELLITE): ESTIMATION OF RECEIVER DCB VALUES WILL NOT "
                 "BE PERFORMED (SINGULARITY)!")},
        {{r, eg, "-xIGRAD"}, true, false, false, false, false, 0,
         noUnk + Warning("NO IONOSPHERE PARAMETERS ESTIMATION (IONO GRADIENTS UNKNOWNS UNSET)!")},
        {{r, eg, "-xION"}, false, false, false, true, false, 2, ""},
        {{r, eg, "-xRECIONIGRAD"}, true, false, false, true, true, 4, ""},
    };
    for (const auto& c : cases) {
        TarvexRun run;
        TarvexC& gc = run.gc;
        ParseRunnable(gc, c.args);
        Captured res = RunCaptured([&] { CheckArgumetns(gc); });
        EXPECT_EQ(res.status, 0);
        // The full text is compared, so the order of the warnings matters, not just their
        // presence.
        EXPECT_EQ(res.err, c.err) << c.args.back();
        CheckArgumetns(gc);
        EXPECT_EQ(A::ifEstREC(gc), c.rec) << c.args.back();
        EXPECT_EQ(A::ifEstGPS(gc), c.gps) << c.args.back();
        EXPECT_EQ(A::ifEstGLN(gc), c.gln) << c.args.back();
        EXPECT_EQ(A::ifEstION(gc), c.ion) << c.args.back();
        EXPECT_EQ(A::ifEstIGrad(gc), c.igrad) << c.args.back();
        EXPECT_EQ(A::NIonUnkT(gc), c.nIonUnkT) << c.args.back();
    }
}

TEST(CheckArgumetns, ProgressLines) {
    CheckRun f;
    TarvexRun run;
    ParseRunnable(run.gc, {"-r" + f.obs, "-eg" + f.nav, "-xREC"});
    // Set after parsing and not through -v, so that the parser prints nothing and the captured
    // text below belongs to the checks alone.
    A::verbose(run.gc) = true;
    Captured r = RunCaptured([&] { CheckArgumetns(run.gc); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The lines announce the steps of the checks and not the files given: the clock, DCB,
    // coordinate and frequency channel lines appear although none of those files is on the command
    // line.
    EXPECT_EQ(r.err,
              "Tarvo::SetFiles(): CHECKING INPUT ARGUMETNS!\n"
              "Tarvo::SetFiles():         RINEX file!\n"
              "Tarvo::SetFiles():         Clock correction file!\n"
              "Tarvo::SetFiles():         Ephemeris files!\n"
              "Tarvo::SetFiles():         Differential Code Biases files!\n"
              "Tarvo::SetFiles():         A-priori coordinate file!\n"
              "Tarvo::SetFiles():         GLONASS frequency channel file!\n"
              "Tarvo::SetFiles():         Type of unknowns in estimation!!\n");
}

TEST(CheckArgumetns, RunsWithoutAResultEndAtTheChecks) {
    CheckRun f;
    const std::string r = "-r" + f.obs, eg = "-eg" + f.nav;
    Captured res = RunCaptured([&] {
        TarvexRun run;
        // Parse is used in place of ParseRunnable, which would add the missing observation type
        // and hide the error.
        Parse(run.gc, {r, eg, "-xREC"});
        CheckArgumetns(run.gc);
    });
    EXPECT_EQ(res.status, 1);
    EXPECT_EQ(res.err, Error("NO TYPE OF OBSERVATIONS SET [ use -l[CODE|PHASE] ]!"));
    // Without -ii every epoch is an interval of its own: the ionosphere is estimated at the default.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{r, eg, "-lcode", "-xREC,ION"}, {r, eg, "-lphase", "-xION", "-ii00:00:00"}}) {
        Captured ok = RunCaptured([&] {
            TarvexRun run;
            Parse(run.gc, args);
            CheckArgumetns(run.gc);
            // Both an absent -ii and an interval of zero must leave the ionosphere estimated with
            // its two unknowns. Status 3 marks a wrong state and cannot be confused with the 1 of
            // a refused run.
            if (!A::ifEstION(run.gc) || A::NIonUnkT(run.gc) != 2) std::exit(3);
        });
        EXPECT_EQ(ok.status, 0) << args[2] << ok.err;
    }
}

// ---- outputs that would overwrite a file, and settings that cannot be ----

// The end of the standard error of a run that the checks refused with `msg` (warnings may come before).
void ExpectRefused(const Captured& r, const std::string& msg, const std::string& what) {
    EXPECT_EQ(r.status, 1) << what << r.err;
    EXPECT_EQ(r.out, "") << what;
    const std::string e = Error(msg);
    // Compares the tail of the text. The size test has to come first: the sizes are unsigned, so
    // with a shorter text the subtraction would wrap to a huge position and compare would throw.
    EXPECT_TRUE(r.err.size() >= e.size() && r.err.compare(r.err.size() - e.size(), e.size(), e) == 0)
        << what << "\n"
        << r.err;
}

// The checks of a runnable command line with `args`: they let the run go on when `msg` is "", else they end it
// with `msg`.
void ExpectChecked(const std::vector<std::string>& args, const std::string& msg, const std::string& what) {
    Captured res = CheckCaptured(args);
    if (msg.empty()) {
        EXPECT_EQ(res.status, 0) << what << res.err;
        // Warnings are allowed in a run that goes on. The word searched for is part of the frame
        // of a fatal message.
        EXPECT_EQ(res.err.find("Error"), std::string::npos) << what << res.err;
    } else {
        ExpectRefused(res, msg, what);
    }
}

TEST(CheckArgumetns, OutputThatIsAnInputOrAnotherOutput) {
    CheckRun f;
    // Relative names in the cases, and the fixed names Ambiq.b and Iono.int, are resolved against
    // the working directory, so it has to be the one holding the files.
    ScopedChdir here(f.dir.path());
    // Names relative to the working directory, a link and a hard link to inputs, a link to nowhere.
    ASSERT_EQ(symlink("obs.15o", "link.15o"), 0);
    // A hard link has a path of its own and nothing to resolve, so it can be matched with gps.15n
    // only by the identity of the file, not by comparing names.
    ASSERT_EQ(link("gps.15n", "hard.15n"), 0);
    // The target does not exist, yet writing through this link would create new.bin. The case with
    // -fp and -gpe expects the two names to be seen as one file even so.
    ASSERT_EQ(symlink("new.bin", "dangling.bin"), 0);
    const std::string r = "-robs.15o", eg = "-eggps.15n";
    struct Case {
        std::vector<std::string> args;
        std::string msg;  // "": the run goes on
    };
    // Messages quote the name as typed, while the comparison is of the file it leads to. In
    // "./sub/../res.bin" neither sub nor res.bin exists, so the name has to be reduced without
    // asking the disk. Ambiq.b matters once phase is used and Iono.int once the ionosphere is
    // estimated; outside such runs those names are free for outputs.
    const Case cases[] = {
        {{r, eg, "-fpobs.15o"}, "OUTPUT FILE obs.15o OF OPTION -fp IS THE INPUT FILE OF OPTION -r!"},
        {{r, eg, "-gpd./obs.15o"}, "OUTPUT FILE ./obs.15o OF OPTION -gpd IS THE INPUT FILE OF OPTION -r!"},
        {{r, eg, "-gpi" + f.obs}, "OUTPUT FILE " + f.obs + " OF OPTION -gpi IS THE INPUT FILE OF OPTION -r!"},
        {{r, eg, "-gpelink.15o"}, "OUTPUT FILE link.15o OF OPTION -gpe IS THE INPUT FILE OF OPTION -r!"},
        {{r, eg, "-gpihard.15n"}, "OUTPUT FILE hard.15n OF OPTION -gpi IS THE INPUT FILE OF OPTION -eg!"},
        // An input that this run does not read is still the user's file.
        {{r, eg, "-esg.sp3", "-fpgps.15n"},
         "OUTPUT FILE gps.15n OF OPTION -fp IS THE INPUT FILE OF OPTION -eg!"},
        {{r, eg, "-cfmissing.txt", "-fpmissing.txt"},
         "OUTPUT FILE missing.txt OF OPTION -fp IS THE INPUT FILE OF OPTION -cf!"},
        {{r, eg, "-ctany.txt", "-gpdany.txt"},
         "OUTPUT FILE any.txt OF OPTION -gpd IS THE INPUT FILE OF OPTION -ct!"},
        {{r, eg, "-fpres.bin", "-gpi./sub/../res.bin"},
         "OUTPUT FILE ./sub/../res.bin OF OPTION -gpi IS ALSO THE OUTPUT FILE OF OPTION -fp!"},
        {{r, eg, "-gpiany.txt", "-gpdany.txt"},
         "OUTPUT FILE any.txt OF OPTION -gpd IS ALSO THE OUTPUT FILE OF OPTION -gpi!"},
        {{r, eg, "-fpdangling.bin", "-gpenew.bin"},
         "OUTPUT FILE new.bin OF OPTION -gpe IS ALSO THE OUTPUT FILE OF OPTION -fp!"},
        // The working files of the run, where it writes them.
        {{"-rAmbiq.b", eg, "-lphase"}, "AMBIGUITY FILE Ambiq.b IS THE INPUT FILE OF OPTION -r!"},
        {{r, eg, "-lphase", "-fpAmbiq.b"}, "AMBIGUITY FILE Ambiq.b IS ALSO THE OUTPUT FILE OF OPTION -fp!"},
        {{r, eg, "-xION", "-acIono.int"},
         "IONOSPHERE INTERVAL FILE Iono.int IS THE INPUT FILE OF OPTION -ac!"},
        {{r, eg, "-fpAmbiq.b", "-gpdIono.int"}, ""},  // code only, no ionosphere unknowns
        {{r, eg, "-xREC,IONEPH", "-lphase", "-fpres.bin", "-gpiion.gp", "-gpeeph.gp", "-gpddcb.gp"}, ""},
    };
    // Ambiq.b and Iono.int must exist so that the cases naming them as -r and -ac input get past
    // the test for opening. Their mere presence is no reason to refuse: the last case uses phase
    // and ionosphere and still goes on.
    f.dir.write("Ambiq.b", "x\n");
    f.dir.write("Iono.int", "x\n");
    for (const auto& c : cases) {
        const std::string what = c.args.back();
        ExpectChecked(c.args, c.msg, what);
    }
    // Nothing was written: the inputs are as they were.
    EXPECT_EQ(ReadWholeFile("obs.15o"), "x\n");
    EXPECT_EQ(ReadWholeFile("gps.15n"), "x\n");
    EXPECT_FALSE(std::filesystem::exists("new.bin"));
}

TEST(CheckArgumetns, SettingsThatCannotBe) {
    CheckRun f;
    const std::string me = "MINIMUM ELEVATION ANGLE NOT SET CORRECTLY [ use -meDEGREES, 0 <= DEGREES < 90 ]!";
    const std::string bt =
        "THRESHOLD FOR BLUNDER DETECTION (CORRECTION VECTOR V) NOT SET CORRECTLY "
        "[ use -btMETRES, 0 < METRES <= 1E4 ]!";
    const std::string bl =
        "THRESHOLD FOR BLUNDER DETECTION (CORRECTION VECTOR V - L4) NOT SET CORRECTLY "
        "[ use -blMETRES, 0 < METRES <= 1E4 ]!";
    const std::string ft =
        "THRESHOLD FOR BLUNDER DETECTION (MISCLOSURE VECTOR F) NOT SET CORRECTLY "
        "[ use -ftMETRES, 0 < METRES <= 1E4 ]!";
    const std::string mi =
        "MAXIMUM NUMBER OF ITERATION NOT SET CORRECTLY [ use -miNUMBER, 0 <= NUMBER <= 1000 ]!";
    const std::string mt = "ITERATION PROCESS THRESHOLD NOT SET CORRECTLY [ use -mtMETRES, METRES >= 0 ]!";
    const std::string ii =
        "IONOSPHERIC DELAY ESTIMATION TIME INTERVAL NOT SET CORRECTLY [ use -iiHH:MM:SS ]!";
    struct Case {
        const char* arg;
        std::string msg;  // "": accepted
    };
    // The limits are tried from both sides. Elevation takes 0 but not 90, the three blunder
    // thresholds refuse 0 but take 1e4, and iterations run from 0 to 1000 inclusive. The whole
    // word must be a plain decimal number, so trailing letters, a leading blank, hexadecimal, nan,
    // inf and overflow are refused. 10000.0000001 would round to 10000 in single precision and
    // pass; in double precision it stays above the limit. An interval needs two digits per part,
    // with minutes and seconds below 60.
    const Case cases[] = {
        {"-me95", me},
        {"-menan", me},
        {"-me1e308", me},
        {"-me90", me},  // a mask of 90 degrees leaves no observation above it
        {"-me89.99999999999999999", me},  // 90 in double precision
        {"-me-0.5", me},
        {"-me10abc", me},
        {"-me", me},
        {"-me 10", me},
        {"-meinf", me},
        {"-me0x10", me},
        {"-me0", ""},
        {"-me89.9", ""},
        {"-me89.999999", ""},  // 90 in single precision
        {"-me7.5", ""},
        {"-me1e1", ""},
        {"-bt0", bt},
        {"-bt-2", bt},
        {"-btinf", bt},
        {"-bt1e39", bt},
        {"-bt1e30", bt},
        {"-bt10000.001", bt},
        {"-bt3m", bt},
        {"-bt0.5", ""},
        {"-bt1e4", ""},
        {"-blnan", bl},
        {"-bl", bl},
        {"-bl1e5", bl},
        {"-bl.05", ""},
        {"-bl10000", ""},
        {"-ft0", ft},
        {"-ftNaN", ft},
        {"-ft3.4e38", ft},
        {"-ft10000.0000001", ft},
        {"-ft50", ""},
        {"-ft1E4", ""},
        {"-mi-1", mi},
        {"-mi1001", mi},
        {"-mi10.5", mi},
        {"-mi", mi},
        {"-mi99999999999", mi},
        {"-mi0", ""},
        {"-mi1000", ""},
        {"-mi+5", ""},
        {"-mt-0.001", mt},
        {"-mtnan", mt},
        {"-mt1e999", mt},
        {"-mt", mt},
        {"-mt0", ""},
        {"-mt1e-6", ""},
        {"-ii1:30:00", ii},
        {"-ii00:60:00", ii},
        {"-ii00:00:60", ii},
        {"-ii01:00", ii},
        {"-ii", ii},
        {"-ii01:00:00x", ii},
        {"-ii00:00:30.5", ""},
        {"-ii00:00:00", ""},
        {"-ii24:00:00.", ""},
    };
    for (const auto& c : cases) {
        // The setting comes after the observation type and interval that make the run complete.
        Captured res = RunCaptured([&] {
            TarvexRun run;
            Parse(run.gc, {"-r" + f.obs, "-eg" + f.nav, "-lcode", "-xREC", "-ii01:00:00", c.arg});
            CheckArgumetns(run.gc);
        });
        if (c.msg.empty()) {
            EXPECT_EQ(res.status, 0) << c.arg << res.err;
            // -xREC is on the command line so that the warning about missing unknowns does not
            // appear. An accepted setting must therefore leave standard error empty.
            EXPECT_EQ(res.err, "") << c.arg;
        } else {
            ExpectRefused(res, c.msg, c.arg);
        }
    }
}

TEST(CheckArgumetns, OutputsTheUnknownsDoNotProduce) {
    CheckRun f;
    ScopedChdir here(f.dir.path());
    const std::string r = "-robs.15o", eg = "-eggps.15n", el = "-elr.sp3";
    const std::string gpi = "OUTPUT FILE OF OPTION -gpi NEEDS IONOSPHERE DELAY UNKNOWNS [ use -xION ]!";
    const std::string gpe = "OUTPUT FILE OF OPTION -gpe NEEDS THE EPOCH-WISE IONOSPHERE DELAY [ use -xIONEPH ]!";
    const std::string gpd = "OUTPUT FILE OF OPTION -gpd NEEDS DCB UNKNOWNS [ use -xREC, -xGPS or -xGLN ]!";
    struct Case {
        std::vector<std::string> args;
        std::string msg;  // "": the run goes on
    };
    // An output is judged against the unknowns left after the pruning, not against those asked
    // for. With only GLONASS orbits, "-xGPS,ION" keeps just the ionosphere, so -gpd is refused;
    // "-xGPS" alone leaves nothing, the receiver DCBs step in, and the same -gpd is accepted. ION
    // by itself is not enough for -gpe, which needs IONEPH.
    const Case cases[] = {
        {{r, eg, "-xGPS,ION", "-gpeeph.gp"}, gpe},
        {{r, eg, "-gpeeph.gp"}, gpe},
        {{r, eg, "-xGPS", "-gpiion.gp"}, gpi},
        {{r, eg, "-xIGRAD", "-gpiion.gp"}, gpi},  // gradients without the delay are dropped
        {{r, eg, "-xION", "-gpddcb.gp"}, gpd},
        // GPS DCBs asked for without a GPS orbit are dropped; the ionosphere keeps the receiver's out.
        {{r, el, "-xGPS,ION", "-gpddcb.gp"}, gpd},
        {{r, eg, "-xGPS,IONEPH", "-gpiion.gp", "-gpeeph.gp", "-gpddcb.gp"}, ""},
        {{r, eg, "-xION", "-gpd"}, ""},  // no name asks for no file
        {{r, eg, "-gpddcb.gp"}, ""},      // no unknowns: the receiver DCBs
        {{r, el, "-xGPS", "-gpddcb.gp"}, ""},
        {{r, eg, "-xION", "-fpres.bin"}, ""},
    };
    for (const auto& c : cases) {
        // The third argument is added to the label because the last one repeats between cases, for
        // example -gpddcb.gp.
        const std::string what = c.args[2] + " " + c.args.back();
        ExpectChecked(c.args, c.msg, what);
    }
}

// Names of any length reach the files whole: an input of more than 299 characters is read and outputs of
// more than 400 are written under their own names, not under a shortened one.
TEST(CheckArgumetns, LongNamesReachTheFilesWhole) {
#ifdef TARVO_EXE
    namespace fs = std::filesystem;
    TempDir dir;
    // Directories of 100 characters each, as a name of one component may not be longer than 255.
    std::string deep = dir.path();
    // Every round adds a slash, 99 equal letters and a d, 101 characters in all, so four rounds
    // give 404 on top of the temporary path. The letter changes from a to d with the round.
    for (int i = 0; i < 4; ++i) deep += "/" + std::string(99, static_cast<char>('a' + i)) + "d";
    fs::create_directories(deep);
    const std::string sample = std::string(TARVO_FIXTURES) + "/../../sample";
    fs::copy_file(sample + "/demo0600.10o", dir.file("demo0600.10o"));
    const std::string nav = deep + "/demo0600.10n";
    fs::copy_file(sample + "/demo0600.10n", nav);
    const std::string res = deep + "/" + std::string(150, 'r') + ".bin";
    const std::string dcb = deep + "/" + std::string(150, 'd') + ".gp";
    // These two guard the test itself: were the paths shorter than the stated lengths, the run
    // would pass without proving anything.
    ASSERT_GT(nav.size(), 299u);
    ASSERT_GT(res.size(), 400u);
    const Captured r = RunTarvoIn(dir.path(), {"-rdemo0600.10o", "-eg" + nav, "-lcode", "-lphase", "-xGPS,ION",
                                               "-ii01:00:00", "-fp" + res, "-gpd" + dcb});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  GPS broadcast navigation file       : " + nav + "\n"), std::string::npos);
    EXPECT_NE(r.out.find("  Output residual file : " + res + "\n"), std::string::npos);
    EXPECT_GT(fs::file_size(res), 0u);
    EXPECT_NE(ReadWholeFile(dcb), "");
    // Nothing else was written beside them.
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(deep)) written.push_back(e.path().filename().string());
    // The three are the copied navigation file, the residual file and the DCB file. An output
    // written under a shortened name in this directory would raise the count.
    EXPECT_EQ(written.size(), 3u);
#else
    GTEST_SKIP() << "no program to run";
#endif
}

// The faults on a real day: an output the unknowns do not produce leaves the old file, an SP3 file reached
// through a name of more than 299 characters is read, and a mask just below 90 degrees passes the checks (the
// run then ends for want of observations above it).
TEST(CheckArgumetns, RealDayOutputsNamesAndSettings) {
#ifdef TARVO_EXE
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    const std::string sp3 = SharedData("delf-2021-001/igs21385.sp3");
    // An empty path from SharedData stands for a file that is not there, so the test is skipped
    // and does not fail.
    if (obs.empty() || sp3.empty()) GTEST_SKIP() << "shared data set absent";
    namespace fs = std::filesystem;
    TempDir dir;
    std::string deep = dir.path();
    while (deep.size() < 300) deep += "/" + std::string(90, 'p');
    // The loop above adds 91 characters a round until the path has at least 300, so the link name
    // placed below it is longer than 299 whatever the length of the temporary directory.
    fs::create_directories(deep);
    fs::create_symlink(sp3, deep + "/igs21385.sp3");
    const std::string old = "#ION_TYPE: EPOCH BY EPOCH\n";
    dir.write("eph.gp", old);
    const std::vector<std::string> run = {"-r" + obs, "-es" + deep + "/igs21385.sp3", "-lcode", "-lphase",
                                          "-ii01:00:00"};
    // Puts the common arguments before the particular ones. The list is taken by value, so the
    // insert changes a private copy and run can be used again for the next call.
    const auto With = [&](std::vector<std::string> more) {
        more.insert(more.begin(), run.begin(), run.end());
        return RunTarvoIn(dir.path(), more);
    };

    Captured r = With({"-xREC,ION", "-gpeeph.gp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Error("OUTPUT FILE OF OPTION -gpe NEEDS THE EPOCH-WISE IONOSPHERE DELAY [ use -xIONEPH ]!"));
    // The old file has the name of the requested output. It must survive the refusal, since the
    // run would not have produced a replacement.
    EXPECT_EQ(ReadWholeFile(dir.file("eph.gp")), old);

    // The same output is now backed by its unknown, so the old text must be replaced. -bt1e4 is
    // the highest value allowed, and the report below shows it as 10000.000 m.
    r = With({"-xREC,IONEPH", "-gpeeph.gp", "-bt1e4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  GPS precise ephemeris file          : " + deep + "/igs21385.sp3\n"), std::string::npos);
    EXPECT_NE(r.out.find("        Code observations             : YES [10000.000 m]\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(dir.file("eph.gp")), old);

    r = With({"-xREC", "-me89.999999"});
    EXPECT_EQ(r.status, 1);
    // Status 1 alone would not tell a refused mask from a run that ended later, so the text is
    // searched for both messages: the first must be absent, the second present.
    EXPECT_EQ(r.err.find("MINIMUM ELEVATION ANGLE"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("NOT ENOUGH OBSERVATIONS"), std::string::npos) << r.err;
#else
    GTEST_SKIP() << "no program to run";
#endif
}

// A run refused at the checks reads and writes nothing: an input named as an output, and a file of the name
// of an output that the run would not write (left from an earlier run), stay as they were.
TEST(CheckArgumetns, RefusedRunsLeaveTheFilesAsTheyWere) {
#ifdef TARVO_EXE
    // A single header line is enough, because the run must be refused before the contents are
    // read.
    const std::string obs =
        "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n";
    const std::string eph = "#ION_TYPE: EPOCH BY EPOCH\n 55000 0.0 1.0 +- 0.1\n";
    struct Case {
        std::vector<std::string> more;
        std::string kept, msg;
    };
    // The first case names no unknowns, yet its error is expected alone, without the warning about
    // falling back to receiver DCBs. The comparison of outputs with inputs therefore ends the run
    // before the unknowns are settled. The second has valid names and fails later, on an output
    // that its unknowns do not produce.
    const Case cases[] = {
        {{"-lphase", "-fpsite0010.10o"}, "site0010.10o",
         "OUTPUT FILE site0010.10o OF OPTION -fp IS THE INPUT FILE OF OPTION -r!"},
        {{"-lcode", "-lphase", "-xGPS,ION", "-gpeeph.gp"}, "eph.gp",
         "OUTPUT FILE OF OPTION -gpe NEEDS THE EPOCH-WISE IONOSPHERE DELAY [ use -xIONEPH ]!"},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps files left by one run from affecting the next.
        TempDir dir;
        dir.write("site0010.10o", obs);
        dir.write("brdc0010.10n", "x\n");
        dir.write("eph.gp", eph);
        std::vector<std::string> args = {"-rsite0010.10o", "-egbrdc0010.10n"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Captured r = RunTarvoIn(dir.path(), args);
        EXPECT_EQ(r.status, 1) << c.kept;
        EXPECT_EQ(r.out, "") << c.kept;
        EXPECT_EQ(r.err, Error(c.msg)) << c.kept;
        EXPECT_EQ(ReadWholeFile(dir.file("site0010.10o")), obs) << c.kept;
        EXPECT_EQ(ReadWholeFile(dir.file("eph.gp")), eph) << c.kept;
        // Both cases use phase, for which Ambiq.b is a working file. Its absence shows that the
        // refusal comes before the run starts to write.
        EXPECT_FALSE(std::filesystem::exists(dir.file("Ambiq.b"))) << c.kept;
    }
#else
    GTEST_SKIP() << "no program to run";
#endif
}

}  // namespace
