#include "GNSS/ClkErr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "PROGINC/ClassFrame.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// Lines of the clock file are limited to 99 characters: a longer line ends the file, in both passes alike.
const std::size_t kClkLineLimit = 99;

bool ReadClkLine(std::istream& in, std::string& line) {
    if (!ReadLine(in, line)) return false;
    return line.size() <= kClkLineLimit;
}

// Reads lines up to and including the one holding "END OF HEADER"; false when the file ends first.
// `gpsGln` receives the value of a "GPS_GLONASS:" line when one is met; `lines` counts the lines read.
bool SkipHeader(std::istream& in, long double* gpsGln, long& lines) {
    std::string line;
    while (ReadClkLine(in, line)) {
        ++lines;
        if (line.find("END OF HEADER") != std::string::npos) return true;
        if (gpsGln && line.find("GPS_GLONASS:") != std::string::npos) *gpsGln = ToLongDouble(substr(line, 12, static_cast<long>(line.size())));
    }
    return false;
}

// Scans "%d %lf %lf %lf" from the line; values that cannot be scanned keep what they held. False when the
// day is negative or more than an int holds.
bool ScanDataLine(const std::string& line, int& day, double& sec, double& corr, double& extra) {
    const char* p = line.c_str();
    char* end = nullptr;
    errno = 0;
    const long d = std::strtol(p, &end, 10);
    if (end == p) return true;
    if (d < 0 || d > INT_MAX) return false;
    day = static_cast<int>(d);
    double* rest[3] = {&sec, &corr, &extra};
    for (double* v : rest) {
        p = end;
        double x = std::strtod(p, &end);
        if (end == p) return true;
        *v = x;
    }
    return true;
}

}  // namespace

ClkErr::ClkErr() : nepoch(0), gps_gln(0), interval(-1) {}

ClkErr::~ClkErr() = default;

void ClkErr::SetFile(const std::string& file) { clkfile = file; }

void ClkErr::ReadFile() {
    ReadFileHeader();
    epoch.Resize(nepoch, 1);
    CErr.Resize(nepoch, 1, 0.0L);
    ReadFileData();
}

void ClkErr::ReadFileHeader() {
    std::ifstream in(clkfile);
    nepoch = 0;
    long lines = 0;
    // Without "END OF HEADER" the file holds no epochs; the caller's count check reports it.
    if (!SkipHeader(in, &gps_gln, lines)) return;
    std::string line;
    while (ReadClkLine(in, line)) ++nepoch;
}

void ClkErr::ReadFileData() {
    std::ifstream in(clkfile);
    long lineNo = 0;
    if (!SkipHeader(in, nullptr, lineNo)) return;
    std::string line;
    int day = 0;
    double sec = 0, corr = 0, extra = 0;
    for (long i = 0; i < nepoch && ReadClkLine(in, line); ++i) {
        ++lineNo;
        if (!ScanDataLine(line, day, sec, corr, extra))
            ClassError("****", "ClkErr",
                       "MODIFIED JULIAN DAY OUT OF RANGE" + InLineOfFile(lineNo, clkfile) + "!",
                       "ClkErr");
        if (!std::isfinite(corr))
            ClassError("****", "ClkErr",
                       "RECEIVER CLOCK CORRECTION OF DATA LINE " + std::to_string(i + 1) + " IS NOT A FINITE NUMBER!",
                       "ClkErr");
        // The epoch is kept as written: built by adding to the zero epoch, which carries no validation.
        epoch(i) += static_cast<long>(day);
        epoch(i) += static_cast<long double>(sec);
        CErr(i) = static_cast<long double>(corr) * 1e-6L;
    }
}
