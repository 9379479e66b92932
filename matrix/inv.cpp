/*
 * Inverts a square matrix by applying to an identity matrix the row operations that reduce a
 * working copy. The forward pass picks pivots and clears below the diagonal, the backward pass
 * clears above it, and dividing by the diagonal finishes the inverse. A pivot below the threshold
 * sets invns::IsSingular and returns a half-transformed matrix, so callers must test the flag
 * before using the result.
 */
#include "matrix/inv.h"

#include <cmath>

#include "matrix/I.h"
#include "matrix/matrixUtil.h"

namespace invns {
long double thres = static_cast<long double>(1e-14);
bool IsSingular = false;
}  // namespace invns

const matrix<long double> inv(const matrix<long double>& M, long dim) {
    const long double thres = invns::thres;
    matrix<long double> temp(M);
    long m = temp.NRow(), n = temp.NCol();
    const long stride = temp.NCol();  // a leading block keeps the row stride of the full matrix
    if (dim >= 0) {
        if (temp.NRow() < dim || temp.NCol() < dim)
            invError("Function:   inv\nDimension of submatrix inproper: ", temp.NRow() - dim, temp.NCol() - dim);
        m = n = dim;
    }
    if (m != n) invError("Function:   inv\nMatrix is not square: ", M.NRow(), M.NCol());
    if (m == 0 && n == 0) invError("Function:   inv\nMatrix is not defined: ", M.NRow(), M.NCol());
    if (n < 0) invError("Function:   inv\nMatrix is not defined: ", M.NRow(), M.NCol());
    long double* t = temp.data();
    // A one-row matrix leaves before IsSingular is reset, so the flag keeps its earlier value;
    // NormalSolver tests such a pivot itself.
    if (n == 1) {
        t[0] = 1.0L / t[0];
        return temp;
    }
    matrix<long double> minv = I(n, 1.0L);
    long double* mi = minv.data();
    invns::IsSingular = false;
    // For the leading 2 by 2 block of a 5 by 5 matrix, row 1 starts at t[5] but at mi[2].
    auto T = [&](long i, long j) -> long double& { return t[i * stride + j]; };
    auto MI = [&](long i, long j) -> long double& { return mi[i * n + j]; };

    for (long k = 0; k < n - 1; ++k) {
        long p = k;
        long double best = std::fabs(T(k, k));
        for (long q = k + 1; q < m; ++q)
            if (std::fabs(T(q, k)) > best) {
                best = std::fabs(T(q, k));
                p = q;
            }
        if (p != k)
            for (long j = 0; j < n; ++j) {
                SWAP(T(k, j), T(p, j));
                SWAP(MI(k, j), MI(p, j));
            }
        if (std::fabs(T(k, k)) < thres) {
            invns::IsSingular = true;
            return minv;
        }
        for (long i = k + 1; i < m; ++i) {
            if (!(std::fabs(T(i, k)) > thres)) continue;
            const long double f = -T(i, k) / T(k, k);
            for (long j = 0; j < n; ++j) {
                T(i, j) += f * T(k, j);
                MI(i, j) += f * MI(k, j);
            }
        }
    }
    // The forward loop ends at row n - 2, so the last pivot needs its own test.
    if (std::fabs(T(n - 1, n - 1)) < thres) {
        invWarning("Function:   inv\nMatrix is SINGULAR: ", T(n - 1, n - 1) / thres, n - 1);
        invns::IsSingular = true;
        return minv;
    }
    // Going upwards from the last row means row k is already cleared right of its diagonal, so
    // adding it does not refill columns cleared before.
    for (long k = n - 1; k >= 1; --k)
        for (long i = k - 1; i >= 0; --i) {
            if (!(std::fabs(T(i, k)) > thres)) continue;
            const long double f = -T(i, k) / T(k, k);
            for (long j = 0; j < n; ++j) {
                T(i, j) += f * T(k, j);
                MI(i, j) += f * MI(k, j);
            }
        }
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j) MI(i, j) /= T(i, i);
    return minv;
}
