#pragma once
// Builds RINEX 2 GPS navigation text for the tests: a header and records of 28 values written as
// D19.12 fields (a negative value fills its field, so it follows the previous value without a blank).
#include <array>
#include <cstdio>
#include <string>

#include "GNSS/GPSbEph.h"

namespace navtext {

// The navigation file at `path`, read.
inline GPSbEph Read(const std::string& path) {
    GPSbEph nav;
    nav.SetFile(path);
    nav.ReadFile();
    return nav;
}

using Values = std::array<long double, 28>;

// A header line: the content padded to the label column, then the label.
inline std::string Line(const std::string& content, const std::string& label) {
    return content + std::string(content.size() < 60 ? 60 - content.size() : 0, ' ') + label + "\n";
}

inline std::string Header(const std::string& extraLines = "") {
    return "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
           "crafted             test                20150319 12:45:04UTCPGM / RUN BY / DATE\n" +
           extraLines + "                                                            END OF HEADER\n";
}

// One D19.12 field with the given exponent letter.
inline std::string Field(long double v, char letter = 'D') {
    char text[40];
    std::snprintf(text, sizeof text, "%19.12E", static_cast<double>(v));
    std::string s(text);
    const std::size_t at = s.rfind('E');
    s[at] = letter;
    return s;
}

// Eight lines: the PRN and epoch, three values, then four values a line and two on the last line
// (transmission time and a fit interval, which the reader drops). `letters` gives the exponent letter
// of each value in turn (cycled).
inline std::string Record(int prn, int yy, int mo, int dd, int hh, int mi, double ss, const Values& v,
                          const std::string& letters = "D") {
    char head[40];
    std::snprintf(head, sizeof head, "%2d %02d %2d %2d %2d %2d%5.1f", prn, yy, mo, dd, hh, mi, ss);
    std::string out = head;
    std::size_t k = 0;
    auto letter = [&]() { return letters[k++ % letters.size()]; };
    for (int j = 0; j < 3; ++j) out += Field(v[j], letter());
    out += "\n";
    for (int line = 0; line < 6; ++line) {
        out += "   ";
        for (int j = 0; j < 4; ++j) out += Field(v[3 + 4 * line + j], letter());
        out += "\n";
    }
    out += "   " + Field(v[27], letter()) + Field(4.0L, letter()) + "\n";
    return out;
}

// A plausible GPS record: values of the sizes a broadcast message carries.
inline Values Typical() {
    return {-9.815208613873e-07L, -1.136868377216e-12L, 0.0L,                 // af0 af1 af2
            3.3e1L,               -1.6125e1L,           4.553761674776e-09L, 1.230963087158e0L,  // IODE Crs dn M0
            -8.847564458847e-07L, 8.553413138725e-03L,  7.221475243568e-06L, 5.153642211914e3L,  // Cuc e Cus sqrtA
            4.32e4L,              1.303851604462e-08L,  2.513413298813e0L,   -2.607703208923e-08L,
            9.429395071557e-01L,  2.3934375e2L,         7.811094498001e-01L, -8.003547046216e-09L,
            3.946592998004e-10L,  1.0L,                 1.836e3L,            0.0L,
            2.0L,                 0.0L,                 -1.024454832077e-08L, 3.3e1L,
            3.6e4L};
}

}  // namespace navtext
