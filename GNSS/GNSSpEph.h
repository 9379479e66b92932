#pragma once
// SP3 precise orbit file: satellite positions and clocks at equally spaced epochs, interpolated by
// Lagrange polynomials (14 position nodes, 4 clock nodes), with the light-time correction.
#include <set>
#include <string>

#include "GNSS/antexNew.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

class LineReader;

class GNSSpEph {
public:
    GNSSpEph();
    ~GNSSpEph() = default;

    // Stores the path (the caller has tested that the file opens).
    void SetFile(const std::string& path);
    // Reads header and data, then the Lagrange denominators. A file outside the supported layout
    // ends the run.
    void ReadFile();
    long GetNEpoch() const { return nepoch; }
    short GetNSatList() const { return nsat; }

    // Every form gives no position (PSisOK and DTisOK false, -1 where a range is the result) for an epoch
    // more than 900 s outside the epochs of the file, with a warning once per satellite.
    // Light-time form: position (m) and clock (s) at transmission for a signal received at `t` at `rec`,
    // velocity (m/s); result the geometric range (m), or -1 when the satellite has no valid position.
    long double CalcSatPosition(unsigned short sat, mjd& t, xyz& rec, xyzt& pos, xyzt& vel);
    // Interpolation at the epoch `t` itself; sets PSisOK and DTisOK.
    void CalcSatPosition(unsigned short sat, mjd& t, xyzt& pos, xyzt& vel);
    // Travel time from the observed code `obs` (m) instead of the iteration; result the range (m).
    long double CalcSatPosition(unsigned short sat, mjd& t, xyz& rec, xyzt& pos, xyzt& vel, gnssobs& obs);
    // Moves every stored position from the centre of mass to the satellite antenna phase centre.
    void ApplyAntennaOffset(antex& atx, bool verbose);

    // Stored tables.
    char GetVersion() const { return version; }
    char GetFlag() const { return flag; }
    long double GetInterval() const { return interval; }
    long double GetPosBase() const { return posBase; }
    long double GetClkBase() const { return clkBase; }
    long double GetRelativity() const { return Relativity; }
    short GetSatList(short j) const { return satList(j); }
    short GetSatListSig(short j) const { return satListSig(j); }
    const mjd& GetEpoch(long i) const { return epoch(i); }
    // Record of the satellite at position j of the header list in epoch block i.
    short GetSat(long i, short j) const { return sat(i * nsat + j); }
    const xyzt& GetPos(long i, short j) const { return sPos(i * nsat + j); }
    const xyzt& GetPosSig(long i, short j) const { return sPosSig(i * nsat + j); }

    bool DTisOK;  // the last interpolated clock is valid
    bool PSisOK;  // the last interpolated position is valid

private:
    std::string sp3file;      // path of the SP3 file
    char version;             // SP3 version letter
    char flag;                // position/velocity flag letter
    long nepoch;              // epochs (complete epoch blocks read)
    short nsat;               // satellites of the header list
    matrix<short> satList;    // satellite numbers in header order
    matrix<short> satListSig; // accuracy exponents in header order
    mjd StartEpoch;           // first epoch; one interval after the last block once the data are read
    matrix<short> sat;        // satellite number of each record
    matrix<mjd> epoch;        // epoch of each block
    matrix<xyzt> sPos;        // position (m) and clock (s) of each record
    matrix<xyzt> sPosSig;     // standard deviations of position (m) and clock (s)
    long double interval;     // epoch spacing (s)
    long double posBase;      // base of the position standard deviations
    long double clkBase;      // base of the clock standard deviations
    int nPtsPos;              // half the number of position nodes
    int nPtsTime;             // half the number of clock nodes
    matrix<long double> Lfact;    // Lagrange denominators of the position nodes
    matrix<long double> LfactDT;  // Lagrange denominators of the clock nodes
    long double OMEGAz;       // Earth rotation rate (rad/s)
    long double Relativity;   // relativistic clock term of the last light-time computation (s)
    xyzt p0, v0;              // not used
    xyz ps;                   // receiver turned by the Earth rotation during the last travel time
    mjd ephr;                 // transmission epoch of the current light-time pass

    void ReadFileHeader(LineReader& input);
    void ReadFileData(LineReader& input);
    void SetLfact();
    std::set<short> warnedUncovered;  // satellites warned of an epoch outside the file

    // True when t lies within 900 s of the epochs of the file; otherwise clears both flags and warns
    // (once per satellite, and only for a satellite of the header list).
    bool Covers(unsigned short satn, const mjd& t);
    // First and last node of a window of 2n nodes around block k, kept inside the file.
    void Window(long k, int n, long& s, long& e) const;
};
