#pragma once
// GPS broadcast orbits from one RINEX 2 navigation file: satellite position (Earth-fixed, m) and clock
// (s) at an epoch, and with the light-time correction for a signal received at a given epoch and place.
#include <set>
#include <string>

#include "GNSS/GPSbEphData.h"
#include "GNSS/GPSbEphHeader.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

class LineReader;
class TarvexC;

class GPSbEph {
public:
    GPSbEph();
    ~GPSbEph();

    // Path of the navigation file; whether it opens is tested by the caller.
    void SetFile(const std::string& file);
    // Counts the records, sizes the tables, then reads the header and the records.
    void ReadFile();
    // Number of records (not of satellites).
    unsigned long GetNSat() const { return nsatall; }

    // Light-time form: PRN `sati` for a signal received at `eph` at the Earth-fixed place `prec` (m),
    // record chosen for `tindex`. `psat` receives the position (m) and clock (s) at transmission, *tgd
    // the record's TGD (s). Returns the range (m) to the receiver turned by the Earth's rotation, or -1
    // when the satellite has no position (an epoch beyond the reach of its record, or a record that gives
    // no finite position).
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec, xyzt& psat,
                                long double* tgd, unsigned short w, unsigned short iz);
    // Single-epoch form: position and clock of PRN `st` at `t0` from the record chosen for `tindex`.
    // An epoch more than 8000 s from the record is extrapolated with a program warning, once per PRN; one
    // more than 7 days from it gives no position (false, `pos` zero), with a program warning once per PRN.
    // `w` enables the warning for epochs more than two hours from the record; `izpis` has no effect.
    // Kepler's equation not met within 100 passes ends the run naming the satellite and the record.
    bool CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos, long double* tgdout,
                         unsigned short w, unsigned short izpis);
    // Travel time taken from an observed code `P` (m) instead of the iteration; -1 when the satellite has
    // no position.
    long double CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec, xyzt& psat,
                                gnssobs& P, long double* tgd, unsigned short w, unsigned short iz);

    const GPSbEphHeader& GetHeader() const { return ghead; }
    const GPSbEphData& GetData() const { return gdata; }
    // State left by the last computation: relativistic clock term (s), the receiver turned by the Earth's
    // rotation during the last travel time (m), and the transmission-epoch member.
    long double GetRelativity() const { return Relativity; }
    const xyz& GetRotatedReceiver() const { return ps; }
    const mjd& GetTransmissionEpoch() const { return ephr; }

    friend void ApplyDCB(TarvexC& gc);  // reads gdata for the TGD

private:
    std::string navig;         // path of the navigation file
    GPSbEphHeader ghead;       // header of the file
    GPSbEphData gdata;         // records of the file
    long double Relativity;    // relativistic clock term of the last satellite computed, s
    unsigned long nsatall;     // number of records
    long double GMz;           // gravitational constant of the Earth, m^3/s^2
    long double OMEGAz;        // Earth rotation rate, rad/s
    long double RelK;          // relativistic clock factor, s/m^1/2
    xyzt p0, v0;               // declared state, not used
    xyz ps;                    // receiver turned by the Earth's rotation in the last light-time pass
    mjd ephr;                  // transmission epoch of the current light-time pass
    std::set<unsigned short> warnedFar;     // PRNs warned of an epoch far from their record
    std::set<short> warnedBeyond;           // PRNs warned of an epoch beyond the reach of their record

    void CountNav(LineReader& in);
    unsigned long GetDataIndex(unsigned short st, const mjd& t0);
    [[noreturn]] void GPSbEphError(const char* error);
    void GPSbEphWarning(const char* warn);
    void PrintParameter(const char* pars, long double par);
};
