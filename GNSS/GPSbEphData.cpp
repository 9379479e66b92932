#include "GNSS/GPSbEphData.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>

#include "GNSS/NavRecord.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cstringf.h"
#include "matrix/UniqList.h"

namespace {

constexpr int LinesPerRecord = 8;
// Range of the PRN of a record.
constexpr long MinPRN = 1, MaxPRN = 99;
// Values with a bound; outside it the record is not one of a GPS orbit.
constexpr NavBound Bounds[] = {
    // An orbit is an ellipse (GPS ones have e below 0.03).
    {8, 0.0L, 1.0L, true, "ORBIT ECCENTRICITY", "(E < 0 OR E >= 1)"},
    // A from 6250 km, below the Earth's radius, to 100 000 km, far beyond geostationary height; GPS: 5153.6.
    {10, 2500.0L, 10000.0L, false, "SQUARE ROOT OF SEMI-MAJOR AXIS", "(SQRT(A) < 2500 OR > 10000 M^0.5)"},
    // The week number of the format's four digits.
    {21, 0.0L, 9999.0L, false, "GPS WEEK", ""},
    // A code group delay, corrected into C1 and P2: real ones are within 25 ns, a bound as for DCB values.
    {25, -1e-6L, 1e-6L, false, "GROUP DELAY TGD", "(|TGD| > 1000 NS)"},
};

}  // namespace

GPSbEphData::GPSbEphData() : nsatall(0) {}

GPSbEphData::~GPSbEphData() {}

void GPSbEphData::SetNRecords(unsigned long n) {
    nsatall = n;
    const long rows = static_cast<long>(n);
    sat.Resize(rows, 1, 0);
    mjdo.Resize(rows, 1, mjd());
    data.Resize(rows, NPar, 0.0L);
}

void GPSbEphData::GPSbEphDataError(const char* warn) { ClassError("####", "GPSbEphData", warn, "GPSbEphData"); }

void GPSbEphData::GPSbEphDataWarning(const char* warn) {
    ClassWarning("####", "GPSbEphData", warn, "GPSbEphData");
}

NavValue GPSbEphData::ReadParameter(std::istream& input, long double& value) { return ReadNavValue(input, value); }

GPSbEphData::Record GPSbEphData::ReadRecord(LineReader& input, unsigned short& prn, mjd& toc,
                                            long double* values, long& first) {
    std::string text;
    if (!ReadNavFirstLine(input, text)) return Record::End;
    first = input.Line();
    const std::string& file = input.File();
    auto outOfRange = [&](std::size_t offset, const std::string& what, const std::string& bound = "") {
        NavRangeError("GPSbEphData", file, NavLineNumber(first, text, offset), what, bound);
    };
    long lead = 0;
    const NavLead got = ReadNavLead(text, lead);
    if (got == NavLead::None) return Record::End;
    if (got == NavLead::OutOfRange || lead < MinPRN || lead > MaxPRN) outOfRange(0, "PRN");
    prn = static_cast<unsigned short>(lead);
    if (const char* field = NavEpochOutOfRange(text)) outOfRange(0, field);
    // The epoch is judged while its line is the reader's last, so that the date test names that line.
    std::istringstream firstLine(text);
    unsigned short skip = 0;
    firstLine >> skip;
    ymdhms epoch;
    firstLine >> epoch;
    toc = ymdhms2mjd(epoch);
    const std::streampos afterEpoch = firstLine.tellg();

    if (!ReadNavFurtherLines(input, LinesPerRecord, text)) return Record::CutShort;
    // Values cross the line ends of the record freely; only their order matters.
    std::istringstream record(text);
    record.seekg(afterEpoch == std::streampos(-1) ? std::streampos(std::streamoff(text.size())) : afterEpoch);
    for (long j = 0; j < NPar; ++j) {
        const std::streampos before = record.tellg();
        const NavValue got = ReadParameter(record, values[j]);
        if (got == NavValue::Read) {
            if (const NavBound* b = NavOutOfBounds(std::begin(Bounds), std::end(Bounds), j, values[j]))
                outOfRange(NavValueStart(text, before), b->what, b->bound);
            continue;
        }
        // A record whose values run out with the file is a record cut short; anywhere else a value
        // is missing its exponent letter or is not a number.
        if (got == NavValue::Missing && NavInputEnds(input)) return Record::CutShort;
        NavUnreadableError("GPSbEphData", file, NavLineNumber(first, text, NavValueStart(text, before)));
    }
    // Whatever follows the 28th value (the fit interval, spare fields) is dropped.
    return Record::Read;
}

void GPSbEphData::Read(LineReader& input) {
    GPSbEphData& nav = *this;
    if (nav.nsatall == 0) NavNoRecordsError("GPSbEphData", input.File(), input.Line());
    unsigned long k = 0;
    unsigned short prn = 0;
    mjd toc;
    long first = 0;
    long double values[GPSbEphData::NPar];
    nav.line.assign(nav.nsatall, 0);
    while (GPSbEphData::ReadRecord(input, prn, toc, values, first) == GPSbEphData::Record::Read) {
        const long row = static_cast<long>(k);
        nav.sat(row) = prn;  // range-tested: more records than counted end the run here
        nav.mjdo(row) = toc;
        nav.line[k] = first;
        for (long j = 0; j < GPSbEphData::NPar; ++j) nav.data(row, j) = values[j];
        ++k;
    }
    if (k == 0) NavNoRecordsError("GPSbEphData", input.File(), input.Line());
    if (k < nav.nsatall) {
        // Fewer complete records than the tables were sized for: keep only those read, so that no
        // unread row can be chosen.
        GPSbEphData kept;
        kept.source = nav.source;
        kept.SetNRecords(k);
        for (long i = 0; i < static_cast<long>(k); ++i) {
            kept.sat(i) = nav.sat(i);
            kept.mjdo(i) = nav.mjdo(i);
            for (long j = 0; j < GPSbEphData::NPar; ++j) kept.data(i, j) = nav.data(i, j);
        }
        nav.nsatall = k;
        nav.sat = kept.sat;
        nav.mjdo = kept.mjdo;
        nav.data = kept.data;
        nav.line.resize(k);
    }
    nav.satList = UniqList(nav.sat);
}
