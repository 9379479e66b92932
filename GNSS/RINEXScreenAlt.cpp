// Further ways of cutting a satellite's observations into ambiguity arcs (code minus phase, linear L4 with a
// cycle-slip test, Melbourne-Wuebbena splitting of the arcs already in the arc file), and two corrections of
// the store for receiver clock effects (epochs moved onto the interval grid, millisecond clock jumps).
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "GNSS/AmbArcRecord.h"
#include "GNSS/GNSSc.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/SatSystem.h"
#include "GNSS/gnssobs.h"
#include "GNSS/mjd.h"

namespace {

// Speed of light per millisecond of travel time, m.
constexpr long double kLightMs = 299792.458L;

// First (f = 0) or second (f = 1) carrier wavelength of a satellite, m: GPS below 100, GLONASS 101 to 124
// from the per-slot table; 0 for other systems and for GLONASS numbers without a slot row.
long double Wavelength(short sat, int f) {
    if (IsGPSSat(sat)) return f == 0 ? GNSSc::lamb1 : GNSSc::lamb2;
    const long row = GlonassSlotRow(sat);
    return row >= 0 ? GLONASSc::lamb(row, f) : 0.0L;
}

bool IsGPSorGLONASS(short sat) { return IsGPSSat(sat) || IsGLONASSSat(sat); }

// Record k of a column holds a value (a column that the file does not hold has no records).
bool Present(const matrix<gnssobs>& col, long k) { return col.NRow() > k && !col(k).IsNull(); }

AmbArcRecord Arc(short sat, long firstEpoch, long firstRecord, long lastEpoch, long count) {
    AmbArcRecord r;
    r.sat = sat;
    r.firstEpoch = static_cast<std::int32_t>(firstEpoch);
    r.firstRecord = static_cast<std::int32_t>(firstRecord);
    r.lastEpoch = static_cast<std::int32_t>(lastEpoch);
    r.nRecords = static_cast<std::int32_t>(count);
    return r;
}

// Index of the first record of `prn` among the n records from io whose L4 is present and, when E is given,
// whose elevation is above the mask; -1 when there is none.
long SatRecordL4(const matrix<short>& sat, const matrix<gnssobs>& L4, long io, long n, short prn,
                 const matrix<long double>* E, long double me) {
    for (long k = io; k < io + n; ++k)
        if (sat(k) == prn && Present(L4, k) && (E == nullptr || (*E)(k) > me)) return k;
    return -1;
}

}  // namespace

// The screenings below write their records unchecked: a failed write leaves the stream failed, and the
// check after closing ends the run, so that a partial file is never taken for this screening's arcs.

void RINEXData::ScreenCL1(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double lam1Mult,
                          long& NAmbAll) {
    // Satellites without a usable first wavelength get no arcs.
    ScreenArcs(
        CL1, rhead.iCL1, Elev, MinElev, MinObsAmb, [](short s) { return std::fabs(Wavelength(s, 0)) >= 0.01L; },
        [lam1Mult](short s, long double) { return Wavelength(s, 0) * lam1Mult; }, NAmbAll);
}

bool RINEXData::FirstSatObsL4(short& prn, long& iS, long& ioS, matrix<long double>& E, long double& me) {
    for (long i = iS, io = ioS; i < nepochall; io += nsat(i), ++i) {
        if (SatRecordL4(sat, L4, io, nsat(i), prn, &E, me) >= 0) {
            iS = i;
            ioS = io;
            return true;
        }
    }
    return false;
}

void RINEXData::LastSatObsL4(short& prn, long& iS, long& ioS, long& iL, long& ioL, matrix<long double>& E,
                             long double& me, long double& MaxDt) {
    iL = iS;
    ioL = ioS;
    for (long i = iS + 1, io = ioS + nsat(iS); i < nepochall; io += nsat(i), ++i) {
        if (epoch(i) - epoch(i - 1) > MaxDt) break;
        if (SatRecordL4(sat, L4, io, nsat(i), prn, &E, me) < 0) break;
        iL = i;
        ioL = io;
    }
}

bool RINEXData::FindContStart(short& prn, long& iS, long& ioS, long& iL, long double& dVL4Max,
                              long double& dL4Max) {
    // The L4 values of three consecutive epochs, with the epoch and first-record index of the oldest.
    long e[3] = {0, 0, 0}, io[3] = {0, 0, 0}, kr[3] = {-1, -1, -1};
    long i = iS, ioi = ioS;
    for (; i <= iL && i < nepochall; ioi += nsat(i), ++i) {
        e[0] = e[1], e[1] = e[2], e[2] = i;
        io[0] = io[1], io[1] = io[2], io[2] = ioi;
        kr[0] = kr[1], kr[1] = kr[2], kr[2] = SatRecordL4(sat, L4, ioi, nsat(i), prn, nullptr, 0.0L);
        if (i < iS + 2 || kr[0] < 0 || kr[1] < 0 || kr[2] < 0) continue;
        const long double d1 = L4(kr[0]).GetObs() - L4(kr[1]).GetObs();  // o1 - o2
        const long double d3 = L4(kr[2]).GetObs() - L4(kr[1]).GetObs();  // o3 - o2
        // Least-squares line through (-1, d1), (0, 0), (1, d3): slope a, intercept b.
        const long double a = (d3 - d1) / 2;
        const long double b = (d1 + d3) / 3;
        const bool fits = std::fabs(d1 - (b - a)) <= dVL4Max && std::fabs(b) <= dVL4Max &&
                          std::fabs(d3 - (b + a)) <= dVL4Max;
        if (fits && std::fabs(d1) <= dL4Max && std::fabs(d3) <= dL4Max) {
            iS = e[0];
            ioS = io[0];
            return true;
        }
    }
    return false;
}

bool RINEXData::FindCSlipL4(short& prn, long& iS, long& ioS, long& iL, long& iAL, long& ioAL,
                            long double& dAL4Max) {
    long kr[3] = {-1, -1, -1};
    long ioPrev = ioS;
    for (long i = iS, ioi = ioS; i <= iL && i < nepochall; ioPrev = ioi, ioi += nsat(i), ++i) {
        kr[0] = kr[1], kr[1] = kr[2], kr[2] = SatRecordL4(sat, L4, ioi, nsat(i), prn, nullptr, 0.0L);
        if (i < iS + 2 || kr[0] < 0 || kr[1] < 0 || kr[2] < 0) continue;
        const long double dd = L4(kr[2]).GetObs() - 2 * L4(kr[1]).GetObs() + L4(kr[0]).GetObs();
        if (std::fabs(dd) > dAL4Max) {
            iAL = i - 1;
            ioAL = ioPrev;
            return true;
        }
    }
    // No slip: the arc runs to the end of the stretch.
    iAL = iL;
    ioAL = ioS;
    for (long i = iS; i < iL; ++i) ioAL += nsat(i);
    return false;
}

void RINEXData::ScreenL4Linear(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double dL40,
                               long double ddL4, long& NAmbAll) {
    NAmbAll = 0;
    long double MaxTimeGap = static_cast<long double>(rhead.interval) + 0.5;
    const long double sqT = std::sqrt(MaxTimeGap > 0 ? MaxTimeGap : 0.0L);
    long double dL4Max = dL40 + ddL4 * sqT;
    long double dVL4Max = dL40 / 6 + ddL4 * sqT / 2;
    long double dAL4Max = dL40 / 3 + ddL4 * sqT;

    std::ofstream out(AmbFile, std::ios::binary | std::ios::trunc);
    if (!out) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");

    for (long is = 0; rhead.iL4 && is < satList.Length(); ++is) {
        short prn = satList(is);
        long iS = 0, ioS = 0;
        while (FirstSatObsL4(prn, iS, ioS, Elev, MinElev) && iS <= nepochall - MinObsAmb) {
            long iL = iS, ioL = ioS;
            LastSatObsL4(prn, iS, ioS, iL, ioL, Elev, MinElev, MaxTimeGap);
            if (iL - iS + 1 >= MinObsAmb) {
                long aS = iS, aoS = ioS;
                while (FindContStart(prn, aS, aoS, iL, dVL4Max, dL4Max)) {
                    long iAL = iL, ioAL = ioL;
                    const bool slip = FindCSlipL4(prn, aS, aoS, iL, iAL, ioAL, dAL4Max);
                    if (iAL - aS + 1 >= MinObsAmb) {
                        ++NAmbAll;
                        WriteAmbArcRecord(out, Arc(prn, aS, aoS, iAL, iAL - aS + 1));
                    }
                    if (!slip || iAL >= iL - MinObsAmb + 1) break;
                    aS = iAL + 1;
                    aoS = ioAL + nsat(iAL);
                }
            }
            if (iL >= nepochall - 1) break;
            ioS = ioL + nsat(iL);
            iS = iL + 1;
        }
    }
    out.close();
    if (!out) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");
}

void RINEXData::ScreenMW(long double RMS, long MinObsAmb, long& NAmbAll) {
    if (!rhead.iMW) return;  // nothing to split by: the arc file stays as it is

    std::vector<AmbArcRecord> arcs;
    {
        std::ifstream in(AmbFile, std::ios::binary);
        if (!in) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE READ!");
        AmbArcRecord r;
        for (long a = 0; a < NAmbAll; ++a) {
            if (!ReadAmbArcRecord(in, r)) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE READ!");
            arcs.push_back(r);
        }
    }
    std::ofstream out(AmbFile, std::ios::binary | std::ios::trunc);
    if (!out) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");

    const long double lamWL = GNSSc::lamWL;
    long written = 0;
    struct Value {
        long double v;
        bool present;  // not missing by IsNull
        long epoch, firstRecord;
    };
    std::vector<Value> vals;
    for (const AmbArcRecord& arc : arcs) {
        // The MW values of the satellite's records in the arc's epochs, in time order, present or not.
        vals.clear();
        const bool inStore = arc.firstEpoch >= 0 && arc.firstEpoch <= arc.lastEpoch && arc.lastEpoch < nepochall &&
                             arc.firstRecord >= 0;
        for (long i = arc.firstEpoch, io = arc.firstRecord; inStore && i <= arc.lastEpoch; io += nsat(i), ++i)
            for (long k = io; k < io + nsat(i) && k < nsatall; ++k)
                if (sat(k) == arc.sat) vals.push_back({MW.NRow() > k ? MW(k).GetObs() : 0.0L, Present(MW, k), i, io});

        long n = 0;
        long double m0 = 0, S1 = 0, S2 = 0;
        for (const Value& x : vals) {
            if (!x.present) continue;
            if (n == 0) m0 = x.v;
            ++n;
            S1 += x.v - m0;
            S2 += (x.v - m0) * (x.v - m0);
        }
        if (n < 2) {  // too few values to judge: copied unchanged
            WriteAmbArcRecord(out, arc);
            ++written;
            continue;
        }
        long double var = (S2 - S1 * S1 / n) / (n - 1);
        if (var < 0) var = 0;  // rounding of nearly equal values
        if (std::sqrt(var) <= 2.1L * RMS / std::sqrt(static_cast<long double>(n - 1))) {
            WriteAmbArcRecord(out, arc);
            ++written;
            continue;
        }

        // Split into parts whose values stay within 6 sigma of their running mean.
        auto present = [&](std::size_t j) { return std::fabs(vals[j].v) > 1e-4L; };
        auto nextPresent = [&](std::size_t j) {
            for (++j; j < vals.size(); ++j)
                if (present(j)) return j;
            return vals.size();
        };
        std::size_t start = 0;
        while (start < vals.size() && !present(start)) ++start;
        if (start == vals.size()) {
            WriteAmbArcRecord(out, arc);
            ++written;
            continue;
        }
        std::size_t end = start;
        long double mean = vals[start].v, sigma = lamWL / 2;
        long count = 1;
        auto closePart = [&]() {
            if (count - 1 >= MinObsAmb) {
                WriteAmbArcRecord(out, Arc(arc.sat, vals[start].epoch, vals[start].firstRecord, vals[end].epoch, count - 1));
                ++written;
            }
        };
        auto newPart = [&](std::size_t j) {
            start = end = j;
            mean = vals[j].v;
            sigma = lamWL / 2;
            count = 1;
        };
        // The first value is examined too (the first part counts it twice; the record count is count - 1).
        for (std::size_t j = start; j < vals.size(); ++j) {
            if (!present(j)) continue;
            const long double v = vals[j].v;
            const long double d = v - mean;
            if (std::fabs(d) <= 6 * sigma) {
                ++count;
                mean += d / count;
                sigma = std::sqrt(sigma * sigma + (d * d - sigma * sigma) / count);
                end = j;
                continue;
            }
            const std::size_t w = nextPresent(j);
            if (w == vals.size() || std::fabs(vals[w].v - mean) < 6 * sigma) continue;  // an outlier
            closePart();
            if (std::fabs(v - vals[w].v) < lamWL) {
                newPart(j);  // a jump: the new part starts here
            } else {
                newPart(w);  // starts at the next value, which is not examined again
                j = w;
            }
        }
        closePart();
    }
    out.close();
    if (!out) RINEXDataError("AMBIGUITY ARC FILE CAN NOT BE WRITTEN!");
    NAmbAll = written;
}

void RINEXData::Corr4ClockError() {
    const long double iv = rhead.interval;
    if (!(iv > 0)) return;
    long k0 = 0;
    for (long i = 0; i < nepochall; k0 += nsat(i), ++i) {
        const double q = static_cast<double>(epoch(i).GetSecond() / iv);
        const long double clkerror = iv * (std::round(q) - q);  // s
        epoch(i) += clkerror;
        const long double dr = clkerror * GNSSc::c;  // m
        for (long k = k0; k < k0 + nsat(i); ++k) {
            if (rhead.iC1 && Present(C1, k)) C1(k) += dr;
            if (rhead.iP1 && Present(P1, k)) P1(k) += dr;
            if (rhead.iP2 && Present(P2, k)) P2(k) += dr;
            if (rhead.iC5 && Present(C5, k)) C5(k) += dr;
        }
    }
}

void RINEXData::CorrMSJumps(long& nMSJumps) {
    nMSJumps = 0;
    if (!rhead.iC1 || !rhead.iL1) return;

    // Phase correction in force, m: the sum of the signed jumps found so far. The phases of an epoch are
    // corrected before the next epoch is compared with them, so every jump is seen once.
    long double corr = 0;
    constexpr int kMaxPairs = 100;
    double dC[kMaxPairs], dL[kMaxPairs];
    long kp = 0;  // first record of epoch i - 1
    for (long i = 1; i < nepochall; ++i) {
        const long kc = kp + nsat(i - 1);  // first record of epoch i
        int np = 0;
        for (long a = kp; a < kc && np < kMaxPairs; ++a) {
            const short s = sat(a);
            if (!IsGPSorGLONASS(s)) continue;
            long b = kc;
            while (b < kc + nsat(i) && sat(b) != s) ++b;
            if (b == kc + nsat(i)) continue;
            const long double lam1 = Wavelength(s, 0);
            if (!(std::fabs(lam1) > 0.01L) || !Present(C1, a) || !Present(C1, b) || !Present(L1, a) ||
                !Present(L1, b))
                continue;
            dC[np] = static_cast<double>(C1(b).GetObs() - C1(a).GetObs());
            dL[np] = static_cast<double>(lam1 * (L1(b).GetObs() - L1(a).GetObs()) + corr);
            ++np;
        }
        bool jump = false;
        double r = 0;
        for (int p = 0; p < np; ++p) {
            const double x = (dC[p] - dL[p]) / static_cast<double>(kLightMs);
            const double rx = std::round(x);
            if (std::fabs(x) > 0.5 && 100000 * std::fabs(x - rx) < 1) {
                jump = true;
                r = rx;
            }
        }
        if (jump) {
            ++nMSJumps;
            corr += kLightMs * r;
        }
        if (std::fabs(corr) > 1e-4L) {
            for (long k = kc; k < kc + nsat(i); ++k) {
                if (!IsGPSorGLONASS(sat(k))) continue;
                const long double lam1 = Wavelength(sat(k), 0), lam2 = Wavelength(sat(k), 1);
                if (std::fabs(lam1) > 0.01L && Present(L1, k)) L1(k) += corr / lam1;
                if (rhead.iL2 && std::fabs(lam2) > 0.01L && Present(L2, k)) L2(k) += corr / lam2;
            }
        }
        kp = kc;
    }
}
