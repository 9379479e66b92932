#include "src/NormalSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "matrix/inv.h"
#include "matrix/matrixOperators.h"

namespace {

// Weight of the constraint rows added to the ionosphere unknowns; any positive value gives the same
// solution, and one keeps them on the scale of the coefficients (1, the interval length in hours, -1).
const long double kRho = 1.0L;

bool PivotFails(long double d) { return !(std::fabs(d) >= invns::thres); }

// Adds v at column col of a short row of entries.
void AddTo(std::vector<SparseMatrix::Entry>& row, long col, long double v) {
    for (SparseMatrix::Entry& e : row)
        if (e.col == col) {
            e.value += v;
            return;
        }
    row.push_back({col, v});
}

}  // namespace

bool NormalSolver::Factor(const SparseMatrix& N, long nUnk, long nBorder, int blockSize) {
    invns::IsSingular = false;
    n_ = N.NRow();
    nUnk_ = std::min(nUnk, n_);
    m_ = std::max(0L, std::min(nBorder, nUnk_));
    nI_ = n_ - m_;
    order_.clear();
    band_.clear();
    D_.clear();
    X_.clear();
    C_.clear();
    hb_ = 0;

    if (nI_ == 0) {
        // Only the dense border: the Gauss-Jordan inverse of the whole matrix.
        Qbb_.Resize(0, 0);
        if (m_ == 0) return true;
        // the inverse tests no pivot of a one-row matrix: a vanished single diagonal is tested here
        if (m_ == 1 && PivotFails(N(0, 0))) {
            invns::IsSingular = true;
            return false;
        }
        Qbb_ = inv(N.Dense(), -1);
        return !invns::IsSingular;
    }

    // Band order: each interval's unknowns, then the constraints whose first ionosphere column lies in
    // that interval; constraints without an ionosphere column go last.
    const long T = std::max(1, blockSize);
    const long nBlocks = (nUnk_ - m_ + T - 1) / T;
    std::vector<std::vector<long>> consOf(static_cast<std::size_t>(nBlocks + 1));
    for (long r = nUnk_; r < n_; ++r) {
        long first = -1;
        for (const SparseMatrix::Entry& e : N.Row(r))
            if (e.col >= m_ && e.col < nUnk_) {
                first = e.col;
                break;
            }
        consOf[static_cast<std::size_t>(first < 0 ? nBlocks : (first - m_) / T)].push_back(r);
    }
    std::vector<long> pos(static_cast<std::size_t>(n_), -1);  // row of N -> band position
    order_.reserve(static_cast<std::size_t>(nI_));
    for (long k = 0; k <= nBlocks; ++k) {
        for (long u = m_ + k * T; k < nBlocks && u < std::min(m_ + (k + 1) * T, nUnk_); ++u) order_.push_back(u);
        for (long r : consOf[static_cast<std::size_t>(k)]) order_.push_back(r);
    }
    for (long p = 0; p < nI_; ++p) pos[static_cast<std::size_t>(order_[static_cast<std::size_t>(p)])] = p;
    auto P = [&](long i) { return pos[static_cast<std::size_t>(i)]; };

    // Half bandwidth, from the entries and from the products of the constraint rows.
    for (long i = m_; i < n_; ++i)
        for (const SparseMatrix::Entry& e : N.Row(i))
            if (e.col >= m_) hb_ = std::max(hb_, std::labs(P(i) - P(e.col)));
    for (long r = nUnk_; r < n_; ++r) {
        long lo = -1, hi = -1;
        for (const SparseMatrix::Entry& e : N.Row(r))
            if (e.col >= m_ && e.col < nUnk_) {
                lo = lo < 0 ? P(e.col) : std::min(lo, P(e.col));
                hi = std::max(hi, P(e.col));
            }
        if (lo >= 0) hb_ = std::max(hb_, hi - lo);
    }

    // The ionosphere band (lower half), its coupling to the border and the border itself.
    band_.assign(static_cast<std::size_t>(nI_ * (hb_ + 1)), 0.0L);
    C_.assign(static_cast<std::size_t>(nI_), {});
    matrix<long double> S(m_, m_, 0.0L);
    for (long i = 0; i < n_; ++i)
        for (const SparseMatrix::Entry& e : N.Row(i)) {
            if (i >= m_ && e.col >= m_) {
                if (P(e.col) <= P(i)) Lb(P(i), P(i) - P(e.col)) = e.value;
            } else if (i >= m_) {
                C_[static_cast<std::size_t>(P(i))].push_back(e);
            } else if (e.col < m_) {
                S(i, e.col) = e.value;
            }
        }
    // rho * A'A on the unknowns the constraints reach.
    for (long r = nUnk_; r < n_; ++r) {
        const std::vector<SparseMatrix::Entry>& row = N.Row(r);
        for (const SparseMatrix::Entry& a : row) {
            if (a.col >= nUnk_) continue;
            for (const SparseMatrix::Entry& b : row) {
                if (b.col >= nUnk_) continue;
                const long double v = kRho * a.value * b.value;
                if (a.col >= m_ && b.col >= m_) {
                    if (P(b.col) <= P(a.col)) Lb(P(a.col), P(a.col) - P(b.col)) += v;
                } else if (a.col >= m_) {
                    AddTo(C_[static_cast<std::size_t>(P(a.col))], b.col, v);
                } else if (b.col < m_) {
                    S(a.col, b.col) += v;
                }
            }
        }
    }

    // LDLt of the band, row by row; Lb(p, d) becomes L(p, p - d), Lb(p, 0) the pivot D(p).
    D_.assign(static_cast<std::size_t>(nI_), 0.0L);
    std::vector<long double> w(static_cast<std::size_t>(hb_ + 1));  // L(p, k) D(k), by distance
    for (long p = 0; p < nI_; ++p) {
        const long lo = std::max(0L, p - hb_);
        for (long j = lo; j < p; ++j) {
            long double s = Lb(p, p - j);
            for (long k = std::max(lo, j - hb_); k < j; ++k) s -= w[static_cast<std::size_t>(p - k)] * Lb(j, j - k);
            w[static_cast<std::size_t>(p - j)] = s;
            Lb(p, p - j) = s / D_[static_cast<std::size_t>(j)];
        }
        long double d = Lb(p, 0);
        for (long k = lo; k < p; ++k) d -= w[static_cast<std::size_t>(p - k)] * Lb(p, p - k);
        if (PivotFails(d)) {
            invns::IsSingular = true;
            return false;
        }
        D_[static_cast<std::size_t>(p)] = d;
        Lb(p, 0) = d;
    }
    if (m_ == 0) {
        Qbb_.Resize(0, 0);
        return true;
    }

    // X = band^-1 C for all border columns at once (row p of X holds its m_ values).
    X_.assign(static_cast<std::size_t>(nI_ * m_), 0.0L);
    for (long p = 0; p < nI_; ++p)
        for (const SparseMatrix::Entry& e : C_[static_cast<std::size_t>(p)]) X_[static_cast<std::size_t>(p * m_ + e.col)] = e.value;
    auto rowX = [&](long p) { return X_.data() + p * m_; };
    for (long p = 0; p < nI_; ++p) {
        long double* xp = rowX(p);
        for (long k = std::max(0L, p - hb_); k < p; ++k) {
            const long double l = Lb(p, p - k);
            if (l == 0.0L) continue;
            const long double* xk = rowX(k);
            for (long b = 0; b < m_; ++b) xp[b] -= l * xk[b];
        }
    }
    for (long p = 0; p < nI_; ++p) {
        const long double d = D_[static_cast<std::size_t>(p)];
        long double* xp = rowX(p);
        for (long b = 0; b < m_; ++b) xp[b] /= d;
    }
    for (long p = nI_ - 1; p >= 0; --p) {
        long double* xp = rowX(p);
        for (long k = p + 1; k <= std::min(nI_ - 1, p + hb_); ++k) {
            const long double l = Lb(k, k - p);
            if (l == 0.0L) continue;
            const long double* xk = rowX(k);
            for (long b = 0; b < m_; ++b) xp[b] -= l * xk[b];
        }
    }

    // Schur complement of the border: S - C' X.
    long double* Sv = S.data();
    for (long p = 0; p < nI_; ++p) {
        const long double* xp = rowX(p);
        for (const SparseMatrix::Entry& e : C_[static_cast<std::size_t>(p)]) {
            long double* sa = Sv + e.col * m_;
            for (long b = 0; b < m_; ++b) sa[b] -= e.value * xp[b];
        }
    }
    if (m_ == 1) {
        if (PivotFails(S(0, 0))) {
            invns::IsSingular = true;
            return false;
        }
    }
    Qbb_ = inv(S, -1);
    return !invns::IsSingular;
}

void NormalSolver::BandSolve(std::vector<long double>& v) const {
    for (long p = 0; p < nI_; ++p)
        for (long k = std::max(0L, p - hb_); k < p; ++k) v[static_cast<std::size_t>(p)] -= Lb(p, p - k) * v[static_cast<std::size_t>(k)];
    for (long p = 0; p < nI_; ++p) v[static_cast<std::size_t>(p)] /= D_[static_cast<std::size_t>(p)];
    for (long p = nI_ - 1; p >= 0; --p)
        for (long k = p + 1; k <= std::min(nI_ - 1, p + hb_); ++k)
            v[static_cast<std::size_t>(p)] -= Lb(k, k - p) * v[static_cast<std::size_t>(k)];
}

void NormalSolver::Solve(const matrix<long double>& t, matrix<long double>& x) const {
    if (nI_ == 0) {
        if (m_ == 0) {
            x.Resize(0, 0);
            return;
        }
        x = Qbb_ * t;
        return;
    }
    x.Resize(n_, 1, 0.0L);
    std::vector<long double> y(static_cast<std::size_t>(nI_));
    for (long p = 0; p < nI_; ++p) y[static_cast<std::size_t>(p)] = t(order_[static_cast<std::size_t>(p)]);
    BandSolve(y);
    if (m_ > 0) {
        matrix<long double> rb(m_, 1, 0.0L);
        for (long a = 0; a < m_; ++a) rb(a) = t(a);
        for (long p = 0; p < nI_; ++p)
            for (const SparseMatrix::Entry& e : C_[static_cast<std::size_t>(p)]) rb(e.col) -= e.value * y[static_cast<std::size_t>(p)];
        const matrix<long double> xb = Qbb_ * rb;
        for (long a = 0; a < m_; ++a) x(a) = xb(a);
        for (long p = 0; p < nI_; ++p) {
            const long double* xp = X_.data() + p * m_;
            long double s = 0.0L;
            for (long b = 0; b < m_; ++b) s += xp[b] * xb(b);
            y[static_cast<std::size_t>(p)] -= s;
        }
    }
    for (long p = 0; p < nI_; ++p) x(order_[static_cast<std::size_t>(p)]) = y[static_cast<std::size_t>(p)];
}

matrix<long double> NormalSolver::InverseDiagonal() const {
    matrix<long double> q(nUnk_, 1, 0.0L);
    for (long a = 0; a < m_; ++a) q(a) = Qbb_(a, a);
    if (nI_ == 0) return q;

    // Inverse of the band within the band, from the last row up: Z(p, j) for p < j <= p + hb and
    // Z(p, p), where Z = L'^-1 D^-1 L^-1. Zb(j, j - p) holds Z(j, p).
    std::vector<long double> Zb(static_cast<std::size_t>(nI_ * (hb_ + 1)), 0.0L);
    auto Z = [&](long i, long j) -> long double& {
        if (i < j) std::swap(i, j);
        return Zb[static_cast<std::size_t>(i * (hb_ + 1) + (i - j))];
    };
    for (long p = nI_ - 1; p >= 0; --p) {
        const long hi = std::min(nI_ - 1, p + hb_);
        for (long j = hi; j > p; --j) {
            long double s = 0.0L;
            for (long k = p + 1; k <= hi; ++k) s -= Lb(k, k - p) * Z(k, j);
            Z(j, p) = s;
        }
        long double s = 1.0L / D_[static_cast<std::size_t>(p)];
        for (long k = p + 1; k <= hi; ++k) s -= Lb(k, k - p) * Z(k, p);
        Z(p, p) = s;
    }
    // The border adds X Qbb X' to the ionosphere block.
    std::vector<long double> xq(static_cast<std::size_t>(m_));
    const long double* Q = Qbb_.data();
    for (long p = 0; p < nI_; ++p) {
        const long u = order_[static_cast<std::size_t>(p)];
        if (u >= nUnk_) continue;
        long double s = Z(p, p);
        const long double* xp = X_.data() + p * m_;
        std::fill(xq.begin(), xq.end(), 0.0L);
        for (long a = 0; a < m_; ++a) {
            if (xp[a] == 0.0L) continue;
            const long double* qa = Q + a * m_;
            for (long b = 0; b < m_; ++b) xq[static_cast<std::size_t>(b)] += xp[a] * qa[b];
        }
        for (long b = 0; b < m_; ++b) s += xq[static_cast<std::size_t>(b)] * xp[b];
        q(u) = s;
    }
    return q;
}
