#pragma once
// Receiver clock correction file: a free header closed by "END OF HEADER", then one line per epoch of the
// observation file with the Modified Julian Day, the second of the day, the correction (microseconds) and
// one more value that is not used. Line i belongs to observation epoch i, and must be written for it.
#include <string>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class TarvexC;

class ClkErr {
public:
    ClkErr();
    ~ClkErr();
    ClkErr(const ClkErr&) = delete;
    ClkErr& operator=(const ClkErr&) = delete;

    // Stores the path; whether the file opens is tested by the caller.
    void SetFile(const std::string& file);
    void ReadFile();
    long GetNEpoch() const { return nepoch; }

    long double GetClkErr(long i) { return CErr(i); }  // seconds
    mjd GetMJD(long i) { return epoch(i); }
    long double GetGPSGLONASS() const { return gps_gln; }
    // Ends the run when data line i is not written for the observation epoch t (compared as written,
    // before any correction).
    void CheckEpoch(long i, const mjd& t) const;

    friend void CorrectRecClock(TarvexC& gc);

private:
    std::string clkfile;
    long nepoch;
    long double gps_gln;        // value of the "GPS_GLONASS:" header line, 0 without one
    matrix<mjd> epoch;          // epoch of each data line as written, not validated
    matrix<long double> CErr;   // clock correction of each data line, seconds
    long double interval;
    long headerLines;           // lines up to and including "END OF HEADER"

    void ReadFileHeader();
    void ReadFileData();
};
