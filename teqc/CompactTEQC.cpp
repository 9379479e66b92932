#include "teqc/CompactTEQC.h"

#include <fstream>

#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"
#include "matrix/UniqList.h"

namespace {

// Reads the header: line 1 names the version, then the sampling line ("T_SAMP", interval from column 6)
// and, from it on, the start line ("START_TIME_MJD", decimal Modified Julian Date from column 14).
// Both passes read it alike, so they agree on where the epoch records start.
void ReadCompactHeader(std::istream& in, float& interval, long double& start) {
    std::string line;
    if (!ReadLine(in, line) || line.find("COMPACT2") == std::string::npos)
        ProgramError("Tarvo", "TEQC COMPACT FILE IS NOT WRITTEN IN VERSION COMPACT2!");
    bool sampling = false;
    for (;;) {
        if (!sampling && line.find("T_SAMP") != std::string::npos) {
            interval = static_cast<float>(ToLongDouble(substr(line, 6, static_cast<long>(line.size()))));
            sampling = true;
        }
        if (sampling && line.find("START_TIME_MJD") != std::string::npos) {
            start = ToLongDouble(substr(line, 14, static_cast<long>(line.size())));
            return;
        }
        if (!ReadLine(in, line)) break;
    }
    ProgramError("Tarvo", "TEQC COMPACT FILE HAS NO T_SAMP OR START_TIME_MJD LINE!");
}

// One epoch record: the count n, read after any white space and line ends, and the rest of its line.
bool ReadEpochRecord(std::istream& in, int& n, std::string& rest) {
    if (!(in >> n)) return false;
    if (!ReadLine(in, rest)) rest.clear();
    return true;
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
    std::ifstream in(compfile);
    long double start = 0;
    ReadCompactHeader(in, interval, start);
    version = 2;
    nobs = 0;
    neph = 0;
    int n = 0, count = 0;
    std::string rest, data;
    while (ReadEpochRecord(in, n, rest)) {
        if (n > 0) {
            // Satellite fields of four characters each; the line must hold all of them.
            if (rest.size() < 4 * static_cast<std::size_t>(n))
                ProgramError("Tarvo", "TEQC COMPACT FILE FORMAT ERROR - SATELLITE LIST SHORTER THAN ITS COUNT!");
            count = n;
        }
        if (n == 0) continue;
        nobs += count;
        ++neph;
        ReadLine(in, data);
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
    std::ifstream in(compfile);
    long double start = 0;
    float step = 0;
    ReadCompactHeader(in, step, start);
    mjd running;
    running = start;

    matrix<short> index(300, 1, 0);  // marked satellite numbers
    long e = 0, first = 0;
    int n = 0, count = 0;
    std::string rest, list, data;
    while (e < neph && ReadEpochRecord(in, n, rest)) {
        if (n > 0) {
            count = n;
            list = rest;
        }
        if (n != 0) {
            eph(e) = running;
            nsat(e) = static_cast<unsigned short>(count);
            ParseSat(list, count, first, index);
            if (!ReadLine(in, data)) data.clear();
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
        index(num) = static_cast<short>(num);  // the table's range test refuses numbers outside 0 to 299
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
