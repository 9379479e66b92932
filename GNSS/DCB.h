#pragma once
// One file of satellite differential code biases (P1-P2, P1-C1 or P2-C2): a header closed by the
// "PRN / STATION NAME" line, then one line per satellite with its bias and root mean square in nanoseconds.
// Values are held in seconds. The month of validity is taken from the file name.
#include <string>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class LineReader;

class DCB {
public:
    DCB();
    ~DCB();
    DCB(const DCB&) = delete;
    DCB& operator=(const DCB&) = delete;

    // Stores the path; whether the file opens is tested by the caller.
    void SetFile(const std::string& path);
    // A value or root mean square that is not a finite number, or a bias beyond 1000 ns, ends the run
    // naming the file and the line.
    void ReadFile();

    // Bias and root mean square of a satellite (s); 0 with a warning when it is not listed.
    long double GetDCBVAL(short sat);
    long double GetDCBRMS(short sat);
    void GetDCB(short sat, long double& val, long double& rms);

    short GetNSat() const { return nsat; }
    const mjd& GetStartEpoch() const { return StartEpoch; }
    const mjd& GetEndEpoch() const { return EndEpoch; }

private:
    std::string file;
    short nsat;
    matrix<short> sat;         // satellite number of each line, in file order
    matrix<long double> VAL;   // bias (s)
    matrix<long double> RMS;   // root mean square of the bias (s)
    mjd StartEpoch;            // start of the month of validity
    mjd EndEpoch;              // end of that month, 1 ms before the next one starts

    void CheckData(LineReader& in);
    void ReadData(LineReader& in);
    bool IsSatelliteLine(const std::string& line) const;
    short ParseSatelliteNum(const std::string& line) const;
    void ParseValidDate();
    long Find(short s) const;  // index of the first line of satellite s, -1 when none
};
