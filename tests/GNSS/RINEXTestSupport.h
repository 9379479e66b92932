/*
 * Gives tests direct reach into the members of a header, a store and a reader, and composes input
 * text for them. A typical text is MinimalHeader followed by EpochLine and ObsLines for each
 * epoch, with Field producing the entries that ObsLines joins. ReadText then puts that text on
 * disk and runs the reader of a Store on it, after which the accessors show what was stored. The
 * builders work by fixed columns, so the strings passed in must already have the width their
 * column expects.
 */
#pragma once
// Test access to the observation header and store, and builders of small RINEX 2 observation texts.
#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/RINEX.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "support/TempDir.h"

// Accessors that return a reference let a test change the member as well as look at it, and the
// reference is good only as long as the object passed in. Those returning by value are for reading
// only.
struct RINEXTestAccess {
    // Header
    static float& interval(RINEXHeader& h) { return h.interval; }
    static unsigned short& nobs(RINEXHeader& h) { return h.nobs; }
    static matrix<unsigned short>& obs(RINEXHeader& h) { return h.obs; }
    static bool* TypeFlag(RINEXHeader& h, unsigned short code) { return h.TypeFlag(code); }
    static float version(RINEXHeader& h) { return h.version; }
    static char type(RINEXHeader& h) { return h.type; }
    static char satsystems(RINEXHeader& h) { return h.satsystems; }
    static char wl1(RINEXHeader& h) { return h.wavelengthDefL1; }
    static char wl2(RINEXHeader& h) { return h.wavelengthDefL2; }
    static std::string text(RINEXHeader& h, const std::string& name) {
        if (name == "pgm") return h.pgm;
        if (name == "runby") return h.runby;
        if (name == "date") return h.date;
        if (name == "mname") return h.mname;
        if (name == "mnumber") return h.mnumber;
        if (name == "observer") return h.observer;
        if (name == "agency") return h.agency;
        if (name == "recnumb") return h.recnumb;
        if (name == "rectype") return h.rectype;
        if (name == "recversion") return h.recversion;
        if (name == "antnumb") return h.antnumb;
        if (name == "anttype") return h.anttype;
        if (name == "obsfirstts") return h.obsfirstts;
        if (name == "obslastts") return h.obslastts;
        // An unlisted name yields a question mark, so a misspelt one shows up in a comparison
        // instead of stopping the test.
        return "?";
    }
    static xyz& X0(RINEXHeader& h) { return h.X0; }
    static neu& Dp(RINEXHeader& h) { return h.Dp; }
    static bool xyz0read(RINEXHeader& h) { return h.xyz0read; }
    static bool neuread(RINEXHeader& h) { return h.neuread; }
    static mjd& obsfirst(RINEXHeader& h) { return h.obsfirst; }
    static mjd& obslast(RINEXHeader& h) { return h.obslast; }
    static bool& iC1(RINEXHeader& h) { return h.iC1; }
    static bool& iP1(RINEXHeader& h) { return h.iP1; }
    static bool& iL1(RINEXHeader& h) { return h.iL1; }
    static bool& iL2(RINEXHeader& h) { return h.iL2; }
    static bool& iPC1(RINEXHeader& h) { return h.iPC1; }
    static bool& iPC4(RINEXHeader& h) { return h.iPC4; }
    static bool& iL4(RINEXHeader& h) { return h.iL4; }
    static bool& iMW(RINEXHeader& h) { return h.iMW; }
    static void GetObsString(RINEXHeader& h, unsigned short code, char* s) { h.GetObsString(code, s); }

    // Store
    static matrix<mjd>& epoch(RINEXData& d) { return d.epoch; }
    static matrix<char>& flag(RINEXData& d) { return d.flag; }
    static matrix<short>& nsat(RINEXData& d) { return d.nsat; }
    static matrix<short>& sat(RINEXData& d) { return d.sat; }
    static matrix<short>& satList(RINEXData& d) { return d.satList; }
    static matrix<long double>& TCorr(RINEXData& d) { return d.TCorr; }
    static bool IfTimeCorr(RINEXData& d) { return d.IfTimeCorr; }
    static long nComment(RINEXData& d) { return d.nComment; }
    static long iend(RINEXData& d) { return d.iend; }
    static mjd& obslast(RINEXData& d) { return d.obslast; }
    static matrix<gnssobs>& col(RINEXData& d, const std::string& name) {
        if (name == "C1") return d.C1;
        if (name == "P1") return d.P1;
        if (name == "P2") return d.P2;
        if (name == "L1") return d.L1;
        if (name == "L2") return d.L2;
        if (name == "C2") return d.C2;
        if (name == "C5") return d.C5;
        if (name == "L5") return d.L5;
        if (name == "PC1") return d.PC1;
        if (name == "PC3") return d.PC3;
        if (name == "PP3") return d.PP3;
        if (name == "L3") return d.L3;
        if (name == "MW") return d.MW;
        if (name == "PC4") return d.PC4;
        if (name == "PP4") return d.PP4;
        if (name == "CL1") return d.CL1;
        if (name == "CLI") return d.CLI;
        // L4 has no test of its own above: it is the fallback, so every unlisted name lands here
        // too.
        return d.L4;
    }
    static matrix<gnssobsshort>& scol(RINEXData& d, const std::string& name) {
        if (name == "D1") return d.D1;
        if (name == "D2") return d.D2;
        if (name == "S1") return d.S1;
        if (name == "S2") return d.S2;
        // The fallback again, this time for S5.
        return d.S5;
    }

    // Reader
    static unsigned long nepoch(RINEX& r) { return r.nepoch; }
    static unsigned long nobsall(RINEX& r) { return r.nobsall; }
};

// A header, a store and a reader bound together, as a run has them.
struct Store {
    // Members are constructed in the order declared: the store takes the header, and the reader
    // takes both, so this order must stay.
    RINEXHeader h;
    RINEXData d{h};
    RINEX r{h, d};
};

// Writes the text as a file of the directory and reads it into the store.
inline void ReadText(Store& s, const TempDir& dir, const std::string& text) {
    s.r.SetFile(dir.write("obs.15o", text));
    s.r.ReadFile();
}

// A header record: the contents padded to 60 columns, then the label.
inline std::string HeaderLine(const std::string& contents, const std::string& label) {
    std::string s = contents;
    // Also cuts contents longer than 60 characters, which keeps the label at column 61 in every
    // case.
    s.resize(60, ' ');
    return s + label + "\n";
}

// The observation-type record(s) for the given type names, nine to a line.
inline std::string TypesLines(const std::vector<std::string>& types) {
    std::string out;
    std::size_t i = 0;
    // The body runs once even for an empty list, giving a record with a count of 0. The index i
    // carries on across records, so ten types give one record of nine names and a second with one.
    do {
        char buf[8];
        std::string line;
        if (i == 0) {
            std::snprintf(buf, sizeof buf, "%6zu", types.size());
            line = buf;
        } else {
            line = "      ";
        }
        // Four blanks and a two-character name make six columns; after the six-column count, nine
        // names end exactly at column 60. A longer name would push the last ones into the cut made
        // by HeaderLine.
        for (std::size_t j = 0; j < 9 && i < types.size(); ++j, ++i) line += "    " + types[i];
        out += HeaderLine(line, "# / TYPES OF OBSERV");
    } while (i < types.size());
    return out;
}

// A minimal observation header with the given types and optional further records before its end.
inline std::string MinimalHeader(const std::vector<std::string>& types, const std::string& more = "") {
    // The version ends in column 9, the type letter stands in column 21 and the system letter in
    // column 41. The extra records are inserted untouched, so each needs its own label and
    // newline, as HeaderLine gives.
    return HeaderLine("     2.11           OBSERVATION DATA    M (MIXED)", "RINEX VERSION / TYPE") + TypesLines(types) +
           more + HeaderLine("", "END OF HEADER");
}

// An epoch line with its satellite list (twelve to a line, continuation lines of 32 blanks).
inline std::string EpochLine(int yy, int mo, int dd, int hh, int mi, double sec, char flag,
                             const std::vector<std::string>& sats, const std::string& clock = "") {
    char buf[64];
    // These fields fill 32 columns as long as the year has two digits, so the satellite list
    // starts at column 33.
    std::snprintf(buf, sizeof buf, " %02d %2d %2d %2d %2d%11.7f  %c%3zu", yy, mo, dd, hh, mi, sec, flag, sats.size());
    std::string out = buf;
    for (std::size_t i = 0; i < sats.size() && i < 12; ++i) out += sats[i];
    if (!clock.empty()) {
        // Twelve three-character satellites end at column 68; a shorter list is padded to there so
        // that the clock starts at column 69. This must come before the continuation lines,
        // because the resize acts on the whole string.
        out.resize(68, ' ');
        out += clock;
    }
    for (std::size_t i = 12; i < sats.size(); ++i) {
        // True at 12, 24 and so on, so a thirteenth satellite opens a new line while exactly
        // twelve add none.
        if (i % 12 == 0) out += "\n" + std::string(32, ' ');
        out += sats[i];
    }
    return out + "\n";
}

// One 16-character observation field; a value of 0 is left blank.
inline std::string Field(double v, int lli = -1, int ss = -1) {
    if (v == 0) return std::string(16, ' ');
    char buf[40];
    // A negative indicator stays blank, and 0 to 9 become one digit. For example, 20000000.25 with
    // 0 and 5 gives "  20000000.25005".
    std::snprintf(buf, sizeof buf, "%14.3f%c%c", v, lli < 0 ? ' ' : '0' + lli, ss < 0 ? ' ' : '0' + ss);
    return buf;
}

// The observation lines of one satellite: five fields to a line.
inline std::string ObsLines(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += fields[i];
        // The second condition ends a short last line: seven fields give lines of five and two.
        // With exactly five, both conditions hold at once and still add a single newline.
        if (i % 5 == 4 || i + 1 == fields.size()) out += "\n";
    }
    // A satellite without fields still takes up one line, here an empty one.
    if (fields.empty()) out = "\n";
    return out;
}
