#include "GNSS/GLNbEphData.h"

#include <cmath>
#include <sstream>

#include "GNSS/NavRecord.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "matrix/UniqList.h"

namespace {

const int kValuesPerRecord = 15;
const int kLinesPerRecord = 4;

}  // namespace

void GLNbEphData::SetNRecords(unsigned long n) {
    nsatall = static_cast<long>(n);
    sat.Resize(nsatall, 1, static_cast<short>(0));
    mjdo.Resize(nsatall, 1, mjd());
    data.Resize(nsatall, kValuesPerRecord, 0.0L);
}

GLNbEphData::RecordStatus GLNbEphData::ReadRecord(std::istream& input, short& slot, mjd* epoch,
                                                  long double* values) {
    std::string text;
    bool lastInFile = false;
    const NavRecordLines got = ReadNavRecordLines(input, kLinesPerRecord, text, lastInFile);
    if (got == NavRecordLines::None) return NoRecord;
    {
        std::istringstream first(text);
        if (!(first >> slot)) return NoRecord;
    }
    if (got == NavRecordLines::CutShort) return CutShort;

    std::istringstream rec(text);
    rec >> slot;
    if (epoch) {
        // Record epochs are UTC; they are kept in GPS time.
        ymdhms utc;
        rec >> utc;
        mjd e = ymdhms2mjd(utc);
        e += static_cast<long double>(LeapSecond(e));
        *epoch = e;
    } else {
        unsigned short f;
        long double s;
        rec >> f >> f >> f >> f >> f >> s;
    }

    long double scratch[kValuesPerRecord];
    long double* v = values ? values : scratch;
    for (int j = 0; j < kValuesPerRecord; ++j) {
        const NavValue got = ReadNavValue(rec, v[j]);
        if (got == NavValue::Read) continue;
        return got == NavValue::Missing && lastInFile ? CutShort : Unreadable;
    }
    return Complete;
}

std::istream& operator>>(std::istream& input, GLNbEphData& gdata) {
    if (gdata.nsatall == 0) gdata.GLNbEphDataError("NUMBER OF RECORDS not set!");

    long k = 0;
    short slot = 0;
    mjd epoch;
    long double values[kValuesPerRecord];
    for (;;) {
        const GLNbEphData::RecordStatus st = GLNbEphData::ReadRecord(input, slot, &epoch, values);
        if (st == GLNbEphData::NoRecord || st == GLNbEphData::CutShort) break;
        if (st == GLNbEphData::Unreadable) gdata.GLNbEphDataError("NAVIGATION RECORD VALUE NOT READABLE!");
        gdata.sat(k) = slot;
        gdata.mjdo(k) = epoch;
        for (int j = 0; j < kValuesPerRecord; ++j) gdata.data(k, j) = values[j];
        ++k;
    }
    gdata.satList = UniqList(gdata.sat);
    return input;
}

void GLNbEphData::GLNbEphDataError(const char* warn) {
    ClassError("####", "GLNbEphData", warn, "GLNbEphData");
}

void GLNbEphData::GLNbEphDataWarning(const char* warn) {
    ClassWarning("####", "GLNbEphData", warn, "GLNbEphData");
}
