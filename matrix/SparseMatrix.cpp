/*
 * Stores a square matrix as one column-sorted entry list per row and finds columns by binary
 * search. Reading an absent element leaves the structure alone, while Set and Add go through Slot,
 * which creates it. Check runs before a caller's index reaches rows_ and ends the run on a bad
 * one.
 */
#include "matrix/SparseMatrix.h"

#include <algorithm>

namespace {

// First entry of the row whose column is not below j.
std::vector<SparseMatrix::Entry>::const_iterator Find(const std::vector<SparseMatrix::Entry>& row, long j) {
    return std::lower_bound(row.begin(), row.end(), j,
                            [](const SparseMatrix::Entry& e, long col) { return e.col < col; });
}

}  // namespace

void SparseMatrix::Resize(long n) {
    if (n < 0) n = 0;
    n_ = n;
    rows_.assign(static_cast<std::size_t>(n), {});
}

void SparseMatrix::Check(const char* op, long i, long j) const {
    // Comes first because an empty matrix would otherwise report a range of 0 to -1.
    if (n_ == 0) invError(op, n_, n_);
    if (i < 0 || i >= n_) Error("Operator:   ()\nRow index not in range: ", i, n_ - 1);
    if (j < 0 || j >= n_) Error("Operator:   ()\nColumn index not in range: ", j, n_ - 1);
}

long double SparseMatrix::operator()(long i, long j) const {
    Check("Operator:   ()\nMatrix is not set: ", i, j);
    const std::vector<Entry>& row = rows_[static_cast<std::size_t>(i)];
    auto it = Find(row, j);
    return it != row.end() && it->col == j ? it->value : 0.0L;
}

// The returned reference points into the row's vector, so a later insertion in that row can
// invalidate it; Set and Add use it at once.
long double& SparseMatrix::Slot(long i, long j) {
    Check("Operator:   ()\nMatrix is not set: ", i, j);
    std::vector<Entry>& row = rows_[static_cast<std::size_t>(i)];
    // Observations come in time order, so most new entries of a row lie behind its last one.
    if (row.empty() || row.back().col < j) {
        row.push_back({j, 0.0L});
        return row.back().value;
    }
    // Find yields a const iterator; its offset from the start gives the mutable one that insert
    // and the return need.
    auto it = row.begin() + (Find(row, j) - row.cbegin());
    if (it == row.end() || it->col != j) it = row.insert(it, {j, 0.0L});
    return it->value;
}

void SparseMatrix::ClearLeading(long n) {
    const long m = std::min(n, n_);
    for (long i = 0; i < m; ++i)
        for (Entry& e : rows_[static_cast<std::size_t>(i)]) {
            // Ascending columns allow the early stop: with n = 5, a row holding columns 0, 3 and 7
            // clears 0 and 3 and keeps 7.
            if (e.col >= n) break;
            e.value = 0.0L;
        }
}

const std::vector<SparseMatrix::Entry>& SparseMatrix::Row(long i) const {
    // Column 0 is valid in any non-empty matrix, so only the row is really tested.
    Check("Operator:   Row\nMatrix is not set: ", i, 0);
    return rows_[static_cast<std::size_t>(i)];
}

long SparseMatrix::NonZeros() const {
    long nz = 0;
    for (const auto& row : rows_) nz += static_cast<long>(row.size());
    return nz;
}

matrix<long double> SparseMatrix::Dense() const {
    matrix<long double> d(n_, n_, 0.0L);
    for (long i = 0; i < n_; ++i)
        for (const Entry& e : rows_[static_cast<std::size_t>(i)]) d(i, e.col) = e.value;
    return d;
}
