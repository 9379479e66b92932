#include "GNSS/RINEXf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/cstringf.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigitOrSpace(char c) { return IsDigit(c) || IsSpace(c); }

// Columns 1-26 of an epoch line: " yy mm dd hh mm ss.sssssss". The caller guarantees 26 characters.
bool HasEpochDate(const char* p) {
    if (!IsSpace(p[0])) return false;
    for (int c = 1; c <= 13; c += 3) {  // 0-based starts of the five two-digit fields
        if (!IsDigitOrSpace(p[c]) || !IsDigit(p[c + 1]) || !IsSpace(p[c + 2])) return false;
    }
    if (!IsDigitOrSpace(p[16]) || !IsDigitOrSpace(p[17]) || p[18] != '.') return false;
    for (int c = 19; c <= 25; ++c)
        if (!IsDigit(p[c])) return false;
    return true;
}

// Integer read from column `col` (1-based) up to the first character that is not part of it, as
// atoi does; 0 beyond the end of the line.
long IntFrom(const char* niz, std::size_t len, std::size_t col) {
    if (col > len) return 0;
    return std::strtol(niz + col - 1, nullptr, 10);
}

unsigned short CountField(const char* niz, std::size_t len) {
    // Columns 30-32 only, so that a satellite field after them is never read into the count.
    char buf[4] = {' ', ' ', ' ', '\0'};
    for (std::size_t c = 29; c < 32 && c < len; ++c) buf[c - 29] = niz[c];
    const long n = std::strtol(buf, nullptr, 10);
    return static_cast<unsigned short>(n < 0 ? 0 : n);
}

// Columns 30-32 hold a count: blanks, then digits (or blanks only, a count of 0). A sign or any other
// character is no count of satellites or of lines.
bool CountFieldValid(const std::string& niz) {
    bool digits = false;
    for (std::size_t c = 29; c < 32 && c < niz.size(); ++c) {
        if (IsDigit(niz[c]))
            digits = true;
        else if (niz[c] != ' ' || digits)
            return false;
    }
    return true;
}

bool HasDate(const std::string& niz) { return niz.size() >= 26 && HasEpochDate(niz.c_str()); }

// Date and time fields of an epoch line (0-based first column, width): year, month, day, hour and minute
// written I3, the seconds F11.7.
struct EpochField {
    const char* name;
    std::size_t pos, len;
};
constexpr EpochField kEpochFields[] = {{"YEAR", 0, 3},   {"MONTH", 3, 3},  {"DAY", 6, 3},
                                       {"HOUR", 9, 3},   {"MINUTE", 12, 3}, {"SECOND", 15, 11}};

// A field as the Fortran edit descriptors write an unsigned number: right-aligned (blanks before it, none
// after), digits, and for the seconds (`point`) one decimal point among them. A sign, an exponent, "nan",
// a blank field or a field without its point (which Fortran would read with implied decimals) is not.
// (Columns [pos, pos+len) of `line`, those past its end read as blanks.)
bool IsWrittenNumber(const std::string& line, std::size_t pos, std::size_t len, bool point) {
    const std::size_t end = pos + len;
    auto at = [&](std::size_t c) { return c < line.size() ? line[c] : ' '; };
    std::size_t i = pos;
    while (i < end && at(i) == ' ') ++i;
    bool digit = false, dot = false;
    for (; i < end; ++i) {
        const char c = at(i);
        if (IsDigit(c))
            digit = true;
        else if (point && c == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digit && dot == point;
}

// The first date or time field of columns 1-26 that holds no number in its Fortran layout; nullptr when
// every field holds one (`30.0` and `30.` are seconds as well as `30.0000000`).
const EpochField* BadEpochField(const std::string& line) {
    for (const EpochField& f : kEpochFields)
        if (!IsWrittenNumber(line, f.pos, f.len, f.len == 11)) return &f;
    return nullptr;
}

// True when columns 1-26 hold anything but blanks.
bool HasDateColumns(const std::string& line) {
    const std::size_t n = std::min<std::size_t>(line.size(), 26);
    for (std::size_t c = 0; c < n; ++c)
        if (line[c] != ' ') return true;
    return false;
}

// A line that starts a record of its own: an epoch line in the usual or another layout, or an event
// record with a date.
bool StartsRecord(const std::string& line) {
    unsigned short nlines = 0;
    return IsFirstObsLine(line) || (IsEventLine(line, nlines) && HasDate(line)) ||
           (HasDateColumns(line) && BadEpochField(line) == nullptr);
}

// Passes by the `n` lines of the event or cycle-slip record (`what`) whose first line was read last. A
// record that announces more lines than follow (the file ends, or an epoch line stands among them) would
// take the epochs after it for its own: the run ends naming its first line.
void SkipRecordLines(ObsLineReader& rd, std::string& line, long n, long& skipped, const char* what) {
    const unsigned long start = rd.Line();
    for (long i = 0; i < n; ++i) {
        if (!rd.Read(line) || StartsRecord(line))
            rd.Error(std::string(what) + " ANNOUNCES MORE LINES THAN FOLLOW!", start);
        ++skipped;
    }
}

// Tests the date, time and event flag of a line that stands where an epoch line must stand.
void CheckEpochLine(const ObsLineReader& rd, const std::string& line) {
    if (!HasDate(line))
        if (const EpochField* bad = BadEpochField(line))
            rd.Error(std::string("EPOCH LINE NOT READABLE: ") + bad->name + " IN COLUMNS " +
                     std::to_string(bad->pos + 1) + "-" + std::to_string(bad->pos + bad->len) + " \"" +
                     Column(line, bad->pos, bad->len) + "\"!");
    const char flag = line.size() > 28 ? line[28] : ' ';
    if (flag < '0' || flag > '6') rd.Error(std::string("EVENT FLAG NOT VALID (0 TO 6): \"") + flag + "\"!");
}

// The date and time of an epoch line as written, for the messages.
std::string EpochName(const std::string& line) { return trim(Column(line, 1, 25)); }

[[noreturn]] void EpochError(const ObsLineReader& rd, const char* what, const std::string& epoch) {
    rd.Error(std::string(what) + " " + epoch + "!");
}

// Seconds of the epoch since 1970-01-01 00:00, from its fields as read. The fields are not tested here (the
// calendar test comes later in the second pass and may allow hours past 23), so a day count that holds for
// any field values is used: the Gregorian day count with March as the first month of the year.
long double EpochSeconds(const ObsEpoch& e) {
    const long m = e.mon;
    const long y = static_cast<long>(e.yr) - (m <= 2 ? 1 : 0);
    const long era = y / 400, yoe = y - 400 * era;                         // years from 1980 on: y >= 0
    const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + e.day - 1;  // day of the March-based year
    const long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    return static_cast<long double>(days * 86400L + 3600L * e.hh + 60L * e.mm) + e.sec;
}

}  // namespace

bool IsFirstObsLine(const char* niz) {
    if (std::strlen(niz) <= 32) return false;
    return HasEpochDate(niz);
}

bool IsFirstObsLine(const std::string& niz) { return IsFirstObsLine(niz.c_str()); }

void ParseFirstObsLine(const char* niz, unsigned short& yr, unsigned short& mon, unsigned short& day,
                       unsigned short& hh, unsigned short& mm, long double& sec, unsigned short& nobs) {
    const std::size_t len = std::strlen(niz);
    long y = IntFrom(niz, len, 1);
    y += y <= 79 ? 2000 : 1900;
    yr = static_cast<unsigned short>(y);
    mon = static_cast<unsigned short>(IntFrom(niz, len, 5));
    day = static_cast<unsigned short>(IntFrom(niz, len, 8));
    hh = static_cast<unsigned short>(IntFrom(niz, len, 11));
    mm = static_cast<unsigned short>(IntFrom(niz, len, 14));
    // The seconds are converted as a double (atof), as the epoch differences of the arc screening
    // expect: a gap written as exactly interval + 0.7 s then stays inside an arc.
    sec = len >= 17 ? static_cast<long double>(std::strtod(niz + 16, nullptr)) : 0.0L;
    nobs = CountField(niz, len);
}

void FillObsLine(std::string& obsline, unsigned short nobs) {
    obsline.resize(16 * static_cast<std::size_t>(nobs), ' ');
}

bool IsEventLine(const std::string& niz, unsigned short& nlines) {
    nlines = 0;
    if (niz.size() < 29 || niz[28] < '2' || niz[28] > '5') return false;
    if (!IsSpace(niz[26]) || !IsSpace(niz[27])) return false;
    for (std::size_t c = 29; c < 32 && c < niz.size(); ++c)
        if (!IsDigitOrSpace(niz[c])) return false;
    bool blank = true;
    for (std::size_t c = 0; c < 26; ++c)
        if (!IsSpace(niz[c])) blank = false;
    if (!blank && !HasEpochDate(niz.c_str())) return false;
    nlines = CountField(niz.c_str(), niz.size());
    return true;
}

short SatNumber(const char* field) {
    const char letter = field[0], c1 = field[1], c2 = field[2];
    if (!IsDigit(c2) || !(c1 == ' ' || IsDigit(c1))) return SatNumberUnknown;
    short n = static_cast<short>(c2 - '0');
    if (c1 != ' ') n = static_cast<short>(n + 10 * (c1 - '0'));
    switch (letter) {
        case 'G':
        case ' ': return n;
        case 'R': return static_cast<short>(100 + n);
        case 'E': return static_cast<short>(200 + n);
        case 'S': return static_cast<short>(300 + n);
        case 'C': return static_cast<short>(400 + n);
        default: return SatNumberUnknown;
    }
}

std::string FilePlace(const std::string& file, unsigned long line) {
    return " -> file: " + file + " -> line: " + std::to_string(line);
}

void ObsLineReader::Error(const std::string& what) const {
    Error(what, Line());
}

void ObsLineReader::Error(const std::string& what, unsigned long line) const {
    ClassError("####", "RINEXData", what + FilePlace(file_, line), "RINEXData");
}

void ReadEpochHead(ObsLineReader& rd, const std::string& line, ObsEpoch& e, std::string& scratch) {
    e.name = EpochName(line);
    if (!CountFieldValid(line)) EpochError(rd, "SATELLITE COUNT OUT OF RANGE IN EPOCH", e.name);
    ParseFirstObsLine(line.c_str(), e.yr, e.mon, e.day, e.hh, e.mm, e.sec, e.n);
    // The date is tested while the epoch line is the last line read, so that an error names it.
    ymdhms(e.yr, e.mon, e.day, e.hh, e.mm, e.sec).TestDayTime();
    e.sats.clear();
    AppendColumn(e.sats, line, 32, 36);
    std::size_t lastLength = line.size();  // length of the line that holds the last satellites
    for (long c = SatContinuationLines(e.n); c > 0; --c) {
        if (!rd.Read(scratch)) EpochError(rd, "RINEX FILE ENDS IN THE SATELLITE LIST OF EPOCH", e.name);
        // Every line of the list but its last holds twelve satellites; a continuation line starts with 32 blanks.
        if (lastLength < 68 || !trim(Column(scratch, 0, 32)).empty())
            EpochError(rd, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", e.name);
        AppendColumn(e.sats, scratch, 32, 36);
        lastLength = scratch.size();
    }
    // The list is shorter when its last line ends before the last satellite field (a field may be blank:
    // the writer leaves a satellite of no known system blank), longer when a field follows the count.
    const std::size_t used = 3 * static_cast<std::size_t>(e.n);
    if (e.n > 0 && lastLength < 32 + used - (e.sats.size() - 36))
        EpochError(rd, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", e.name);
    if (!trim(e.sats.substr(used)).empty()) EpochError(rd, "SATELLITE LIST LONGER THAN ITS COUNT IN EPOCH", e.name);
}

bool ReadObsLine(ObsLineReader& rd, std::string& line, const ObsEpoch& e) {
    if (!rd.Read(line)) {
        line.clear();
        return false;
    }
    if (StartsRecord(line)) EpochError(rd, "NEXT EPOCH LINE READ AS OBSERVATIONS OF EPOCH", e.name);
    return true;
}

bool SkipRecords(ObsLineReader& rd, std::string& line, const ObsEpoch& e, long nlines) {
    for (long c = e.n * nlines; c > 0; --c)
        if (!ReadObsLine(rd, line, e)) return false;
    return true;
}

int CompareEpochs(const ObsEpoch& a, const ObsEpoch& b) {
    const long double ta = EpochSeconds(a), tb = EpochSeconds(b);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

bool NextEpochLine(ObsLineReader& rd, std::string& line, long& skipped, unsigned short nobs) {
    while (rd.Read(line)) {
        unsigned short nlines = 0;
        if (IsEventLine(line, nlines)) {
            ++skipped;
            SkipRecordLines(rd, line, nlines, skipped, "EVENT RECORD");
            continue;
        }
        // Blank lines and header records (a label from column 61: comments, the records of a new site) hold
        // no epoch.
        if (trim(line).empty() || iscomment(line.c_str())) {
            ++skipped;
            continue;
        }
        // Every other line stands where an epoch line must: it reads as the epoch it writes, or the run ends.
        CheckEpochLine(rd, line);
        if (!CountFieldValid(line)) EpochError(rd, "SATELLITE COUNT OUT OF RANGE IN EPOCH", EpochName(line));
        const unsigned short n = CountField(line.c_str(), line.size());
        const char flag = line[28];
        if (flag >= '2' && flag <= '5') {
            // An event record whose date is written in another layout.
            ++skipped;
            SkipRecordLines(rd, line, n, skipped, "EVENT RECORD");
            continue;
        }
        if (line.size() <= 32) {
            // An epoch line cut after its satellite count holds none of the satellites it counts.
            if (n > 0) EpochError(rd, "SATELLITE LIST SHORTER THAN ITS COUNT IN EPOCH", EpochName(line));
            ++skipped;
            continue;
        }
        if (flag == '6') {
            // Cycle-slip record: the same layout as an epoch, repeating observations already given.
            ++skipped;
            SkipRecordLines(rd, line, SatContinuationLines(n) + n * ObsLinesPerSat(nobs), skipped,
                            "CYCLE-SLIP RECORD");
            continue;
        }
        return true;
    }
    return false;
}

void AppendColumn(std::string& dst, const std::string& src, std::size_t pos, std::size_t len) {
    std::size_t n = 0;
    if (pos < src.size()) {
        n = std::min(len, src.size() - pos);
        dst.append(src, pos, n);
    }
    dst.append(len - n, ' ');
}

bool ishash(char c) { return c == '#'; }

bool isampersand(char c) { return c == '&'; }

bool iscomment(const char* line) {
    return std::strlen(line) > 60 && (std::isalpha(static_cast<unsigned char>(line[60])) || line[60] == '#');
}
