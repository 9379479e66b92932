#include "src/Tarvex_ProcIono.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>

#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSc.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/SatSystem.h"
#include "PROGINC/ProgramError.h"
#include "funkcije/KotnePretvorbe.h"
#include "src/NormalSolver.h"
#include "src/TarvexC.h"

void GetIndexSatDCB(short& prn, matrix<short>& prnList, matrix<long>& ixbSAT, long& nsat, long& ixp1c1,
                    long& ixp2c1, long& k) {
    for (k = 0; k < nsat; ++k)
        if (prnList(k) == prn) {
            ixp1c1 = ixbSAT(k, 0);
            ixp2c1 = ixbSAT(k, 1);
            return;
        }
}

void GetAmbIndex(short& prn, long& ieph, matrix<long>& AI, matrix<short>& AP, long& namb, long& iamb, long& k) {
    iamb = -1;
    for (k = 0; k < namb; ++k)
        if (AP(k) == prn && AI(k, 0) <= ieph && ieph <= AI(k, 2)) {
            iamb = k;
            return;
        }
}

void ResetNS(SparseMatrix& N, matrix<long double>& t, long& n) {
    for (long i = 0; i < n; ++i) t(i) = 0.0L;
    N.ClearLeading(n);
}

long double PartNorm(matrix<long double>& x, long& n) {
    long double s = 0.0L;
    for (long i = 0; i < n; ++i) s += x(i) * x(i);
    return std::sqrt(s);
}

IonoObsModel::IonoObsModel(matrix<short>& satListIn, matrix<long>& ixbSATIn, matrix<long double>& xbSATIn,
                           const long& ixP1C1In, const long& ixP2C1In, const long double& xP1C1In,
                           const long double& xP2C1In, matrix<long double>& ELVIn, matrix<long double>& AZMIn,
                           bool isGPSIn, bool isGLNIn, bool ifEstIONIn, bool ifEstIGradIn,
                           matrix<long double>& xIONIn, matrix<long double>& xIGRADIn, matrix<long>& IonoEstIndIn,
                           long nIonoIn, long ionBaseIn, int NIonUnkTIn, long& iIonoIn)
    : satList(satListIn),
      nSatList(satListIn.Length()),
      ixbSAT(ixbSATIn),
      xbSAT(xbSATIn),
      ixP1C1(ixP1C1In),
      ixP2C1(ixP2C1In),
      xP1C1(xP1C1In),
      xP2C1(xP2C1In),
      ELV(ELVIn),
      AZM(AZMIn),
      isGPS(isGPSIn),
      isGLN(isGLNIn),
      ifEstION(ifEstIONIn),
      // the gradients live in the intervals, so they need the ionosphere itself
      useGrad(ifEstIONIn && ifEstIGradIn),
      xION(xIONIn),
      xIGRAD(xIGRADIn),
      IonoEstInd(IonoEstIndIn),
      nIono(nIonoIn),
      ionBase(ionBaseIn),
      NIonUnkT(NIonUnkTIn),
      iIono(iIonoIn) {}

bool IonoObsModel::SetEpoch(long i, matrix<mjd>& epoch) {
    if (!ifEstION) return true;
    // Epochs after the last interval (a short segment at the end) have no interval of their own, and
    // moving past the last interval would leave the table: their ionosphere is not modelled.
    if (nIono <= 0) return false;
    if (IonoEstInd(iIono, 1) < i && iIono + 1 < nIono) ++iIono;
    ixion = ionBase + static_cast<long>(NIonUnkT) * iIono;
    ixionr = ixion + 1;
    ixigradE = ixion + 2;
    ixigradN = ixion + 3;
    dth_ion = (epoch(i) - epoch(IonoEstInd(iIono, 0))) / 3600.0L;
    return i <= IonoEstInd(iIono, 1);
}

bool IonoObsModel::SetRecord(long k, short s) {
    const long double BaseR = 6371.0L, BaseH = 450.0L, BetaPar = 1.0L;  // km, km, -
    zenith = std::asin(BaseR / (BaseH + BaseR) * std::cos(BetaPar * ELV(k)));
    GetIndexSatDCB(s, satList, ixbSAT, nSatList, ixsp1c1, ixsp2c1, ixsat);
    if (IsGPSSat(s)) {
        if (!isGPS) return false;
        alpha1 = 1.0L;
        alpha2 = GNSSc::alpha;
        ixrp1c1 = ixP1C1;
        ixrp2c1 = ixP2C1;
    } else if (IsGLONASSSat(s)) {
        if (!isGLN) return false;
        // a slot outside the per-slot tables has no frequency factors: the record is left out
        const long row = GlonassSlotRow(s);
        if (row < 0) return false;
        alpha1 = GLONASSc::alphaG(row, 0);
        alpha2 = GLONASSc::alphaG(row, 1);
        ixrp1c1 = ixrp2c1 = -1;  // no receiver DCB for GLONASS
    } else {
        return false;
    }
    a_ion = (alpha1 - alpha2) / std::cos(zenith);
    a_dion = dth_ion * a_ion;
    a_ionE = a_ion * std::sin(AZM(k)) * std::tan(zenith);
    a_ionN = a_ion * std::cos(AZM(k)) * std::tan(zenith);
    return true;
}

long double IonoObsModel::P1C1() const {
    long double c = 0.0L;
    if (ixrp1c1 >= 0) c += xP1C1;
    if (ixsp1c1 >= 0) c += xbSAT(ixsat, 0);
    return c;
}

long double IonoObsModel::P2C1Dcb() const {
    long double c = 0.0L;
    if (ixrp2c1 >= 0) c += xP2C1;
    if (ixsp2c1 >= 0) c += xbSAT(ixsat, 1);
    return c;
}

long double IonoObsModel::IonoTerm() const {
    long double c = 0.0L;
    if (ifEstION) c += a_ion * (xION(iIono, 0) + dth_ion * xION(iIono, 1));
    if (useGrad) c += a_ionE * xIGRAD(iIono, 0) + a_ionN * xIGRAD(iIono, 1);
    return c;
}

namespace {

// Adds `n` to the GPS count (satellite numbers below 100) or the GLONASS count (100 to 199).
void CountBySystem(short sat, long& gps, long& glonass, long n) {
    if (IsGPSSat(sat))
        gps += n;
    else if (IsGLONASSSat(sat))
        glonass += n;
}

// The non-zero coefficients of one observation: at most two DCBs and four ionosphere unknowns. An
// unknown that is not estimated (index -1) or whose coefficient is 0 (the rate at an interval's first
// epoch) is not an entry: it gets no product and no count.
struct ObsRow {
    long ix[6];
    long double a[6];
    int n = 0;
    void Add(long i, long double c) {
        if (i < 0 || c == 0.0L) return;
        ix[n] = i;
        a[n] = c;
        ++n;
    }
};

// Adds (sign +1) or removes (sign -1) the own share of one observation with misclosure f and weight p.
void OwnShare(SparseMatrix& N, matrix<long double>& t, const ObsRow& r, long double f, long double p,
              long double sign) {
    for (int u = 0; u < r.n; ++u) {
        for (int w = 0; w < r.n; ++w) N.Add(r.ix[u], r.ix[w], sign * p * r.a[u] * r.a[w]);
        t(r.ix[u]) += sign * p * f * r.a[u];
    }
}

// Adds or removes the cross share of a code pair (off-diagonal weight pc).
void CrossShare(SparseMatrix& N, matrix<long double>& t, const ObsRow& r1, const ObsRow& r2,
                long double f1, long double f2, long double pc, long double sign) {
    for (int u = 0; u < r1.n; ++u)
        for (int w = 0; w < r2.n; ++w) {
            N.Add(r1.ix[u], r2.ix[w], sign * pc * r1.a[u] * r2.a[w]);
            N.Add(r2.ix[w], r1.ix[u], sign * pc * r1.a[u] * r2.a[w]);
        }
    for (int u = 0; u < r1.n; ++u) t(r1.ix[u]) += sign * pc * f2 * r1.a[u];
    for (int w = 0; w < r2.n; ++w) t(r2.ix[w]) += sign * pc * f1 * r2.a[w];
}

// Rows of the three observation types of the record the model holds.
ObsRow RowP1C1(const IonoObsModel& m) {
    ObsRow r;
    r.Add(m.ixrp1c1, -1.0L);
    r.Add(m.ixsp1c1, -1.0L);
    return r;
}

void AddIonoEntries(ObsRow& r, const IonoObsModel& m) {
    if (!m.ifEstION) return;
    r.Add(m.ixion, m.a_ion);
    r.Add(m.ixionr, m.a_dion);
    if (!m.useGrad) return;
    r.Add(m.ixigradE, m.a_ionE);
    r.Add(m.ixigradN, m.a_ionN);
}

ObsRow RowP2C1(const IonoObsModel& m) {
    ObsRow r;
    r.Add(m.ixrp2c1, -1.0L);
    r.Add(m.ixsp2c1, -1.0L);
    AddIonoEntries(r, m);
    return r;
}

ObsRow RowL4(const IonoObsModel& m, long ixamb) {
    ObsRow r;
    r.Add(ixamb, -1.0L);
    AddIonoEntries(r, m);
    return r;
}

// One "(F)" or "(V)" line of a rejected observation.
void OutlierLine(long i, const mjd& ep, short s, const char* label, long double value, int decimals) {
    std::cout << "  EPH: " << std::setw(7) << i << "  " << ep << "   PRN: " << std::setw(4) << s << label
              << std::setw(10) << std::setprecision(decimals) << value << "\n";
}

void DoneBlock(long nobs, long nunk, long nout, long double s0) {
    std::cout << "  DONE!        #OBS: " << std::setw(10) << nobs << "     #UNK: " << std::setw(10) << nunk
              << "     #OUT: " << std::setw(10) << nout << "      REF. VAR. APOSTERORI: " << std::setw(10)
              << std::setprecision(4) << s0 << "    [SQRT]: " << std::setw(10) << std::setprecision(3)
              << std::sqrt(s0) << "\n\n";
}

const char* const SingularMessage = "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!";

}  // namespace

void ProcIono(TarvexC& gc) {
    // Settings that leave nothing to estimate give no result, not a report of nothing.
    if (gc.NUnk <= 0) ProgramError("Tarvo", "NO UNKNOWNS TO ESTIMATE WITH THE SETTINGS AND OBSERVATIONS GIVEN!");
    RINEXData& d = gc.rnxd;
    RINEXHeader& h = gc.rnxh;
    const long double minElevation =
        static_cast<long double>(gc.MinElevation) * static_cast<long double>(kotns::pi) / 180.0L;
    matrix<short> satList = d.satList;
    const long double w23 = static_cast<long double>(2.0 / 3.0);   // 0.6666666666666666
    const long double w13 = static_cast<long double>(-1.0 / 3.0);  // -0.3333333333333333

    const bool useP1C1 = gc.ifCodeObs && h.iPC1;
    const bool useP2C1 = gc.ifCodeObs && h.iPC4;
    const bool useL4 = gc.ifPhaseObs && h.iL4;
    if (useP1C1) gc.ifOP1C1.Resize(d.nsatall, 1, false);
    if (useP2C1) gc.ifOP2C1.Resize(d.nsatall, 1, false);
    if (useL4) gc.ifOL4.Resize(d.nsatall, 1, false);

    IonoObsModel m(satList, gc.ixbSAT, gc.xbSAT, gc.ixP1C1, gc.ixP2C1, gc.xP1C1, gc.xP2C1, gc.ELV, gc.AZM,
                   gc.isGPS, gc.isGLN, gc.ifEstION, gc.ifEstIGrad, gc.xION, gc.xIGRAD, gc.IonoEstInd, gc.nIono,
                   gc.NUnkDCB + gc.nAmb, gc.NIonUnkT, gc.iIono);

    // Walks the epochs and the records above the mask whose system is processed. For each record,
    // body(epoch index, record index, satellite, ionosphere modelled) with the model set.
    auto walk = [&](auto&& epochHook, auto&& body) {
        gc.iIono = 0;
        long k0 = 0;
        for (long i = 0; i < d.nepochall; ++i) {
            epochHook(i);
            const bool ionOK = m.SetEpoch(i, d.epoch);
            const long nrec = d.nsat(i);
            for (long k = k0; k < k0 + nrec; ++k) {
                if (!(minElevation < gc.ELV(k))) continue;
                short s = d.sat(k);
                if (!m.SetRecord(k, s)) continue;
                body(i, k, s, ionOK);
            }
            k0 += nrec;
        }
    };

    // What unknown u of the layout is, for the messages of the outlier phase.
    auto UnknownName = [&](long u) -> std::string {
        if (u == gc.ixP1C1) return "RECEIVER P1-C1 DCB";
        if (u == gc.ixP2C1) return "RECEIVER P2-C1 DCB";
        for (long r = 0; r < gc.ixbSAT.NRow(); ++r)
            for (long c = 0; c < 2; ++c)
                if (gc.ixbSAT(r, c) == u)
                    return "SATELLITE " + SatelliteName(gc.rnxd.satList(r)) + (c == 0 ? " P1-C1 DCB" : " P2-C1 DCB");
        for (long a = 0; a < gc.nAmb; ++a)
            if (gc.ixAmb(a) == u) return "AMBIGUITY OF ARC " + std::to_string(a + 1) + " (" + SatelliteName(gc.AmbSat(a)) + ")";
        const long base = gc.NUnkDCB + gc.nAmb;
        if (u >= base && gc.NIonUnkT > 0) {
            static const char* const kinds[] = {"DELAY", "DELAY RATE", "EAST GRADIENT", "NORTH GRADIENT"};
            return std::string("IONOSPHERE ") + kinds[(u - base) % gc.NIonUnkT] + " OF INTERVAL " +
                   std::to_string((u - base) / gc.NIonUnkT + 1);
        }
        return "UNKNOWN " + std::to_string(u);
    };

    // Misclosures (computed minus observed) of record k with the model set, at the current unknowns.
    auto misP1C1 = [&](long k) { return m.P1C1() - d.PC1(k).GetObs(); };
    auto misP2C1 = [&](long k) { return m.P2C1Dcb() - m.IonoTerm() - (d.P2(k) - d.C1(k)).GetObs(); };
    auto misL4 = [&](long k, long arc) { return gc.xAmb(arc) - m.IonoTerm() - d.L4(k).GetObs(); };

    // Adds the corrections of xAll to the unknowns.
    auto update = [&]() {
        if (gc.ifEstREC) {
            if (gc.ixP1C1 >= 0) gc.xP1C1 += gc.xAll(gc.ixP1C1);
            if (gc.ixP2C1 >= 0) gc.xP2C1 += gc.xAll(gc.ixP2C1);
        }
        if (gc.ifEstGPS || gc.ifEstGLN)
            for (long r = 0; r < gc.ixbSAT.NRow(); ++r)
                for (long c = 0; c < 2; ++c)
                    if (gc.ixbSAT(r, c) >= 0) gc.xbSAT(r, c) += gc.xAll(gc.ixbSAT(r, c));
        if (gc.ifPhaseObs)
            for (long a = 0; a < gc.nAmb; ++a) gc.xAmb(a) += gc.xAll(gc.ixAmb(a));
        if (gc.ifEstION)
            for (long j = 0; j < gc.nIono; ++j) {
                const long b = gc.NUnkDCB + gc.nAmb + static_cast<long>(gc.NIonUnkT) * j;
                gc.xION(j, 0) += gc.xAll(b);
                gc.xION(j, 1) += gc.xAll(b + 1);
                if (gc.ifEstIGrad) {
                    gc.xIGRAD(j, 0) += gc.xAll(b + 2);
                    gc.xIGRAD(j, 1) += gc.xAll(b + 3);
                }
            }
    };

    // Solves the normal equations by their structure and derives the statistics.
    NormalSolver solver;
    auto solve = [&]() {
        if (!solver.Factor(gc.Nall, gc.NUnk, gc.NUnkDCB, gc.nAmb, gc.NIonUnkT)) ProgramError("Tarvo", SingularMessage);
        solver.Solve(gc.tall, gc.xAll);
        gc.NRed = static_cast<long double>(gc.nIonoConst) + static_cast<long double>(gc.NObs - gc.NUnk);
        gc.s0apost = gc.vtPv / gc.NRed;
    };
    // The standard deviations of the report come from the diagonal of the last inverse.
    auto keepInverseDiagonal = [&]() { gc.QxxAll = solver.InverseDiagonal(); };

    if (gc.verbose) std::cerr << "Tarvo" << "::ProcIono(): DETERMINING IONO DELAY AND DCB VALUES!" << "\n";
    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    std::cout << "ESTIMATION OF IONOSPHERIC DELAY:" << "\n"
              << "--------------------------------" << "\n\n"
              << "PROCESSING DATA:" << "\n";

    long double dcorr = 0.0L;
    int niter = 1;
    long processOld = -1;  // no percentage shown yet
    const char* const back6 = "\b\b\b\b\b\b";
    do {
        gc.iIono = 0;
        ResetNS(gc.Nall, gc.tall, gc.NUnk);
        gc.vtPv = 0.0L;
        gc.NObs = 0;
        gc.NObsOutl = 0;
        gc.NObsG = gc.NObsR = gc.NObsOutlG = gc.NObsOutlR = 0;
        for (long u = 0; u < gc.ObsPerUnk.Length(); ++u) gc.ObsPerUnk(u) = 0;
        for (long r = 0; r < gc.ifOP1C1.Length(); ++r) gc.ifOP1C1(r) = false;
        for (long r = 0; r < gc.ifOP2C1.Length(); ++r) gc.ifOP2C1(r) = false;
        for (long r = 0; r < gc.ifOL4.Length(); ++r) gc.ifOL4(r) = false;
        if (gc.verbose)
            std::cerr << "Tarvo" << "::ProcIono():         " << std::setw(3) << niter << ":   Process:       ";

        auto enter = [&](short s, const ObsRow& r, long double f, long double p) {
            gc.NObs += 1;
            CountBySystem(s, gc.NObsG, gc.NObsR, 1);
            gc.vtPv += p * f * f;
            OwnShare(gc.Nall, gc.tall, r, f, p, 1.0L);
            for (int u = 0; u < r.n; ++u) gc.ObsPerUnk(r.ix[u]) += 1;
        };
        auto progress = [&](long i) {
            if (!gc.verbose) return;
            const long process = static_cast<long>(static_cast<long double>(i) / d.nepochall * 100.0L);
            if (process % 5 == 0 && process != processOld) {
                std::cerr << back6 << std::setw(4) << process << " %";
                processOld = process;
            }
        };
        long noInterval = 0;  // records whose P2-C1 or L4 lies in no ionosphere interval
        walk(progress, [&](long i, long k, short s, bool ionOK) {
            if (niter == 1 && !ionOK && ((useP2C1 && !d.PC4(k).IsNull()) || (useL4 && !d.L4(k).IsNull())))
                ++noInterval;
            const long double W = gc.WGHT(k);
            const long double pp1c1 = w23 * W, pp2c1 = w23 * W, pc1 = w13 * W;
            const long double pl4 = W * static_cast<long double>(gc.WPh2Code);
            bool IsP1C1 = false, IsP2C1 = false;
            ObsRow r1, r2;
            long double f1 = 0.0L, f2 = 0.0L;
            if (useP1C1 && !d.PC1(k).IsNull()) {
                f1 = misP1C1(k);
                if (gc.isMaxfDiff && std::fabs(f1) > gc.MaxfDiffP1C1) {
                    gc.NObsOutl += 1;
                    CountBySystem(s, gc.NObsOutlG, gc.NObsOutlR, 1);
                    OutlierLine(i, d.epoch(i), s, "  OUTLIER P1-C1 (F): ", f1, 3);
                    return;
                }
                r1 = RowP1C1(m);
                enter(s, r1, f1, pp1c1);
                IsP1C1 = true;
                gc.ifOP1C1(k) = true;
            }
            // P2-C1 and L4 carry the ionosphere, which an epoch after the last interval lacks
            if (useP2C1 && ionOK && !d.PC4(k).IsNull()) {
                f2 = misP2C1(k);
                if (gc.isMaxfDiff && std::fabs(f2) > gc.MaxfDiff) {
                    gc.NObsOutl += 1;
                    CountBySystem(s, gc.NObsOutlG, gc.NObsOutlR, 1);
                    OutlierLine(i, d.epoch(i), s, "  OUTLIER P2-C1 (F): ", f2, 3);
                    return;
                }
                r2 = RowP2C1(m);
                enter(s, r2, f2, pp2c1);
                IsP2C1 = true;
                gc.ifOP2C1(k) = true;
            }
            if (useL4 && ionOK && !d.L4(k).IsNull()) {
                long ieph = i, ixamb = -1, ka = 0;
                GetAmbIndex(s, ieph, gc.AmbIndex, gc.AmbSat, gc.nAmb, ixamb, ka);
                if (ixamb >= 0) {
                    const long double f = misL4(k, ixamb);
                    enter(s, RowL4(m, gc.ixAmb(ixamb)), f, pl4);
                    gc.ifOL4(k) = true;
                }
            }
            if (IsP1C1 && IsP2C1) {
                gc.vtPv += 2.0L * pc1 * f1 * f2;
                CrossShare(gc.Nall, gc.tall, r1, r2, f1, f2, pc1, 1.0L);
            }
        });
        if (gc.verbose) std::cerr << back6 << std::setw(4) << 100 << " %" << "\n";
        if (niter == 1 && noInterval > 0)
            ProgramWarning("Tarvo", std::to_string(noInterval) +
                                        " OBSERVATION RECORDS IN NO IONOSPHERE INTERVAL: THEIR P2-C1 AND L4 ARE LEFT OUT!");

        for (long u = 0; u < gc.NUnk; ++u)
            if (gc.ObsPerUnk(u) == 0) gc.Nall.Set(u, u, 1.0L);
        solve();
        dcorr = PartNorm(gc.xAll, gc.NUnk);
        update();
        ++niter;
    } while (dcorr >= static_cast<long double>(gc.IterThres) && niter <= gc.MaxIter);
    gc.IterDone = niter - 1;
    gc.IterThresFin = static_cast<double>(dcorr);
    DoneBlock(gc.NObs, gc.NUnk, gc.NObsOutl, gc.s0apost);

    if (!gc.isThresBlunder && !gc.isThresBlunderL4) {
        keepInverseDiagonal();
        return;
    }

    // Outlier phase: residuals at the updated unknowns; rejected observations leave the normal
    // equations of the last iteration by the reverse of their accumulation, then one more solution.
    if (gc.verbose) std::cerr << "Tarvo" << "::ProcIono(): OUTLIER DETECTION AND ELIMINATION -> ";
    gc.NObsOutl = 0;
    gc.NObsOutlG = gc.NObsOutlR = 0;
    std::cout << "PROCESSING DATA - OUTLIER DETECTION:" << "\n";
    matrix<long> left = gc.ObsPerUnk;  // observations of each unknown still in the normal equations
    auto reject = [&](short s, const ObsRow& r, long double v, long double p) {
        gc.NObsOutl += 1;
        gc.NObs -= 1;
        CountBySystem(s, gc.NObsOutlG, gc.NObsOutlR, 1);
        CountBySystem(s, gc.NObsG, gc.NObsR, -1);
        gc.vtPv -= p * v * v;
        OwnShare(gc.Nall, gc.tall, r, v, p, -1.0L);
        for (int u = 0; u < r.n; ++u) left(r.ix[u]) -= 1;
    };
    walk([](long) {}, [&](long i, long k, short s, bool ionOK) {
        const long double W = gc.WGHT(k);
        const long double pp1c1 = w23 * W, pp2c1 = w23 * W, pc1 = w13 * W;
        const long double pl4 = W * static_cast<long double>(gc.WPh2Code);
        bool IsP1C1 = false, IsP2C1 = false, IsP1C1X = false, IsP2C1X = false;
        ObsRow r1, r2;
        long double v1 = 0.0L, v2 = 0.0L;
        if (gc.isThresBlunder && useP1C1 && gc.ifOP1C1(k)) {
            v1 = misP1C1(k);
            r1 = RowP1C1(m);
            IsP1C1 = true;
            if (std::fabs(v1) > gc.ThresBlunder) {
                IsP1C1X = true;
                gc.ifOP1C1(k) = false;
                OutlierLine(i, d.epoch(i), s, "  OUTLIER P1-C1 (V): ", v1, 3);
                reject(s, r1, v1, pp1c1);
            }
        }
        if (gc.isThresBlunder && useP2C1 && ionOK && gc.ifOP2C1(k)) {
            v2 = misP2C1(k);
            r2 = RowP2C1(m);
            IsP2C1 = true;
            if (std::fabs(v2) > gc.ThresBlunder) {
                IsP2C1X = true;
                gc.ifOP2C1(k) = false;
                OutlierLine(i, d.epoch(i), s, "  OUTLIER P2-C1 (V): ", v2, 3);
                reject(s, r2, v2, pp2c1);
            }
        }
        if (gc.isThresBlunderL4 && useL4 && ionOK && gc.ifOL4(k)) {
            long ieph = i, ixamb = -1, ka = 0;
            GetAmbIndex(s, ieph, gc.AmbIndex, gc.AmbSat, gc.nAmb, ixamb, ka);
            if (ixamb >= 0) {
                const long double v = misL4(k, ixamb);
                if (std::fabs(v) > gc.ThresBlunderL4) {
                    gc.ifOL4(k) = false;
                    OutlierLine(i, d.epoch(i), s, "  OUTLIER L1-L2 (V): ", v, 4);
                    reject(s, RowL4(m, gc.ixAmb(ixamb)), v, pl4);
                }
            }
        }
        if (IsP1C1 && IsP2C1 && (IsP1C1X || IsP2C1X)) {
            gc.vtPv -= 2.0L * pc1 * v1 * v2;
            CrossShare(gc.Nall, gc.tall, r1, r2, v1, v2, pc1, -1.0L);
        }
    });
    if (gc.verbose) std::cerr << gc.NObsOutl << " OUTLIERS!" << "\n";
    // An unknown that lost every observation is left as one that never had any: what the subtraction
    // left of its row is rounding, so the row gets a unit diagonal and nothing else, and it keeps its value.
    for (long u = 0; u < gc.NUnk; ++u) {
        if (gc.ObsPerUnk(u) == 0 || left(u) > 0) continue;
        const std::vector<SparseMatrix::Entry> row = gc.Nall.Row(u);
        for (const SparseMatrix::Entry& e : row)
            if (e.col < gc.NUnk) {
                gc.Nall.Set(u, e.col, 0.0L);
                gc.Nall.Set(e.col, u, 0.0L);
            }
        gc.Nall.Set(u, u, 1.0L);
        gc.tall(u) = 0.0L;
        ProgramWarning("Tarvo", "ALL OBSERVATIONS OF THE " + UnknownName(u) + " REJECTED: IT KEEPS ITS VALUE!");
    }
    solve();
    keepInverseDiagonal();
    update();

    // The variance of unit weight of the final fit: the weighted squares of the residuals at the final
    // unknowns of the observations that stay (the sum kept so far belongs to the last iteration's values).
    gc.vtPv = 0.0L;
    walk([](long) {}, [&](long i, long k, short s, bool ionOK) {
        const long double W = gc.WGHT(k);
        long double v1 = 0.0L, v2 = 0.0L;
        const bool in1 = useP1C1 && gc.ifOP1C1(k), in2 = useP2C1 && ionOK && gc.ifOP2C1(k);
        if (in1) v1 = misP1C1(k);
        if (in2) v2 = misP2C1(k);
        gc.vtPv += w23 * W * (v1 * v1 + v2 * v2);
        if (in1 && in2) gc.vtPv += 2.0L * w13 * W * v1 * v2;
        if (useL4 && ionOK && gc.ifOL4(k)) {
            long ieph = i, ixamb = -1, ka = 0;
            GetAmbIndex(s, ieph, gc.AmbIndex, gc.AmbSat, gc.nAmb, ixamb, ka);
            if (ixamb >= 0) {
                const long double v = misL4(k, ixamb);
                gc.vtPv += W * static_cast<long double>(gc.WPh2Code) * v * v;
            }
        }
    });
    gc.s0apost = gc.vtPv / gc.NRed;
    DoneBlock(gc.NObs, gc.NUnk, gc.NObsOutl, gc.s0apost);
}
