/*
 * Reads the GPS navigation records in two passes and evaluates one of them per request into an
 * Earth-fixed position and a clock correction. ReadFile has to run before any computation, because
 * GetDataIndex searches the table it fills. The single-epoch CalcSatPosition does the orbit work,
 * and the two receiver forms call it with an epoch set back by the travel time. Relativity, ps and
 * ephr keep results of the last computation, and two sets remember which satellites have been
 * warned about, so even a calculation changes the object.
 */
#include "GNSS/GPSbEph.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "GNSS/Azimut.h"
#include "GNSS/GNSSc.h"
#include "GNSS/LightTime.h"
#include "GNSS/OrbitReach.h"
#include "GNSS/TimeConverse.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/ProgramError.h"

namespace {

// Columns of a record (see GPSbEphData.h).
enum Par : long {
    af0 = 0, af1 = 1, af2 = 2, Crs = 4, dn = 5, M0 = 6, Cuc = 7, ecc = 8, Cus = 9, sqrtA = 10, Toe = 11,
    Cic = 12, OMEGA0 = 13, Cis = 14, i0 = 15, Crc = 16, omega = 17, OMEGADOT = 18, IDOT = 19, TGD = 25
};

constexpr unsigned LightTimePasses = 11;
constexpr int KeplerPasses = 100;
constexpr long double KeplerTolerance = 1e-14;  // rad, the double value
// Farther than this from the record's epoch (s) the orbit is extrapolated with a program warning.
constexpr long double FarFromRecord = 8000.0L;
// Farther than this (s) the single-epoch form warns when asked to.
constexpr long double TwoHours = 7200.0L;
// Farthest a record is used from its epoch (s): over weeks and years a PRN may be another satellite in
// another orbit. Beyond it the satellite has no position.
constexpr long double Reach = 7 * 86400.0L;

// "[yyyy-mm-dd hh:mm:ss.s]" of an epoch.
std::string Bracketed(const mjd& t) {
    const ymdhms cal = mjd2ymdhms(t);
    char text[48];
    std::snprintf(text, sizeof text, "[%4d-%02d-%02d %02d:%02d:%04.1lf]", cal.GetYear(), cal.GetMonth(), cal.GetDay(),
                  cal.GetHour(), cal.GetMinute(), static_cast<double>(cal.GetSecond()));
    return text;
}

}  // namespace

// RelK equals -2·sqrt(GMz)/c², so the two constants have to change together. nsatall must start at
// zero because CountNav only increments it.
GPSbEph::GPSbEph()
    : Relativity(0), nsatall(0), GMz(3.986005e14), OMEGAz(7.2921151467e-5), RelK(-4.442807633e-10) {}

GPSbEph::~GPSbEph() {}

void GPSbEph::SetFile(const std::string& file) { navig = file; }

void GPSbEph::CountNav(LineReader& in) {
    ghead.source = navig;
    ghead.Read(in);
    unsigned short prn = 0;
    mjd toc;
    long first = 0;
    long double values[GPSbEphData::NPar];
    // Only complete records count, the same ones the read will store.
    while (GPSbEphData::ReadRecord(in, prn, toc, values, first) == GPSbEphData::Record::Read) ++nsatall;
}

// The first pass counts complete records so that the table can be sized before the second pass
// fills it. The end line is saved before Rewind because the error for an empty file reports it.
// The header is read again to bring the reader back to the first record.
void GPSbEph::ReadFile() {
    LineReader in(navig);
    CountNav(in);
    gdata.SetNRecords(nsatall);
    gdata.source = navig;
    const long countEnd = in.Line();
    in.Rewind();
    ghead.Read(in);
    // No record: the error names the line that ended the count.
    if (nsatall == 0) NavNoRecordsError("GPSbEphData", navig, countEnd);
    gdata.Read(in);
}

void GPSbEph::GPSbEphError(const char* error) { ClassError("****", "GPSbEph", error, "GPSbEph"); }

void GPSbEph::GPSbEphWarning(const char* warn) { ClassWarning("####", "GPSbEph", warn, "GPSbEph"); }

void GPSbEph::PrintParameter(const char* pars, long double par) {
    std::cout << std::scientific << std::setprecision(15) << "GPSbEph:: " << std::setw(10) << pars << ": "
              << std::setw(30) << par << std::endl;
    std::cout.unsetf(std::ios::scientific);
}

// Relies on the records of one satellite standing in time order, while other satellites may lie
// between them. With records at 0 h, 2 h and 4 h, an epoch of 2.5 h picks 2 h, 3 h is a tie and
// also picks 2 h, and 3.5 h picks 4 h. An epoch before the first record gets the first, and one
// after the last gets the last.
unsigned long GPSbEph::GetDataIndex(unsigned short st, const mjd& t0) {
    bool found = false;
    unsigned long cand = 0;
    for (unsigned long i = 0; i < gdata.nsatall; ++i) {
        const long row = static_cast<long>(i);
        if (gdata.sat(row) != st) continue;
        const mjd& ei = gdata.mjdo(row);
        if (!found) {
            found = true;
            if (t0 < ei) return i;
            cand = i;
            continue;
        }
        const mjd& ec = gdata.mjdo(static_cast<long>(cand));
        if (t0 <= ei && t0 >= ec) return (ei - t0 < t0 - ec) ? i : cand;  // a tie goes to the earlier
        cand = i;
    }
    if (!found) {
        char text[96];
        std::snprintf(text, sizeof text, "SAT: G%02d IS NOT LISTED IN GPS NAVIGATION FILE!!!", st);
        GPSbEphError(text);
    }
    return cand;
}

bool GPSbEph::CalcSatPosition(unsigned short st, const mjd& t0, const mjd& tindex, xyzt& pos, long double* tgdout,
                              unsigned short w, unsigned short /*izpis*/) {
    const unsigned long index = GetDataIndex(st, tindex);
    const long row = static_cast<long>(index);
    const mjd& Toc = gdata.mjdo(row);
    auto p = [this, row](long j) { return gdata.data(row, j); };

    // Orbit and clock are both propagated from the time of clock; Toe enters only the node.
    const long double tk = t0 - Toc;  // s
    // The negated comparison also rejects a NaN time difference, which a plain "greater than" test
    // would let through.
    if (!(std::fabs(tk) <= Reach)) {
        WarnBeyondReach(warnedBeyond, static_cast<short>(st), "GPS NAVIGATION ORBIT ORBIT");
        pos = xyzt();
        return false;
    }
    // Within the reach the orbit is extrapolated; the warning is given once per satellite.
    if ((t0 - Toc > FarFromRecord || Toc - t0 > FarFromRecord) && warnedFar.insert(st).second) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "SAT: G%02d -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF GPS NAVIGATION ORBIT ORBIT FILE!", st);
        ProgramWarning("Tarvo", text);
    }

    const long double e = p(ecc);
    const long double A = p(sqrtA) * p(sqrtA);
    const long double rk = RelK * e * p(sqrtA);

    if (w != 0 && std::fabs(tk) > TwoHours) {
        char text[160];
        std::snprintf(text, sizeof text, "SAT: G%02d %s -> DT = %5.2lf h PARAMETER TO BIG [>2h]", st,
                      Bracketed(t0).c_str(), static_cast<double>(tk / 3600.0L));
        GPSbEphWarning(text);
    }

    const long double n0 = std::sqrt(GMz / A) / A;
    const long double n = n0 + p(dn);
    const long double M = p(M0) + n * tk;

    long double E = 0.0L;
    long double delta = 1.0L;
    int passes = 0;
    // Fixed-point iteration on Kepler's equation; each pass shrinks the error by roughly the
    // factor e. With M = 1 and e = 0.01, E runs 1, 1.008415, 1.008460. The first pass starts from
    // E = 0 and therefore yields M itself.
    while (delta > KeplerTolerance) {
        const long double En = M + e * std::sin(E);
        delta = std::fabs(En - E);
        E = En;
        if (++passes >= KeplerPasses) {
            char text[80];
            std::snprintf(text, sizeof text, " SAT: G%02d, RECORD %s", st, Bracketed(Toc).c_str());
            const std::string msg = "TO MANY ITERATIONS (E)" + std::string(text) +
                                    InLineOfFile(gdata.GetLine(index), gdata.GetSource()) + "!";
            GPSbEphError(msg.c_str());
        }
    }

    const long double sinE = std::sin(E);
    Relativity = rk * sinE;
    // TGD is not part of dt; it is handed out separately, and only if the caller passes a pointer.
    const long double dt = p(af0) + p(af1) * tk + p(af2) * tk * tk + rk * sinE;
    if (tgdout) *tgdout = p(TGD);

    // The last two arguments are the sine and cosine of the true anomaly, both scaled by 1 - e·cos
    // E, which leaves the angle unchanged.
    const long double nu = Azimuth(0.0L, 0.0L, std::sqrt((1.0L - e) * (1.0L + e)) * sinE, std::cos(E) - e);

    long double u = p(omega) + nu;
    const long double s2u = std::sin(2.0L * u);
    const long double c2u = std::cos(2.0L * u);
    const long double du = p(Cus) * s2u + p(Cuc) * c2u;
    const long double dr = p(Crs) * s2u + p(Crc) * c2u;
    const long double di = p(Cis) * s2u + p(Cic) * c2u;
    // All three harmonic corrections use the uncorrected argument of latitude, so du may be added
    // only after s2u and c2u are formed.
    u += du;
    const long double r = A * (1.0L - e * std::cos(E)) + dr;
    const long double i = p(i0) + di + p(IDOT) * tk;

    // Subtracting the Earth's rotation makes the node Earth-fixed; over one hour that term is
    // about 0.2625 rad, or 15.04 degrees.
    const long double Om = p(OMEGA0) + (p(OMEGADOT) - OMEGAz) * tk - OMEGAz * p(Toe);

    const long double xp = r * std::cos(u);
    const long double yp = r * std::sin(u);
    const long double cO = std::cos(Om);
    const long double sO = std::sin(Om);
    const long double ci = std::cos(i);
    pos.Set(xp * cO - yp * ci * sO, xp * sO + yp * ci * cO, yp * std::sin(i), dt);
    return true;
}

// tindex stays the same in every pass, so the iteration cannot switch to another record while the
// transmission epoch moves.
long double GPSbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, long double* tgd, unsigned short w, unsigned short iz) {
    return LightTimeLoop(
        eph, prec, OMEGAz, LightTimePasses, ephr, ps, psat,
        [&](mjd& t, xyzt& p) { return CalcSatPosition(sati, t, tindex, p, tgd, w, iz); },
        [this] { GPSbEphWarning("GPSbEph::CalcSatPosition():      TO MANY ITERATIONS: > 10!!"); });
}

// A code of 21 000 000 m gives a travel time of about 0.07 s, in which the Earth turns 5.1e-6 rad,
// some 33 m at the equator. Epoch and turned receiver are local here, so ephr and ps still hold
// the values of an earlier light-time call, whereas Relativity is updated.
long double GPSbEph::CalcSatPosition(unsigned short sati, const mjd& eph, const mjd& tindex, const xyz& prec,
                                     xyzt& psat, gnssobs& P, long double* tgd, unsigned short w, unsigned short iz) {
    const long double tau = P.GetObs() / GNSSc::c;
    mjd t = eph;
    t += -tau;
    if (!CalcSatPosition(sati, t, tindex, psat, tgd, w, iz)) return LightTime::NoPosition;
    const xyz rec = prec.RotateZ(tau * OMEGAz);
    return (rec - psat).GetLength();
}
