/*
 * Feeds arbitrary text to the program's input readers and to its command line handling.
 * RunFuzzInput writes the text under the file name the target expects, moves into that folder and
 * calls the target's function from the table in FuzzTargets. The reader functions build fresh
 * objects, set the file, query it and drop the results, so what counts is how the run ends.
 * CommandLine goes further and calls abort when settings that passed the argument checks break its
 * own rules.
 */
#include "FuzzEntries.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GNSS/ClkErr.h"
#include "GNSS/DCB.h"
#include "GNSS/GLNSat.h"
#include "GNSS/GLNbEph.h"
#include "GNSS/GNSSpEph.h"
#include "GNSS/GPSbEph.h"
#include "GNSS/RINEX.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/RecCodeTrack.h"
#include "GNSS/gCRD.h"
#include "PROGINC/cstringf.h"
#include "src/TarvexC.h"
#include "src/TarvexCTestAccess.h"
#include "src/Tarvex_GetFiles.h"
#include "teqc/CompactTEQC.h"

namespace {

// The first line of the input that is not a comment: the lists are searched for names taken from it, so
// that a mutated input still finds its own entries.
std::string FirstDataLine(const std::string& text) {
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        // e > b skips empty lines and also keeps text[b] inside the text.
        if (e > b && text[b] != '#') return text.substr(b, e - b);
        b = e + 1;
    }
    return std::string();
}

void Rinex(const std::string& path, const std::string&) {
    RINEXHeader h;
    RINEXData d(h);
    RINEX r(h, d);
    r.SetFile(path);
    r.ReadFile();
}

void GpsNav(const std::string& path, const std::string&) {
    GPSbEph nav;
    nav.SetFile(path);
    nav.ReadFile();
}

void GlonassNav(const std::string& path, const std::string&) {
    GLNbEph nav;
    nav.SetFile(path);
    nav.ReadFile();
}

void Sp3(const std::string& path, const std::string&) {
    GNSSpEph peph;
    peph.SetFile(path);
    peph.ReadFile();
}

void Dcb(const std::string& path, const std::string&) {
    DCB dcb;
    dcb.SetFile(path);
    dcb.ReadFile();
    long double val = 0, rms = 0;
    // Numbers on both sides of 100, since the R satellites lie above it (R01 is 101).
    for (short s : {1, 2, 32, 101, 124}) {
        dcb.GetDCBVAL(s);
        dcb.GetDCBRMS(s);
        dcb.GetDCB(s, val, rms);
    }
}

void Clock(const std::string& path, const std::string&) {
    ClkErr clk;
    clk.SetFile(path);
    clk.ReadFile();
    // The count bounds the lookups: a file without epochs is not indexed at all, and a long one is
    // asked for its first two only.
    for (long i = 0; i < clk.GetNEpoch() && i < 2; ++i) {
        clk.GetClkErr(i);
        clk.GetMJD(i);
    }
}

void CodeTrack(const std::string& path, const std::string& text) {
    RecCodeTrack rc;
    rc.SetFile(path);
    // Taken from the input's own first entry so that the search can hit; the fixed name and the
    // empty one are looked up whatever the input holds.
    const std::string own = trim(Column(FirstDataLine(text), 0, 20));
    for (const std::string& type : {own, std::string("TRIMBLE NETR9"), std::string()}) {
        rc.GetRecCodeTrack(type);
        rc.CheckRecName(type);
        rc.GetRecType(type);
    }
}

void Coordinates(const std::string& path, const std::string& text) {
    gCRD crd;
    crd.SetFile(path);
    const std::string line = FirstDataLine(text);
    // The name is at columns 5-24 and the number at 26-85, counted from 0. Column pads with
    // blanks, so a line that is too short gives empty strings and no access past its end.
    const std::string name = trim(Column(line, 5, 20));
    const std::string number = trim(Column(line, 26, 60));
    mjd t(55197, 43200);
    xyz vel;
    crd.GetCRD(name, number, t);
    crd.GetCRD(name, "", t, vel);
    crd.GetCRD(name);
    matrix<std::string> names;
    matrix<xyz> pos, v;
    matrix<mjd> epochs;
    crd.ReadCRDs(names, pos, v, epochs);
    crd.ReadABSConst(names, pos, "ABSOLUTE");
    crd.ReadRELConst(names, pos, "RELATIVE");
    crd.ReadFixedStat(names, "FIXED");
}

void Channels(const std::string& path, const std::string&) {
    GLNSat gl;
    gl.SetFile(path);
    gl.ReadFile();
    for (unsigned long day : {54832UL, 55197UL, 88068UL}) {
        mjd t(day, 0);
        for (short s : {101, 102, 124}) gl.GetFreqNum(s, t);
    }
}

void Compact(const std::string& path, const std::string&) {
    CompactTEQC mp;
    mp.SetFile(path);
    mp.ReadFile();
}

// The arguments are the lines of the input, the program's name before them.
void CommandLine(const std::string&, const std::string& text) {
    std::vector<std::string> args{"tarvo"};
    std::size_t b = 0;
    // The <= keeps the piece after the last line end: "a\n" gives "a" and an empty argument, and
    // an empty input gives one empty argument.
    while (b <= text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        args.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    // argv points into the strings of args, so args must not grow or change from here on.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    // A second name of the input file, so that an output may name an input by a link.
    if (symlink("args", "args.link") != 0 && errno != EEXIST) abort();

    TarvexRun run;
    TarvexC& gc = run.gc;
    ParseArgumetns(gc, static_cast<int>(argv.size()), argv.data());
    CheckArgumetns(gc);

    // A run the checks let go on writes no output over an input or over another output, and has
    // settings that can be; anything else is a finding.
    using A = TarvexCTestAccess;
    namespace fs = std::filesystem;
    // When either file exists, identity decides, so args.link equals args; with just one of them
    // present the answer is false. When neither exists yet, the normalized absolute paths are
    // compared, so "x" and "./x" are the same.
    const auto Same = [](const std::string& a, const std::string& b) {
        std::error_code ec;
        if (fs::exists(a, ec) || fs::exists(b, ec)) return fs::equivalent(a, b, ec);
        return fs::weakly_canonical(fs::absolute(a, ec), ec) == fs::weakly_canonical(fs::absolute(b, ec), ec);
    };
    const std::vector<std::string> inputs = {
        A::rnxfile(gc),  A::clkfile(gc),     A::gnavfile(gc),    A::rnavfile(gc),    A::gsp3file(gc),
        A::rsp3file(gc), A::dcbp1p2file(gc), A::dcbp1c1file(gc), A::dcbp2c2file(gc), A::mp1file(gc),
        A::mp2file(gc),  A::rctrackfile(gc), A::glnfreqch(gc),   A::aprcrdfile(gc)};
    std::vector<std::string> outputs = {A::resfile(gc), A::gnuplotIon(gc), A::gnuplotIonEph(gc),
                                        A::gnuplotDCB(gc)};
    // These two names are fixed and join the list only when their option is on, so another output
    // called Ambiq.b clashes only then.
    if (A::ifPhaseObs(gc)) outputs.push_back("Ambiq.b");
    if (A::ifEstION(gc)) outputs.push_back("Iono.int");
    for (std::size_t j = 0; j < outputs.size(); ++j) {
        if (outputs[j].empty()) continue;
        for (const std::string& in : inputs)
            if (!in.empty() && Same(outputs[j], in)) abort();
        // Looking back at earlier outputs covers each pair once and does not compare a name with
        // itself.
        for (std::size_t i = 0; i < j; ++i)
            if (!outputs[i].empty() && Same(outputs[j], outputs[i])) abort();
    }
    const auto IsThreshold = [](long double x) { return std::isfinite(x) && x > 0 && x <= 1e4L; };
    // The elevation test is negated as a whole so that NaN fails it; asking "< 0 or >= 90" would
    // let NaN pass. The iteration threshold and the interval need isfinite for the same reason.
    if (!(A::MinElevation(gc) >= 0 && A::MinElevation(gc) < 90) || !IsThreshold(A::ThresBlunder(gc)) ||
        !IsThreshold(A::ThresBlunderL4(gc)) || !IsThreshold(A::MaxfDiff(gc)) || A::MaxIter(gc) < 0 ||
        !std::isfinite(A::IterThres(gc)) || A::IterThres(gc) < 0 || !std::isfinite(A::IonoInterval(gc)) ||
        A::IonoInterval(gc) < 0)
        abort();
    // Every output file asked for is one the chosen unknowns produce.
    if ((!A::gnuplotIon(gc).empty() && !A::ifEstION(gc)) ||
        (!A::gnuplotIonEph(gc).empty() && !A::ifEstIONEph(gc)) ||
        (!A::gnuplotDCB(gc).empty() && !A::ifEstREC(gc) && !A::ifEstGPS(gc) && !A::ifEstGLN(gc)))
        abort();
}

// Moves the process into a folder for the life of the object and back in the destructor, which
// also runs when an error unwinds. An empty old_ means there is nothing to go back to, because
// getcwd or chdir failed. The working folder belongs to the whole process, so objects on different
// threads would disturb each other.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const std::string& dir) {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) old_ = buf;
        if (chdir(dir.c_str()) != 0) old_.clear();
    }
    ~ScopedWorkDir() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) old_.clear();
    }
    // A copy would change the folder back a second time, at the end of its own life.
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

private:
    std::string old_;
};

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
    // The DCB file's name carries a valid month; the month itself comes from the name, not the contents.
    static const std::vector<FuzzTarget> targets = {
        {"rinex", "site0010.10o", Rinex},
        {"gpsnav", "brdc0010.10n", GpsNav},
        {"glnnav", "brdc0010.10g", GlonassNav},
        {"sp3", "orbit.sp3", Sp3},
        {"dcb", "P1C11301.DCB", Dcb},
        {"clock", "clock.clk", Clock},
        {"codetrack", "receivers.lst", CodeTrack},
        {"coordinates", "stations.crd", Coordinates},
        {"channels", "channels.txt", Channels},
        {"compact2", "multipath.compact2", Compact},
        {"cmdline", "args", CommandLine},
    };
    return targets;
}

// The pointer leads into the static table and stays valid until the program ends, so a caller may
// keep it. An unknown name gives nullptr, which the caller has to test.
const FuzzTarget* FindFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}

void RunFuzzInput(const FuzzTarget& target, const std::string& dir, const std::string& text) {
    const std::string path = dir + "/" + target.file;
    {
        // Binary mode keeps the bytes as given, and trunc drops the rest of a longer input from an
        // earlier run. The block closes the stream, so the text is written out before the target
        // opens the file.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
    }
    // path was built from dir before the change of folder, so dir has to be absolute; a relative
    // one would be looked up inside itself.
    ScopedWorkDir here(dir);
    target.run(path, text);
}
