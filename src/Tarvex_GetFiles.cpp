/*
 * Turns the command line into the settings of the control object, in two steps that must run in
 * this order. ParseArgumetns scans the arguments once for the progress switch, then matches each
 * key and stores its value, mostly as a file name with a flag or a number with a flag.
 * CheckArgumetns then works only on those stored names and flags: it clears flags without a name,
 * tests that the named files open, picks one orbit source per system and reconciles the unknowns.
 * The small helpers at the top decide how keys and selector letters are compared.
 */
#include "src/Tarvex_GetFiles.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>

#include "PROGINC/ParseArgument.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "src/ParseArgTarvi.h"

namespace {

// The file key labels in ParseArgumetns repeat this name as literal text, so a change here has to
// be made there as well.
const char* const Prog = "Tarvo";

// The key characters of one argument, read without passing its terminator: k1 is the character after the
// minus, k2 and k3 the next ones ('\0' past the end).
struct Key {
    char k1 = '\0', k2 = '\0', k3 = '\0';
    // Each character is read only after the one before it proved not to be the terminator. For
    // "-cb1x" the result is k1 = 'c', k2 = 'b', k3 = '1'; for "-r" k2 and k3 stay '\0', which no
    // key or selector matches.
    explicit Key(const char* arg) {
        if (arg[0] == '\0') return;
        k1 = arg[1];
        if (k1 == '\0') return;
        k2 = arg[2];
        if (k2 == '\0') return;
        k3 = arg[3];
    }
};

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, and a plain char above 127 may be negative.
char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A one-letter key matches in either case.
bool One(char k, char key) { return k != '\0' && Up(k) == Up(key); }
// A two-letter key matches with both letters lower case or both upper case.
bool Two(const Key& k, char a, char b) { return (k.k1 == a && k.k2 == b) || (k.k1 == Up(a) && k.k2 == Up(b)); }
// A selector letter matches in either case, independently of the key's case.
bool Sel(char s, char letter) { return s != '\0' && Up(s) == Up(letter); }

// One row of a selector table: the letter, and where the name and flag of its file are stored. The
// pointers refer to members of the control object, so a row owns nothing and is needed only during
// one Choose call.
struct SelectedFile {
    char sel;
    std::string* name;
    bool* flag;
    const char* label;  // progress line, nullptr for none
};

// The search is case-sensitive and accepts the word at any position, so callers test each accepted
// spelling separately.
bool Contains(const char* arg, const char* word) { return std::strstr(arg, word) != nullptr; }

}  // namespace

// Works in two passes, so that a progress switch at the end of the line also covers the keys
// before it. In the second pass the first matching branch takes the argument, which makes the
// order of the branches part of the key syntax. The number given to the parsing helpers is the
// index where the value starts: 2 after a one-letter key, 3 after a two-letter key, one more when
// a selector follows.
void ParseArgumetns(TarvexC& gc, int nargc, const char** cargv) {
    // First pass: an element whose second character is v or V (the program's name included) asks for
    // progress lines, wherever it stands.
    for (int i = 0; i < nargc; ++i) {
        const char* a = cargv[i];
        // The test of a[0] must come first: for an empty string a[1] would lie past the
        // terminator.
        if (a != nullptr && a[0] != '\0' && (a[1] == 'v' || a[1] == 'V')) gc.verbose = true;
    }

    gc.StartProg();
    // Copied only after the first pass, when the switch has its value for the whole run of the
    // loop below.
    const bool v = gc.verbose;
    if (v) std::cerr << Prog << "::GetFiles(): PARSING INPUT PARAMETERS!\n";

    for (int i = 1; i < nargc; ++i) {
        // A null element becomes an empty string, so it ends in the warning below instead of being
        // dereferenced.
        const char* arg = cargv[i] != nullptr ? cargv[i] : "";
        if (arg[0] != '-') {
            ProgramWarning(Prog, std::string(" - PARAMETHER MANDATORY -> ") + arg);
            continue;
        }
        const Key k(arg);
        // A key with a selector: the file of the matching selector, else the key's error.
        const auto Choose = [&](char sel, int start, std::initializer_list<SelectedFile> files, const char* err) {
            // The first row whose letter matches is taken and the search stops. For "-eg" followed
            // by a name, sel is 'g' and start is 3, so the GPS navigation row receives the text
            // from index 3 on.
            for (const SelectedFile& f : files)
                if (Sel(sel, f.sel)) {
                    GetFileName(arg, *f.name, *f.flag, v && f.label != nullptr, start, f.label ? f.label : "");
                    return;
                }
            // Also reached when the key has no selector at all, since Sel rejects '\0'.
            ProgramError(Prog, err);
        };

        if (One(k.k1, 'r')) {
            GetFileName(arg, gc.rnxfile, gc.isRnx, v, 2, "Tarvo::GetFiles():         RINEX file name: ");
        } else if (Two(k, 'c', 'f')) {
            // The two-letter keys beginning with c have to be tested before the single c near the
            // end, which would otherwise take them.
            GetFileName(arg, gc.clkfile, gc.isClkFile, v, 3,
                        "Tarvo::GetFiles():         Clock correction input file: ");
        } else if (One(k.k1, 'e')) {
            Choose(k.k2, 3,
                   {{'g', &gc.gnavfile, &gc.isGPSnav, "Tarvo::GetFiles():         GPS navigation file: "},
                    {'r', &gc.rnavfile, &gc.isGLNnav, "Tarvo::GetFiles():         GLONASS navigation file: "},
                    {'s', &gc.gsp3file, &gc.isGpEph, "Tarvo::GetFiles():         GPS precise ephemeris file: "},
                    {'l', &gc.rsp3file, &gc.isRpEph, "Tarvo::GetFiles():         GLONASS precise ephemeris file: "}},
                   "EPHEMERIS FILE NOT SET CORRECTLY [ use -e[g|r|s|l]FILENAME ]!");
        } else if (Two(k, 'c', 'b')) {
            Choose(k.k3, 4,
                   {{'1', &gc.dcbp1p2file, &gc.isP1P2,
                     "Tarvo::GetFiles():         Differential Code Bias (DCB) file - P1P2: "},
                    {'2', &gc.dcbp1c1file, &gc.isP1C1,
                     "Tarvo::GetFiles():         Differential Code Bias (DCB) file - P1C1: "},
                    {'3', &gc.dcbp2c2file, &gc.isP2C2,
                     "Tarvo::GetFiles():         Differential Code Bias (DCB) file - P2C2: "}},
                   "DIFFERENTIAL CODE BIAS (DCB) FILE NOT SET CORRECTLY [ use -cb[1|2|3]FILENAME ]!");
        } else if (Two(k, 'm', 'p')) {
            // No progress line for the P2 file.
            Choose(k.k3, 4,
                   {{'1', &gc.mp1file, &gc.isMP1, "Tarvo::GetFiles():         Multipath on P1 file: "},
                    {'2', &gc.mp2file, &gc.isMP2, nullptr}},
                   "MULTIPATH FILE NOT SET CORRECTLY [ use -mp[1|2]FILENAME ]!");
        } else if (Two(k, 'c', 't')) {
            GetFileName(arg, gc.rctrackfile, gc.isRCodTrc, v, 3,
                        "Tarvo::GetFiles():         Receiver Code Tracking type file name: ");
        } else if (Two(k, 'g', 'f')) {
            GetFileName(arg, gc.glnfreqch, gc.isGLNfrch, v, 3,
                        "Tarvo::GetFiles():         GLONASS frequency channel file: ");
        } else if (Two(k, 'a', 'c')) {
            GetFileName(arg, gc.aprcrdfile, gc.isAprCrd, v, 3,
                        "Tarvo::GetFiles():         Apriori coordinate file name: ");
        } else if (Two(k, 'g', 'p')) {
            Choose(k.k3, 4,
                   {{'i', &gc.gnuplotIon, &gc.isGNUPlotIon,
                     "Tarvo::GetFiles():         GNUPlot intput file with ionospheric delay [linear]: "},
                    {'e', &gc.gnuplotIonEph, &gc.isGNUPlotIonEph,
                     "Tarvo::GetFiles():         GNUPlot input file with ionospheric delay [epoch]: "},
                    {'d', &gc.gnuplotDCB, &gc.isGNUPlotDCB,
                     "Tarvo::GetFiles():         GNUPlot input file with differential code biases: "}},
                   "GNUPLOT FILE NOT SET CORRECTLY [ use -gp[i,e,d]FILENAME ]!");
        } else if (One(k.k1, 'x')) {
            ParseEstimationType(arg, gc.ifEstREC, gc.ifEstGPS, gc.ifEstGLN, gc.ifEstION, gc.ifEstIONEph,
                                gc.ifEstIGrad, gc.verbose);
        } else if (Two(k, 'i', 'i')) {
            // The value starts at index 3, behind both key letters, and the result is kept in
            // seconds.
            gc.IonoInterval = ParseHMS(arg, 3);
            if (v)
                std::cerr << Prog << "::GetFiles():         Ionospheric delay estimation time interval: "
                          << gc.IonoInterval << " s!\n";
        } else if (One(k.k1, 'p')) {
            // Only the all-lower and all-upper spellings count; "-pCosz" ends the run here.
            if (!Contains(arg, "cosz") && !Contains(arg, "COSZ"))
                ProgramError(Prog, "WEIGHTING OF OBSERVATIONS NOT SET CORRECTLY [ use -p[COSZ] ]!");
            gc.obsP = 1;
            if (v) std::cerr << Prog << "::GetFiles():         Weighting of observations: YES (COS(Z) model)!\n";
        } else if (One(k.k1, 'l')) {
            if (v) std::cerr << Prog << "::GetFiles():         Type of observations used in processing: ";
            // The two words are tested independently, so "-lCODEPHASE" selects both types. The
            // flags are only ever set here, so "-lcode" followed by "-lphase" has the same effect.
            if (Contains(arg, "code") || Contains(arg, "CODE") || Contains(arg, "Code")) {
                gc.ifCodeObs = true;
                if (v) std::cerr << " CODE";
            }
            if (Contains(arg, "phase") || Contains(arg, "PHASE") || Contains(arg, "Phase")) {
                gc.ifPhaseObs = true;
                if (v) std::cerr << " PHASE";
            }
            if (v) std::cerr << "\n";
            // Flags from an earlier -l count: only when neither type is chosen yet are both taken.
            if (!gc.ifCodeObs && !gc.ifPhaseObs) {
                ProgramWarning(Prog, "TYPE OF OBSERVATIONS NOT USED CORRECTLY [ use -l[CODE|PHASE] ]: "
                                     "USING ALL OBSERVATIONS!");
                gc.ifCodeObs = true;
                gc.ifPhaseObs = true;
            }
        } else if (Two(k, 'm', 'e')) {
            gc.MinElevation = ParseFloat(arg, 3);
            // Records that the value came from the command line; the thresholds below carry a
            // similar flag.
            gc.isMinElev = true;
            if (v) std::cerr << Prog << "::GetFiles():         Minimum elevation angle: " << gc.MinElevation << "!\n";
        } else if (Two(k, 'b', 't')) {
            gc.ThresBlunder = ParseFloat(arg, 3);
            gc.isThresBlunder = true;
            if (v)
                std::cerr << Prog << "::GetFiles():         Threshold for blunder detection (correction vector v): "
                          << gc.ThresBlunder << "!\n";
        } else if (Two(k, 'b', 'l')) {
            gc.ThresBlunderL4 = ParseFloat(arg, 3);
            gc.isThresBlunderL4 = true;
            if (v)
                std::cerr << Prog
                          << "::GetFiles():         Threshold for blunder detection (correction vector v - L4): "
                          << gc.ThresBlunderL4 << "!\n";
        } else if (Two(k, 'f', 't')) {
            // Only the P2-C1 threshold: the P1-C1 one was fixed from the default at construction.
            gc.MaxfDiff = ParseFloat(arg, 3);
            gc.isMaxfDiff = true;
            if (v)
                std::cerr << Prog << "::GetFiles():         Threshold for blunder detection (misclosure vector f): "
                          << gc.MaxfDiff << "!\n";
        } else if (Two(k, 'f', 'p')) {
            GetFileName(arg, gc.resfile, gc.ifPrintRes, v, 3, "Tarvo::GetFiles():         Residual output file: ");
        } else if (Two(k, 'm', 'i')) {
            // This limit and the iteration threshold have no flag beside them: the parsed value
            // simply replaces the one held before.
            gc.MaxIter = ParseInteger(arg, 3);
            if (v) std::cerr << Prog << "::GetFiles():         Maximum number of iteration: " << gc.MaxIter << "!\n";
        } else if (Two(k, 'm', 't')) {
            gc.IterThres = ParseDouble(arg, 3);
            if (v) std::cerr << Prog << "::GetFiles():         Iteration process threshold: " << gc.IterThres << "!\n";
        } else if (One(k.k1, 'c')) {
            gc.iCout = true;
        } else if (One(k.k1, 'v')) {
            // Taken by the first pass.
        } else {
            // Only the first key letter is reported, so "-qz" is announced as "-q", and a lone
            // minus as just "-". The argument is skipped and the run goes on.
            std::string w = "UNKNOWN PARAMETHER: -";
            if (k.k1 != '\0') w += k.k1;
            ProgramWarning(Prog, w);
        }
    }
}

namespace {
// A file is given when its name is not empty; a flag set with an empty name ("-cf" alone) means no file.
void DropUnnamed(const std::string& name, bool& flag) {
    if (name.empty()) flag = false;
}
}  // namespace

// The order of the blocks matters: names and flags are matched first, then files are tested, then
// the processed systems follow from the remaining orbit flags, and only then can the unknowns be
// judged against those systems.
void CheckArgumetns(TarvexC& gc) {
    const bool v = gc.verbose;

    // These calls come before everything else because later tests read the flags alone. Without
    // them "-eg" with no name could mark GPS as processed although it has no orbit file.
    DropUnnamed(gc.rnxfile, gc.isRnx);
    DropUnnamed(gc.clkfile, gc.isClkFile);
    DropUnnamed(gc.mp1file, gc.isMP1);
    DropUnnamed(gc.mp2file, gc.isMP2);
    DropUnnamed(gc.gnavfile, gc.isGPSnav);
    DropUnnamed(gc.rnavfile, gc.isGLNnav);
    DropUnnamed(gc.gsp3file, gc.isGpEph);
    DropUnnamed(gc.rsp3file, gc.isRpEph);
    DropUnnamed(gc.dcbp1p2file, gc.isP1P2);
    DropUnnamed(gc.dcbp1c1file, gc.isP1C1);
    DropUnnamed(gc.dcbp2c2file, gc.isP2C2);
    DropUnnamed(gc.aprcrdfile, gc.isAprCrd);
    DropUnnamed(gc.glnfreqch, gc.isGLNfrch);
    // Output keys without a name ask for nothing to be written.
    DropUnnamed(gc.resfile, gc.ifPrintRes);
    DropUnnamed(gc.gnuplotIon, gc.isGNUPlotIon);
    DropUnnamed(gc.gnuplotIonEph, gc.isGNUPlotIonEph);
    DropUnnamed(gc.gnuplotDCB, gc.isGNUPlotDCB);

    Progress(v, "::SetFiles(): CHECKING INPUT ARGUMETNS!");

    Progress(v, "::SetFiles():         RINEX file!");
    if (gc.rnxfile.empty()) ProgramError(Prog, "NO RINEX (OBSERVATION) FILE SET!");
    if (!FileExists(gc.rnxfile)) ProgramError(Prog, "RINEX (OBSERVATION) FILE CAN NOT BE OPENED!");

    Progress(v, "::SetFiles():         Clock correction file!");
    // A file that was named but does not open loses its flag while its name stays, so from here on
    // the flag tells whether the file is to be used.
    if (!gc.clkfile.empty() && !FileExists(gc.clkfile)) {
        gc.isClkFile = false;
        ProgramWarning(Prog, "CLOCK CORRECTION FILE CAN NOT BE OPENED!");
    }
    if (!gc.mp1file.empty() && !FileExists(gc.mp1file)) {
        gc.isMP1 = false;
        ProgramWarning(Prog, "MULTIPATH FILE (P1) CAN NOT BE OPENED!");
    }
    if (!gc.mp2file.empty() && !FileExists(gc.mp2file)) {
        gc.isMP2 = false;
        ProgramWarning(Prog, "MULTIPATH FILE (P2) CAN NOT BE OPENED!");
    }

    Progress(v, "::SetFiles():         Ephemeris files!");
    // One orbit file of either system is enough to go on.
    if (gc.gnavfile.empty() && gc.gsp3file.empty() && gc.rnavfile.empty() && gc.rsp3file.empty())
        ProgramError(Prog, "NO EPHEMERIS FILE SET!");
    // Every orbit file named must open, even a broadcast file that a precise one replaces further
    // down.
    if (!gc.gnavfile.empty() && !FileExists(gc.gnavfile)) ProgramError(Prog, "GPS NAVIGATION FILE CAN NOT BE OPENED!");
    if (!gc.rnavfile.empty() && !FileExists(gc.rnavfile))
        ProgramError(Prog, "GLONAS NAVIGATION FILE CAN NOT BE OPENED!");
    if (!gc.gsp3file.empty() && !FileExists(gc.gsp3file))
        ProgramError(Prog, "GPS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!");
    if (!gc.rsp3file.empty() && !FileExists(gc.rsp3file))
        ProgramError(Prog, "GLONASS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!");
    // Afterwards at most one of the two GPS orbit flags is set. The name of the broadcast file is
    // kept; only its flag changes.
    if (gc.isGPSnav && gc.isGpEph) {
        gc.isGPSnav = false;
        ProgramWarning(Prog,
                       "BOTH PRECISE EPHEMERIS AND NAVIGATION FILES FOR GPS SET -> USING ONLY PRECISE EPHEMERIS FILE!");
    }
    if (gc.isGLNnav && gc.isRpEph) {
        gc.isGLNnav = false;
        ProgramWarning(
            Prog, "BOTH PRECISE EPHEMERIS AND NAVIGATION FILES FOR GLONASS SET -> USING ONLY PRECISE EPHEMERIS FILE!");
    }
    // Uses the flags left after the choice above, and must precede the checks of the unknowns,
    // which depend on isGPS and isGLN.
    if (gc.isGPSnav || gc.isGpEph) gc.isGPS = true;
    if (gc.isGLNnav || gc.isRpEph) gc.isGLN = true;

    Progress(v, "::SetFiles():         Differential Code Biases files!");
    // These files are optional, but one that is named has to open.
    if (!gc.dcbp1p2file.empty() && !FileExists(gc.dcbp1p2file)) ProgramError(Prog, "DCB FILE - P1P2 CAN NOT BE OPENED!");
    if (!gc.dcbp1c1file.empty() && !FileExists(gc.dcbp1c1file)) ProgramError(Prog, "DCB FILE - P1C1 CAN NOT BE OPENED!");
    if (!gc.dcbp2c2file.empty() && !FileExists(gc.dcbp2c2file)) ProgramError(Prog, "DCB FILE - P2C2 CAN NOT BE OPENED!");

    Progress(v, "::SetFiles():         A-priori coordinate file!");
    if (!gc.aprcrdfile.empty() && !FileExists(gc.aprcrdfile)) {
        ProgramWarning(Prog, "APRIORI COORDINATE FILE CAN NOT BE OPENED - USING RINEX VALUES!");
        gc.isAprCrd = false;
    }

    Progress(v, "::SetFiles():         GLONASS frequency channel file!");
    if (!gc.glnfreqch.empty() && !FileExists(gc.glnfreqch))
        ProgramError(Prog, "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!");

    Progress(v, "::SetFiles():         Type of unknowns in estimation!!");
    // Has to run before the singularity check below. With receiver and GPS DCBs requested but no
    // GPS orbits, the GPS unknowns go first, so the receiver DCBs survive; the other order would
    // drop both.
    if (gc.ifEstGPS && !gc.isGPS) {
        gc.ifEstGPS = false;
        ProgramWarning(Prog, "GPS OBSERVATIONS NOT USED: GPS DCB VALUES NOT SET AS UNKNOWNS!");
    }
    if (gc.ifEstGLN && !gc.isGLN) {
        gc.ifEstGLN = false;
        ProgramWarning(Prog, "GLONASS OBSERVATIONS NOT USED: GLONASS DCB VALUES NOT SET AS UNKNOWNS!");
    }
    // Receiver and GPS satellite DCBs together would make the normal matrix singular.
    if (gc.ifEstREC && gc.ifEstGPS) {
        ProgramWarning(Prog, "BOTH GPS DCB UNKNOWNS SET (RECEIVER AND SATELLITE): ESTIMATION OF RECEIVER DCB VALUES "
                             "WILL NOT BE PERFORMED (SINGULARITY)!");
        gc.ifEstREC = false;
    }
    // Catches a request emptied by the checks above as well as one that was empty from the start.
    // For example, GPS DCBs alone with only GLONASS orbits are cleared above, and the receiver
    // DCBs take their place.
    if (!gc.ifEstREC && !gc.ifEstGPS && !gc.ifEstGLN && !gc.ifEstION) {
        ProgramWarning(Prog, "NO UNKNOWNS SET: ESTIMATION OF ONLY RECEIVER DCB VALUES!");
        gc.ifEstREC = true;
    }
    // Gradients are kept only together with the ionosphere parameters, which the count at the end
    // relies on.
    if (gc.ifEstIGrad && !gc.ifEstION) {
        gc.ifEstIGrad = false;
        ProgramWarning(Prog, "NO IONOSPHERE PARAMETERS ESTIMATION (IONO GRADIENTS UNKNOWNS UNSET)!");
    }
    // A run without an observation type observes nothing: it ends here, not after an empty estimation.
    if (!gc.ifCodeObs && !gc.ifPhaseObs) ProgramError(Prog, "NO TYPE OF OBSERVATIONS SET [ use -l[CODE|PHASE] ]!");
    // Comes out as 0 without ionosphere parameters, 2 with them and 4 with gradients added.
    // Gradients alone cannot occur here, because their flag was cleared above.
    gc.NIonUnkT = 0;
    if (gc.ifEstION) gc.NIonUnkT += 2;
    if (gc.ifEstIGrad) gc.NIonUnkT += 2;
}
