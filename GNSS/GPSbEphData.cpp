#include "GNSS/GPSbEphData.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "GNSS/NavRecord.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/cstringf.h"
#include "matrix/UniqList.h"

namespace {

constexpr int LinesPerRecord = 8;
const char* const NotReadable = "NAVIGATION RECORD VALUE NOT READABLE!";
// Ranges of the record's whole numbers: the PRN, and the GPS week of column 21.
constexpr long MinPRN = 1, MaxPRN = 99;
constexpr long WeekColumn = 21;
constexpr long double MaxWeek = 9999.0L;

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

GPSbEphData::Record GPSbEphData::ReadRecord(std::istream& input, unsigned short& prn, mjd& toc,
                                            long double* values, const std::string& file) {
    std::string text;
    bool lastInFile = false;
    std::streampos start;
    switch (ReadNavRecordLines(input, LinesPerRecord, text, lastInFile, &start)) {
        case NavRecordLines::None:
            return Record::End;
        case NavRecordLines::CutShort:
            return Record::CutShort;
        case NavRecordLines::Whole:
            break;
    }
    auto outOfRange = [&](std::size_t offset, const std::string& what) {
        NavRangeError("GPSbEphData", file, NavLineNumber(input, start, text, offset), what);
    };
    long lead = 0;
    const NavLead got = ReadNavLead(text, lead);
    if (got == NavLead::None) return Record::End;
    if (got == NavLead::OutOfRange || lead < MinPRN || lead > MaxPRN) outOfRange(0, "PRN");
    prn = static_cast<unsigned short>(lead);
    if (const char* field = NavEpochOutOfRange(text)) outOfRange(0, field);

    // Values cross the line ends of the record freely; only their order matters.
    std::istringstream record(text);
    record >> prn;
    ymdhms epoch;
    record >> epoch;
    toc = ymdhms2mjd(epoch);
    for (long j = 0; j < NPar; ++j) {
        const NavValue got = ReadParameter(record, values[j]);
        if (got == NavValue::Read) {
            if (j == WeekColumn && !(values[j] >= 0.0L && values[j] <= MaxWeek)) {
                const std::streampos at = record.tellg();
                outOfRange(at == std::streampos(-1) ? text.size() : static_cast<std::size_t>(at) - 1, "GPS WEEK");
            }
            continue;
        }
        // A record whose values run out with the file is a record cut short; anywhere else a value
        // is missing its exponent letter.
        if (got == NavValue::Missing && lastInFile) return Record::CutShort;
        GPSbEphDataError(NotReadable);
    }
    // Whatever follows the 28th value (the fit interval, spare fields) is dropped.
    return Record::Read;
}

std::istream& operator>>(std::istream& input, GPSbEphData& nav) {
    if (nav.nsatall == 0) GPSbEphData::GPSbEphDataError("NUMBER OF RECORDS not set!");
    unsigned long k = 0;
    unsigned short prn = 0;
    mjd toc;
    long double values[GPSbEphData::NPar];
    while (GPSbEphData::ReadRecord(input, prn, toc, values, nav.source) == GPSbEphData::Record::Read) {
        const long row = static_cast<long>(k);
        nav.sat(row) = prn;  // range-tested: more records than counted end the run here
        nav.mjdo(row) = toc;
        for (long j = 0; j < GPSbEphData::NPar; ++j) nav.data(row, j) = values[j];
        ++k;
    }
    if (k == 0) GPSbEphData::GPSbEphDataError("NUMBER OF RECORDS not set!");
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
    }
    nav.satList = UniqList(nav.sat);
    return input;
}
