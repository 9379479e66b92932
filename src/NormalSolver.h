#pragma once
// Solves the normal equations of the estimation by their structure, at a cost that follows their non-zeros.
//
// Layout of N: the DCBs [0, nDCB), the ambiguities [nDCB, nDCB + nAmb), the ionosphere unknowns in blocks of
// `blockSize` per interval in time order up to `nUnk`, and from `nUnk` on the continuity constraints between
// neighbouring intervals. An observation touches one interval, a constraint two neighbours, and an
// ambiguity the intervals from its arc's first epoch to its last. So the unknowns other than the DCBs are
// ordered in time: each interval's unknowns, the constraints whose first ionosphere column lies in it, then
// the ambiguities whose last ionosphere column lies in it. In that order they form a profile (variable-band)
// matrix: an ionosphere row reaches back to its neighbouring intervals, an ambiguity's row back to its
// arc's first interval, and the factors fill only within the profile. Its width at an epoch is the arcs
// active then plus the intervals' own unknowns.
//
// The profile is factored in place (LDLt). Only the DCBs, which the whole day reaches, form a dense border:
// its Schur complement is built from one profile solve per DCB column and inverted with `inv`. The
// solution follows by two profile solves; the diagonal of the inverse by selected inversion of the profile
// (the inverse on the profile's pattern only, from the last row up) plus the border's share, one profile
// solve per DCB again. No dense rows x border matrix is kept: the memory is that of the profile.
//
// The constraint rows have no diagonal of their own (they are Lagrange conditions). The profile is factored
// with rho * A'A added to its unknowns (A the constraint rows): the solution satisfies A x = 0, so neither
// the solution nor the inverse of the unknowns' block change, while every leading block of the ordered
// profile becomes regular, so no pivoting is needed.
//
// A pivot whose magnitude is below `invns::thres` sets `invns::IsSingular`, as the inverse does.
#include <cstdint>
#include <vector>

#include "matrix/SparseMatrix.h"
#include "matrix/matrix.h"

class NormalSolver {
public:
    // Factors N. False (and invns::IsSingular set) when a pivot fails the threshold test.
    bool Factor(const SparseMatrix& N, long nUnk, long nDCB, long nAmb, int blockSize);
    // x = N^-1 t for the last matrix factored; x has a row for every row of N (constraints included).
    void Solve(const matrix<long double>& t, matrix<long double>& x) const;
    // The diagonal of N^-1 for the unknowns (the first nUnk rows), as a column. It computes the inverse in
    // the factors' place, so it comes after Solve: the next Solve or InverseDiagonal needs a new Factor.
    matrix<long double> InverseDiagonal();

    // Entries of the profile's lower half (diagonal included): its memory.
    long ProfileSize() const { return static_cast<long>(L_.size()); }

private:
    // Profile row p holds the columns first_[p] .. p at start_[p]; the diagonal holds the pivot.
    std::size_t At(long p, long j) const { return static_cast<std::size_t>(start_[static_cast<std::size_t>(p)] + j - first_[static_cast<std::size_t>(p)]); }
    long First(long p) const { return first_[static_cast<std::size_t>(p)]; }
    long double Pivot(long p) const { return L_[At(p, p)]; }
    // y = profile^-1 y for `w` right-hand sides at once; y holds row p's values at p * w .. p * w + w - 1.
    void ProfileSolve(std::vector<long double>& y, long w) const;
    // Y = profile^-1 C V for the columns c0 .. c0 + w - 1 of V (nDCB rows), laid out as in ProfileSolve.
    void BorderSolve(const matrix<long double>& V, long c0, long w, std::vector<long double>& Y) const;

    long n_ = 0;      // rows of N
    long nUnk_ = 0;   // unknowns (rows below the constraints)
    long m_ = 0;      // border unknowns (the DCBs)
    long nP_ = 0;     // rows of the profile (all but the border)
    std::vector<long> order_;        // profile position -> row of N
    std::vector<long> first_;        // first column of each profile row
    std::vector<long> start_;        // offset of each profile row in L_
    std::vector<long double> L_;     // L below the diagonal (unit diagonal implied), D on it
    // Coupling of each profile row to the border: entries cStart_[p] .. cStart_[p + 1] - 1.
    std::vector<long> cStart_;
    std::vector<std::int32_t> cCol_;
    std::vector<long double> cVal_;
    matrix<long double> Qbb_;        // inverse of the border's Schur complement, m_ x m_
};
