#include "src/Tarvex_ProcIono.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

RecordObs ObserveRecord(TarvexC& gc, const IonoObsModel& m, long i, long k, short s, bool ionOK) {
    RINEXData& d = gc.rnxd;
    const long double w23 = static_cast<long double>(2.0 / 3.0);   // 0.6666666666666666
    const long double w13 = static_cast<long double>(-1.0 / 3.0);  // -0.3333333333333333
    RecordObs o;
    const long double W = gc.WGHT(k);
    o.p1 = o.p2 = w23 * W;
    o.pc = w13 * W;
    o.p4 = W * static_cast<long double>(gc.WPh2Code);
    auto ionoEntries = [&](ObsRow& r) {
        if (!m.ifEstION) return;
        r.Add(m.ixion, m.a_ion);
        r.Add(m.ixionr, m.a_dion);
        if (!m.useGrad) return;
        r.Add(m.ixigradE, m.a_ionE);
        r.Add(m.ixigradN, m.a_ionN);
    };
    if (gc.ifCodeObs && gc.rnxh.iPC1 && !d.PC1(k).IsNull()) {
        o.hasP1C1 = true;
        o.r1.Add(m.ixrp1c1, -1.0L);
        o.r1.Add(m.ixsp1c1, -1.0L);
        o.f1 = m.P1C1() - d.PC1(k).GetObs();
    }
    if (!ionOK) return o;
    if (gc.ifCodeObs && gc.rnxh.iPC4 && !d.PC4(k).IsNull()) {
        o.hasP2C1 = true;
        o.r2.Add(m.ixrp2c1, -1.0L);
        o.r2.Add(m.ixsp2c1, -1.0L);
        ionoEntries(o.r2);
        o.f2 = m.P2C1Dcb() - m.IonoTerm() - (d.P2(k) - d.C1(k)).GetObs();
    }
    if (gc.ifPhaseObs && gc.rnxh.iL4 && !d.L4(k).IsNull()) {
        long ieph = i, ka = 0;
        GetAmbIndex(s, ieph, gc.AmbIndex, gc.AmbSat, gc.nAmb, o.arc, ka);
        // an L4 value outside every arc of its satellite is not used
        if (o.arc >= 0) {
            o.hasL4 = true;
            o.r4.Add(gc.ixAmb(o.arc), -1.0L);
            ionoEntries(o.r4);
            o.f4 = gc.xAmb(o.arc) - m.IonoTerm() - d.L4(k).GetObs();
        }
    }
    return o;
}

namespace {

// Adds `n` to the GPS count (satellite numbers below 100) or the GLONASS count (100 to 199).
void CountBySystem(short sat, long& gps, long& glonass, long n) {
    if (IsGPSSat(sat))
        gps += n;
    else if (IsGLONASSSat(sat))
        glonass += n;
}

// Adds the shares of the observations of record o that are in (in1 P1-C1, in2 P2-C1, in4 L4) to the
// normal equations and to the weighted sum of squared misclosures: the own share of each, and the cross
// share of a code pair whose two values are both in.
void AddShares(SparseMatrix& N, matrix<long double>& t, long double& vtPv, const RecordObs& o, bool in1,
               bool in2, bool in4) {
    auto own = [&](const ObsRow& r, long double f, long double p) {
        vtPv += p * f * f;
        for (int u = 0; u < r.n; ++u) {
            for (int w = 0; w < r.n; ++w) N.Add(r.ix[u], r.ix[w], p * r.a[u] * r.a[w]);
            t(r.ix[u]) += p * f * r.a[u];
        }
    };
    if (in1) own(o.r1, o.f1, o.p1);
    if (in2) own(o.r2, o.f2, o.p2);
    if (in4) own(o.r4, o.f4, o.p4);
    if (!(in1 && in2)) return;
    vtPv += 2.0L * o.pc * o.f1 * o.f2;
    for (int u = 0; u < o.r1.n; ++u)
        for (int w = 0; w < o.r2.n; ++w) {
            N.Add(o.r1.ix[u], o.r2.ix[w], o.pc * o.r1.a[u] * o.r2.a[w]);
            N.Add(o.r2.ix[w], o.r1.ix[u], o.pc * o.r1.a[u] * o.r2.a[w]);
        }
    for (int u = 0; u < o.r1.n; ++u) t(o.r1.ix[u]) += o.pc * o.f2 * o.r1.a[u];
    for (int w = 0; w < o.r2.n; ++w) t(o.r2.ix[w]) += o.pc * o.f1 * o.r2.a[w];
}

// Counts one observation for every unknown of row r.
void CountUnknowns(matrix<long>& count, const ObsRow& r) {
    for (int u = 0; u < r.n; ++u) count(r.ix[u]) += 1;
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

// `v` in m for a message: three decimals, or three significant digits with an exponent where three
// decimals would show a value that is not 0 as 0.
std::string MetresText(long double v) {
    std::ostringstream o;
    if (v != 0.0L && std::fabs(v) < 0.0005L)
        o << std::scientific << std::setprecision(3) << v;
    else
        o << std::fixed << std::setprecision(3) << v;
    return o.str();
}

const char* const SingularMessage = "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!";

// The diagonal given to an unknown that no observation reaches but a continuity constraint ties (the rate
// of an interval with a single epoch, say). A unit diagonal would act as an observation "no correction" of
// weight 1 and damp every step; this one is too small to move any estimate, yet keeps a chain of such
// unknowns that no data fixes regular.
const long double kTiedUnobservedDiagonal = 1e-9L;

}  // namespace

void ProcIono(TarvexC& gc) {
    // Settings that leave nothing to estimate give no result, not a report of nothing.
    if (gc.NUnk <= 0) ProgramError("Tarvo", "NO UNKNOWNS TO ESTIMATE WITH THE SETTINGS AND OBSERVATIONS GIVEN!");
    RINEXData& d = gc.rnxd;
    RINEXHeader& h = gc.rnxh;
    const long double minElevation =
        static_cast<long double>(gc.MinElevation) * static_cast<long double>(kotns::pi) / 180.0L;
    matrix<short> satList = d.satList;
    // From here on every step reads the combinations, C1 and P2 only: the raw phases, P1, the other codes,
    // the Dopplers and the signal strengths give their memory back before the normal equations are formed.
    for (matrix<gnssobs>* c : {&d.P1, &d.L1, &d.L2, &d.C2, &d.C5, &d.L5}) c->Resize(0, 0);
    for (matrix<gnssobsshort>* c : {&d.D1, &d.D2, &d.S1, &d.S2, &d.S5}) c->Resize(0, 0);

    const bool useP1C1 = gc.ifCodeObs && h.iPC1;
    const bool useP2C1 = gc.ifCodeObs && h.iPC4;
    const bool useL4 = gc.ifPhaseObs && h.iL4;
    if (useP1C1) gc.ifOP1C1.Resize(d.nsatall, 1, false);
    if (useP2C1) gc.ifOP2C1.Resize(d.nsatall, 1, false);
    if (useL4) gc.ifOL4.Resize(d.nsatall, 1, false);

    IonoObsModel m(satList, gc.ixbSAT, gc.xbSAT, gc.ixP1C1, gc.ixP2C1, gc.xP1C1, gc.xP2C1, gc.ELV, gc.AZM,
                   gc.isGPS, gc.isGLN, gc.ifEstION, gc.ifEstIGrad, gc.xION, gc.xIGRAD, gc.IonoEstInd, gc.nIono,
                   gc.NUnkDCB + gc.nAmb, gc.NIonUnkT, gc.iIono);

    // Unknowns that a continuity constraint ties (an entry in a constraint column of their row).
    std::vector<bool> tied(static_cast<std::size_t>(gc.NUnk), false);
    for (long u = 0; u < gc.NUnk; ++u)
        for (const SparseMatrix::Entry& e : gc.Nall.Row(u))
            if (e.col >= gc.NUnk && e.value != 0.0L) tied[static_cast<std::size_t>(u)] = true;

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

    // Visits every estimated unknown with its index and its current value.
    auto forEachUnknown = [&](auto&& fn) {
        if (gc.ifEstREC) {
            if (gc.ixP1C1 >= 0) fn(gc.ixP1C1, gc.xP1C1);
            if (gc.ixP2C1 >= 0) fn(gc.ixP2C1, gc.xP2C1);
        }
        if (gc.ifEstGPS || gc.ifEstGLN)
            for (long r = 0; r < gc.ixbSAT.NRow(); ++r)
                for (long c = 0; c < 2; ++c)
                    if (gc.ixbSAT(r, c) >= 0) fn(gc.ixbSAT(r, c), gc.xbSAT(r, c));
        if (gc.ifPhaseObs)
            for (long a = 0; a < gc.nAmb; ++a) fn(gc.ixAmb(a), gc.xAmb(a));
        if (gc.ifEstION)
            for (long j = 0; j < gc.nIono; ++j) {
                const long b = gc.NUnkDCB + gc.nAmb + static_cast<long>(gc.NIonUnkT) * j;
                fn(b, gc.xION(j, 0));
                fn(b + 1, gc.xION(j, 1));
                if (gc.ifEstIGrad) {
                    fn(b + 2, gc.xIGRAD(j, 0));
                    fn(b + 3, gc.xIGRAD(j, 1));
                }
            }
    };
    // Adds the corrections of xAll to the unknowns.
    auto update = [&]() { forEachUnknown([&](long u, long double& x) { x += gc.xAll(u); }); };

    // Unknowns without observations (count 0): a unit diagonal keeps an untied one at its value. A tied
    // one gets the small diagonal on its value (a pseudo-observation "value 0" of that weight): along the
    // directions that its constraints leave free it takes the smallest values they allow, whatever an
    // earlier iteration left there, so an epoch without observations lies between its neighbours.
    std::vector<long double*> value(static_cast<std::size_t>(gc.NUnk), nullptr);  // where each unknown is kept
    forEachUnknown([&](long u, long double& x) { value[static_cast<std::size_t>(u)] = &x; });
    auto diagonalWhereUnobserved = [&](const matrix<long>& count) {
        for (long u = 0; u < gc.NUnk; ++u) {
            if (count(u) != 0) continue;
            const std::size_t iu = static_cast<std::size_t>(u);
            if (tied[iu]) {
                gc.Nall.Set(u, u, kTiedUnobservedDiagonal);
                if (value[iu]) gc.tall(u) -= kTiedUnobservedDiagonal * *value[iu];
            } else {
                gc.Nall.Set(u, u, 1.0L);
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
    // A final fit without redundancy has no variance of unit weight: it is no result. (An iteration on
    // the way may have less: the misclosure test can leave most observations out of the first ones.)
    auto requireRedundancy = [&]() {
        if (gc.NRed > 0.0L) return;
        ProgramError("Tarvo", "NOT ENOUGH OBSERVATIONS FOR THE UNKNOWNS: #OBS " + std::to_string(gc.NObs) +
                                  ", #UNK " + std::to_string(gc.NUnk) + ", #CONSTRAINTS " +
                                  std::to_string(gc.nIonoConst) + "!");
    };
    // The standard deviations of the report come from the diagonal of the last inverse. A variance that
    // is not positive can only come from a matrix that is singular up to rounding.
    auto keepInverseDiagonal = [&]() {
        gc.QxxAll = solver.InverseDiagonal();
        for (long u = 0; u < gc.QxxAll.Length(); ++u)
            if (!(gc.QxxAll(u) > 0.0L) || !std::isfinite(gc.QxxAll(u))) ProgramError("Tarvo", SingularMessage);
    };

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

        auto progress = [&](long i) {
            if (!gc.verbose) return;
            const long process = static_cast<long>(static_cast<long double>(i) / d.nepochall * 100.0L);
            if (process % 5 == 0 && process != processOld) {
                std::cerr << back6 << std::setw(4) << process << " %";
                processOld = process;
            }
        };
        auto rejectF = [&](long i, short s, const char* label, long double f) {
            gc.NObsOutl += 1;
            CountBySystem(s, gc.NObsOutlG, gc.NObsOutlR, 1);
            OutlierLine(i, d.epoch(i), s, label, f, 3);
        };
        long noInterval = 0;  // records whose P2-C1 or L4 lies in no ionosphere interval
        walk(progress, [&](long i, long k, short s, bool ionOK) {
            if (niter == 1 && !ionOK && ((useP2C1 && !d.PC4(k).IsNull()) || (useL4 && !d.L4(k).IsNull())))
                ++noInterval;
            const RecordObs o = ObserveRecord(gc, m, i, k, s, ionOK);
            // A code misclosure beyond its threshold leaves the rest of the record out; a P1-C1 that
            // passed before a P2-C1 that fails stays in, alone.
            bool in1 = o.hasP1C1, in2 = o.hasP2C1, in4 = o.hasL4;
            if (in1 && gc.isMaxfDiff && std::fabs(o.f1) > gc.MaxfDiffP1C1) {
                rejectF(i, s, "  OUTLIER P1-C1 (F): ", o.f1);
                in1 = in2 = in4 = false;
            }
            if (in2 && gc.isMaxfDiff && std::fabs(o.f2) > gc.MaxfDiff) {
                rejectF(i, s, "  OUTLIER P2-C1 (F): ", o.f2);
                in2 = in4 = false;
            }
            AddShares(gc.Nall, gc.tall, gc.vtPv, o, in1, in2, in4);
            const int n = in1 + in2 + in4;
            gc.NObs += n;
            CountBySystem(s, gc.NObsG, gc.NObsR, n);
            if (in1) {
                CountUnknowns(gc.ObsPerUnk, o.r1);
                gc.ifOP1C1(k) = true;
            }
            if (in2) {
                CountUnknowns(gc.ObsPerUnk, o.r2);
                gc.ifOP2C1(k) = true;
            }
            if (in4) {
                CountUnknowns(gc.ObsPerUnk, o.r4);
                gc.ifOL4(k) = true;
            }
        });
        if (gc.verbose) std::cerr << back6 << std::setw(4) << 100 << " %" << "\n";
        if (niter == 1 && noInterval > 0)
            ProgramWarning("Tarvo", std::to_string(noInterval) +
                                        " OBSERVATION RECORDS IN NO IONOSPHERE INTERVAL: THEIR P2-C1 AND L4 ARE LEFT OUT!");

        diagonalWhereUnobserved(gc.ObsPerUnk);
        solve();
        dcorr = PartNorm(gc.xAll, gc.NUnk);
        update();
        ++niter;
    } while (dcorr >= static_cast<long double>(gc.IterThres) && niter <= gc.MaxIter);
    gc.IterDone = niter - 1;
    gc.IterThresFin = static_cast<double>(dcorr);
    // Stopped by the iteration limit: the results stand (a run may set the limit low on purpose), but the
    // user is told that they are no fixed point. A norm of exactly 0 is one, whatever the threshold.
    if (dcorr >= static_cast<long double>(gc.IterThres) && dcorr > 0.0L)
        ProgramWarning("Tarvo", "NO CONVERGENCE AFTER " + std::to_string(gc.IterDone) + " ITERATIONS: LAST NORM " +
                                    MetresText(dcorr) + " M, THRESHOLD " +
                                    MetresText(static_cast<long double>(gc.IterThres)) + " M!");
    requireRedundancy();
    DoneBlock(gc.NObs, gc.NUnk, gc.NObsOutl, gc.s0apost);

    if (!gc.isThresBlunder && !gc.isThresBlunderL4) {
        keepInverseDiagonal();
        return;
    }

    // Outlier phase: residuals at the updated unknowns. The normal equations of the observations that
    // stay are formed afresh at those values in the same pass (the sum that taking the rejected shares
    // out of the last iteration's would reach, without its cancellation), then solved once more.
    if (gc.verbose) std::cerr << "Tarvo" << "::ProcIono(): OUTLIER DETECTION AND ELIMINATION -> ";
    gc.NObsOutl = 0;
    gc.NObsOutlG = gc.NObsOutlR = 0;
    std::cout << "PROCESSING DATA - OUTLIER DETECTION:" << "\n";
    ResetNS(gc.Nall, gc.tall, gc.NUnk);
    gc.vtPv = 0.0L;
    matrix<long> left(gc.NUnk, 1, 0L);  // observations of each unknown that stay
    walk([](long) {}, [&](long i, long k, short s, bool ionOK) {
        const RecordObs o = ObserveRecord(gc, m, i, k, s, ionOK);
        bool in1 = useP1C1 && gc.ifOP1C1(k), in2 = useP2C1 && gc.ifOP2C1(k), in4 = useL4 && gc.ifOL4(k);
        auto test = [&](bool& in, bool tested, long double v, long double thres, const char* label, int decimals,
                        matrix<bool>& flag) {
            if (!in || !tested || !(std::fabs(v) > thres)) return;
            in = false;
            flag(k) = false;
            gc.NObsOutl += 1;
            gc.NObs -= 1;
            CountBySystem(s, gc.NObsOutlG, gc.NObsOutlR, 1);
            CountBySystem(s, gc.NObsG, gc.NObsR, -1);
            OutlierLine(i, d.epoch(i), s, label, v, decimals);
        };
        test(in1, gc.isThresBlunder, o.f1, gc.ThresBlunder, "  OUTLIER P1-C1 (V): ", 3, gc.ifOP1C1);
        test(in2, gc.isThresBlunder, o.f2, gc.ThresBlunder, "  OUTLIER P2-C1 (V): ", 3, gc.ifOP2C1);
        test(in4, gc.isThresBlunderL4, o.f4, gc.ThresBlunderL4, "  OUTLIER L1-L2 (V): ", 4, gc.ifOL4);
        AddShares(gc.Nall, gc.tall, gc.vtPv, o, in1, in2, in4);
        if (in1) CountUnknowns(left, o.r1);
        if (in2) CountUnknowns(left, o.r2);
        if (in4) CountUnknowns(left, o.r4);
    });
    if (gc.verbose) std::cerr << gc.NObsOutl << " OUTLIERS!" << "\n";
    // An unknown that lost every observation here is left as one that never had any: untied, a unit
    // diagonal, and it keeps its value (with a warning); tied, it follows its neighbours through the
    // constraints.
    diagonalWhereUnobserved(left);
    for (long u = 0; u < gc.NUnk; ++u)
        if (gc.ObsPerUnk(u) > 0 && left(u) == 0 && !tied[static_cast<std::size_t>(u)])
            ProgramWarning("Tarvo", "ALL OBSERVATIONS OF THE " + UnknownName(u) + " REJECTED: IT KEEPS ITS VALUE!");
    solve();
    requireRedundancy();
    keepInverseDiagonal();
    update();

    // The variance of unit weight of the final fit: the weighted squares of the residuals at the final
    // unknowns of the observations that stay.
    gc.vtPv = 0.0L;
    walk([](long) {}, [&](long i, long k, short s, bool ionOK) {
        const RecordObs o = ObserveRecord(gc, m, i, k, s, ionOK);
        const bool in1 = useP1C1 && gc.ifOP1C1(k), in2 = useP2C1 && gc.ifOP2C1(k), in4 = useL4 && gc.ifOL4(k);
        gc.vtPv += (in1 ? o.p1 * o.f1 * o.f1 : 0.0L) + (in2 ? o.p2 * o.f2 * o.f2 : 0.0L) +
                   (in4 ? o.p4 * o.f4 * o.f4 : 0.0L) + (in1 && in2 ? 2.0L * o.pc * o.f1 * o.f2 : 0.0L);
    });
    gc.s0apost = gc.vtPv / gc.NRed;
    DoneBlock(gc.NObs, gc.NUnk, gc.NObsOutl, gc.s0apost);
}
