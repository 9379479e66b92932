#pragma once
// TEQC COMPACT2 file of code multipath: per data epoch the list of satellites and one value (m) each.
#include <string>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class RINEXHeader;
class RINEXData;

class CompactTEQC {
public:
    CompactTEQC();
    ~CompactTEQC();
    CompactTEQC(const CompactTEQC&) = delete;
    CompactTEQC& operator=(const CompactTEQC&) = delete;

    // Stores the path; a file that cannot be opened ends the run.
    void SetFile(const std::string& path);
    void ReadFile();
    long NObs() const { return nobs; }
    long NEph() const { return neph; }

    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp1, CompactTEQC& mp2, bool isMP1,
                               bool isMP2, bool verbose);
    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose);
    friend void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose,
                               matrix<long double>& out);
    friend struct CompactTEQCTestAccess;

private:
    std::string compfile;
    long nobs;                       // number of multipath values over all epochs
    long neph;                       // number of epochs with data
    short version;                   // 2 once the file is recognised as COMPACT2
    float interval;                  // sampling interval T_SAMP, s
    matrix<unsigned short> sat;      // satellite number of each value
    matrix<unsigned short> nsat;     // number of values of each data epoch
    matrix<unsigned short> satList;  // distinct satellite numbers of the file, ascending
    matrix<double> obs;              // multipath value, m
    matrix<bool> slip;               // slip mark of each value (stored only)
    matrix<mjd> eph;                 // epoch of each data epoch

    void CheckData();
    void SetData();
    void ReadData();
    void ParseSat(const std::string& rest, int n, long start, matrix<short>& index);
    void ParseObsLine(const std::string& line, int n, long start);
};

// Satellite numbers of the fields that name no GPS, GLONASS or Galileo satellite: they match no record.
constexpr unsigned short kCompactOtherSystem = 0xFFFF;
