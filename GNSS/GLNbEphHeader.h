#pragma once
// Header of a RINEX 2 GLONASS navigation file.
#include <string>

#include "GNSS/ymdhms.h"

class LineReader;

class GLNbEphHeader {
public:
    GLNbEphHeader();
    ~GLNbEphHeader() {}

    float GetVersion() const { return version; }
    const std::string& GetType() const { return type; }
    const std::string& GetPgm() const { return pgm; }
    const std::string& GetRunBy() const { return runby; }
    const std::string& GetDate() const { return date; }
    long double GetTauC() const { return TauC; }  // s
    const ymdhms& GetRefTimeCorr() const { return RefTimeCorr; }
    short GetLeaps() const { return leaps; }

    // Reads header lines up to and including "END OF HEADER" (or to the end of the input).
    // A leap-second count outside 0 to 99 or a "CORR TO SYSTEM TIME" date field outside its calendar range
    // ends the run with an error naming the file and the line.
    void Read(LineReader& input);
    friend class GLNbEph;

private:
    std::string source;  // path of the file, for the messages
    long lineNo = 0;     // header line being decoded
    float version;     // format version
    std::string type;  // file type text, at most 19 characters
    std::string pgm;   // at most 20 characters each
    std::string runby;
    std::string date;
    long double TauC;    // correction to system time (s)
    ymdhms RefTimeCorr;  // reference date of TauC, 00:00:00
    short leaps;         // "LEAP SECONDS" (not used for the epochs: the leap-second table is)

    void ParseRVersionType(const std::string& navline);
    void ParsePgmRunByDate(const std::string& navline);
    void ParseCorrSystemTime(const std::string& navline);
    void ParseLeapS(const std::string& navline);
    void GLNbEphHeaderWarning(const char* warn);
};
