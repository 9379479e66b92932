#pragma once
// Solves the normal equations of the estimation by their structure. The unknowns below `nBorder` (the
// DCBs and the ambiguities) form a dense border; the ionosphere unknowns from `nBorder` to `nUnk` come in
// blocks of `blockSize` per interval, in time order, and the rows from `nUnk` on are the continuity
// constraints between neighbouring intervals. An observation touches one interval, a constraint two
// neighbours, so with each constraint placed behind the interval of its first ionosphere column the
// ionosphere part is a narrow band. That band is factored (LDLt), the border is reduced to its dense Schur
// complement and solved with `inv`, and the ionosphere follows by back substitution: the same solution and
// the same diagonal of the inverse as the Gauss-Jordan inverse of the whole matrix, at a cost linear in
// the number of intervals.
//
// The constraint rows have no diagonal of their own (they are Lagrange conditions). The ionosphere part is
// factored with rho * A'A added to its unknowns (A the constraint rows): the solution satisfies A x = 0,
// so neither the solution nor the inverse of the unknowns' block change, while every leading block of the
// ordered band becomes regular, so no pivoting is needed.
//
// A pivot whose magnitude is below `invns::thres` sets `invns::IsSingular`, as the inverse does.
#include <vector>

#include "matrix/SparseMatrix.h"
#include "matrix/matrix.h"

class NormalSolver {
public:
    // Factors N. False (and invns::IsSingular set) when a pivot fails the threshold test.
    bool Factor(const SparseMatrix& N, long nUnk, long nBorder, int blockSize);
    // x = N^-1 t for the last matrix factored; x has a row for every row of N (constraints included).
    void Solve(const matrix<long double>& t, matrix<long double>& x) const;
    // The diagonal of N^-1 for the unknowns (the first nUnk rows), as a column.
    matrix<long double> InverseDiagonal() const;

private:
    // Ionosphere band, in band order: L below the diagonal (unit diagonal implied) and D.
    long double& Lb(long p, long d) { return band_[static_cast<std::size_t>(p * (hb_ + 1) + d)]; }
    long double Lb(long p, long d) const { return band_[static_cast<std::size_t>(p * (hb_ + 1) + d)]; }
    void BandSolve(std::vector<long double>& v) const;  // v = band^-1 v, in band order

    long n_ = 0;      // rows of N
    long nUnk_ = 0;   // unknowns (rows below the constraints)
    long m_ = 0;      // border unknowns
    long nI_ = 0;     // rows of the ionosphere part (unknowns and constraints)
    long hb_ = 0;     // half bandwidth of the ionosphere part
    std::vector<long> order_;         // band position -> row of N
    std::vector<long double> band_;   // nI_ x (hb_ + 1)
    std::vector<long double> D_;      // pivots
    std::vector<long double> X_;      // band^-1 * coupling, nI_ x m_ (row by row)
    std::vector<std::vector<SparseMatrix::Entry>> C_;  // coupling of each band row to the border columns
    matrix<long double> Qbb_;         // inverse of the border's Schur complement, m_ x m_
};
