/*
 * Decodes GLONASS navigation records from a stream into parallel tables with one row per record.
 * SetNRecords must size the tables first; operator>> then calls ReadRecord until it reports no
 * further record or one cut short. ReadRecord carries nothing from call to call except the stream
 * position, so it also serves a pass that wants no epoch or values. Numbers out of range end the
 * run inside ReadRecord, while other outcomes come back as a status for the caller to judge.
 */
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
// Ranges of the record's whole numbers: the slot, and the frequency channel of column 10. Channels are
// -7 to 24, but writers also give negative ones as unsigned bytes (253 for -3): the channel range is that
// of a byte written either way, and the values are kept as written.
const long kMinSlot = 1, kMaxSlot = 99;
// Counted from 0, so this is the eleventh value of the record.
const int kChannelColumn = 10;
const long double kMinChannel = -128.0L, kMaxChannel = 255.0L;

}  // namespace

void GLNbEphData::SetNRecords(unsigned long n) {
    nsatall = static_cast<long>(n);
    sat.Resize(nsatall, 1, static_cast<short>(0));
    mjdo.Resize(nsatall, 1, mjd());
    data.Resize(nsatall, kValuesPerRecord, 0.0L);
}

GLNbEphData::RecordStatus GLNbEphData::ReadRecord(std::istream& input, short& slot, mjd* epoch,
                                                  long double* values, const std::string& file) {
    std::string text;
    bool lastInFile = false;
    std::streampos start;
    // The start position lets outOfRange turn an offset in the joined text into a line of the
    // file.
    const NavRecordLines got = ReadNavRecordLines(input, kLinesPerRecord, text, lastInFile, &start);
    if (got == NavRecordLines::None) return NoRecord;
    auto outOfRange = [&](std::size_t offset, const std::string& what) {
        NavRangeError("GLNbEphData", file, NavLineNumber(input, start, text, offset), what);
    };
    long lead = 0;
    const NavLead lg = ReadNavLead(text, lead);
    // Tested before CutShort: leftover text without a leading number is no record at all, not a
    // damaged one.
    if (lg == NavLead::None) return NoRecord;
    if (got == NavRecordLines::CutShort) return CutShort;
    if (lg == NavLead::OutOfRange || lead < kMinSlot || lead > kMaxSlot) outOfRange(0, "GLONASS SLOT");
    slot = static_cast<short>(lead);
    if (const char* field = NavEpochOutOfRange(text)) outOfRange(0, field);

    // The slot, already checked through lead, is read again only to move the stream on to the
    // epoch.
    std::istringstream rec(text);
    rec >> slot;
    if (epoch) {
        // Record epochs are UTC; they are kept in GPS time.
        ymdhms utc;
        rec >> utc;
        mjd e = ymdhms2mjd(utc);
        // GPS time runs ahead of UTC: with 18 leap seconds, 12:00:00 becomes 12:00:18.
        e += static_cast<long double>(LeapSecond(e));
        *epoch = e;
    } else {
        unsigned short f;
        long double s;
        rec >> f >> f >> f >> f >> f >> s;
    }

    long double scratch[kValuesPerRecord];
    // Without a destination the values are still read and checked, so both kinds of pass judge a
    // record alike.
    long double* v = values ? values : scratch;
    for (int j = 0; j < kValuesPerRecord; ++j) {
        const NavValue got = ReadNavValue(rec, v[j]);
        if (got == NavValue::Read) {
            // A frequency channel is a whole number (up to the rounding of mantissa times power of ten).
            if (j == kChannelColumn && !(v[j] >= kMinChannel && v[j] <= kMaxChannel &&
                                         std::fabs(v[j] - std::round(v[j])) < 1e-9L)) {
                // One back from the read position lies the value's last character, which keeps the
                // reported line right when the value ends its line.
                const std::streampos at = rec.tellg();
                outOfRange(at == std::streampos(-1) ? text.size() : static_cast<std::size_t>(at) - 1,
                           "GLONASS FREQUENCY CHANNEL");
            }
            continue;
        }
        // Only a value missing at the end of the file counts as cut short; elsewhere the gap is an
        // error.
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
        const GLNbEphData::RecordStatus st = GLNbEphData::ReadRecord(input, slot, &epoch, values, gdata.source);
        // Leaving before the row is written keeps partial records out of the tables.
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
