#include "GNSSf/GNSS_ApplyMultipath.h"

#include <functional>
#include <iostream>

namespace {

// Two epochs match when they lie within this many seconds: the multipath epochs are written on the
// nominal grid and the store's epochs, shifted by the receiver clock, come within it.
const long double kMatchTol = 0.001L;
const long double kOutMatchTol = 0.3L;

// One side of the walk: the epoch of each epoch, the number of entries of each epoch and the satellite
// number of each entry, the entries of an epoch following those of the epoch before.
template <class N, class S>
struct EpochSeq {
    const matrix<mjd>& epoch;
    long nepoch;
    const matrix<N>& count;
    const matrix<S>& sat;
};

template <class N, class S>
EpochSeq<N, S> Seq(const matrix<mjd>& epoch, long nepoch, const matrix<N>& count, const matrix<S>& sat) {
    return EpochSeq<N, S>{epoch, nepoch, count, sat};
}

// Merges the two epoch-ordered sequences; for every pair of entries with the same satellite in matched
// epochs calls pair(store entry, multipath entry). Returns the number of pairs. A side without epochs
// matches nothing.
template <class N1, class S1, class N2, class S2>
long Walk(const EpochSeq<N1, S1>& obs, const EpochSeq<N2, S2>& mp, long double tol,
          const std::function<void(long, long)>& pair) {
    long npair = 0;
    if (obs.nepoch <= 0 || mp.nepoch <= 0) return 0;
    long i = 0, j = 0;
    long rs = 0, re = static_cast<long>(obs.count(0));
    long ts = 0, te = static_cast<long>(mp.count(0));
    while (i <= obs.nepoch - 1 && j <= mp.nepoch - 1) {
        const long double d = obs.epoch(i) - mp.epoch(j);  // s
        if (d > tol) {
            if (++j < mp.nepoch) {
                ts = te;
                te += static_cast<long>(mp.count(j));
            }
        } else if (d < -tol) {
            if (++i < obs.nepoch) {
                rs = re;
                re += static_cast<long>(obs.count(i));
            }
        } else {
            for (long a = rs; a < re; ++a)
                for (long b = ts; b < te; ++b)
                    if (static_cast<int>(obs.sat(a)) == static_cast<int>(mp.sat(b))) {
                        ++npair;
                        pair(a, b);
                    }
            ++i;
            ++j;
            if (i >= obs.nepoch || j >= mp.nepoch) break;
            rs = re;
            re += static_cast<long>(obs.count(i));
            ts = te;
            te += static_cast<long>(mp.count(j));
        }
    }
    return npair;
}

void Announce(bool verbose) {
    if (verbose) std::cerr << "Tarvo" << "::ApplyMultipath(): REMOVING ESTIMATED MULTIPATH FROM TEQC!" << std::endl;
}

// The pair action of the correcting forms: the multipath value (m) is subtracted from each named code
// column whose type the header lists, where the observation is present.
std::function<void(long, long)> CodeCorrection(bool useA, matrix<gnssobs>& colA, bool useB, matrix<gnssobs>& colB,
                                               const matrix<double>& values) {
    return [useA, &colA, useB, &colB, &values](long a, long b) {
        const long double mp = static_cast<long double>(values(b));
        if (useA && !colA(a).IsNull()) colA(a) += -mp;
        if (useB && !colB(a).IsNull()) colB(a) += -mp;
    };
}

}  // namespace

// The fields are taken by the friends themselves; the walk and its pair actions see only references.
void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp1, CompactTEQC& mp2, bool isMP1, bool isMP2,
                    bool verbose) {
    if (!isMP1 && !isMP2) return;
    Announce(verbose);
    const auto store = Seq(data.epoch, data.nepochall, data.nsat, data.sat);
    if (isMP1) {
        if (verbose) std::cerr << "Tarvo" << "::ApplyMultipath():         Multipath on P1/C1 - ";
        const long n = Walk(store, Seq(mp1.eph, mp1.neph, mp1.nsat, mp1.sat), kMatchTol,
                            CodeCorrection(hdr.iC1, data.C1, hdr.iP1, data.P1, mp1.obs));
        if (verbose) std::cerr << n << " common satellites!" << std::endl;
    }
    if (isMP2) {
        if (verbose) std::cerr << "Tarvo" << "::ApplyMultipath():         Multipath on P2 - ";
        const long n = Walk(store, Seq(mp2.eph, mp2.neph, mp2.nsat, mp2.sat), kMatchTol,
                            CodeCorrection(hdr.iP2, data.P2, false, data.P2, mp2.obs));
        if (verbose) std::cerr << n << " common satellites!" << std::endl;
    }
}

void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose) {
    if (!apply) return;
    Announce(verbose);
    if (verbose) std::cerr << "Tarvo" << "::ApplyMultipath():         Multipath on C1 - ";
    const long n = Walk(Seq(data.epoch, data.nepochall, data.nsat, data.sat), Seq(mp.eph, mp.neph, mp.nsat, mp.sat),
                        kMatchTol, CodeCorrection(hdr.iC1, data.C1, hdr.iP1, data.P1, mp.obs));
    if (verbose) std::cerr << n << " common satellites!" << std::endl;
}

void ApplyMultipath(RINEXHeader& /*hdr*/, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose,
                    matrix<long double>& out) {
    out.Resize(data.nsatall, 1, 0.0L);
    if (!apply) return;
    Announce(verbose);
    if (verbose) std::cerr << "Tarvo" << "::ApplyMultipath():         Multipath -> ";
    const matrix<double>& values = mp.obs;
    const long n = Walk(Seq(data.epoch, data.nepochall, data.nsat, data.sat), Seq(mp.eph, mp.neph, mp.nsat, mp.sat),
                        kOutMatchTol, [&out, &values](long a, long b) { out(a) = static_cast<long double>(values(b)); });
    if (verbose) std::cerr << n << " common satellites!" << std::endl;
}
