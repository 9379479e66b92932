#pragma once
// Header of a RINEX 2 GPS navigation file: version, writer, UTC and ionosphere parameters.
// No step of the program reads these values; they are kept as the file gives them.
#include <string>

class LineReader;

class GPSbEphHeader {
public:
    GPSbEphHeader();
    ~GPSbEphHeader();

    float GetVersion() const { return version; }
    const std::string& GetType() const { return type; }
    const std::string& GetPgm() const { return pgm; }
    const std::string& GetRunBy() const { return runby; }
    const std::string& GetDate() const { return date; }
    long double GetA0() const { return a0; }
    long double GetA1() const { return a1; }
    long GetT() const { return T; }
    long GetW() const { return W; }
    short GetLeaps() const { return leaps; }
    long double GetAlfa(int i) const { return alfa[i]; }
    long double GetBeta(int i) const { return beta[i]; }

    // Reads header lines up to and including "END OF HEADER" (or to the end of the input).
    // A leap-second count outside 0 to 99 ends the run with an error naming the file and the line.
    void Read(LineReader& input);
    friend class GPSbEph;

private:
    std::string source;  // path of the file, for the messages
    long lineNo = 0;     // header line being decoded (the reader's line)
    float version;      // format version
    std::string type;   // file type text (at most 19 characters)
    std::string pgm;    // program that wrote the file (at most 20)
    std::string runby;  // agency that ran it (at most 20)
    std::string date;   // creation date as written (at most 20)
    long double a0;     // UTC polynomial A0, s
    long double a1;     // UTC polynomial A1, s/s
    long T;             // reference time of the UTC data, s of GPS week
    long W;             // reference GPS week of the UTC data
    short leaps;        // leap seconds
    long double alfa[4];  // ionosphere alpha0..alpha3
    long double beta[4];  // ionosphere beta0..beta3

    void ParseRVersionType(const std::string& navline);
    void ParsePgmRunByDate(const std::string& navline);
    void ParseIon(const std::string& navline, long double* ion);
    void ParseDeltaUTC(const std::string& navline);
    void ParseLeapS(const std::string& navline);
    // The header warning of this class (its name kept from the GLONASS header it was modelled on).
    void GLNbEphHeaderWarning(const char* warn);
};
