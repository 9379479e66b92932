#include "GNSS/GPSbEphHeader.h"

#include <cmath>

#include "GNSS/NavRecord.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cstringf.h"

namespace {

// Header lines are interpreted within their first 99 characters, as the format allows.
constexpr std::size_t HeaderLineLimit = 99;
// Columns from which the label of a header line starts; the warning quotes the line from there.
constexpr std::size_t LabelColumn = 60;

// Real of columns [first, last] (both included, from 0).
long double RealAt(const std::string& line, std::size_t first, std::size_t last) {
    return ToLongDouble(Column(line, first, last - first + 1));
}

long IntegerAt(const std::string& line, std::size_t first, std::size_t last) {
    return ToLong(Column(line, first, last - first + 1));
}

// Mantissa and exponent of a D-format header value cut separately (the exponent letter is not read).
long double Scaled(const std::string& line, std::size_t m0, std::size_t m1, std::size_t e0, std::size_t e1) {
    return RealAt(line, m0, m1) * std::pow(10.0L, static_cast<long double>(IntegerAt(line, e0, e1)));
}

}  // namespace

GPSbEphHeader::GPSbEphHeader() : version(0), a0(0), a1(0), T(0), W(0), leaps(0) {
    for (int i = 0; i < 4; ++i) {
        alfa[i] = 0;
        beta[i] = 0;
    }
}

GPSbEphHeader::~GPSbEphHeader() {}

void GPSbEphHeader::ParseRVersionType(const std::string& navline) {
    version = static_cast<float>(RealAt(navline, 0, 8));
    type = trim(Column(navline, 20, 19));
}

void GPSbEphHeader::ParsePgmRunByDate(const std::string& navline) {
    pgm = trim(Column(navline, 0, 20));
    runby = trim(Column(navline, 20, 20));
    date = trim(Column(navline, 40, 20));
}

void GPSbEphHeader::ParseIon(const std::string& navline, long double* ion) {
    for (std::size_t i = 0; i < 4; ++i)
        ion[i] = Scaled(navline, 2 + 12 * i, 9 + 12 * i, 11 + 12 * i, 13 + 12 * i);
}

void GPSbEphHeader::ParseDeltaUTC(const std::string& navline) {
    a0 = Scaled(navline, 3, 17, 19, 21);
    a1 = Scaled(navline, 22, 36, 38, 40);
    T = IntegerAt(navline, 41, 49);
    W = IntegerAt(navline, 50, 58);
}

void GPSbEphHeader::ParseLeapS(const std::string& navline) {
    const long n = IntegerAt(navline, 0, 5);
    if (n < 0 || n > 99) NavRangeError("GPSbEphHeader", source, lineNo, "LEAP SECONDS");
    leaps = static_cast<short>(n);
}

void GPSbEphHeader::GLNbEphHeaderWarning(const char* warn) {
    ClassWarning("####", "GPSbEphHeader", warn, "GPSbEphHeader");
}

void GPSbEphHeader::Read(LineReader& input) {
    GPSbEphHeader& head = *this;
    std::string whole;
    // A header without "END OF HEADER" ends with the input; the records then find nothing to read.
    while (input.Next(whole)) {
        head.lineNo = input.Line();
        const std::string navline = whole.substr(0, HeaderLineLimit);
        auto has = [&navline](const char* label) { return navline.find(label) != std::string::npos; };
        if (has("END OF HEADER")) break;
        if (has("RINEX VERSION / TYPE"))
            head.ParseRVersionType(navline);
        else if (has("PGM / RUN BY / DATE"))
            head.ParsePgmRunByDate(navline);
        else if (has("ION ALPHA"))
            head.ParseIon(navline, head.alfa);
        else if (has("ION BETA"))
            head.ParseIon(navline, head.beta);
        else if (has("DELTA-UTC: A0,A1,T,W"))
            head.ParseDeltaUTC(navline);
        else if (has("LEAP SECONDS"))
            head.ParseLeapS(navline);
        else if (has("COMMENT"))
            continue;
        else {
            // Only a line that reaches the label column has a label to quote.
            const std::string text =
                (navline.size() > LabelColumn ? navline.substr(LabelColumn) : std::string()) +
                " -> UNKNOWN HEADER LABEL";
            head.GLNbEphHeaderWarning(text.c_str());
        }
    }
}
