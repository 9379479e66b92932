// Linear combinations of the observation store and the L4 arc screening.
#include <cmath>
#include <fstream>

#include "GNSS/AmbArcRecord.h"
#include "GNSS/GLC.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSLinCombs.h"
#include "GNSS/GNSSc.h"
#include "GNSS/RINEXData.h"
#include "GNSS/SatSystem.h"

namespace {

// Sets the wavelengths of GLC for satellite s (only lamb1 unless `both`). False for a GLONASS
// number without a table row. Satellites of other systems leave GLC as the record before left it.
bool SetWavelengths(short s, bool both) {
    if (IsGPSSat(s)) {
        GLC::lamb1 = GNSSc::lamb1;
        if (both) GLC::lamb2 = GNSSc::lamb2;
    } else if (IsGLONASSSat(s)) {
        // A GLONASS number without a table row has no wavelengths: its combination is missing.
        const long row = GlonassSlotRow(s);
        if (row < 0) return false;
        GLC::lamb1 = GLONASSc::lamb(row, 0);
        if (both) GLC::lamb2 = GLONASSc::lamb(row, 1);
    }
    return true;
}

}  // namespace

// Common pattern of the setters: with both inputs in the file, the combination flag is set and the
// column gets one fresh record per observation record; `value(k, v)` gives the value of record k
// and returns false when it is missing (stored as 0 with flags 0).
template <class Value>
void RINEXData::FormLC(bool inputs, bool& lcflag, matrix<gnssobs>& col, Value value) {
    if (!inputs) return;
    lcflag = true;
    col.Resize(nsatall);
    for (long k = 0; k < nsatall; ++k) {
        long double v = 0;
        col(k) = value(k, v) ? v : 0.0L;
    }
}

void RINEXData::SetLC_PC1() {
    FormLC(rhead.iC1 && rhead.iP1, rhead.iPC1, PC1, [this](long k, long double& v) {
        // A C1 copied from P1 is no observation of its own: P1-C1 stays missing, also after later
        // corrections of C1.
        if (C1FromP1 || C1(k).IsNull() || P1(k).IsNull()) return false;
        v = P1(k).GetObs() - C1(k).GetObs();
        return true;
    });
}

void RINEXData::SetLC_PC4() {
    FormLC(rhead.iC1 && rhead.iP2, rhead.iPC4, PC4, [this](long k, long double& v) {
        if (C1(k).IsNull() || P2(k).IsNull()) return false;
        long double c1 = C1(k).GetObs(), p2 = P2(k).GetObs();
        v = GNSS_P4(c1, p2);
        return true;
    });
}

void RINEXData::SetLC_PP4() {
    FormLC(rhead.iP1 && rhead.iP2, rhead.iPP4, PP4, [this](long k, long double& v) {
        if (P1(k).IsNull() || P2(k).IsNull()) return false;
        long double p1 = P1(k).GetObs(), p2 = P2(k).GetObs();
        v = GNSS_P4(p1, p2);
        return true;
    });
}

void RINEXData::SetLC_L4() {
    FormLC(rhead.iL1 && rhead.iL2, rhead.iL4, L4, [this](long k, long double& v) {
        if (L1(k).IsNull() || L2(k).IsNull() || !SetWavelengths(sat(k), true)) return false;
        long double l1 = L1(k).GetObs(), l2 = L2(k).GetObs();
        v = GNSS_L4(l1, l2);
        return true;
    });
}

namespace {

// Ionosphere-free code of a GPS (GNSSc factors) or GLONASS (fixed factors) satellite; false for
// other systems.
bool IonoFreeCode(short s, long double p1, long double p2, long double& v) {
    if (IsGPSSat(s)) {
        // GNSS_P3 reads GLC, which a GLONASS record of SetLC_L3 may have left with its factors.
        GLC::LCion1 = GNSSc::LCion1;
        GLC::LCion2 = GNSSc::LCion2;
        v = GNSS_P3(p1, p2);
        return true;
    }
    if (IsGLONASSSat(s)) {
        v = GNSS_P3R(p1, p2);
        return true;
    }
    return false;
}

}  // namespace

void RINEXData::SetLC_PC3() {
    FormLC(rhead.iC1 && rhead.iP2, rhead.iPC3, PC3, [this](long k, long double& v) {
        if (C1(k).IsNull() || P2(k).IsNull()) return false;
        return IonoFreeCode(sat(k), C1(k).GetObs(), P2(k).GetObs(), v);
    });
}

void RINEXData::SetLC_PP3() {
    FormLC(rhead.iP1 && rhead.iP2, rhead.iPP3, PP3, [this](long k, long double& v) {
        if (P1(k).IsNull() || P2(k).IsNull()) return false;
        return IonoFreeCode(sat(k), P1(k).GetObs(), P2(k).GetObs(), v);
    });
}

void RINEXData::SetLC_L3() {
    FormLC(rhead.iL1 && rhead.iL2, rhead.iL3, L3, [this](long k, long double& v) {
        if (L1(k).IsNull() || L2(k).IsNull() || !SetWavelengths(sat(k), true)) return false;
        if (IsGPSSat(sat(k))) {
            GLC::LCion1 = GNSSc::LCion1;
            GLC::LCion2 = GNSSc::LCion2;
        } else if (IsGLONASSSat(sat(k))) {
            GLC::LCion1 = 2.53125L;
            GLC::LCion2 = 1.53125L;
        }
        long double l1 = L1(k).GetObs(), l2 = L2(k).GetObs();
        v = GNSS_L3(l1, l2);
        return true;
    });
}

void RINEXData::SetLC_CL1() {
    FormLC(rhead.iL1 && rhead.iC1, rhead.iCL1, CL1, [this](long k, long double& v) {
        if (C1(k).IsNull() || L1(k).IsNull() || !SetWavelengths(sat(k), false)) return false;
        long double c1 = C1(k).GetObs(), l1 = L1(k).GetObs();
        v = GNSS_CL1(c1, l1);
        return true;
    });
}

void RINEXData::SetLC_CLI() {
    FormLC(rhead.iL1 && rhead.iC1, rhead.iCLI, CLI, [this](long k, long double& v) {
        if (C1(k).IsNull() || L1(k).IsNull() || !SetWavelengths(sat(k), false)) return false;
        long double c1 = C1(k).GetObs(), l1 = L1(k).GetObs();
        v = GNSS_CLI(c1, l1);
        return true;
    });
}

void RINEXData::SetLC_MW(bool UseC1) {
    const bool inputs = rhead.iL1 && rhead.iL2 && rhead.iP2 && (UseC1 ? rhead.iC1 : rhead.iP1);
    if (!inputs) {
        rhead.iMW = false;
        return;
    }
    matrix<gnssobs>& code = UseC1 ? C1 : P1;
    // Only the wavelengths are set: the wide-lane and narrow-lane factors of GLC keep their GPS
    // values for every system.
    FormLC(true, rhead.iMW, MW, [this, &code](long k, long double& v) {
        if (L1(k).IsNull() || L2(k).IsNull() || code(k).IsNull() || P2(k).IsNull() || !SetWavelengths(sat(k), true))
            return false;
        long double l1 = L1(k).GetObs(), l2 = L2(k).GetObs(), p1 = code(k).GetObs(), p2 = P2(k).GetObs();
        v = GNSS_MW(l1, l2, p1, p2);
        return true;
    });
}

void RINEXData::ScreenArcs(const matrix<gnssobs>& col, bool present, matrix<long double>& Elev,
                           long double MinElev, long MinObsAmb, const std::function<bool(short)>& useSat,
                           const std::function<long double(short, long double)>& jumpMax, long& NAmbAll) {
    NAmbAll = 0;
    long nshort = 0;
    const long double MaxTimeGap = static_cast<long double>(rhead.interval) + static_cast<long double>(kArcGapMargin);

    std::ofstream out(AmbFile, std::ios::binary | std::ios::trunc);
    if (!out) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");
    // Without the column the file is left empty: no arcs.
    const bool hasCol = present && col.NRow() == nsatall;

    for (long js = 0; hasCol && js < satList.NRow(); ++js) {
        const short s = satList(js);
        if (!useSat(s)) continue;
        AmbArcRecord arc;
        bool open = false;
        long iLast = 0, kLast = 0;
        auto closeArc = [&]() {
            arc.lastEpoch = static_cast<std::int32_t>(iLast);
            ++NAmbAll;
            if (arc.nRecords < MinObsAmb) {
                ++nshort;
            } else if (!WriteAmbArcRecord(out, arc)) {
                RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");
            }
        };
        auto openArc = [&](long i, long io) {
            arc.sat = s;
            arc.firstEpoch = static_cast<std::int32_t>(i);
            arc.firstRecord = static_cast<std::int32_t>(io);
            arc.nRecords = 1;
            open = true;
        };
        long io = 0;  // record index of the first record of epoch i
        for (long i = 0; i < nepochall; io += nsat(i), ++i) {
            for (long k = io; k < io + nsat(i); ++k) {
                if (sat(k) != s || col(k).IsNull() || !(Elev(k) > MinElev)) continue;
                if (!open) {
                    openArc(i, io);
                } else {
                    const long double dt = epoch(i) - epoch(iLast);
                    const long double jump = col(k).GetObs() - col(kLast).GetObs();
                    if (dt > MaxTimeGap || std::fabs(jump) > jumpMax(s, dt)) {
                        closeArc();
                        openArc(i, io);
                    } else {
                        ++arc.nRecords;
                    }
                }
                iLast = i;
                kLast = k;
            }
        }
        if (open) closeArc();
    }
    out.close();
    if (out.fail()) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");
    NAmbAll -= nshort;
}

void RINEXData::ScreenL4(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double dL40,
                         long double ddL4, long& NAmbAll) {
    ScreenArcs(
        L4, rhead.iL4, Elev, MinElev, MinObsAmb, [](short) { return true; },
        [dL40, ddL4](short, long double dt) { return dL40 + ddL4 * std::sqrt(std::fabs(dt - 1)); }, NAmbAll);
}
