#include "teqc/CompactTEQC.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"
#include "matrix/UniqList.h"

namespace {

[[noreturn]] void Fault(const std::string& what, long lineNo, const std::string& file) {
    ProgramError("Tarvo", what + InLineOfFile(lineNo, file, "TEQC COMPACT FILE") + "!");
}

[[noreturn]] void OutOfRange(const char* what, long lineNo, const std::string& file) {
    Fault(std::string(what) + " OUT OF RANGE", lineNo, file);
}

// Largest multipath value taken (m): code multipath is a matter of metres.
const long double kMaxMultipath = 100.0L;

// Reads the header: line 1 names the version, then the sampling line ("T_SAMP", interval from column 6)
// and, from it on, the start line ("START_TIME_MJD", decimal Modified Julian Date from column 14).
// Both passes read it alike, so they agree on where the epoch records start.
void ReadCompactHeader(LineReader& in, float& interval, long double& start) {
    std::string line;
    if (!in.Next(line) || line.find("COMPACT2") == std::string::npos)
        ProgramError("Tarvo", "TEQC COMPACT FILE IS NOT WRITTEN IN VERSION COMPACT2!");
    bool sampling = false;
    for (;;) {
        if (!sampling && line.find("T_SAMP") != std::string::npos) {
            // A positive interval of at most a day.
            const long double t = ToLongDouble(substr(line, 6, static_cast<long>(line.size())));
            if (!(t > 0.0L && t <= 86400.0L)) OutOfRange("SAMPLING INTERVAL", in.Line(), in.File());
            interval = static_cast<float>(t);
            sampling = true;
        }
        if (sampling && line.find("START_TIME_MJD") != std::string::npos) {
            start = ToLongDouble(substr(line, 14, static_cast<long>(line.size())));
            return;
        }
        if (!in.Next(line)) break;
    }
    ProgramError("Tarvo", "TEQC COMPACT FILE HAS NO T_SAMP OR START_TIME_MJD LINE!");
}

// Satellites of one epoch record: the values of an epoch are counted in an unsigned short.
const long kMaxEpochCount = 65535;

// One epoch record: the count n, read after any white space and line ends, and the rest of its line.
// False at the first record whose count cannot be read; a count that no long holds is out of range.
bool ReadEpochRecord(LineReader& in, long& n, std::string& rest) {
    std::string line;
    std::size_t p = std::string::npos;
    while (p == std::string::npos) {
        if (!in.Next(line)) return false;
        p = line.find_first_not_of(" \t\n\v\f\r");
    }
    const char* b = line.c_str() + p;
    char* e = nullptr;
    errno = 0;
    const long v = std::strtol(b, &e, 10);
    if (e == b) return false;
    if (errno == ERANGE || v > kMaxEpochCount) OutOfRange("SATELLITE COUNT", in.Line(), in.File());
    n = v;
    rest = line.substr(static_cast<std::size_t>(e - line.c_str()));
    return true;
}

// A satellite field of a known system (G, blank, R, E) holds a units digit and a tens digit or blank.
void TestSatelliteList(const std::string& rest, long n, const LineReader& in) {
    for (long k = 0; k < n; ++k) {
        const std::string f = Column(rest, 4 * static_cast<std::size_t>(k), 4);
        const char sys = f[1];
        if (sys != 'G' && sys != ' ' && sys != 'R' && sys != 'E') continue;
        if (!IsDigit(f[3]) || (f[2] != ' ' && !IsDigit(f[2])))
            Fault("SATELLITE FIELD '" + trim(f) + "' NOT VALID", in.Line(), in.File());
    }
}

// Every value of a data line is a fixed-point number (a blank field reads as 0) within the range.
void TestDataLine(const std::string& data, long n, const LineReader& in) {
    for (long k = 0; k < n; ++k) {
        const std::string f = Column(data, 10 * static_cast<std::size_t>(k), 10);
        const std::string field = "MULTIPATH VALUE OF FIELD " + std::to_string(k + 1);
        if (!IsFixedPoint(f)) Fault(field + " IS NOT A FIXED-POINT NUMBER", in.Line(), in.File());
        if (std::fabs(ToLongDouble(f)) > kMaxMultipath)
            Fault(field + " OUT OF RANGE (|VALUE| > 100 M)", in.Line(), in.File());
    }
}

// Characters of the file.
long FileSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
}

}  // namespace

CompactTEQC::CompactTEQC() : nobs(0), neph(0), version(0), interval(0) {}

CompactTEQC::~CompactTEQC() = default;

void CompactTEQC::SetFile(const std::string& path) {
    compfile = path;
    if (!FileExists(compfile)) ProgramError("Tarvo", "TEQC COMPACT FILE DOES NOT EXISTS!");
}

void CompactTEQC::ReadFile() {
    CheckData();
    SetData();
    ReadData();
}

void CompactTEQC::CheckData() {
    {
        LineReader in(compfile);
        long double start = 0;
        ReadCompactHeader(in, interval, start);
        version = 2;
        nobs = 0;
        neph = 0;
        long n = 0, count = 0;
        std::string rest, data;
        while (ReadEpochRecord(in, n, rest)) {
            if (n > 0) {
                // Satellite fields of four characters each; the line must hold all of them.
                if (rest.size() < 4 * static_cast<std::size_t>(n))
                    ProgramError("Tarvo", "TEQC COMPACT FILE FORMAT ERROR - SATELLITE LIST SHORTER THAN ITS COUNT!");
                TestSatelliteList(rest, n, in);
                count = n;
            }
            if (n == 0) continue;
            nobs += count;
            ++neph;
            if (!in.Next(data)) data.clear();
            TestDataLine(data, count, in);
        }
    }
    // A repeated satellite list over short data lines could announce values far beyond what the file
    // holds; every value takes at least one character of it.
    if (nobs > FileSize(compfile)) {
        const std::string msg = "TEQC COMPACT FILE FORMAT ERROR - MORE VALUES THAN CHARACTERS IN FILE " + compfile + "!";
        ProgramError("Tarvo", msg.c_str());
    }
}

void CompactTEQC::SetData() {
    nsat.Resize(neph, 1, 0);
    eph.Resize(neph, 1);
    obs.Resize(nobs, 1, 0.0);
    sat.Resize(nobs, 1, 0);
    slip.Resize(nobs, 1, false);
}

void CompactTEQC::ReadData() {
    LineReader in(compfile);
    long double start = 0;
    float step = 0;
    ReadCompactHeader(in, step, start);
    mjd running;
    running = start;

    matrix<short> index(300, 1, 0);  // marked satellite numbers
    long e = 0, first = 0;
    long n = 0;
    int count = 0;
    std::string rest, list, data;
    while (e < neph && ReadEpochRecord(in, n, rest)) {
        if (n > 0) {
            count = static_cast<int>(n);
            list = rest;
        }
        if (n != 0) {
            eph(e) = running;
            nsat(e) = static_cast<unsigned short>(count);
            ParseSat(list, count, first, index);
            if (!in.Next(data)) data.clear();
            ParseObsLine(data, count, first);
            first += count;
            ++e;
        }
        running += static_cast<long double>(interval);
    }

    // Distinct marked numbers, without the 0 of the unmarked entries.
    const matrix<short> u = UniqList(index);
    const long skip = u(0) == 0 ? 1 : 0;
    satList.Resize(u.NRow() - skip, 1, 0);
    for (long i = skip; i < u.NRow(); ++i) satList(i - skip) = static_cast<unsigned short>(u(i));
}

// Field k of the list is characters 4k to 4k+3: separator, system letter, tens digit (blank allowed), units.
void CompactTEQC::ParseSat(const std::string& rest, int n, long start, matrix<short>& index) {
    for (int k = 0; k < n; ++k) {
        const std::string f = Column(rest, 4 * static_cast<std::size_t>(k), 4);
        const char sys = f[1];
        // Only GPS, GLONASS and Galileo are known; another system's value must never meet a GPS record.
        if (sys != 'G' && sys != ' ' && sys != 'R' && sys != 'E') {
            sat(start + k) = kCompactOtherSystem;
            continue;
        }
        int num = f[3] - '0';
        if (f[2] != ' ') num += 10 * (f[2] - '0');
        if (sys == 'R') num += 100;
        if (sys == 'E') num += 200;
        index(num) = static_cast<short>(num);  // 0 to 299: the digits were tested in the first pass
        sat(start + k) = static_cast<unsigned short>(num);
    }
}

// Field k of the data line is characters 10k to 10k+9: the value from its first character (m) and the
// slip mark at character 8. A line that ends early reads its missing values as 0.
void CompactTEQC::ParseObsLine(const std::string& line, int n, long start) {
    for (int k = 0; k < n; ++k) {
        const std::string f = Column(line, 10 * static_cast<std::size_t>(k), 10);
        obs(start + k) = static_cast<double>(ToLongDouble(f));
        slip(start + k) = f[8] == ' ';
    }
}
