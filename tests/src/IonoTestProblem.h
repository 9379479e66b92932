#pragma once
// A small synthetic estimation problem with a known answer: a store of epochs and records whose
// P1-C1, P2-C1 and L4 values are generated from chosen DCBs, ambiguities and ionosphere parameters
// through the single-layer model (sphere 6371 km, layer 450 km), and the layout of the unknowns with
// their continuity constraints as the unknown and interval steps lay it out.
#include <algorithm>
#include <cmath>
#include <vector>

#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSc.h"
#include "GNSS/RINEXTestSupport.h"
#include "src/TarvexCTestAccess.h"

struct IonoTestProblem {
    using A = TarvexCTestAccess;
    using R = RINEXTestAccess;

    // Choice of the run.
    bool rec = true, satGPS = false, satGLN = false, ion = true, grad = false, code = true, phase = true;
    bool cosz = false;           // weights sin^2(elevation)
    int nEpoch = 40;
    double step = 30.0;          // s
    // GLONASS satellites are entered as 100 + slot. A longer list needs as many entries in sP1C1
    // and sP2C1, and one more than that in amb, because the first satellite has two arcs.
    std::vector<short> sats{3, 7, 12, 20};
    // Must ascend from epoch 0. With 40 epochs the default gives the intervals 0-19 and 20-39.
    std::vector<long> firstOfInterval{0, 20};  // intervals to the next first (the last to the end)
    bool tieIntervals = true;

    // The answer.
    long double rP1C1 = 1.25L, rP2C1 = -2.5L;                    // m
    std::vector<long double> sP1C1{0.4L, -0.7L, 1.1L, 0.2L, -0.3L};  // per entry of `sats`, m
    std::vector<long double> sP2C1{-1.2L, 0.9L, 0.3L, -0.6L, 0.8L};
    long double a0 = 3.2L, a1 = 0.6L, gE = 0.4L, gN = -0.25L;    // first interval; m, m/h
    long double a1Next = -0.9L;                                  // rate of the later intervals
    std::vector<long double> amb{5.5L, -3.25L, 12.0L, 0.75L, -7.5L, 2.0L};  // per arc, m (later arcs: AmbValue)
    long arcLength = 0;  // > 0: every satellite's series cut into arcs of this many epochs (see Arcs)

    // Filled by Build.
    long nRec = 0;
    std::vector<std::vector<long double>> ionTruth;  // per interval: a0, a1, gE, gN

    // Radians. The sine term swings by 0.25, so entry 0 stays between 0.10 and 0.60 and no
    // elevation reaches zero; from entry 9 on the sum can pass a right angle.
    static long double Elev(long i, std::size_t j) {
        return 0.35L + 0.12L * static_cast<long double>(j) + 0.25L * std::sin(0.07L * i + static_cast<long double>(j));
    }
    // Radians, not reduced to one turn: entry 4 at epoch 39 gives 7.37. IonoPart takes only its
    // sine and cosine.
    static long double Azim(long i, std::size_t j) { return 0.4L + 1.45L * static_cast<long double>(j) + 0.03L * i; }
    static bool IsGLN(short s) { return s >= 100 && s < 200; }

    long IntervalOf(long i) const {
        long k = 0;
        while (k + 1 < static_cast<long>(firstOfInterval.size()) && firstOfInterval[k + 1] <= i) ++k;
        return k;
    }
    // Arcs: every satellite one arc over all epochs, but the first satellite's series is cut in two
    // at the middle epoch. With `arcLength`, every series is cut into arcs of that many epochs, the first
    // arc of satellite entry j shorter by j * arcLength / (number of satellites), so that the arcs of
    // different satellites begin and end at different epochs.
    struct Arc {
        short sat;
        long first, last;
    };
    std::vector<Arc> Arcs() const {
        std::vector<Arc> a;
        const long ns = static_cast<long>(sats.size());
        for (long j = 0; j < ns; ++j) {
            if (arcLength > 0) {
                for (long f = 0, l = arcLength - j * arcLength / ns - 1; f < nEpoch; f = l + 1, l += arcLength)
                    a.push_back({sats[j], f, std::min(l, nEpoch - 1L)});
            } else if (j == 0) {
                a.push_back({sats[j], 0, nEpoch / 2 - 1});
                a.push_back({sats[j], nEpoch / 2, nEpoch - 1});
            } else {
                a.push_back({sats[j], 0, nEpoch - 1});
            }
        }
        return a;
    }
    long double AmbValue(std::size_t a) const {
        return a < amb.size() ? amb[a] : 1.5L * static_cast<long double>((7 * a) % 11) - 4.0L;
    }

    // The single-layer ionospheric part of P2-C1 and L4 at epoch i for satellite entry j, m.
    long double IonoPart(TarvexRun& run, long i, std::size_t j) const {
        const short s = sats[j];
        // The GLONASS factors come from a process-wide table that Build does not fill, so it must
        // be set before a problem with GLONASS satellites is built.
        const long double a1f = IsGLN(s) ? GLONASSc::alphaG(s - 101, 0) : 1.0L;
        const long double a2f = IsGLN(s) ? GLONASSc::alphaG(s - 101, 1) : GNSSc::alpha;
        // Zenith angle where the ray crosses the layer. At elevation 0.35 it is about 1.07 rad, so
        // 1/cos(z) stretches the vertical delay about 2.08 times.
        const long double z = std::asin(6371.0L / 6821.0L * std::cos(Elev(i, j)));
        const long double m = (a1f - a2f) / std::cos(z);
        const long k = IntervalOf(i);
        const auto& p = ionTruth[k];
        // Hours since the interval's first epoch, since the rates are per hour; at that epoch only
        // p[0] and the gradients act.
        const long double dt = (R::epoch(run.rnxd)(i) - R::epoch(run.rnxd)(firstOfInterval[k])) / 3600.0L;
        long double v = m * (p[0] + p[1] * dt);
        if (grad) v += m * std::tan(z) * (std::sin(Azim(i, j)) * p[2] + std::cos(Azim(i, j)) * p[3]);
        return v;
    }

    void Build(TarvexRun& run) {
        TarvexC& gc = run.gc;
        RINEXData& d = run.rnxd;
        RINEXHeader& h = run.rnxh;
        const long ns = static_cast<long>(sats.size());
        nRec = nEpoch * ns;
        d.SetNRecords(static_cast<unsigned long>(nEpoch), static_cast<unsigned long>(nRec));
        R::epoch(d).Resize(nEpoch, 1);
        R::nsat(d).Resize(nEpoch, 1);
        R::sat(d).Resize(nRec, 1);
        R::satList(d).Resize(ns, 1);
        for (const char* c : {"C1", "P2", "PC1", "PC4", "L4"}) R::col(d, c).Resize(nRec, 1);
        for (long j = 0; j < ns; ++j) R::satList(d)(j) = sats[j];
        for (long i = 0; i < nEpoch; ++i) {
            R::epoch(d)(i) = mjd(56109, step * static_cast<long double>(i));
            R::nsat(d)(i) = static_cast<short>(ns);
        }
        R::iPC1(h) = R::iPC4(h) = code;
        R::iL4(h) = phase;

        A::isGPS(gc) = true;
        A::isGLN(gc) = true;
        A::ifEstREC(gc) = rec;
        A::ifEstGPS(gc) = satGPS;
        A::ifEstGLN(gc) = satGLN;
        A::ifEstION(gc) = ion;
        A::ifEstIGrad(gc) = grad;
        A::ifCodeObs(gc) = code;
        A::ifPhaseObs(gc) = phase;
        A::NIonUnkT(gc) = ion ? (grad ? 4 : 2) : 0;
        const long nt = A::NIonUnkT(gc);

        // Unknowns: receiver DCBs, satellite P1-C1 then P2-C1 (GPS, then GLONASS), arcs, intervals.
        long ix = -1;
        A::ixP1C1(gc) = A::ixP2C1(gc) = -1;
        if (rec && code) {
            A::ixP1C1(gc) = ++ix;
            A::ixP2C1(gc) = ++ix;
        }
        A::ixbSAT(gc).Resize(ns, 2, -1L);
        for (bool gln : {false, true}) {
            if (!(gln ? satGLN : satGPS) || !code) continue;
            for (long c = 0; c < 2; ++c)
                for (long j = 0; j < ns; ++j)
                    if (IsGLN(sats[j]) == gln) A::ixbSAT(gc)(j, c) = ++ix;
        }
        A::NUnkDCB(gc) = ix + 1;
        const std::vector<Arc> arcs = phase ? Arcs() : std::vector<Arc>{};
        A::nAmb(gc) = static_cast<long>(arcs.size());
        if (phase) {
            A::xAmb(gc).Resize(A::nAmb(gc), 1, 0.0L);
            A::AmbIndex(gc).Resize(A::nAmb(gc), 4);
            A::AmbSat(gc).Resize(A::nAmb(gc), 1);
            A::ixAmb(gc).Resize(A::nAmb(gc), 1);
            for (long a = 0; a < A::nAmb(gc); ++a) {
                A::AmbSat(gc)(a) = arcs[a].sat;
                A::AmbIndex(gc)(a, 0) = arcs[a].first;
                A::AmbIndex(gc)(a, 1) = arcs[a].first * ns;
                A::AmbIndex(gc)(a, 2) = arcs[a].last;
                A::AmbIndex(gc)(a, 3) = arcs[a].last - arcs[a].first + 1;
                A::ixAmb(gc)(a) = ++ix;
            }
        }
        const long nIono = ion ? static_cast<long>(firstOfInterval.size()) : 0;
        A::nIono(gc) = nIono;
        A::nIonoUnk(gc) = nt * nIono;
        A::NUnk(gc) = A::NUnkDCB(gc) + A::nAmb(gc) + A::nIonoUnk(gc);
        const long nConst = (ion && tieIntervals) ? nIono - 1 : 0;
        A::nIonoConst(gc) = nConst;
        const long nSys = A::NUnk(gc) + nConst;
        A::Nall(gc).Resize(nSys);
        A::tall(gc).Resize(nSys, 1, 0.0L);
        A::IonoEstInd(gc).Resize(nIono, 2, 0L);
        ionTruth.assign(static_cast<std::size_t>(std::max(nIono, 1L)), {a0, a1, gE, gN});
        for (long k = 0; k < nIono; ++k) {
            A::IonoEstInd(gc)(k, 0) = firstOfInterval[k];
            A::IonoEstInd(gc)(k, 1) = k + 1 < nIono ? firstOfInterval[k + 1] - 1 : nEpoch - 1;
            if (k == 0) continue;
            // continuous delay across the start of interval k
            const long double dt = (R::epoch(d)(firstOfInterval[k]) - R::epoch(d)(firstOfInterval[k - 1])) / 3600.0L;
            ionTruth[k] = {ionTruth[k - 1][0] + ionTruth[k - 1][1] * dt, a1Next, gE + 0.1L * k, gN - 0.05L * k};
            if (!tieIntervals) ionTruth[k][0] += 0.5L;
            if (tieIntervals) {
                const long r = A::NUnk(gc) + k - 1;
                const long j = A::NUnkDCB(gc) + A::nAmb(gc) + nt * (k - 1);
                for (const auto& [col, v] : {std::pair<long, long double>{j, 1.0L}, {j + 1, dt}, {j + nt, -1.0L}}) {
                    A::Nall(gc).Set(r, col, v);
                    A::Nall(gc).Set(col, r, v);
                }
            }
        }
        A::xP1C1(gc) = A::xP2C1(gc) = 0.0L;
        A::xbSAT(gc).Resize(ns, 2, 0.0L);
        A::xION(gc).Resize(nIono, 2, 0.0L);
        if (grad) A::xIGRAD(gc).Resize(nIono, 2, 0.0L);
        A::ObsPerUnk(gc).Resize(A::NUnk(gc), 1, 0L);

        // Records and their observations.
        A::ELV(gc).Resize(nRec, 1);
        A::AZM(gc).Resize(nRec, 1);
        A::WGHT(gc).Resize(nRec, 1);
        for (long i = 0; i < nEpoch; ++i)
            for (long j = 0; j < ns; ++j) {
                const long k = i * ns + j;
                const short s = sats[j];
                R::sat(d)(k) = s;
                A::ELV(gc)(k) = Elev(i, j);
                A::AZM(gc)(k) = Azim(i, j);
                A::WGHT(gc)(k) = cosz ? std::sin(Elev(i, j)) * std::sin(Elev(i, j)) : 1.0L;
                const bool recDcb = rec && !IsGLN(s);
                const bool satDcb = IsGLN(s) ? satGLN : satGPS;
                const long double ionPart = ion ? IonoPart(run, i, j) : 0.0L;
                const long double p1c1 = (recDcb ? rP1C1 : 0.0L) + (satDcb ? sP1C1[j] : 0.0L);
                const long double p2c1 = (recDcb ? rP2C1 : 0.0L) + (satDcb ? sP2C1[j] : 0.0L) - ionPart;
                const long double c1 = 21000000.0L + 1000.0L * j + 10.0L * i;
                if (code) {
                    R::col(d, "C1")(k) = c1;
                    R::col(d, "P2")(k) = c1 + p2c1;
                    R::col(d, "PC1")(k) = p1c1;
                    R::col(d, "PC4")(k) = p2c1;
                }
                if (phase) {
                    long arc = -1;
                    for (std::size_t a = 0; a < arcs.size(); ++a)
                        if (arcs[a].sat == s && arcs[a].first <= i && i <= arcs[a].last) arc = static_cast<long>(a);
                    R::col(d, "L4")(k) = AmbValue(static_cast<std::size_t>(arc)) - ionPart;
                }
            }
    }

    // Index of record (epoch i, satellite entry j).
    long Rec(long i, long j) const { return i * static_cast<long>(sats.size()) + j; }
};
