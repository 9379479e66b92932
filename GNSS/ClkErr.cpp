#include "GNSS/ClkErr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// Lines of the clock file are limited to 99 characters: a longer line ends the file, in both passes alike.
const std::size_t kClkLineLimit = 99;

// Largest receiver clock correction taken (microseconds): a whole second is no receiver clock offset.
const double kMaxCorrectionUs = 1e6;

// A clock line and its observation epoch agree when they are this close (s): the lines are written with
// the epochs of the observation file, to fewer decimals than it has.
const long double kEpochTolerance = 0.001L;

// Next line within the limit; false at the end of the file or at a longer line.
bool ReadClkLine(LineReader& in, std::string& line) { return in.Next(line) && line.size() <= kClkLineLimit; }

// Reads lines up to and including the one holding "END OF HEADER"; false when the file ends first.
// `gpsGln` receives the value of a "GPS_GLONASS:" line when one is met.
bool SkipHeader(LineReader& in, long double* gpsGln) {
    std::string line;
    while (ReadClkLine(in, line)) {
        if (line.find("END OF HEADER") != std::string::npos) return true;
        if (gpsGln && line.find("GPS_GLONASS:") != std::string::npos) *gpsGln = ToLongDouble(substr(line, 12, static_cast<long>(line.size())));
    }
    return false;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\v\f") == std::string::npos; }

const char* const kUnread = "NOT ALL FOUR VALUES OF THE RECEIVER CLOCK LINE CAN BE READ!";

[[noreturn]] void Error(const std::string& msg) { ClassError("****", "ClkErr", msg, "ClkErr"); }

// Scans "%d %lf %lf %lf" from the line. A line without any text keeps the values of the line before;
// any other line must give all four.
void ScanDataLine(const std::string& line, int& day, double& sec, double& corr, double& extra) {
    if (IsBlank(line)) return;
    const char* p = line.c_str();
    char* end = nullptr;
    errno = 0;
    const long d = std::strtol(p, &end, 10);
    if (end == p) Error(kUnread);
    if (d < 0 || d > INT_MAX) Error("MODIFIED JULIAN DAY OUT OF RANGE!");
    double v[3];
    for (double& x : v) {
        p = end;
        x = std::strtod(p, &end);
        if (end == p) Error(kUnread);
    }
    day = static_cast<int>(d);
    sec = v[0];
    corr = v[1];
    extra = v[2];
}

std::string EpochText(unsigned long day, long double sec) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "MJD %lu %.6Lf S", day, sec);
    return buf;
}

}  // namespace

ClkErr::ClkErr() : nepoch(0), gps_gln(0), interval(-1), headerLines(0) {}

ClkErr::~ClkErr() = default;

void ClkErr::SetFile(const std::string& file) { clkfile = file; }

void ClkErr::ReadFile() {
    ReadFileHeader();
    epoch.Resize(nepoch, 1);
    CErr.Resize(nepoch, 1, 0.0L);
    ReadFileData();
}

void ClkErr::ReadFileHeader() {
    LineReader in(clkfile);
    nepoch = 0;
    headerLines = 0;
    // Without "END OF HEADER" the file holds no epochs; the caller's count check reports it.
    if (!SkipHeader(in, &gps_gln)) return;
    headerLines = in.Line();
    std::string line;
    while (ReadClkLine(in, line)) ++nepoch;
}

void ClkErr::ReadFileData() {
    LineReader in(clkfile);
    if (!SkipHeader(in, nullptr)) return;
    std::string line;
    int day = 0;
    double sec = 0, corr = 0, extra = 0;
    // Errors of a line name it: the reader appends its place.
    for (long i = 0; i < nepoch && ReadClkLine(in, line); ++i) {
        ScanDataLine(line, day, sec, corr, extra);
        if (!(sec >= 0.0 && sec <= 86400.0)) Error("SECOND OF DAY OF RECEIVER CLOCK LINE OUT OF RANGE!");
        if (!std::isfinite(corr)) Error("RECEIVER CLOCK CORRECTION IS NOT A FINITE NUMBER!");
        if (std::fabs(corr) >= kMaxCorrectionUs)
            Error("RECEIVER CLOCK CORRECTION OUT OF RANGE (|CORRECTION| >= 1 S)!");
        // The epoch is kept as written: built by adding to the zero epoch, which carries no validation.
        epoch(i) += static_cast<long>(day);
        epoch(i) += static_cast<long double>(sec);
        CErr(i) = static_cast<long double>(corr) * 1e-6L;
    }
}

void ClkErr::CheckEpoch(long i, const mjd& t) const {
    const mjd& e = epoch(i);
    if (std::fabs(e - t) <= kEpochTolerance) return;
    Error("EPOCH OF RECEIVER CLOCK LINE (" + EpochText(e.GetMJDay(), e.GetSecond()) +
          ") DIFFERS FROM ITS RINEX EPOCH (" + EpochText(t.GetMJDay(), t.GetSecond()) + ")" +
          InLineOfFile(headerLines + i + 1, clkfile) + "!");
}
