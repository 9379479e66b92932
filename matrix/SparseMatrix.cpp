/*
 * Stores a square matrix as one pair of parallel arrays per row, where cols[k] and values[k]
 * describe the same entry and cols ascends without duplicates. Reads and writes find a column by
 * binary search; reading an absent entry gives 0 and creates nothing, while writing inserts a
 * slot, even for a zero value. Resize must set a size before any element is accessed.
 */
#include "matrix/SparseMatrix.h"

#include <algorithm>
#include <limits>

namespace {

// Position of the first column of the row that is not below j.
std::size_t Find(const std::vector<std::int32_t>& cols, long j) {
    return static_cast<std::size_t>(std::lower_bound(cols.begin(), cols.end(), j,
                                                     [](std::int32_t c, long col) { return c < col; }) -
                                    cols.begin());
}

// Room for one more entry: a quarter more than the row holds, so a long row wastes little.
template <class T>
void MakeRoom(std::vector<T>& v) {
    // Reserving here, before the insert, keeps the vector's own growth rule from applying: a full
    // row of 100 entries gets room for 129.
    if (v.size() == v.capacity()) v.reserve(v.size() + v.size() / 4 + 4);
}

}  // namespace

void SparseMatrix::Resize(long n) {
    if (n < 0) n = 0;
    // Column indices are stored as int32, so a larger n could not be addressed.
    if (n > std::numeric_limits<std::int32_t>::max()) invError("Operator:   Resize\nMatrix memory not available: ", n, n);
    n_ = n;
    rows_.assign(static_cast<std::size_t>(n), {});
}

void SparseMatrix::Check(const char* op, long i, long j) const {
    // Tested first, so that an empty matrix is reported as not set rather than as a bad index.
    if (n_ == 0) invError(op, n_, n_);
    if (i < 0 || i >= n_) Error("Operator:   ()\nRow index not in range: ", i, n_ - 1);
    if (j < 0 || j >= n_) Error("Operator:   ()\nColumn index not in range: ", j, n_ - 1);
}

long double SparseMatrix::operator()(long i, long j) const {
    Check("Operator:   ()\nMatrix is not set: ", i, j);
    const Line& row = rows_[static_cast<std::size_t>(i)];
    const std::size_t k = Find(row.cols, j);
    // Find may return the row's size or the position of a later column; both mean there is no
    // entry.
    return k < row.cols.size() && row.cols[k] == j ? row.values[k] : 0.0L;
}

long double& SparseMatrix::Slot(long i, long j) {
    Check("Operator:   ()\nMatrix is not set: ", i, j);
    Line& row = rows_[static_cast<std::size_t>(i)];
    // Observations come in time order, so most new entries of a row lie behind its last one.
    std::size_t k = row.cols.size();
    // With the last column at or above j, Find stays inside the row, so cols[k] can be read
    // without a bound test.
    if (k > 0 && row.cols.back() >= j) {
        k = Find(row.cols, j);
        if (row.cols[k] == j) return row.values[k];
    }
    MakeRoom(row.cols);
    MakeRoom(row.values);
    row.cols.insert(row.cols.begin() + static_cast<std::ptrdiff_t>(k), static_cast<std::int32_t>(j));
    // The reference holds only until the next insertion into this row or a Resize, so it is for
    // immediate use, as in Set and Add.
    return *row.values.insert(row.values.begin() + static_cast<std::ptrdiff_t>(k), 0.0L);
}

void SparseMatrix::ClearLeading(long n) {
    const long m = std::min(n, n_);
    for (long i = 0; i < m; ++i) {
        Line& row = rows_[static_cast<std::size_t>(i)];
        // Ascending columns let the loop stop at the first one from n on. The slots stay, so
        // NonZeros does not change and refilling the same pattern inserts nothing.
        for (std::size_t k = 0; k < row.cols.size() && row.cols[k] < n; ++k) row.values[k] = 0.0L;
    }
}

SparseMatrix::RowView SparseMatrix::Row(long i) const {
    // Column 0 exists in every non-empty matrix, so this tests the row alone.
    Check("Operator:   Row\nMatrix is not set: ", i, 0);
    const Line& row = rows_[static_cast<std::size_t>(i)];
    // The view points into the row's arrays: an insertion into this row or a Resize invalidates
    // it.
    return {row.cols.data(), row.values.data(), row.cols.size()};
}

long SparseMatrix::NonZeros() const {
    long nz = 0;
    for (const Line& row : rows_) nz += static_cast<long>(row.cols.size());
    return nz;
}

matrix<long double> SparseMatrix::Dense() const {
    matrix<long double> d(n_, n_, 0.0L);
    for (long i = 0; i < n_; ++i) {
        const Line& row = rows_[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < row.cols.size(); ++k) d(i, row.cols[k]) = row.values[k];
    }
    return d;
}
