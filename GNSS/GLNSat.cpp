#include "GNSS/GLNSat.h"

#include "GNSS/TimeConverse.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// Comment lines ('#'), lines starting with a blank and empty lines are not rows.
bool IsRow(const std::string& line) { return !line.empty() && line[0] != '#' && line[0] != ' '; }

// The number read from column `pos` on; a column beyond the end of the line reads as blank.
std::string From(const std::string& line, std::size_t pos) {
    return substr(line, static_cast<long>(pos), static_cast<long>(line.size()));
}

// A calendar field: a value that an unsigned short cannot hold is kept invalid for the epoch test.
unsigned short CalendarField(const std::string& line, std::size_t pos) {
    const long v = ToLong(From(line, pos));
    return static_cast<unsigned short>(v < 0 || v > 65535 ? 65535 : v);
}

}  // namespace

GLNSat::GLNSat() : IsGLNSat(false), nsat(0) { lastEph.Set(88068, 86399); }

GLNSat::~GLNSat() = default;

void GLNSat::SetFile(const std::string& path) {
    file = path;
    if (!FileExists(file)) ProgramError("Tarvo", "GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST!");
}

void GLNSat::ReadFile() {
    CountGNSSats();
    ReadGLNFreqChan();
}

void GLNSat::CountGNSSats() {
    {
        LineReader in(file);
        if (!in.IsOpen()) ProgramError("Tarvo", "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!");
        nsat = 0;
        std::string line;
        while (in.Next(line))
            if (IsRow(line)) ++nsat;
    }
    sat.Resize(nsat, 1, 0);
    FreqChannel.Resize(nsat, 1, 0.0L);
    eph.Resize(nsat, 2);
}

// Year, month, day, hour, minute from columns y, y+5, y+8, y+11, y+14 and the second from y+17,
// in the time scale in which they are written.
mjd GLNSat::ReadEpoch(const std::string& line, std::size_t y) {
    dm.Set(CalendarField(line, y), CalendarField(line, y + 5), CalendarField(line, y + 8),
           CalendarField(line, y + 11), CalendarField(line, y + 14), ToLongDouble(From(line, y + 17)));
    return ymdhms2mjd(dm);
}

void GLNSat::ReadGLNFreqChan() {
    LineReader in(file);
    std::string line;
    long i = 0;
    // Columns from 0; a short row reads its missing columns as blanks. A date that is no calendar date
    // ends the run naming the line (the reader appends it).
    while (i < nsat && in.Next(line)) {
        if (!IsRow(line)) continue;
        // Slots run from 1 to 99, so that 100 + slot stays a GLONASS satellite number.
        const long slot = ToLong(From(line, 1));
        if (slot < 1 || slot > 99) OutOfRange("GLONASS SLOT", in.Line());
        sat(i) = static_cast<short>(slot + 100);
        eph(i, 0) = ReadEpoch(line, 10);
        if (Column(line, 31, 1) == " ")
            eph(i, 1) = lastEph;
        else
            eph(i, 1) = ReadEpoch(line, 31);
        // The band plan has the channels -7 to 24.
        const long double k = ToLongDouble(From(line, 51));
        if (!(k >= -7.0L && k <= 24.0L)) OutOfRange("GLONASS FREQUENCY CHANNEL", in.Line());
        FreqChannel(i) = k;
        ++i;
    }
}

void GLNSat::OutOfRange(const char* what, long lineNo) const {
    ProgramError("Tarvo", std::string(what) + " OUT OF RANGE" + InLineOfFile(lineNo, file) + "!");
}

long double GLNSat::GetFreqNum(short s, mjd& t) {
    IsGLNSat = false;
    for (long i = 0; i < nsat; ++i)
        if (sat(i) == s && eph(i, 0) <= t && t <= eph(i, 1)) {
            IsGLNSat = true;
            return FreqChannel(i);
        }
    return 0;
}
