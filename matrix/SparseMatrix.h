#pragma once
// A square matrix of long double held by its entries only, row by row with the columns in ascending
// order: the normal matrices of the estimation, where an observation touches a handful of unknowns, cost
// memory in proportion to what the observations reach. A row keeps its columns and its values in two
// arrays (20 bytes an entry rather than the 32 of a column and a value side by side), and grows by a
// quarter at a time. An entry keeps its slot once it has been written, also when its value returns to
// zero. Element access is range-tested like `matrix`: a bad index ends the run with the matrix frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "matrix/matrix.h"

class SparseMatrix {
public:
    struct Entry {
        long col;
        long double value;
    };

    // The entries of one row, read in column order; converts to a vector of them where a copy is needed.
    class RowView {
    public:
        class Iterator {
        public:
            Iterator(const std::int32_t* c, const long double* v) : c_(c), v_(v) {}
            Entry operator*() const { return {*c_, *v_}; }
            Iterator& operator++() {
                ++c_;
                ++v_;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return c_ != o.c_; }
            bool operator==(const Iterator& o) const { return c_ == o.c_; }

        private:
            const std::int32_t* c_;
            const long double* v_;
        };
        RowView(const std::int32_t* c, const long double* v, std::size_t n) : c_(c), v_(v), n_(n) {}
        Iterator begin() const { return {c_, v_}; }
        Iterator end() const { return {c_ + n_, v_ + n_}; }
        std::size_t size() const { return n_; }
        bool empty() const { return n_ == 0; }
        Entry operator[](std::size_t k) const { return {c_[k], v_[k]}; }
        operator std::vector<Entry>() const {
            std::vector<Entry> row;
            row.reserve(n_);
            for (std::size_t k = 0; k < n_; ++k) row.push_back({c_[k], v_[k]});
            return row;
        }

    private:
        const std::int32_t* c_;
        const long double* v_;
        std::size_t n_;
    };

    SparseMatrix() = default;
    explicit SparseMatrix(long n) { Resize(n); }

    // n by n without any entry; n below 2^31.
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
    RowView Row(long i) const;
    long NonZeros() const;

    // The same matrix held densely (for small systems and for checks).
    matrix<long double> Dense() const;

private:
    struct Line {
        std::vector<std::int32_t> cols;
        std::vector<long double> values;
    };
    long double& Slot(long i, long j);
    void Check(const char* op, long i, long j) const;

    long n_ = 0;
    std::vector<Line> rows_;
};
