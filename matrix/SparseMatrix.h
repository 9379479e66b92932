#pragma once
// A square matrix of long double held by its entries only, row by row with the columns in ascending
// order: the normal matrices of the estimation, where an observation touches a handful of unknowns, cost
// memory in proportion to what the observations reach. An entry keeps its slot once it has been written,
// also when its value returns to zero. Element access is range-tested like `matrix`: a bad index ends the
// run with the matrix frame.
#include <utility>
#include <vector>

#include "matrix/matrix.h"

class SparseMatrix {
public:
    struct Entry {
        long col;
        long double value;
    };

    SparseMatrix() = default;
    explicit SparseMatrix(long n) { Resize(n); }

    // n by n without any entry.
    void Resize(long n);
    long NRow() const { return n_; }
    long NCol() const { return n_; }

    // The value at (i, j); 0 where there is no entry.
    long double operator()(long i, long j) const;
    void Set(long i, long j, long double value) { Slot(i, j) = value; }
    void Add(long i, long j, long double value) { Slot(i, j) += value; }

    // Sets every entry of the leading n rows and columns to 0 (the rows and columns from n on stay).
    void ClearLeading(long n);

    // Entries of row i, columns ascending.
    const std::vector<Entry>& Row(long i) const;
    long NonZeros() const;

    // The same matrix held densely (for small systems and for checks).
    matrix<long double> Dense() const;

private:
    long double& Slot(long i, long j);
    void Check(const char* op, long i, long j) const;

    long n_ = 0;
    std::vector<std::vector<Entry>> rows_;
};
