#pragma once
// GLONASS broadcast orbits: one RINEX 2 GLONASS navigation file, and satellite position, velocity and clock
// by integrating the broadcast state in the Earth-fixed frame (fourth-order Runge-Kutta).
#include <set>
#include <string>

#include "GNSS/GLNbEphData.h"
#include "GNSS/GLNbEphHeader.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

class LineReader;
class TarvexC;

class GLNbEph {
public:
    GLNbEph();
    ~GLNbEph() {}

    void SetFile(const std::string& file) { navig = file; }
    void ReadFile();
    long GetNSat() const { return nsatall; }  // number of records, not of satellites

    // Integration step (s); a step that is not positive is refused and the old one kept.
    void SetIntegrationStep(long double step);

    // A record is used up to 15030 s (501 steps of 30 s) from its epoch. Farther out the slot has no
    // position: the forms below give zero position and velocity and -1 where a range is the result (false
    // for the single-epoch form), with a program warning once per slot.
    //
    // Signal received at `eph` (GPS time) at `prec` (Earth-fixed, m): `psat` the satellite at transmission
    // (m) with its clock (s), `vsat` its velocity (m/s); result the range (m). `sati` is the slot.
    long double CalcSatPosition(short sati, mjd& eph, mjd& tindex, xyz& prec, xyzt& psat, xyzt& vsat,
                                short warning);
    // Position with clock and velocity of slot `st` at `t0`, from the record chosen for `tindex`.
    bool CalcSatPosition(short st, mjd& t0, mjd& tindex, xyzt& pos, xyzt& vel, short warning);
    // Travel time from the observed code `P` (m) instead of the light-time loop.
    long double CalcSatPosition(short sati, mjd& eph, mjd& tindex, xyz& prec, xyzt& psat, xyzt& vsat,
                                gnssobs& P, short warning);

    const GLNbEphHeader& GetHeader() const { return rhead; }
    const GLNbEphData& GetData() const { return rdata; }
    long double GetRelativity() const { return Relativity; }  // s
    const xyz& GetTurnedReceiver() const { return ps; }
    const mjd& GetTransmissionEpoch() const { return ephr; }

    friend void SetGlonassFrequency(TarvexC& gc);

private:
    std::string navig;         // path of the navigation file
    long double diffinterval;  // integration step (s)
    GLNbEphHeader rhead;
    GLNbEphData rdata;
    long nsatall;        // number of records
    long double GMz;     // m^3/s^2
    long double OMEGAz;  // rad/s
    long double aE;      // m
    long double C20;
    long double Relativity;  // relativistic clock term of the last single-epoch computation (s)
    xyzt p0, v0;             // declared state, not used
    xyz ps;                  // receiver turned by the Earth rotation during the travel time (last pass)
    mjd ephr;                // transmission epoch of the current light-time pass
    std::set<short> warnedFar;  // slots warned of an epoch beyond the reach of their record

    void CountNav(LineReader& in);
    long GetDataIndex(short st, mjd& t0);
    void DiffEqTwoBody(matrix<long double>& x, long double M, long double wE, long double aE, long double c20,
                       long double ax, long double ay, long double az, matrix<long double>& y);
    [[noreturn]] void GLNbEphError(const char* error);
    void GLNbEphWarning(const char* warn);
    void PrintParameter(const char* pars, long double par);
};
