#include "GNSS/GLNbEphData.h"

#include <cmath>
#include <iterator>
#include <sstream>

#include "GNSS/NavRecord.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "matrix/UniqList.h"

namespace {

const int kValuesPerRecord = 15;
const int kLinesPerRecord = 4;
// Ranges of the record's whole numbers: the slot, and the frequency channel of column 10. Channels are
// -7 to 24, but writers also give negative ones as unsigned bytes (253 for -3): the channel range is that
// of a byte written either way, and the values are kept as written.
const long kMinSlot = 1, kMaxSlot = 99;
const int kChannelColumn = 10;
const long double kMinChannel = -128.0L, kMaxChannel = 255.0L;
// Values with a physical bound (km, km/s, km/s^2); outside it the record cannot be integrated as an orbit.
// Position: the orbit's radius is 25 500 km, 1e5 km is four times that.
// Velocity (Earth-fixed frame): the escape velocity at the Earth's surface, 11.2 km/s, plus the frame's
// turn at 1e5 km, 7.3 km/s, stays below 20 km/s; real ones are below 4 km/s.
// Acceleration: the broadcast lunisolar terms are some 1e-9 km/s^2; 1e-3 km/s^2 is more than the Earth's
// own pull at the orbit's height (0.6e-3 km/s^2).
const long double kMaxPosition = 1e5L, kMaxVelocity = 20.0L, kMaxAcceleration = 1e-3L;
const NavBound kBounds[] = {
    {3, -kMaxPosition, kMaxPosition, false, "GLONASS SATELLITE POSITION", "(|X| > 1E5 KM)"},
    {7, -kMaxPosition, kMaxPosition, false, "GLONASS SATELLITE POSITION", "(|Y| > 1E5 KM)"},
    {11, -kMaxPosition, kMaxPosition, false, "GLONASS SATELLITE POSITION", "(|Z| > 1E5 KM)"},
    {4, -kMaxVelocity, kMaxVelocity, false, "GLONASS SATELLITE VELOCITY", "(|VX| > 20 KM/S)"},
    {8, -kMaxVelocity, kMaxVelocity, false, "GLONASS SATELLITE VELOCITY", "(|VY| > 20 KM/S)"},
    {12, -kMaxVelocity, kMaxVelocity, false, "GLONASS SATELLITE VELOCITY", "(|VZ| > 20 KM/S)"},
    {5, -kMaxAcceleration, kMaxAcceleration, false, "GLONASS SATELLITE ACCELERATION", "(|AX| > 1E-3 KM/S2)"},
    {9, -kMaxAcceleration, kMaxAcceleration, false, "GLONASS SATELLITE ACCELERATION", "(|AY| > 1E-3 KM/S2)"},
    {13, -kMaxAcceleration, kMaxAcceleration, false, "GLONASS SATELLITE ACCELERATION", "(|AZ| > 1E-3 KM/S2)"},
};

}  // namespace

void GLNbEphData::SetNRecords(unsigned long n) {
    nsatall = static_cast<long>(n);
    sat.Resize(nsatall, 1, static_cast<short>(0));
    mjdo.Resize(nsatall, 1, mjd());
    data.Resize(nsatall, kValuesPerRecord, 0.0L);
}

GLNbEphData::RecordStatus GLNbEphData::ReadRecord(LineReader& input, short& slot, mjd* epoch,
                                                  long double* values) {
    std::string text;
    if (!ReadNavFirstLine(input, text)) return NoRecord;
    const long first = input.Line();
    const std::string& file = input.File();
    auto lineOf = [&](std::size_t offset) { return NavLineNumber(first, text, offset); };
    auto outOfRange = [&](std::size_t offset, const std::string& what, const std::string& bound = "") {
        NavRangeError("GLNbEphData", file, lineOf(offset), what, bound);
    };
    long lead = 0;
    const NavLead lg = ReadNavLead(text, lead);
    if (lg == NavLead::None) return NoRecord;
    if (lg == NavLead::OutOfRange || lead < kMinSlot || lead > kMaxSlot) outOfRange(0, "GLONASS SLOT");
    slot = static_cast<short>(lead);
    if (const char* field = NavEpochOutOfRange(text)) outOfRange(0, field);
    // The epoch is judged while its line is the reader's last, so that the date test names that line.
    std::istringstream firstLine(text);
    short skip = 0;
    firstLine >> skip;
    ymdhms utc;
    firstLine >> utc;
    if (epoch) {
        // Record epochs are UTC; they are kept in GPS time.
        mjd e = ymdhms2mjd(utc);
        e += static_cast<long double>(LeapSecond(e));
        *epoch = e;
    }
    const std::streampos afterEpoch = firstLine.tellg();

    if (!ReadNavFurtherLines(input, kLinesPerRecord, text)) return CutShort;
    std::istringstream rec(text);
    rec.seekg(afterEpoch == std::streampos(-1) ? std::streampos(std::streamoff(text.size())) : afterEpoch);
    long double scratch[kValuesPerRecord];
    long double* v = values ? values : scratch;
    for (int j = 0; j < kValuesPerRecord; ++j) {
        const std::streampos before = rec.tellg();
        const NavValue got = ReadNavValue(rec, v[j]);
        if (got == NavValue::Read) {
            // A frequency channel is a whole number (up to the rounding of mantissa times power of ten).
            if (j == kChannelColumn &&
                !(v[j] >= kMinChannel && v[j] <= kMaxChannel && std::fabs(v[j] - std::round(v[j])) < 1e-9L))
                outOfRange(NavValueStart(text, before), "GLONASS FREQUENCY CHANNEL");
            if (const NavBound* b = NavOutOfBounds(std::begin(kBounds), std::end(kBounds), j, v[j]))
                outOfRange(NavValueStart(text, before), b->what, b->bound);
            continue;
        }
        if (got == NavValue::Missing && NavInputEnds(input)) return CutShort;
        NavUnreadableError("GLNbEphData", file, lineOf(NavValueStart(text, before)));
    }
    return Complete;
}

void GLNbEphData::Read(LineReader& input) {
    GLNbEphData& gdata = *this;
    if (gdata.nsatall == 0) NavNoRecordsError("GLNbEphData", input.File(), input.Line());

    long k = 0;
    short slot = 0;
    mjd epoch;
    long double values[kValuesPerRecord];
    for (;;) {
        const GLNbEphData::RecordStatus st = GLNbEphData::ReadRecord(input, slot, &epoch, values);
        if (st == GLNbEphData::NoRecord || st == GLNbEphData::CutShort) break;
        gdata.sat(k) = slot;
        gdata.mjdo(k) = epoch;
        for (int j = 0; j < kValuesPerRecord; ++j) gdata.data(k, j) = values[j];
        ++k;
    }
    gdata.satList = UniqList(gdata.sat);
}

void GLNbEphData::GLNbEphDataError(const char* warn) {
    ClassError("####", "GLNbEphData", warn, "GLNbEphData");
}

void GLNbEphData::GLNbEphDataWarning(const char* warn) {
    ClassWarning("####", "GLNbEphData", warn, "GLNbEphData");
}
