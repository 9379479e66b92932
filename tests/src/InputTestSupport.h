#pragma once
// Builders of the small input files of the set-up and correction tests: observation files through the
// RINEX builders, GPS and GLONASS navigation records, DCB files and coordinate-list lines.
#include <cstdio>
#include <string>
#include <vector>

#include "GNSS/RINEXTestSupport.h"
#include "src/Tarvex_ApplyCorrections.h"
#include "src/Tarvex_GetFiles.h"
#include "src/Tarvex_GetInitPos.h"
#include "src/Tarvex_ReadFiles.h"
#include "src/TarvexCTestAccess.h"
#include "support/TempDir.h"

// One value of a navigation record in the D19.12 form.
inline std::string NavValue(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%19.12E", v);
    std::string s = buf;
    s[s.find('E')] = 'D';
    return s;
}

// A navigation record of 2015-03-15 hh:mm with `lines` lines after the first, every value 0 but the one at
// (line, index) after the first line.
inline std::string NavRecord(int sat, int hh, int mm, int lines, int line, int index, double value) {
    char head[32];
    std::snprintf(head, sizeof head, "%2d 15  3 15 %2d %2d  0.0", sat, hh, mm);
    std::string rec = head + NavValue(0) + NavValue(0) + NavValue(0) + "\n";
    for (int l = 0; l < lines; ++l) {
        rec += "   ";
        for (int j = 0; j < 4; ++j) rec += NavValue(l == line && j == index ? value : 0.0);
        rec += "\n";
    }
    return rec;
}

// A GPS record of hh:00 with the TGD (s) and the square root of a GPS orbit's semi-major axis (the reader
// refuses a zero one) as its only values.
inline std::string GPSNavRecord(int prn, int hh, double tgd) {
    std::string rec = NavRecord(prn, hh, 0, 7, 5, 2, tgd);
    const std::size_t line3 = rec.find('\n', rec.find('\n') + 1) + 1;
    return rec.replace(line3 + 3 + 3 * 19, 19, NavValue(5153.6));
}

inline std::string GPSNavFile(const std::string& records) {
    return HeaderLine("     2.10           N: GPS NAV DATA", "RINEX VERSION / TYPE") + HeaderLine("", "END OF HEADER") +
           records;
}

// A GLONASS record of hh:15 with the frequency channel as its only value.
inline std::string GLNNavRecord(int slot, int hh, double channel) { return NavRecord(slot, hh, 15, 3, 1, 3, channel); }

inline std::string GLNNavFile(const std::string& records) {
    return HeaderLine("     2.10           G: GLONASS NAV DATA", "RINEX VERSION / TYPE") +
           HeaderLine("", "END OF HEADER") + records;
}

// A DCB file with one line per (satellite field, bias in ns).
inline std::string DCBFile(const std::vector<std::pair<std::string, double>>& rows) {
    std::string out = "CRAFTED DCB FILE\n\nPRN / STATION NAME        VALUE (NS)  RMS (NS)\n";
    for (const auto& r : rows) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-26s%9.3f   %9.3f\n", r.first.c_str(), r.second, 0.01);
        out += buf;
    }
    return out;
}

// The steps of a run from its command line (`args` without the program name) to the observation
// corrections, as the program takes them.
inline void RunThroughCorrections(TarvexRun& run, const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), "tarvo");
    std::vector<const char*> argv;
    for (const auto& a : all) argv.push_back(a.c_str());
    ParseArgumetns(run.gc, static_cast<int>(argv.size()), argv.data());
    CheckArgumetns(run.gc);
    SetFiles(run.gc);
    ReadFiles(run.gc);
    GetReceiverProperties(run.gc);
    ApplyCorrections(run.gc);
}
