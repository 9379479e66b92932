#pragma once
// GLONASS frequency-channel list: for each slot and period of validity, the slot's frequency channel.
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "matrix/matrix.h"

class GLNSat {
public:
    GLNSat();
    ~GLNSat();
    GLNSat(const GLNSat&) = delete;
    GLNSat& operator=(const GLNSat&) = delete;

    // Stores the path; a list that cannot be opened ends the run.
    void SetFile(const std::string& path);
    void ReadFile();
    // Channel of the first row of satellite `sat` (100 + slot) whose period holds t; 0 when none.
    long double GetFreqNum(short sat, mjd& t);
    bool GetIsGLNSat() const { return IsGLNSat; }
    long GetNSat() const { return nsat; }

private:
    std::string file;
    bool IsGLNSat;                    // the last query found a valid row
    long nsat;                        // number of rows
    matrix<short> sat;                // 100 + slot
    matrix<mjd> eph;                  // validity of each row: column 0 from, column 1 to
    matrix<long double> FreqChannel;  // frequency channel number of each row
    ymdhms dm;                        // scratch calendar epoch of the reader
    mjd lastEph;                      // open end of validity, 2099-12-31 23:59:59

    void CountGNSSats();
    void ReadGLNFreqChan();
    mjd ReadEpoch(const std::string& line, std::size_t ycol);
    [[noreturn]] void OutOfRange(const char* what, long lineNo) const;
};
