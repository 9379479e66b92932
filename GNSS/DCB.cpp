#include "GNSS/DCB.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

const char* const kLabel = "PRN / STATION NAME";
// Largest satellite bias (ns): real ones are within some 20 ns; one of a microsecond would be 300 m of code.
const long double kMaxBiasNs = 1000.0L;

// Skips the header: every line up to and including the label line. False when the label never comes.
bool SkipHeader(LineReader& in) {
    std::string line;
    while (in.Next(line)) {
        if (line.find(kLabel) != std::string::npos) return true;
    }
    return false;
}

// The real number read from column `pos` on (0 when the line ends before it).
long double RealFrom(const std::string& line, long pos) {
    return ToLongDouble(substr(line, pos, static_cast<long>(line.size())));
}

void NotListed(short s, const char* what) {
    char msg[128];
    std::snprintf(msg, sizeof msg, "SATELLITE: %02d NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES%s!",
                  static_cast<int>(s), what);
    ProgramWarning("Tarvo", msg);
}

}  // namespace

DCB::DCB() : nsat(0) {}

DCB::~DCB() = default;

void DCB::SetFile(const std::string& path) { file = path; }

void DCB::ReadFile() {
    ParseValidDate();
    {
        LineReader in(file);
        CheckData(in);
    }
    sat.Resize(nsat, 1, 0);
    VAL.Resize(nsat, 1, 0.0L);
    RMS.Resize(nsat, 1, 0.0L);
    LineReader in(file);
    ReadData(in);
}

void DCB::CheckData(LineReader& in) {
    nsat = 0;
    if (!SkipHeader(in)) return;
    std::string line;
    while (in.Next(line)) {
        if (!IsSatelliteLine(line)) continue;
        // The count is held in a short.
        if (nsat == SHRT_MAX) {
            ProgramError("Tarvo", "TOO MANY SATELLITE LINES (MORE THAN " + std::to_string(SHRT_MAX) + ")" +
                                      in.Where() + "!");
        }
        ++nsat;
    }
}

void DCB::ReadData(LineReader& in) {
    if (!SkipHeader(in)) return;
    std::string line;
    long i = 0;
    while (i < nsat && in.Next(line)) {
        if (!IsSatelliteLine(line)) continue;
        sat(i) = ParseSatelliteNum(line);
        // A line that ends before its value columns reads the missing values as 0.
        const long double val = RealFrom(line, 26), rms = RealFrom(line, 38);  // ns
        if (!std::isfinite(val) || !std::isfinite(rms)) {
            ProgramError("Tarvo", "DCB VALUE IS NOT A FINITE NUMBER" + in.Where() + "!");
        }
        if (std::fabs(val) > kMaxBiasNs) {
            ProgramError("Tarvo",
                         "DCB VALUE OUT OF RANGE (|VALUE| > 1000 NS)" + in.Where() + "!");
        }
        VAL(i) = val * 1e-9L;
        RMS(i) = rms * 1e-9L;
        ++i;
    }
}

bool DCB::IsSatelliteLine(const std::string& line) const {
    const std::string head = Column(line, 0, 4);
    // "G05 " passes, while a line with only the system letter, or a name such as GOLD, does not.
    return (head[0] == 'G' || head[0] == 'R') && IsDigit(head[1]) && IsDigit(head[2]) &&
           std::isspace(static_cast<unsigned char>(head[3])) != 0;
}

short DCB::ParseSatelliteNum(const std::string& line) const {
    // Needs a line that passed IsSatelliteLine, as the digits are not checked again: G07 gives 7
    // and R07 gives 107.
    int n = 10 * (line[1] - '0') + (line[2] - '0');
    if (line[0] == 'R') n += 100;
    return static_cast<short>(n);
}

void DCB::ParseValidDate() {
    // Default validity when the name holds no usable month.
    StartEpoch.Set(44250, 0);
    EndEpoch.Set(85000, 0);

    // Year and month digits stand 8 to 5 characters before the end of the path ("YYMM.DCB"),
    // 4 further when the name carries "_ALL".
    const long len = static_cast<long>(file.size());
    // P1P21403.DCB is read from its last 8 characters, 1403.DCB, and P1P21403_ALL.DCB from its
    // last 12, 1403_ALL.DCB; both give year 14 and month 3.
    const long back = file.find("_ALL") != std::string::npos ? 12 : 8;
    if (len < back) return;
    const long p = len - back;
    for (long k = p; k < p + 4; ++k)
        if (!IsDigit(file[static_cast<std::size_t>(k)])) return;
    const int yy = 10 * (file[static_cast<std::size_t>(p)] - '0') + (file[static_cast<std::size_t>(p + 1)] - '0');
    int month = 10 * (file[static_cast<std::size_t>(p + 2)] - '0') + (file[static_cast<std::size_t>(p + 3)] - '0');
    if (month < 1 || month > 12) return;
    // 78 becomes 2078 and 79 becomes 1979.
    int year = yy < 79 ? yy + 2000 : yy + 1900;

    ymdhms dm;
    dm.Set(static_cast<unsigned short>(year), static_cast<unsigned short>(month), 1, 0, 0, 0.0L);
    StartEpoch = ymdhms2mjd(dm);
    // December rolls over into the next year: month 12 of 2014 ends where month 1 of 2015 starts.
    if (++month > 12) {
        month = 1;
        ++year;
    }
    dm.Set(static_cast<unsigned short>(year), static_cast<unsigned short>(month), 1, 0, 0, 0.0L);
    EndEpoch = ymdhms2mjd(dm);
    EndEpoch += -0.001L;
}

long DCB::Find(short s) const {
    for (long i = 0; i < nsat; ++i)
        if (sat(i) == s) return i;
    return -1;
}

long double DCB::GetDCBVAL(short s) {
    const long i = Find(s);
    if (i < 0) {
        NotListed(s, " FOR VAL");
        return 0;
    }
    return VAL(i);
}

long double DCB::GetDCBRMS(short s) {
    const long i = Find(s);
    if (i < 0) {
        NotListed(s, " FOR RMS");
        return 0;
    }
    return RMS(i);
}

void DCB::GetDCB(short s, long double& val, long double& rms) {
    // Zeroed before the search, so both outputs are defined on the early return.
    val = 0;
    rms = 0;
    const long i = Find(s);
    if (i < 0) {
        NotListed(s, "");
        return;
    }
    val = VAL(i);
    rms = RMS(i);
}
