#include "src/Tarvex_ApplyCorrections.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "GNSS/GLONASSc.h"
#include "GNSS/LightTime.h"
#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/SatSystem.h"
#include "PROGINC/ProgramError.h"
#include "src/TarvexC.h"

namespace {

constexpr long double kC = 299792458.0L;  // speed of light, m/s

// Code-bias factors of a system: g the squared ratio of the two carrier frequencies, g/(g-1) and
// 1/(g-1). GLONASS satellites use the nominal values whatever their channel. The double-precision values
// are kept as the run has always used them.
struct BiasFactors {
    long double g, gg1, g1;
};
constexpr BiasFactors kGPSFactors = {1.6469444444444448, 2.54572778016316, 1.54572778016316};
constexpr BiasFactors kGLNFactors = {1.653061224489796, 2.53125, 1.53125};
constexpr BiasFactors kNoFactors = {0, 0, 0};

// The GLONASS per-slot tables hold slots 1 to 24; a satellite numbered for another slot is left out of
// the channel step and of the corrections, so that its records never reach the tables.
bool IsTabledGLONASS(short s) { return GlonassSlotRow(s) >= 0; }

// One warning for each GLONASS satellite of the list that the tables cannot hold.
void WarnUntabledGlonass(const matrix<short>& satList) {
    for (long j = 0; j < satList.Length(); ++j) {
        const short s = satList(j);
        if (!IsGLONASSSat(s) || IsTabledGLONASS(s)) continue;
        char warn[128];
        std::snprintf(warn, sizeof warn, "GLONASS SATELLITE %3d: SLOT NOT IN 1 TO 24 - ITS RECORDS ARE LEFT OUT!", s);
        ProgramWarning("Tarvo", warn);
    }
}

// Records of a processed system asked of its orbits, and how many of them got a satellite position.
struct Coverage {
    long records = 0, found = 0;
    void Count(bool asked, bool got) {
        if (!asked) return;
        ++records;
        if (got) ++found;
    }
    // A system whose records all lack a position cannot be estimated: the orbits are of other epochs
    // (or hold none of its satellites).
    void Test(const char* system) const {
        if (records == 0 || found > 0) return;
        char text[160];
        std::snprintf(text, sizeof text,
                      "ORBIT FILES DO NOT COVER THE OBSERVATION EPOCHS - NO %s SATELLITE POSITION!", system);
        ProgramError("Tarvo", text);
    }
};

}  // namespace

void ApplyCorrections(TarvexC& gc) {
    const bool v = gc.verbose;
    Progress(v, "::ApplyCorrections(): OBSERVATIONS AND COORDINATE CORRECTIONS!");
    Progress(v, "::ApplyCorrections():         Applying receiver clock corrections!");
    CorrectRecClock(gc);
    Progress(v, "::ApplyCorrections():         GLONASS frequency channel determination!");
    if (gc.isGLN) WarnUntabledGlonass(gc.rnxd.satList);
    SetGlonassFrequency(gc);
    Progress(v, "::ApplyCorrections():         Applying DCB values!");
    ApplyDCB(gc);
    Progress(v, "::ApplyCorrections():         Azimuths, Elevation angles, Weights!");
    CalculateAE(gc);
}

void CorrectRecClock(TarvexC& gc) {
    if (!gc.isClkFile) return;
    const long n = gc.rnxd.GetNEpoch();
    if (n != gc.clkerr.GetNEpoch())
        ProgramError("Tarvo", "NUMBER OF RINEX EPOCH DIFFERENT THAN NUMBER OF CLOCK CORRECTIONS EPOCHS!");
    for (long i = 0; i < n; ++i) {
        gc.clkerr.CheckEpoch(i, gc.rnxd.epoch(i));
        gc.rnxd.epoch(i) += -gc.clkerr.CErr(i, 0);
    }
}

void SetGlonassFrequency(TarvexC& gc) {
    if (!gc.isGLNfrch && !gc.isGLNnav) return;
    mjd t0 = gc.rnxd.epoch(0);
    const matrix<short>& satList = gc.rnxd.satList;
    char warn[160];
    for (long j = 0; j < satList.Length(); ++j) {
        const short s = satList(j);
        if (!IsTabledGLONASS(s)) continue;
        long double k = 0;
        if (gc.isGLNfrch) {
            k = gc.glnfc.GetFreqNum(s, t0);
            if (!gc.glnfc.GetIsGLNSat()) {
                std::snprintf(warn, sizeof warn,
                              "GLONASS SATELLITE %3d NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - USING FREQ. "
                              "CHANNEL k = 0!",
                              s);
                ProgramWarning("Tarvo", warn);
                k = 0;
            }
        } else {
            // The channel of the slot's first record in file order, whatever its time.
            const GLNbEphData& nav = gc.glnnav.rdata;
            long rec = -1;
            for (long r = 0; r < nav.nsatall && rec < 0; ++r)
                if (nav.sat(r) == s - 100) rec = r;
            if (rec >= 0) {
                k = nav.data(rec, 10);
            } else {
                std::snprintf(warn, sizeof warn,
                              "GLONASS SATELLITE %3d NOT LISTED IN GLONASS BROADCAST EPHEMERIS FILE - USING FREQ. "
                              "CHANNEL k = 0!",
                              s);
                ProgramWarning("Tarvo", warn);
            }
        }
        GLONASSc::SetFrequency(k, static_cast<short>(s - 101));
    }
}

void ApplyDCB(TarvexC& gc) {
    RINEXData& d = gc.rnxd;
    const matrix<short>& satList = d.satList;
    const long nrec = d.GetNObs();
    for (long j = 0; j < satList.Length(); ++j) {
        const short s = satList(j);
        BiasFactors f = kNoFactors;
        if (IsGPSSat(s)) {
            if (!gc.isGPS) continue;
            f = kGPSFactors;
        } else if (IsGLONASSSat(s)) {
            if (!gc.isGLN || !IsTabledGLONASS(s)) continue;
            f = kGLNFactors;
        }
        long double dC1 = 0, dP2 = 0;  // m
        if (IsGPSSat(s) && gc.isGPSnav) {
            // TGD of the satellite's first record; 0 when the file has none.
            const GPSbEphData& nav = gc.gpsnav.gdata;
            long double tgd = 0;
            for (unsigned long r = 0; r < nav.nsatall; ++r)
                if (nav.sat(static_cast<long>(r)) == s) {
                    tgd = nav.data(static_cast<long>(r), 25);
                    break;
                }
            dC1 = -kC * tgd;
            dP2 = f.g * dC1;
        }
        if (gc.isP1P2) {
            const long double D = gc.p1p2.GetDCBVAL(s);
            dC1 = kC * D * f.g1;
            dP2 = kC * D * f.gg1;
        }
        // The satellite's P1-P2 bias (TGD or DCB file) is on both L1 codes: P1 takes it as C1 does, so
        // that P1-C1 keeps only the P1-C1 bias. The P1-C1 file below turns C1 into P1 and is C1's alone.
        long double dP1 = dC1;  // m
        if (gc.isP1C1 && gc.RecCodeTrackType != 0) {
            const long double D = gc.p1c1.GetDCBVAL(s);
            if (gc.RecCodeTrackType == 2) {
                // Cross-correlating receiver: its P2 is also formed on C1.
                dC1 += kC * D;
                dP2 += kC * D;
            } else if (gc.RecCodeTrackType == 1) {
                dC1 += kC * D;
            }
        }
        // Systems other than GPS and GLONASS have no factors: their corrections stay zero.
        if (f.g == 0) dC1 = dP1 = dP2 = 0;
        // Only present values of the codes the header lists are corrected.
        for (long k = 0; k < nrec; ++k) {
            if (d.sat(k) != s) continue;
            if (gc.rnxh.iP1 && !d.P1(k).IsNull()) d.P1(k) += dP1;
            if (gc.rnxh.iC1 && !d.C1(k).IsNull()) d.C1(k) += dC1;
            if (gc.rnxh.iP2 && !d.P2(k).IsNull()) d.P2(k) += dP2;
        }
    }
}

void CalculateAE(TarvexC& gc) {
    RINEXData& d = gc.rnxd;
    const long nrec = d.GetNObs();
    gc.ELV.Resize(nrec, 1);
    gc.AZM.Resize(nrec, 1);
    gc.WGHT.Resize(nrec, 1, 1.0L);
    gc.SatPos.Resize(nrec, 1);
    gc.SatPosOK.Resize(nrec, 1, false);
    Coverage gps, gln;
    long k = 0;
    for (long i = 0; i < d.GetNEpoch(); ++i) {
        mjd t = d.epoch(i);
        for (short r = 0; r < d.nsat(i); ++r, ++k) {
            const short s = d.sat(k);
            xyzt pos, vel;
            bool handled = false, found = false;
            if (IsGPSSat(s) && gc.isGPS) {
                handled = true;
                if (gc.isGPSnav) {
                    long double tgd = 0;
                    found = gc.gpsnav.CalcSatPosition(static_cast<unsigned short>(s), t, t, gc.RecPosFC, pos, &tgd, 0,
                                                      0) != LightTime::NoPosition;
                } else if (gc.isGpEph) {
                    gc.pephG.CalcSatPosition(static_cast<unsigned short>(s), t, gc.RecPosFC, pos, vel);
                    found = gc.pephG.PSisOK;
                }
                gps.Count(gc.isGPSnav || gc.isGpEph, found);
            } else if (IsGLONASSSat(s) && gc.isGLN && IsTabledGLONASS(s)) {
                handled = true;
                if (gc.isGLNnav) {
                    found = gc.glnnav.CalcSatPosition(static_cast<short>(s - 100), t, t, gc.RecPosFC, pos, vel, 0) !=
                            LightTime::NoPosition;
                } else if (gc.isRpEph) {
                    gc.pephR.CalcSatPosition(static_cast<unsigned short>(s), t, gc.RecPosFC, pos, vel);
                    found = gc.pephR.PSisOK;
                }
                gln.Count(gc.isGLNnav || gc.isRpEph, found);
            }
            if (!handled) continue;
            if (found) {
                gc.SatPos(k) = pos;
                gc.SatPosOK(k) = true;
                SatelliteAzimuthElevation(gc.RecPosFC, pos, gc.eGPS, &gc.ELV(k), &gc.AZM(k));
                if (gc.obsP == 1) gc.WGHT(k) = std::sin(gc.ELV(k)) * std::sin(gc.ELV(k));
            } else {
                gc.ELV(k) = 0;
                gc.AZM(k) = 0;
            }
        }
    }
    gps.Test("GPS");
    gln.Test("GLONASS");
}
