#include "GNSS/GLNbEph.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "GNSS/LightTime.h"
#include "GNSS/OrbitReach.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "GNSS/NavRecord.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"

namespace {

const long double kC = 299792458.0L;  // m/s
// Farthest a record is used from its epoch (s): the 501 integration steps of 30 s. Beyond it the slot
// has no position.
const long double kReach = 501 * 30.0L;

}  // namespace

GLNbEph::GLNbEph()
    : diffinterval(30.0L),
      nsatall(0),
      GMz(3.9860044e14),
      OMEGAz(7.292115e-5),
      aE(6378136.0),
      C20(-1.08263e-3),
      Relativity(0) {}

void GLNbEph::SetIntegrationStep(long double step) {
    if (step > 0) diffinterval = step;
}

// Records are counted with the record reader's own rule, so the count is the number of complete records
// that the read will store. The header is read here and again by ReadFile (its warnings appear twice).
void GLNbEph::CountNav(LineReader& in) {
    nsatall = 0;
    rhead.source = navig;
    rhead.Read(in);
    short slot = 0;
    for (;;) {
        const GLNbEphData::RecordStatus st = GLNbEphData::ReadRecord(in, slot, nullptr, nullptr);
        if (st == GLNbEphData::NoRecord || st == GLNbEphData::CutShort) break;
        ++nsatall;
    }
}

void GLNbEph::ReadFile() {
    LineReader in(navig);
    CountNav(in);
    rdata.SetNRecords(static_cast<unsigned long>(nsatall));
    rdata.source = navig;
    const long countEnd = in.Line();
    in.Rewind();
    rhead.Read(in);
    // No record: the error names the line that ended the count.
    if (nsatall == 0) NavNoRecordsError("GLNbEphData", navig, countEnd);
    rdata.Read(in);
}

// The slot's record for t0: before its first record the first; between two of its records the nearer
// (a tie to the earlier); after its last the last.
long GLNbEph::GetDataIndex(short st, mjd& t0) {
    long cand = -1;
    const long double t = t0.GetMJDDec();
    for (long i = 0; i < rdata.nsatall; ++i) {
        if (rdata.sat(i) != st) continue;
        mjd& ei = rdata.mjdo(i);
        if (cand < 0) {
            if (t0 < ei) return i;
            cand = i;
            continue;
        }
        mjd& ec = rdata.mjdo(cand);
        if (t0 <= ei && t0 >= ec) return (ei.GetMJDDec() - t < t - ec.GetMJDDec()) ? i : cand;
        cand = i;
    }
    if (cand < 0) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "SAT: R%02d IS NOT LISTED IN GLONASS NAVIGATION FILE!!!", st);
        GLNbEphError(msg);
    }
    return cand;
}

// Equations of motion in the rotating Earth-fixed frame: central term, C20, the broadcast lunisolar
// accelerations, centrifugal and Coriolis terms.
void GLNbEph::DiffEqTwoBody(matrix<long double>& x, long double M, long double wE, long double ae,
                            long double c20, long double ax, long double ay, long double az,
                            matrix<long double>& y) {
    const long double px = x(0), py = x(1), pz = x(2), vx = x(3), vy = x(4), vz = x(5);
    const long double r = std::sqrt(px * px + py * py + pz * pz);
    const long double r2 = r * r;
    const long double r3 = r2 * r;
    const long double r5 = r3 * r2;
    const long double j = 1.5L * c20 * M * ae * ae / r5;
    const long double zz = 5 * pz * pz / r2;
    y(0) = vx;
    y(1) = vy;
    y(2) = vz;
    y(3) = -M * px / r3 + j * px * (1 - zz) + ax + wE * wE * px + 2 * wE * vy;
    y(4) = -M * py / r3 + j * py * (1 - zz) + ay + wE * wE * py - 2 * wE * vx;
    y(5) = -M * pz / r3 + j * pz * (3 - zz) + az;
}

bool GLNbEph::CalcSatPosition(short st, mjd& t0, mjd& tindex, xyzt& pos, xyzt& vel, short warning) {
    const long index = GetDataIndex(st, tindex);
    const long double tauC = rhead.GetTauC();
    mjd T = rdata.mjdo(index);
    T += tauC;

    const long double dt = (t0.GetMJDDec() - T.GetMJDDec()) * 24 * 3600;
    if (!(std::fabs(dt) <= kReach)) {
        WarnBeyondReach(warnedFar, static_cast<short>(100 + st), "GLONASS NAVIGATION ORBIT");
        pos = xyzt();
        vel = xyzt();
        return false;
    }
    // Clock: c0 = -TauN, c1 = GammaN; the GammaN term grows with time since the record epoch.
    const long double DT = tauC + rdata.data(index, 0) + rdata.data(index, 1) * dt;

    if (warning != 0 && std::fabs(dt) > 960) {
        ymdhms e = mjd2ymdhms(t0);
        char msg[160];
        std::snprintf(msg, sizeof msg,
                      "SAT: R%02d [%4d-%02d-%02d %02d:%02d:%04.1lf] -> DT = %5.2lf' PARAMETER TO BIG [>16']",
                      st, e.GetYear(), e.GetMonth(), e.GetDay(), e.GetHour(), e.GetMinute(),
                      static_cast<double>(e.GetSecond()), static_cast<double>(dt / 60));
        GLNbEphWarning(msg);
    }

    matrix<long double> X(6, 1), k1(6, 1), k2(6, 1), k3(6, 1), k4(6, 1), Xt(6, 1);
    const long cols[6] = {3, 7, 11, 4, 8, 12};
    for (int i = 0; i < 6; ++i) X(i) = 1000 * rdata.data(index, cols[i]);
    const long double ax = 1000 * rdata.data(index, 5);
    const long double ay = 1000 * rdata.data(index, 9);
    const long double az = 1000 * rdata.data(index, 13);

    const int sign = dt < 0 ? -1 : 1;
    long double h = sign * diffinterval;
    long double hd = h / 24 / 3600;

    // Integrated all the way to t0; the cap only guards against a runaway loop.
    const long maxSteps = static_cast<long>(std::ceil(std::fabs(dt) / diffinterval)) + 2;
    for (long step = 0; step < maxSteps; ++step) {
        const long double rest = t0.GetMJDDec() - T.GetMJDDec();  // days
        if (std::fabs(hd) > std::fabs(rest)) {
            hd = rest;
            h = hd * 24 * 3600;
        }
        if ((sign == -1 && T <= t0) || (sign == 1 && T >= t0)) break;
        if (std::fabs(h) < 1e-8) break;

        DiffEqTwoBody(X, GMz, OMEGAz, aE, C20, ax, ay, az, k1);
        for (int i = 0; i < 6; ++i) Xt(i) = X(i) + k1(i) * h / 2;
        DiffEqTwoBody(Xt, GMz, OMEGAz, aE, C20, ax, ay, az, k2);
        for (int i = 0; i < 6; ++i) Xt(i) = X(i) + k2(i) * h / 2;
        DiffEqTwoBody(Xt, GMz, OMEGAz, aE, C20, ax, ay, az, k3);
        for (int i = 0; i < 6; ++i) Xt(i) = X(i) + k3(i) * h;
        DiffEqTwoBody(Xt, GMz, OMEGAz, aE, C20, ax, ay, az, k4);
        for (int i = 0; i < 6; ++i)
            X(i) = X(i) + k1(i) * h / 6 + k2(i) * h / 3 + k3(i) * h / 3 + k4(i) * h / 6;
        T += h;
    }

    vel.Set(X(3), X(4), X(5), 0);
    Relativity = 2 * ((X(3) / kC) * X(0) / kC + (X(4) / kC) * X(1) / kC + (X(5) / kC) * X(2) / kC);
    pos.Set(X(0), X(1), X(2), DT - Relativity);
    return true;
}

long double GLNbEph::CalcSatPosition(short sati, mjd& eph, mjd& tindex, xyz& prec, xyzt& psat, xyzt& vsat,
                                     short warning) {
    const long double range = LightTimeLoop(
        eph, prec, OMEGAz, 51, ephr, ps, psat,
        [&](mjd& t, xyzt& p) { return CalcSatPosition(sati, t, tindex, p, vsat, warning); },
        [&]() { GLNbEphWarning("GLNbEph::CalcSatPosition():      TO MANY ITERATIONS: > 50!!"); });
    if (range == LightTime::NoPosition) {
        psat = xyzt();
        vsat = xyzt();
    }
    return range;
}

// The satellite, not the receiver, is turned into the frame of the reception epoch: by -tau*OMEGAz.
long double GLNbEph::CalcSatPosition(short sati, mjd& eph, mjd& tindex, xyz& prec, xyzt& psat, xyzt& vsat,
                                     gnssobs& P, short warning) {
    const long double tau = P.GetObs() / kC;
    mjd t = eph;
    t += -tau;
    if (!CalcSatPosition(sati, t, tindex, psat, vsat, warning)) return LightTime::NoPosition;
    psat = psat.RotateZ(-tau * OMEGAz);
    return (prec - psat).GetLength();
}

void GLNbEph::GLNbEphError(const char* error) {
    ClassError("****", "GLNbEph", error, "GLNbEph");
}

void GLNbEph::GLNbEphWarning(const char* warn) {
    ClassWarning("####", "GLNbEph", warn, "GLNbEph");
}

void GLNbEph::PrintParameter(const char* pars, long double par) {
    std::cout << std::scientific << std::setprecision(15) << "GLNbEph:: " << std::setw(10) << pars << ": "
              << std::setw(30) << par << std::endl;
    std::cout.unsetf(std::ios::scientific);
}
