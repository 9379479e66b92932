#include "GNSS/RINEXHeader.h"

#include <algorithm>
#include <cstring>

#include "GNSS/RINEXf.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cstringf.h"

namespace {

// The index of a name is its type code, so the order must stay in step with the flag table in
// TypeFlag: index 3 is "L1" here and iL1 there. A new type needs an entry in both and a larger
// NObsTypes.
const char* const kTypeNames[RINEXHeader::NObsTypes] = {"C1", "P1", "P2", "L1", "L2", "C2", "S1", "S2", "D1",
                                                        "D2", "C5", "L5", "D5", "S5", "C6", "L6", "D6", "S6",
                                                        "C7", "L7", "D7", "S7", "C8", "L8", "D8", "S8"};

const char* const kTypesLabel = "# / TYPES OF OBSERV";

// Looks in the whole line, not only in the label columns, so the first matching branch in
// ReadHeader takes the record and the order of the tests counts.
bool Has(const std::string& line, const char* label) { return line.find(label) != std::string::npos; }

// Text field of columns [pos, pos+len) (0-based) that the line holds, blanks trimmed at both ends.
std::string Text(const std::string& line, long pos, long len) { return trim(substr(line, pos, len)); }

// Character at a 0-based position, 0 beyond the end of the line.
char CharAt(const std::string& line, std::size_t pos) { return pos < line.size() ? line[pos] : '\0'; }

long double Real(const std::string& line, long pos, long len) { return ToLongDouble(substr(line, pos, len)); }

int Int(const std::string& line, long pos, long len) { return ToInt(substr(line, pos, len)); }

// Slots of six characters of the joined type text that hold anything but blanks.
long NamedSlots(const std::string& types) {
    long n = 0;
    for (std::size_t at = 0; at < types.size(); at += 6)
        if (!trim(types.substr(at, 6)).empty()) ++n;
    return n;
}

// Appends the type columns 7-60 of a type line to `types`; a label that starts before column 61 is no name.
void AppendTypeColumns(std::string& types, const std::string& line) {
    const std::size_t label = line.find(kTypesLabel);
    AppendColumn(types, line.substr(0, std::max<std::size_t>(label, 6)), 6, 54);
}

mjd ParseEpoch(const std::string& line, std::string& ts) {
    ymdhms t;
    t.Set(static_cast<unsigned short>(Int(line, 0, 6)), static_cast<unsigned short>(Int(line, 6, 6)),
          static_cast<unsigned short>(Int(line, 12, 6)), static_cast<unsigned short>(Int(line, 18, 6)),
          static_cast<unsigned short>(Int(line, 24, 6)), Real(line, 30, 13));
    t.TestDayTime();
    ts = substr(line, 48, 3);
    return ymdhms2mjd(t);
}

}  // namespace

// X0, Dp, obs, the two epochs and source get their first values here because the reset does not
// touch them.
RINEXHeader::RINEXHeader() : X0(), Dp(), obs(), obsfirst(), obslast(), source() { RINEXHeaderReset(); }

RINEXHeader::~RINEXHeader() {}

// Runs before each header read as well as at construction. X0 and Dp keep the values of an earlier
// read, so xyz0read and neuread, not the coordinates, tell whether this header gave them.
void RINEXHeader::RINEXHeaderReset() {
    pgm.clear();
    runby.clear();
    date.clear();
    mname.clear();
    mnumber.clear();
    observer.clear();
    agency.clear();
    recnumb.clear();
    rectype.clear();
    recversion.clear();
    antnumb.clear();
    anttype.clear();
    version = 0;
    type = 0;
    satsystems = 0;
    xyz0read = false;
    neuread = false;
    nobs = 0;
    isobs = true;
    // Readers of the interval test for a value above zero, so -1 counts as not given.
    interval = -1;
    wavelengthDefL1 = '1';
    wavelengthDefL2 = '1';
    obsfirstts.clear();
    obslastts.clear();
    for (unsigned short c = 0; c < NObsTypes; ++c) *TypeFlag(c) = false;
    iPC1 = iPC3 = iPP3 = iL3 = iL4 = iMW = iPC4 = iPP4 = iCL1 = iCLI = false;
    nlines = 0;
}

// The pointer leads into this object, so writing through it changes the flag itself. Codes outside
// the list, ObsTypeUnknown among them, give null, which callers must test unless their code is
// known to be below NObsTypes.
bool* RINEXHeader::TypeFlag(unsigned short code) {
    static bool RINEXHeader::*const flags[NObsTypes] = {
        &RINEXHeader::iC1, &RINEXHeader::iP1, &RINEXHeader::iP2, &RINEXHeader::iL1, &RINEXHeader::iL2,
        &RINEXHeader::iC2, &RINEXHeader::iS1, &RINEXHeader::iS2, &RINEXHeader::iD1, &RINEXHeader::iD2,
        &RINEXHeader::iC5, &RINEXHeader::iL5, &RINEXHeader::iD5, &RINEXHeader::iS5, &RINEXHeader::iC6,
        &RINEXHeader::iL6, &RINEXHeader::iD6, &RINEXHeader::iS6, &RINEXHeader::iC7, &RINEXHeader::iL7,
        &RINEXHeader::iD7, &RINEXHeader::iS7, &RINEXHeader::iC8, &RINEXHeader::iL8, &RINEXHeader::iD8,
        &RINEXHeader::iS8};
    return code < NObsTypes ? &(this->*flags[code]) : nullptr;
}

std::istream& operator>>(std::istream& in, RINEXHeader& hd) {
    hd.ReadHeader(in, true);
    return in;
}

void RINEXHeader::ReadHeader(std::istream& in, bool warn) {
    RINEXHeaderReset();
    // Header lines are numbered from the first line of the file; date errors name the last line read.
    LineReader rd(in, source);
    unsigned long nline = 0;   // lines read by the record loop, for the warnings
    std::string line, next;
    bool pending = false;      // `next` holds a line read ahead that is not a type continuation
    bool typesRead = false;
    auto repeated = [&](bool before, const char* label) {
        if (before && warn) {
            const std::string msg = std::string("ADDITIONAL \"") + label + "\" HEADER LINE";
            RINEXHeaderWarning(msg.c_str(), nline);
        }
    };
    for (;;) {
        if (pending) {
            line.swap(next);
            pending = false;
        } else if (!rd.Next(line)) {
            break;  // no "END OF HEADER": the data section is then empty and the store reports it
        } else {
            ++nlines;
        }
        ++nline;
        // A comment is only a comment, whatever words it holds.
        if (line.size() >= 67 && line.compare(60, 7, "COMMENT") == 0) continue;
        if (Has(line, "END OF HEADER")) break;
        if (Has(line, "RINEX VERSION / TYPE")) {
            repeated(type != 0, "RINEX VERSION / TYPE");
            ParseRVersionType(line);
        } else if (Has(line, "PGM / RUN BY / DATE")) {
            repeated(!pgm.empty(), "PGM / RUN BY / DATE");
            ParsePgmRunByDate(line);
        } else if (Has(line, "MARKER NAME")) {
            repeated(!mname.empty(), "MARKER NAME");
            ParseMarkerName(line);
        } else if (Has(line, "MARKER NUMBER")) {
            repeated(!mnumber.empty(), "MARKER NUMBER");
            ParseMarkerNumber(line);
        } else if (Has(line, "OBSERVER / AGENCY")) {
            repeated(!observer.empty(), "OBSERVER / AGENCY");
            ParseObsAgency(line);
        } else if (Has(line, "APPROX POSITION XYZ")) {
            repeated(xyz0read, "APPROX POSITION XYZ");
            ParseX0(line);
        } else if (Has(line, "ANTENNA: DELTA H/E/N")) {
            repeated(neuread, "ANTENNA: DELTA H/E/N");
            ParseDp(line);
        } else if (Has(line, kTypesLabel)) {
            const std::string countText = Text(line, 0, 6);
            // A type line with a blank count beyond the continuation lines the count asked for: type names on
            // it are more types than the count lays out.
            if (countText.empty() && typesRead) {
                std::string names;
                AppendTypeColumns(names, line);
                if (!trim(names).empty())
                    RINEXHeaderError("NUMBER OF OBSERVATION TYPES SMALLER THAN THE TYPES LISTED!", nlines);
                continue;
            }
            repeated(typesRead && CharAt(line, 5) != ' ', kTypesLabel);
            const unsigned long countLine = nlines;
            std::string types;
            AppendTypeColumns(types, line);
            // The count lays out every observation line of the data section: one that is not a whole number
            // can not do that, and a count of 0 (or none) before type names would read every value as absent.
            if (!countText.empty() && (!IsFixedPoint(countText) || countText.find('.') != std::string::npos))
                RINEXHeaderError("NUMBER OF OBSERVATION TYPES NOT READABLE!", countLine);
            const long count = Int(line, 0, 6);
            if (count < 0 || count > 65535)
                RINEXHeaderError("NUMBER OF OBSERVATION TYPES OUT OF RANGE!", countLine);
            if (count == 0 && !trim(types).empty())
                RINEXHeaderError("NUMBER OF OBSERVATION TYPES 0 OR BLANK BEFORE THE TYPES LISTED!",
                                 countLine);
            // Continuation lines carry the label too; a line without it is a record of its own.
            for (long c = (count + 8) / 9 - 1; c > 0; --c) {
                if (!rd.Next(next)) break;
                ++nlines;
                if (!Has(next, kTypesLabel)) {
                    pending = true;
                    break;
                }
                AppendTypeColumns(types, next);
            }
            // The observation lines of the data section are laid out by the count, so the count holds
            // also when type lines are missing; the slots they would have named are read past.
            // A count below the names listed would read every observation line in the wrong slots.
            const long named = NamedSlots(types);
            if (count < named)
                RINEXHeaderError("NUMBER OF OBSERVATION TYPES SMALLER THAN THE TYPES LISTED!", countLine);
            if (count > named && warn)
                RINEXHeaderWarning("NUMBER OF OBSERVATION TYPES LARGER THAN THE TYPES LISTED", countLine);
            nobs = static_cast<unsigned short>(count);
            if (types.size() < 6 * static_cast<std::size_t>(nobs)) types.resize(6 * static_cast<std::size_t>(nobs), ' ');
            ParseTypesOfObs(types);
            typesRead = true;
        } else if (Has(line, "REC # / TYPE / VERS")) {
            repeated(!rectype.empty(), "REC # / TYPE / VERS");
            ParseReceiver(line);
        } else if (Has(line, "ANT # / TYPE")) {
            repeated(!anttype.empty(), "ANT # / TYPE");
            ParseAntenna(line);
        } else if (Has(line, "INTERVAL")) {
            repeated(interval > 0, "INTERVAL");
            ParseInterval(line);
        } else if (Has(line, "TIME OF FIRST OBS")) {
            CheckEpochFields(line, "TIME OF FIRST OBS");
            ParseObsFirst(line);
        } else if (Has(line, "TIME OF LAST OBS")) {
            CheckEpochFields(line, "TIME OF LAST OBS");
            ParseObsLast(line);
        } else if (Has(line, "WAVELENGTH FACT L1/2")) {
            wavelengthDefL1 = CharAt(line, 5);
            wavelengthDefL2 = CharAt(line, 11);
        }
        // "LEAP SECONDS", "COMMENT" found elsewhere in a line, and other records are ignored.
    }
}

void RINEXHeader::ParseRVersionType(const std::string& line) {
    version = static_cast<float>(Real(line, 0, 9));
    type = CharAt(line, 20);
    satsystems = CharAt(line, 40);
}

void RINEXHeader::ParsePgmRunByDate(const std::string& line) {
    pgm = Text(line, 0, 20);
    runby = Text(line, 20, 20);
    date = Text(line, 40, 20);
}

void RINEXHeader::ParseMarkerName(const std::string& line) { mname = Text(line, 0, 60); }

void RINEXHeader::ParseMarkerNumber(const std::string& line) { mnumber = Text(line, 0, 20); }

void RINEXHeader::ParseObsAgency(const std::string& line) {
    observer = Text(line, 0, 20);
    agency = Text(line, 20, 40);
}

void RINEXHeader::ParseX0(const std::string& line) {
    X0.Set(Real(line, 0, 14), Real(line, 14, 14), Real(line, 28, 14));
    xyz0read = true;
}

void RINEXHeader::ParseDp(const std::string& line) {
    const long double up = Real(line, 0, 14), east = Real(line, 14, 14), north = Real(line, 28, 14);
    // The record lists height, east, north, while Dp is set as north, east, up: 1.5, 0.1, 0.2
    // becomes (0.2, 0.1, 1.5).
    Dp.Set(north, east, up);
    neuread = true;
}

// Needs nobs set and at least six characters of text for each slot, both of which ReadHeader
// arranges.
void RINEXHeader::ParseTypesOfObs(const std::string& types) {
    // A later type record replaces the list of an earlier one, flags included.
    for (unsigned short c = 0; c < NObsTypes; ++c) *TypeFlag(c) = false;
    obs.Resize(nobs);
    for (unsigned short i = 0; i < nobs; ++i) {
        // A slot is six columns wide with the name in the last two: slot 0 reads from offset 4,
        // and slot 9, the first of the second line, from offset 58, which is 54 + 4.
        const std::size_t at = 6 * static_cast<std::size_t>(i) + 4;
        unsigned short code = ObsTypeUnknown;
        for (unsigned short c = 0; c < NObsTypes; ++c)
            if (types.compare(at, 2, kTypeNames[c]) == 0) {
                code = c;
                break;
            }
        // An unknown type still takes its slot, so the types after it keep their place in the
        // observation lines.
        obs(i) = code;
        if (bool* f = TypeFlag(code)) *f = true;
    }
}

void RINEXHeader::ParseReceiver(const std::string& line) {
    recnumb = Text(line, 0, 20);
    rectype = Text(line, 20, 20);
    recversion = Text(line, 40, 20);
}

void RINEXHeader::ParseAntenna(const std::string& line) {
    antnumb = Text(line, 0, 20);
    anttype = Text(line, 20, 20);
}

void RINEXHeader::ParseInterval(const std::string& line) { interval = static_cast<float>(Real(line, 0, 10)); }

void RINEXHeader::ParseObsFirst(const std::string& line) { obsfirst = ParseEpoch(line, obsfirstts); }

void RINEXHeader::ParseObsLast(const std::string& line) { obslast = ParseEpoch(line, obslastts); }

// Needs room for three characters. For a code outside the list the buffer is left untouched, so
// the caller must have filled it beforehand.
void RINEXHeader::GetObsString(unsigned short code, char* obss) {
    if (code >= NObsTypes) return;
    obss[0] = kTypeNames[code][0];
    obss[1] = kTypeNames[code][1];
    obss[2] = '\0';
}

void RINEXHeader::RINEXHeaderWarning(const char* warn, unsigned long n) {
    ClassWarning("####", "RINEXHeader", std::string(warn) + " -> line: " + std::to_string(n), "RINEXHeader", 1);
}

// Declared as not returning, so ClassError must end the run; callers go on as if the bad value
// could not get past this call.
void RINEXHeader::RINEXHeaderError(const std::string& error, unsigned long line) {
    ClassError("####", "RINEXHeader", error + FilePlace(source, line), "RINEXHeader");
}

// Covers the five integer fields at columns 0, 6, 12, 18 and 24, before ParseEpoch narrows them to
// unsigned short: 70000 would turn into 4464 and -1 into 65535. The seconds are read as a real
// number and are not tested here.
void RINEXHeader::CheckEpochFields(const std::string& line, const char* label) {
    // The calendar test comes after; here only what the calendar fields can not hold.
    for (long pos = 0; pos < 30; pos += 6) {
        const int v = Int(line, pos, 6);
        if (v < 0 || v > 65535)
            RINEXHeaderError(std::string("\"") + label + "\" FIELD OUT OF RANGE!", nlines);
    }
}

void RINEXHeader::RINEXHeaderWarning(const char* warn) { ClassWarning("####", "RINEXHeader", warn, "RINEXHeader", 1); }
