#include "src/Tarvex_Eclipsing.h"

#include <cmath>
#include <iomanip>
#include <iostream>

#include "GNSS/GLC.h"
#include "GNSS/GLNbEph.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSLinCombs.h"
#include "GNSS/GNSSc.h"
#include "GNSS/GNSSpEph.h"
#include "GNSS/GPSbEph.h"
#include "GNSS/LightTime.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/SatSystem.h"
#include "GNSS/SolidTide.h"
#include "GNSS/g_lg.h"
#include "GNSS/neu.h"
#include "GNSS/xyzt.h"
#include "src/TarvexC.h"

namespace {

// pi as the double value, as everywhere in the program.
constexpr long double PI = 3.141592653589793;

// acos of a cosine that rounding may have pushed just outside [-1, 1] (it would give NaN).
long double SafeAcos(long double c) {
    if (c > 1.0L) c = 1.0L;
    if (c < -1.0L) c = -1.0L;
    return std::acos(c);
}

// The orbit source of each processed system, as the corrections step chose it: GPS from the broadcast
// orbits, else from SP3; GLONASS likewise (the broadcast form takes the slot).
struct SatOrbits {
    GPSbEph& gpsnav;
    GLNbEph& glnnav;
    GNSSpEph& pephG;
    GNSSpEph& pephR;
    bool isGPS, isGLN, isGPSnav, isGpEph, isGLNnav, isRpEph;
    xyz rec;  // antenna, for the light-time correction

    // Earth-fixed satellite position (m) for a signal received at t; false when the satellite's system
    // is not processed or its orbit has no position.
    bool Position(short s, const mjd& t, xyz& pos) {
        xyzt psat, vsat;
        mjd tt = t;
        if (IsGPSSat(s)) {
            if (!isGPS) return false;
            if (isGPSnav) {
                long double tgd = 0;
                if (gpsnav.CalcSatPosition(static_cast<unsigned short>(s), tt, tt, rec, psat, &tgd, 0, 0) ==
                    LightTime::NoPosition)
                    return false;
            } else if (isGpEph) {
                pephG.CalcSatPosition(static_cast<unsigned short>(s), tt, rec, psat, vsat);
                if (!pephG.PSisOK) return false;
            } else {
                return false;
            }
        } else if (IsGLONASSSat(s)) {
            // Slots outside 1 to 24 have no channel, so no phase combination: they are not asked for.
            if (!isGLN || GlonassSlotRow(s) < 0) return false;
            if (isGLNnav) {
                mjd ti = t;
                if (glnnav.CalcSatPosition(static_cast<short>(s - 100), tt, ti, rec, psat, vsat, 0) == LightTime::NoPosition)
                    return false;
            } else if (isRpEph) {
                pephR.CalcSatPosition(static_cast<unsigned short>(s), tt, rec, psat, vsat);
                if (!pephR.PSisOK) return false;
            } else {
                return false;
            }
        } else {
            return false;
        }
        pos = psat;
        return true;
    }
};

// The satellite position of record k with satellite s at epoch t: the one the elevation step computed for
// the record, or, when that step has not run over this store, the same computation now.
struct RecordPositions {
    SatOrbits& orb;
    const matrix<xyz>& SatPos;
    const matrix<bool>& SatPosOK;
    long nrec;  // records of the store

    bool Get(long k, short s, const mjd& t, xyz& pos) {
        if (SatPosOK.NRow() == nrec && SatPos.NRow() == nrec) {
            if (!SatPosOK(k)) return false;
            pos = SatPos(k);
            return true;
        }
        return orb.Position(s, t, pos);
    }
};

}  // namespace

long double sign(long double x) {
    if (x > 0) return 1.0L;
    if (x < 0) return -1.0L;
    return 0.0L;
}

long double EclipseAngle(const xyz& sat, const xyz& sun) {
    const xyz e = (sun - sat).GetUnitVector(1.0L);
    const xyz d = sat.GetUnitVector(-1.0L);
    return SafeAcos(std::fabs(e * d));
}

long double WindUpCycles(const xyz& sat, const xyz& rec, const xyz& sun, const xyz& xr, const xyz& yr) {
    const xyz k = (sat - rec).GetUnitVector(1.0L);  // receiver to satellite
    // Satellite body frame: z to the Earth's centre, y across the Sun direction, x completing it.
    const xyz zs = sat.GetUnitVector(-1.0L);
    const xyz es = (sun - sat).GetUnitVector(1.0L);
    const xyz ys = CrossP(zs, es);
    const xyz xs = CrossP(ys, zs);
    // Effective dipoles of the satellite and of the receiver antenna.
    const xyz Ds = (xs - k * (k * xs) - CrossP(k, ys)).GetUnitVector(1.0L);
    const xyz Dr = (xr - k * (k * xr) + CrossP(k, yr)).GetUnitVector(1.0L);
    return sign(k * CrossP(Ds, Dr)) * SafeAcos(Ds * Dr) / 2.0L / PI;
}

long double WindUpContinued(long double w, long double wOld) {
    const long double dw = w - wOld;
    const long n = static_cast<long>(dw >= 0 ? dw + 0.5L : dw - 0.5L);  // cut towards zero
    return w - static_cast<long double>(n);
}

void GetEclipsing(TarvexC& gc) {
    if (!gc.ifPhaseObs) return;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::GetEclipsing(): SETTING ECLIPSING SEASONS FOR SATELLITES!" << std::endl;

    RINEXData& d = gc.rnxd;
    RINEXHeader& h = gc.rnxh;
    const long nep = d.nepochall;
    gc.posSunUnit.Resize(nep, 1);
    gc.SunMag.Resize(nep, 1);
    for (long i = 0; i < nep; ++i) gc.stide.SunPosition(d.epoch(i), gc.posSunUnit(i), gc.SunMag(i));
    std::cout << std::fixed;

    SatOrbits orb{gc.gpsnav,   gc.glnnav,  gc.pephG,    gc.pephR,   gc.isGPS,   gc.isGLN,
                  gc.isGPSnav, gc.isGpEph, gc.isGLNnav, gc.isRpEph, gc.RecPosFC};
    RecordPositions positions{orb, gc.SatPos, gc.SatPosOK, d.GetNObs()};
    long n = 0;
    for (long js = 0; js < d.satList.NRow(); ++js) {
        const short s = d.satList(js);
        long count = 0;
        long io = 0;  // record index of the first record of epoch i
        for (long i = 0; i < nep; io += d.nsat(i), ++i) {
            const xyz sun = 1000.0L * gc.SunMag(i) * gc.posSunUnit(i);  // m
            for (long k = io; k < io + d.nsat(i); ++k) {
                xyz P;
                if (d.sat(k) != s || !positions.Get(k, s, d.epoch(i), P)) continue;
                if (EclipseAngle(P, sun) < gc.satEclipsThres) {
                    ++count;
                    if (h.iL1) d.L1(k) = 0.0L;
                    if (h.iL2) d.L2(k) = 0.0L;
                    if (h.iL4) d.L4(k) = 0.0L;
                }
            }
        }
        if (count > 0) {
            gc.EclipsSat(n) = s;
            gc.EclipsNObs(n) = count;
            ++n;
        }
    }
    gc.NEclipsSat = n;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::GetEclipsing():         #Eclipsing Satellites: " << n << std::endl;
}

void PhaseWindUp(TarvexC& gc) {
    if (!gc.ifPhaseObs) return;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::PhaseWindUp(): APPLYING PHASE WIND-UP BIAS!" << std::endl;

    RINEXData& d = gc.rnxd;
    // Antenna frame: x north, y west (the up axis z takes no part in the dipole).
    const xyz xr = lg2g(neu(1, 0, 0), gc.RecPosFCG);
    const xyz yr = lg2g(neu(0, -1, 0), gc.RecPosFCG);
    SatOrbits orb{gc.gpsnav,   gc.glnnav,  gc.pephG,    gc.pephR,   gc.isGPS,   gc.isGLN,
                  gc.isGPSnav, gc.isGpEph, gc.isGLNnav, gc.isRpEph, gc.RecPosFC};
    RecordPositions positions{orb, gc.SatPos, gc.SatPosOK, d.GetNObs()};

    for (long a = 0; a < gc.nAmb; ++a) {
        const short s = gc.AmbSat(a);
        if (IsGPSSat(s) && gc.isGPS) {
            // The code-bias factors g/(g-1) and 1/(g-1) as the double constants of the corrections step
            // (the second differs from GNSSc::LCion2 in its last bit).
            GLC::LCion1 = static_cast<long double>(2.54572778016316);
            GLC::LCion2 = static_cast<long double>(1.54572778016316);
            GLC::lamb1 = GNSSc::lamb1;
            GLC::lamb2 = GNSSc::lamb2;
        } else if (IsGLONASSSat(s) && gc.isGLN) {
            // Slots outside the per-slot tables have no wavelengths: their L4 is missing anyway.
            const long row = GlonassSlotRow(s);
            if (row < 0) continue;
            GLC::LCion1 = GLONASSc::LCion1;
            GLC::LCion2 = GLONASSc::LCion2;
            GLC::lamb1 = GLONASSc::lamb(row, 0);
            GLC::lamb2 = GLONASSc::lamb(row, 1);
        } else {
            continue;
        }

        bool first = true;
        long double wOld = 0;
        long io = gc.AmbIndex(a, 1);
        for (long i = gc.AmbIndex(a, 0); i <= gc.AmbIndex(a, 2); io += d.nsat(i), ++i) {
            const xyz sun = 1000.0L * gc.SunMag(i) * gc.posSunUnit(i);  // m
            for (long k = io; k < io + d.nsat(i); ++k) {
                xyz P;
                if (d.sat(k) != s || !positions.Get(k, s, d.epoch(i), P)) continue;
                long double w = WindUpCycles(P, gc.RecPosFC, sun, xr, yr);
                // A line of sight exactly along a dipole's boresight leaves no dipole to compare: the record
                // is then treated like one without a satellite position.
                if (!std::isfinite(w)) continue;
                if (first)
                    first = false;
                else
                    w = WindUpContinued(w, wOld);
                if (!d.L4(k).IsNull()) d.L4(k) += -GNSS_L4(w, w);
                wOld = w;
            }
        }
    }
}

void PrintEclipsingSatellite(TarvexC& gc) {
    if (!gc.ifPhaseObs) return;
    std::ostream& o = std::cout;
    o << "ECLIPSING EPOCHS FOR SATELLITES:" << std::endl;
    o << "--------------------------------" << std::endl << std::endl;
    o << "   ID     PRN      #ECLIPSING OBS" << std::endl;
    o << "  -------------------------------" << std::endl;
    for (long j = 0; j < gc.NEclipsSat; ++j) {
        const short s = gc.EclipsSat(j);
        o << std::setw(5) << j + 1;
        o << std::setw(6) << (s < 100 ? "G" : "R");
        o << std::setw(2) << (s < 100 ? s : s - 100);
        o << std::setw(20) << gc.EclipsNObs(j) << std::endl;
    }
    o << "  -------------------------------" << std::endl << std::endl << std::endl;
}
