#include "GNSS/GLNbEphHeader.h"

#include <cmath>

#include "GNSS/NavRecord.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cstringf.h"

GLNbEphHeader::GLNbEphHeader() : version(0), TauC(0), leaps(0) {}

void GLNbEphHeader::ParseRVersionType(const std::string& navline) {
    version = static_cast<float>(ToLongDouble(Column(navline, 0, 9)));
    type = trim(Column(navline, 20, 19));
}

void GLNbEphHeader::ParsePgmRunByDate(const std::string& navline) {
    pgm = trim(Column(navline, 0, 20));
    runby = trim(Column(navline, 20, 20));
    date = trim(Column(navline, 40, 20));
}

void GLNbEphHeader::ParseCorrSystemTime(const std::string& navline) {
    const int y = ToInt(Column(navline, 0, 6));
    const int m = ToInt(Column(navline, 6, 6));
    const int d = ToInt(Column(navline, 12, 6));
    // The date test below judges the calendar; a field that the date cannot even hold is refused here.
    if (y < 0 || y > 9999) NavRangeError("GLNbEphHeader", source, lineNo, "CORR TO SYSTEM TIME YEAR");
    if (m < 1 || m > 12) NavRangeError("GLNbEphHeader", source, lineNo, "CORR TO SYSTEM TIME MONTH");
    if (d < 1 || d > 31) NavRangeError("GLNbEphHeader", source, lineNo, "CORR TO SYSTEM TIME DAY");
    RefTimeCorr.Set(static_cast<unsigned short>(y), static_cast<unsigned short>(m),
                    static_cast<unsigned short>(d), 0, 0, 0.0L);
    // Mantissa and exponent are cut apart; the exponent letter (column 36) is not read.
    TauC = ToLongDouble(Column(navline, 20, 16)) *
           std::pow(10.0L, static_cast<long double>(ToInt(Column(navline, 37, 3))));
}

void GLNbEphHeader::ParseLeapS(const std::string& navline) {
    const int n = ToInt(Column(navline, 0, 6));
    if (n < 0 || n > 99) NavRangeError("GLNbEphHeader", source, lineNo, "LEAP SECONDS");
    leaps = static_cast<short>(n);
}

void GLNbEphHeader::GLNbEphHeaderWarning(const char* warn) {
    ClassWarning("####", "GLNbEphHeader", warn, "GLNbEphHeader");
}

void GLNbEphHeader::Read(LineReader& input) {
    GLNbEphHeader& head = *this;
    std::string line;
    while (input.Next(line)) {
        head.lineNo = input.Line();
        if (line.find("END OF HEADER") != std::string::npos) break;
        if (line.find("RINEX VERSION / TYPE") != std::string::npos)
            head.ParseRVersionType(line);
        else if (line.find("PGM / RUN BY / DATE") != std::string::npos)
            head.ParsePgmRunByDate(line);
        else if (line.find("CORR TO SYSTEM TIME") != std::string::npos)
            head.ParseCorrSystemTime(line);
        else if (line.find("LEAP SECONDS") != std::string::npos)
            head.ParseLeapS(line);
        else if (line.find("COMMENT") != std::string::npos)
            continue;
        else {
            // The text is the label field: at most 39 characters from column 60 (the 99-character line of
            // the format); a line that ends before column 60 gives an empty text.
            const std::string text = substr(line, 60, 39) + " -> UNKNOWN HEADER LABEL";
            head.GLNbEphHeaderWarning(text.c_str());
        }
    }
}
