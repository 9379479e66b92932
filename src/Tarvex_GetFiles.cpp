#include "src/Tarvex_GetFiles.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "PROGINC/ParseArgument.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "src/ParseArgTarvi.h"
#include "src/Tarvex_SetAmbiguities.h"
#include "src/Tarvex_SetUnknowns.h"

namespace {

const char* const Prog = "Tarvo";
// Most iterations a run may ask for (-mi; the default is 10, and 0 or 1 gives one iteration).
constexpr int MaxIterLimit = 1000;
// Largest blunder threshold a run may ask for (-bt, -bl, -ft), m: a residual or misclosure beyond 10 km is no
// GNSS observation of this kind at all.
constexpr long double MaxThreshold = 1e4L;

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

// A numeric value that is not a number as a whole ("nan", "10abc", "", "1:30:00") is kept as NaN, an
// iteration limit as -1: the argument checks then refuse it with the option's message, as they refuse a
// number out of range.
double DoubleValue(const char* arg) {
    return IsDecimalNumber(arg, 3) ? ParseDouble(arg, 3) : std::numeric_limits<double>::quiet_NaN();
}
int IntegerValue(const char* arg) {
    return IsDecimalInteger(arg, 3) ? ParseInteger(arg, 3) : -1;
}
long double HMSValue(const char* arg) {
    return IsHMS(arg, 3) ? ParseHMS(arg, 3) : std::numeric_limits<long double>::quiet_NaN();
}

}  // namespace

void ParseArgumetns(TarvexC& gc, int nargc, const char** cargv) {
    // First pass: an element whose second character is v or V (the program's name included) asks for
    // progress lines, wherever it stands.
    for (int i = 0; i < nargc; ++i) {
        const char* a = cargv[i];
        if (a != nullptr && a[0] != '\0' && (a[1] == 'v' || a[1] == 'V')) gc.verbose = true;
    }

    gc.StartProg();
    const bool v = gc.verbose;
    if (v) std::cerr << Prog << "::GetFiles(): PARSING INPUT PARAMETERS!\n";

    for (int i = 1; i < nargc; ++i) {
        const char* arg = cargv[i] != nullptr ? cargv[i] : "";
        if (arg[0] != '-') {
            ProgramWarning(Prog, std::string(" - PARAMETHER MANDATORY -> ") + arg);
            continue;
        }
        const Key k(arg);
        // A key with a selector: the file of the matching selector, else the key's error.
        const auto Choose = [&](char sel, int start, std::initializer_list<SelectedFile> files, const char* err) {
            for (const SelectedFile& f : files)
                if (Sel(sel, f.sel)) {
                    GetFileName(arg, *f.name, *f.flag, v && f.label != nullptr, start, f.label ? f.label : "");
                    return;
                }
            ProgramError(Prog, err);
        };

        if (One(k.k1, 'r')) {
            GetFileName(arg, gc.rnxfile, gc.isRnx, v, 2, "Tarvo::GetFiles():         RINEX file name: ");
        } else if (Two(k, 'c', 'f')) {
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
            gc.IonoInterval = HMSValue(arg);
            if (v)
                std::cerr << Prog << "::GetFiles():         Ionospheric delay estimation time interval: "
                          << gc.IonoInterval << " s!\n";
        } else if (One(k.k1, 'p')) {
            if (!Contains(arg, "cosz") && !Contains(arg, "COSZ"))
                ProgramError(Prog, "WEIGHTING OF OBSERVATIONS NOT SET CORRECTLY [ use -p[COSZ] ]!");
            gc.obsP = 1;
            if (v) std::cerr << Prog << "::GetFiles():         Weighting of observations: YES (COS(Z) model)!\n";
        } else if (One(k.k1, 'l')) {
            if (v) std::cerr << Prog << "::GetFiles():         Type of observations used in processing: ";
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
            gc.MinElevation = DoubleValue(arg);
            gc.isMinElev = true;
            if (v) std::cerr << Prog << "::GetFiles():         Minimum elevation angle: " << gc.MinElevation << "!\n";
        } else if (Two(k, 'b', 't')) {
            gc.ThresBlunder = DoubleValue(arg);
            gc.isThresBlunder = true;
            if (v)
                std::cerr << Prog << "::GetFiles():         Threshold for blunder detection (correction vector v): "
                          << gc.ThresBlunder << "!\n";
        } else if (Two(k, 'b', 'l')) {
            gc.ThresBlunderL4 = DoubleValue(arg);
            gc.isThresBlunderL4 = true;
            if (v)
                std::cerr << Prog
                          << "::GetFiles():         Threshold for blunder detection (correction vector v - L4): "
                          << gc.ThresBlunderL4 << "!\n";
        } else if (Two(k, 'f', 't')) {
            // Only the P2-C1 threshold: the P1-C1 one was fixed from the default at construction.
            gc.MaxfDiff = DoubleValue(arg);
            gc.isMaxfDiff = true;
            if (v)
                std::cerr << Prog << "::GetFiles():         Threshold for blunder detection (misclosure vector f): "
                          << gc.MaxfDiff << "!\n";
        } else if (Two(k, 'f', 'p')) {
            GetFileName(arg, gc.resfile, gc.ifPrintRes, v, 3, "Tarvo::GetFiles():         Residual output file: ");
        } else if (Two(k, 'm', 'i')) {
            gc.MaxIter = IntegerValue(arg);
            if (v) std::cerr << Prog << "::GetFiles():         Maximum number of iteration: " << gc.MaxIter << "!\n";
        } else if (Two(k, 'm', 't')) {
            gc.IterThres = DoubleValue(arg);
            if (v) std::cerr << Prog << "::GetFiles():         Iteration process threshold: " << gc.IterThres << "!\n";
        } else if (One(k.k1, 'c')) {
            gc.iCout = true;
        } else if (One(k.k1, 'v')) {
            // Taken by the first pass.
        } else {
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

// Where a path leads. A file that exists is known by its device and inode, so "x", "./x", a link to x and a
// hard link of x are one file. A path that leads to no file yet is known by its absolute form with ".", ".."
// and the links of its existing part resolved; a dangling link by the path it points to, where writing
// through it would create the file.
struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
};

std::string ResolvedPath(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(name, ec);
    if (ec) return fs::path(name).lexically_normal().string();
    // As many links as the system follows before it gives up.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    const fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : c).string();
}

FileIdentity IdentityOf(const std::string& name) {
    FileIdentity id;
    struct stat st;
    if (stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    } else {
        id.path = ResolvedPath(name);
    }
    return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists || b.exists) return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino;
    return a.path == b.path;
}

// A file of the run as the user named it: an input or output with its option, or (no option) a file the
// program writes into the working directory under a name of its own.
struct RunFile {
    std::string option;  // "-fp"; empty for the program's own files
    std::string name;
    std::string kind;  // "AMBIGUITY FILE" for the program's own files
    FileIdentity id;

    RunFile(std::string opt, const std::string& file, std::string k = "")
        : option(std::move(opt)), name(file), kind(std::move(k)), id(IdentityOf(file)) {}
    // The file as the subject of a message, and as its object.
    std::string Subject() const {
        return option.empty() ? kind + " " + name : "OUTPUT FILE " + name + " OF OPTION " + option;
    }
    std::string Role() const {
        return option.empty() ? "THE " + kind + " " + name : "THE OUTPUT FILE OF OPTION " + option;
    }
};

// Ends the run when an output would overwrite an input, or one output another, before anything is written.
void CheckOutputs(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs) {
    for (std::size_t j = 0; j < outputs.size(); ++j) {
        const RunFile& out = outputs[j];
        for (const RunFile& in : inputs)
            if (SameFile(out.id, in.id))
                ProgramError(Prog, out.Subject() + " IS THE INPUT FILE OF OPTION " + in.option + "!");
        for (std::size_t i = 0; i < j; ++i)
            if (SameFile(out.id, outputs[i].id))
                ProgramError(Prog, out.Subject() + " IS ALSO " + outputs[i].Role() + "!");
    }
}

bool IsThreshold(long double x) {
    return std::isfinite(x) && x > 0 && x <= MaxThreshold;
}
bool FiniteNotNegative(long double x) {
    return std::isfinite(x) && x >= 0;
}
}  // namespace

void CheckArgumetns(TarvexC& gc) {
    const bool v = gc.verbose;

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
    if (gc.gnavfile.empty() && gc.gsp3file.empty() && gc.rnavfile.empty() && gc.rsp3file.empty())
        ProgramError(Prog, "NO EPHEMERIS FILE SET!");
    if (!gc.gnavfile.empty() && !FileExists(gc.gnavfile)) ProgramError(Prog, "GPS NAVIGATION FILE CAN NOT BE OPENED!");
    if (!gc.rnavfile.empty() && !FileExists(gc.rnavfile))
        ProgramError(Prog, "GLONAS NAVIGATION FILE CAN NOT BE OPENED!");
    if (!gc.gsp3file.empty() && !FileExists(gc.gsp3file))
        ProgramError(Prog, "GPS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!");
    if (!gc.rsp3file.empty() && !FileExists(gc.rsp3file))
        ProgramError(Prog, "GLONASS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!");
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
    if (gc.isGPSnav || gc.isGpEph) gc.isGPS = true;
    if (gc.isGLNnav || gc.isRpEph) gc.isGLN = true;

    Progress(v, "::SetFiles():         Differential Code Biases files!");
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

    // Every file named on the command line, given or not in use, and every file the run will write.
    std::vector<RunFile> inputs, outputs;
    const auto Named = [](std::vector<RunFile>& files, const char* option, const std::string& name) {
        if (!name.empty()) files.emplace_back(option, name);
    };
    const std::pair<const char*, const std::string*> inputOptions[] = {
        {"-r", &gc.rnxfile},       {"-cf", &gc.clkfile},      {"-eg", &gc.gnavfile},
        {"-er", &gc.rnavfile},     {"-es", &gc.gsp3file},     {"-el", &gc.rsp3file},
        {"-cb1", &gc.dcbp1p2file}, {"-cb2", &gc.dcbp1c1file}, {"-cb3", &gc.dcbp2c2file},
        {"-mp1", &gc.mp1file},     {"-mp2", &gc.mp2file},     {"-ct", &gc.rctrackfile},
        {"-gf", &gc.glnfreqch},    {"-ac", &gc.aprcrdfile}};
    for (const auto& [option, name] : inputOptions) Named(inputs, option, *name);
    Named(outputs, "-fp", gc.resfile);
    Named(outputs, "-gpi", gc.gnuplotIon);
    Named(outputs, "-gpe", gc.gnuplotIonEph);
    Named(outputs, "-gpd", gc.gnuplotDCB);
    // The arcs of a run with phase and the intervals of a run with ionosphere unknowns go through files of
    // fixed names in the working directory.
    if (gc.ifPhaseObs) outputs.emplace_back("", AmbFileName, "AMBIGUITY FILE");
    if (gc.ifEstION) outputs.emplace_back("", IonoFileName, "IONOSPHERE INTERVAL FILE");
    CheckOutputs(inputs, outputs);

    // Settings that cannot be. A value that was no number at all comes as NaN (an iteration limit as -1).
    if (!(gc.MinElevation >= 0 && gc.MinElevation < 90))
        ProgramError(Prog,
                     "MINIMUM ELEVATION ANGLE NOT SET CORRECTLY [ use -meDEGREES, 0 <= DEGREES < 90 ]!");
    if (!IsThreshold(gc.ThresBlunder))
        ProgramError(Prog,
                     "THRESHOLD FOR BLUNDER DETECTION (CORRECTION VECTOR V) NOT SET CORRECTLY "
                     "[ use -btMETRES, 0 < METRES <= 1E4 ]!");
    if (!IsThreshold(gc.ThresBlunderL4))
        ProgramError(Prog,
                     "THRESHOLD FOR BLUNDER DETECTION (CORRECTION VECTOR V - L4) NOT SET CORRECTLY "
                     "[ use -blMETRES, 0 < METRES <= 1E4 ]!");
    if (!IsThreshold(gc.MaxfDiff))
        ProgramError(Prog,
                     "THRESHOLD FOR BLUNDER DETECTION (MISCLOSURE VECTOR F) NOT SET CORRECTLY "
                     "[ use -ftMETRES, 0 < METRES <= 1E4 ]!");
    if (gc.MaxIter < 0 || gc.MaxIter > MaxIterLimit)
        ProgramError(Prog, "MAXIMUM NUMBER OF ITERATION NOT SET CORRECTLY [ use -miNUMBER, 0 <= NUMBER <= " +
                               std::to_string(MaxIterLimit) + " ]!");
    if (!FiniteNotNegative(gc.IterThres))
        ProgramError(Prog, "ITERATION PROCESS THRESHOLD NOT SET CORRECTLY [ use -mtMETRES, METRES >= 0 ]!");
    if (!FiniteNotNegative(gc.IonoInterval))
        ProgramError(Prog,
                     "IONOSPHERIC DELAY ESTIMATION TIME INTERVAL NOT SET CORRECTLY [ use -iiHH:MM:SS ]!");

    Progress(v, "::SetFiles():         Type of unknowns in estimation!!");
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
    if (!gc.ifEstREC && !gc.ifEstGPS && !gc.ifEstGLN && !gc.ifEstION) {
        ProgramWarning(Prog, "NO UNKNOWNS SET: ESTIMATION OF ONLY RECEIVER DCB VALUES!");
        gc.ifEstREC = true;
    }
    if (gc.ifEstIGrad && !gc.ifEstION) {
        gc.ifEstIGrad = false;
        ProgramWarning(Prog, "NO IONOSPHERE PARAMETERS ESTIMATION (IONO GRADIENTS UNKNOWNS UNSET)!");
    }
    // A run without an observation type observes nothing: it ends here, not after an empty estimation.
    if (!gc.ifCodeObs && !gc.ifPhaseObs) ProgramError(Prog, "NO TYPE OF OBSERVATIONS SET [ use -l[CODE|PHASE] ]!");
    // An output file that the chosen unknowns do not produce would not be written, and a file of that name
    // from an earlier run would be read as this run's result.
    if (gc.isGNUPlotIon && !gc.ifEstION)
        ProgramError(Prog, "OUTPUT FILE OF OPTION -gpi NEEDS IONOSPHERE DELAY UNKNOWNS [ use -xION ]!");
    if (gc.isGNUPlotIonEph && !gc.ifEstIONEph)
        ProgramError(Prog, "OUTPUT FILE OF OPTION -gpe NEEDS THE EPOCH-WISE IONOSPHERE DELAY [ use -xIONEPH ]!");
    if (gc.isGNUPlotDCB && !gc.ifEstREC && !gc.ifEstGPS && !gc.ifEstGLN)
        ProgramError(Prog, "OUTPUT FILE OF OPTION -gpd NEEDS DCB UNKNOWNS [ use -xREC, -xGPS or -xGLN ]!");
    gc.NIonUnkT = 0;
    if (gc.ifEstION) gc.NIonUnkT += 2;
    if (gc.ifEstIGrad) gc.NIonUnkT += 2;
}
