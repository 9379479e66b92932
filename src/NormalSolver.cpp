#include "src/NormalSolver.h"

#include <algorithm>
#include <cmath>

#include "matrix/inv.h"
#include "matrix/matrixOperators.h"

namespace {

// Weight of the constraint rows added to the ionosphere unknowns; any positive value gives the same
// solution, and one keeps them on the scale of the coefficients (1, the interval length in hours, -1).
const long double kRho = 1.0L;

// Right-hand sides of the border solved at once: fewer passes over the factors, little memory.
const long kBorderBlock = 8;

bool PivotFails(long double d) { return !(std::fabs(d) >= invns::thres); }

}  // namespace

bool NormalSolver::Factor(const SparseMatrix& N, long nUnk, long nDCB, long nAmb, int blockSize) {
    invns::IsSingular = false;
    n_ = N.NRow();
    nUnk_ = std::min(nUnk, n_);
    m_ = std::max(0L, std::min(nDCB, nUnk_));
    nP_ = n_ - m_;
    order_.clear();
    first_.clear();
    start_.clear();
    L_.clear();
    cStart_.clear();
    cCol_.clear();
    cVal_.clear();
    Qbb_.Resize(0, 0);

    if (nP_ == 0) {
        // Only the dense border: the Gauss-Jordan inverse of the whole matrix.
        if (m_ == 0) return true;
        // the inverse tests no pivot of a one-row matrix: a vanished single diagonal is tested here
        if (m_ == 1 && PivotFails(N(0, 0))) {
            invns::IsSingular = true;
            return false;
        }
        Qbb_ = inv(N.Dense(), -1);
        return !invns::IsSingular;
    }

    // Profile order. Each interval's unknowns, the constraints whose first ionosphere column lies in it and
    // the ambiguities whose last one does; ambiguities without an ionosphere column go first, constraints
    // without one last.
    const long ionFirst = std::min(nUnk_, m_ + std::max(0L, nAmb));
    const long T = std::max(1, blockSize);
    const long nBlocks = (nUnk_ - ionFirst + T - 1) / T;
    auto blockOf = [&](long col) { return col >= ionFirst && col < nUnk_ ? (col - ionFirst) / T : -1L; };
    std::vector<std::vector<long>> consOf(static_cast<std::size_t>(nBlocks + 1)), ambOf(static_cast<std::size_t>(nBlocks));
    std::vector<long> ambFront;
    for (long a = m_; a < ionFirst; ++a) {
        long last = -1;
        for (const SparseMatrix::Entry& e : N.Row(a)) last = std::max(last, blockOf(e.col));
        (last < 0 ? ambFront : ambOf[static_cast<std::size_t>(last)]).push_back(a);
    }
    for (long r = nUnk_; r < n_; ++r) {
        long first = -1;
        for (const SparseMatrix::Entry& e : N.Row(r))
            if ((first = blockOf(e.col)) >= 0) break;
        consOf[static_cast<std::size_t>(first < 0 ? nBlocks : first)].push_back(r);
    }
    order_.reserve(static_cast<std::size_t>(nP_));
    order_.insert(order_.end(), ambFront.begin(), ambFront.end());
    for (long k = 0; k <= nBlocks; ++k) {
        for (long u = ionFirst + k * T; k < nBlocks && u < std::min(ionFirst + (k + 1) * T, nUnk_); ++u) order_.push_back(u);
        for (long r : consOf[static_cast<std::size_t>(k)]) order_.push_back(r);
        if (k < nBlocks)
            for (long a : ambOf[static_cast<std::size_t>(k)]) order_.push_back(a);
    }
    std::vector<long> pos(static_cast<std::size_t>(n_), -1);  // row of N -> profile position
    for (long p = 0; p < nP_; ++p) pos[static_cast<std::size_t>(order_[static_cast<std::size_t>(p)])] = p;
    auto P = [&](long i) { return pos[static_cast<std::size_t>(i)]; };
    auto inProfile = [&](long i) { return i >= m_; };

    // The profile, from the entries and the products of the constraint rows; the coupling to the border
    // is counted on the way.
    first_.resize(static_cast<std::size_t>(nP_));
    for (long p = 0; p < nP_; ++p) first_[static_cast<std::size_t>(p)] = p;
    auto reach = [&](long pi, long pj) {
        long& f = first_[static_cast<std::size_t>(std::max(pi, pj))];
        f = std::min(f, std::min(pi, pj));
    };
    cStart_.assign(static_cast<std::size_t>(nP_ + 1), 0);
    for (long i = m_; i < n_; ++i)
        for (const SparseMatrix::Entry& e : N.Row(i)) {
            if (inProfile(e.col))
                reach(P(i), P(e.col));
            else
                ++cStart_[static_cast<std::size_t>(P(i) + 1)];
        }
    // rho * A'A on the unknowns the constraints reach
    auto eachConstraintPair = [&](auto&& f) {
        for (long r = nUnk_; r < n_; ++r) {
            const SparseMatrix::RowView row = N.Row(r);
            for (const SparseMatrix::Entry& a : row) {
                if (a.col >= nUnk_) continue;
                for (const SparseMatrix::Entry& b : row)
                    if (b.col < nUnk_) f(a.col, b.col, kRho * a.value * b.value);
            }
        }
    };
    eachConstraintPair([&](long a, long b, long double) {
        if (inProfile(a) && inProfile(b))
            reach(P(a), P(b));
        else if (inProfile(a))
            ++cStart_[static_cast<std::size_t>(P(a) + 1)];
    });
    for (long p = 0; p < nP_; ++p) cStart_[static_cast<std::size_t>(p + 1)] += cStart_[static_cast<std::size_t>(p)];
    start_.resize(static_cast<std::size_t>(nP_));
    long size = 0;
    for (long p = 0; p < nP_; ++p) {
        start_[static_cast<std::size_t>(p)] = size;
        size += p - First(p) + 1;
    }

    // Values of the profile's lower half, of the coupling and of the border.
    L_.assign(static_cast<std::size_t>(size), 0.0L);
    const long nC = cStart_.back();
    cCol_.resize(static_cast<std::size_t>(nC));
    cVal_.resize(static_cast<std::size_t>(nC));
    std::vector<long> cNext(cStart_.begin(), cStart_.end() - 1);
    auto couple = [&](long p, long col, long double v) {
        const std::size_t k = static_cast<std::size_t>(cNext[static_cast<std::size_t>(p)]++);
        cCol_[k] = static_cast<std::int32_t>(col);
        cVal_[k] = v;
    };
    matrix<long double> S(m_, m_, 0.0L);
    for (long i = 0; i < n_; ++i)
        for (const SparseMatrix::Entry& e : N.Row(i)) {
            if (inProfile(i) && inProfile(e.col)) {
                if (P(e.col) <= P(i)) L_[At(P(i), P(e.col))] = e.value;
            } else if (inProfile(i)) {
                couple(P(i), e.col, e.value);
            } else if (!inProfile(e.col)) {
                S(i, e.col) = e.value;
            }
        }
    eachConstraintPair([&](long a, long b, long double v) {
        if (inProfile(a) && inProfile(b)) {
            if (P(b) <= P(a)) L_[At(P(a), P(b))] += v;
        } else if (inProfile(a)) {
            couple(P(a), b, v);
        } else if (!inProfile(b)) {
            S(a, b) += v;
        }
    });

    // LDLt of the profile, row by row: row p's L(p, j) from the rows j of its profile.
    std::vector<long double> w;  // L(p, k) D(k)
    for (long p = 0; p < nP_; ++p) {
        const long f = First(p);
        long double* row = &L_[At(p, f)];
        w.resize(static_cast<std::size_t>(p - f));
        for (long j = f; j < p; ++j) {
            const long k0 = std::max(f, First(j));
            const long double* rj = &L_[At(j, k0)];
            long double s = row[j - f];
            for (long k = k0; k < j; ++k) s -= w[static_cast<std::size_t>(k - f)] * rj[k - k0];
            w[static_cast<std::size_t>(j - f)] = s;
            row[j - f] = s / Pivot(j);
        }
        long double d = row[p - f];
        for (long k = f; k < p; ++k) d -= w[static_cast<std::size_t>(k - f)] * row[k - f];
        if (PivotFails(d)) {
            invns::IsSingular = true;
            return false;
        }
        row[p - f] = d;
    }
    if (m_ == 0) return true;

    // Schur complement of the border, S - C' profile^-1 C, a block of its columns at a time.
    std::vector<long double> Y;
    for (long c0 = 0; c0 < m_; c0 += kBorderBlock) {
        const long wb = std::min(kBorderBlock, m_ - c0);
        BorderSolve(matrix<long double>(), c0, wb, Y);
        for (long p = 0; p < nP_; ++p) {
            const long double* yp = &Y[static_cast<std::size_t>(p * wb)];
            for (long k = cStart_[static_cast<std::size_t>(p)]; k < cStart_[static_cast<std::size_t>(p + 1)]; ++k) {
                const long double v = cVal_[static_cast<std::size_t>(k)];
                const long b = cCol_[static_cast<std::size_t>(k)];
                for (long c = 0; c < wb; ++c) S(b, c0 + c) -= v * yp[c];
            }
        }
    }
    if (m_ == 1 && PivotFails(S(0, 0))) {
        invns::IsSingular = true;
        return false;
    }
    Qbb_ = inv(S, -1);
    return !invns::IsSingular;
}

void NormalSolver::ProfileSolve(std::vector<long double>& y, long w) const {
    // the leading rows without a value stay zero through the forward pass
    long from = 0;
    while (from < nP_ && std::all_of(&y[static_cast<std::size_t>(from * w)], &y[static_cast<std::size_t>(from * w)] + w,
                                     [](long double v) { return v == 0.0L; }))
        ++from;
    for (long p = from; p < nP_; ++p) {
        const long f = First(p);
        const long double* row = &L_[At(p, f)];
        long double* yp = &y[static_cast<std::size_t>(p * w)];
        for (long k = std::max(f, from); k < p; ++k) {
            const long double l = row[k - f];
            if (l == 0.0L) continue;
            const long double* yk = &y[static_cast<std::size_t>(k * w)];
            for (long c = 0; c < w; ++c) yp[c] -= l * yk[c];
        }
    }
    for (long p = from; p < nP_; ++p) {
        const long double d = Pivot(p);
        for (long c = 0; c < w; ++c) y[static_cast<std::size_t>(p * w + c)] /= d;
    }
    for (long p = nP_ - 1; p >= 0; --p) {
        const long f = First(p);
        const long double* row = &L_[At(p, f)];
        const long double* yp = &y[static_cast<std::size_t>(p * w)];
        for (long k = f; k < p; ++k) {
            const long double l = row[k - f];
            if (l == 0.0L) continue;
            long double* yk = &y[static_cast<std::size_t>(k * w)];
            for (long c = 0; c < w; ++c) yk[c] -= l * yp[c];
        }
    }
}

void NormalSolver::BorderSolve(const matrix<long double>& V, long c0, long w, std::vector<long double>& Y) const {
    // V without rows stands for the identity
    const bool identity = V.NRow() == 0;
    Y.assign(static_cast<std::size_t>(nP_ * w), 0.0L);
    for (long p = 0; p < nP_; ++p) {
        long double* yp = &Y[static_cast<std::size_t>(p * w)];
        for (long k = cStart_[static_cast<std::size_t>(p)]; k < cStart_[static_cast<std::size_t>(p + 1)]; ++k) {
            const long double v = cVal_[static_cast<std::size_t>(k)];
            const long b = cCol_[static_cast<std::size_t>(k)];
            if (identity) {
                if (b >= c0 && b < c0 + w) yp[b - c0] += v;
            } else {
                for (long c = 0; c < w; ++c) yp[c] += v * V(b, c0 + c);
            }
        }
    }
    ProfileSolve(Y, w);
}

void NormalSolver::Solve(const matrix<long double>& t, matrix<long double>& x) const {
    if (nP_ == 0) {
        if (m_ == 0) {
            x.Resize(0, 0);
            return;
        }
        x = Qbb_ * t;
        return;
    }
    x.Resize(n_, 1, 0.0L);
    std::vector<long double> y(static_cast<std::size_t>(nP_));
    for (long p = 0; p < nP_; ++p) y[static_cast<std::size_t>(p)] = t(order_[static_cast<std::size_t>(p)]);
    if (m_ > 0) {
        // the border from its reduced right-hand side, then the profile with the border's share removed
        std::vector<long double> z = y;
        ProfileSolve(z, 1);
        matrix<long double> rb(m_, 1, 0.0L);
        for (long a = 0; a < m_; ++a) rb(a) = t(a);
        for (long p = 0; p < nP_; ++p)
            for (long k = cStart_[static_cast<std::size_t>(p)]; k < cStart_[static_cast<std::size_t>(p + 1)]; ++k)
                rb(cCol_[static_cast<std::size_t>(k)]) -= cVal_[static_cast<std::size_t>(k)] * z[static_cast<std::size_t>(p)];
        const matrix<long double> xb = Qbb_ * rb;
        for (long a = 0; a < m_; ++a) x(a) = xb(a);
        for (long p = 0; p < nP_; ++p)
            for (long k = cStart_[static_cast<std::size_t>(p)]; k < cStart_[static_cast<std::size_t>(p + 1)]; ++k)
                y[static_cast<std::size_t>(p)] -= cVal_[static_cast<std::size_t>(k)] * xb(cCol_[static_cast<std::size_t>(k)]);
    }
    ProfileSolve(y, 1);
    for (long p = 0; p < nP_; ++p) x(order_[static_cast<std::size_t>(p)]) = y[static_cast<std::size_t>(p)];
}

matrix<long double> NormalSolver::InverseDiagonal() {
    matrix<long double> q(nUnk_, 1, 0.0L);
    for (long a = 0; a < m_; ++a) q(a) = Qbb_(a, a);
    if (nP_ == 0) return q;
    std::vector<long double> d(static_cast<std::size_t>(nP_), 0.0L);

    // The border adds X Qbb X' (X = profile^-1 C). With Qbb = U E U' (U unit lower) that is the sum over
    // the columns c of E(c) (X U e_c)^2, one profile solve per column; should Qbb not factor with positive
    // pivots, X e_c times X Qbb e_c, two solves per column.
    if (m_ > 0) {
        matrix<long double> U(m_, m_, 0.0L);
        std::vector<long double> E(static_cast<std::size_t>(m_));
        bool positive = true;
        for (long j = 0; j < m_ && positive; ++j) {
            long double e = Qbb_(j, j);
            for (long k = 0; k < j; ++k) e -= U(j, k) * U(j, k) * E[static_cast<std::size_t>(k)];
            positive = e > 0.0L;
            E[static_cast<std::size_t>(j)] = e;
            U(j, j) = 1.0L;
            for (long i = j + 1; i < m_ && positive; ++i) {
                long double s = 0.5L * (Qbb_(i, j) + Qbb_(j, i));
                for (long k = 0; k < j; ++k) s -= U(i, k) * U(j, k) * E[static_cast<std::size_t>(k)];
                U(i, j) = s / e;
            }
        }
        std::vector<long double> Y, Y2;
        for (long c0 = 0; c0 < m_; c0 += kBorderBlock) {
            const long wb = std::min(kBorderBlock, m_ - c0);
            BorderSolve(positive ? U : matrix<long double>(), c0, wb, Y);
            if (!positive) BorderSolve(Qbb_, c0, wb, Y2);
            for (long p = 0; p < nP_; ++p)
                for (long c = 0; c < wb; ++c) {
                    const long double y = Y[static_cast<std::size_t>(p * wb + c)];
                    d[static_cast<std::size_t>(p)] +=
                        positive ? E[static_cast<std::size_t>(c0 + c)] * y * y : y * Y2[static_cast<std::size_t>(p * wb + c)];
                }
        }
    }

    // Selected inversion, in place of the factors: Z = L'^-1 D^-1 L^-1 on the profile's pattern, a column
    // at a time from the last. Column p of L reaches the rows `act` (those after p whose profile covers p);
    // Z(i, p) for them needs only Z(i, k) with i and k among them, which the profile holds and which
    // already replace L there. Column p of L is kept aside before Z overwrites it.
    std::vector<long double>& Z = L_;
    auto Zat = [&](long i, long k) { return Z[i >= k ? At(i, k) : At(k, i)]; };
    std::vector<long> act;
    std::vector<long double> lc, zc;
    for (long p = nP_ - 1; p >= 0; --p) {
        act.erase(std::remove_if(act.begin(), act.end(), [&](long i) { return First(i) > p; }), act.end());
        if (p + 1 < nP_ && First(p + 1) <= p) act.push_back(p + 1);
        const std::size_t na = act.size();
        lc.resize(na);
        zc.resize(na);
        for (std::size_t k = 0; k < na; ++k) lc[k] = L_[At(act[k], p)];
        long double zpp = 1.0L / Pivot(p);
        for (std::size_t i = 0; i < na; ++i) {
            long double s = 0.0L;
            for (std::size_t k = 0; k < na; ++k) s -= Zat(act[i], act[k]) * lc[k];
            zc[i] = s;
            zpp -= lc[i] * s;
        }
        for (std::size_t i = 0; i < na; ++i) Z[At(act[i], p)] = zc[i];
        Z[At(p, p)] = zpp;
        d[static_cast<std::size_t>(p)] += zpp;
    }

    for (long p = 0; p < nP_; ++p) {
        const long u = order_[static_cast<std::size_t>(p)];
        if (u < nUnk_) q(u) = d[static_cast<std::size_t>(p)];
    }
    return q;
}
