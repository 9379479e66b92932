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
                                            long double* values) {
    std::string text;
    bool lastInFile = false;
    switch (ReadNavRecordLines(input, LinesPerRecord, text, lastInFile)) {
        case NavRecordLines::None:
            return Record::End;
        case NavRecordLines::CutShort:
            return Record::CutShort;
        case NavRecordLines::Whole:
            break;
    }
    {
        std::istringstream first(text);
        if (!(first >> prn)) return Record::End;
    }

    // Values cross the line ends of the record freely; only their order matters.
    std::istringstream record(text);
    record >> prn;
    ymdhms epoch;
    record >> epoch;
    toc = ymdhms2mjd(epoch);
    for (long j = 0; j < NPar; ++j) {
        const NavValue got = ReadParameter(record, values[j]);
        if (got == NavValue::Read) continue;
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
    while (GPSbEphData::ReadRecord(input, prn, toc, values) == GPSbEphData::Record::Read) {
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
