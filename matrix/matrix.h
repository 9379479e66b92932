#pragma once
// The one container of the program: r rows by c columns, row-major, range-tested element access.
#include <cstdint>
#include <limits>
#include <new>

#include "matrix/MError.h"

template <class T>
class matrix {
public:
    matrix() : r(0), c(0), v(nullptr) {}
    matrix(long row, long col) : r(0), c(0), v(nullptr) { Take(row, col); }
    matrix(long row, long col, T value) : r(0), c(0), v(nullptr) {
        Take(row, col);
        Fill(value);
    }
    matrix(const matrix& mtrx) : r(0), c(0), v(nullptr) {
        Take(mtrx.r, mtrx.c);
        CopyFrom(mtrx);
    }
    matrix(matrix&& mtrx) noexcept : r(mtrx.r), c(mtrx.c), v(mtrx.v) {
        mtrx.r = 0;
        mtrx.c = 0;
        mtrx.v = nullptr;
    }
    ~matrix() {
        r = 0;
        c = 0;
        delete[] v;
        v = nullptr;
    }

    // Discards the contents and takes a fresh block; plain elements start at zero.
    void Resize(long newRows, long newCols) { Take(newRows, newCols); }
    void Resize(long newRows, long newCols, T value) {
        Take(newRows, newCols);
        Fill(value);
    }
    void Resize(long newRows) { Take(newRows, 1); }

    long NRow() const { return r; }
    long NCol() const { return c; }
    long Length() const { return r * c; }

    matrix& operator=(const matrix& rhs) {
        if (this == &rhs) return *this;
        Take(rhs.r, rhs.c);
        CopyFrom(rhs);
        return *this;
    }
    matrix& operator=(matrix&& rhs) noexcept {
        if (this == &rhs) return *this;
        delete[] v;
        r = rhs.r;
        c = rhs.c;
        v = rhs.v;
        rhs.r = 0;
        rhs.c = 0;
        rhs.v = nullptr;
        return *this;
    }

    matrix& operator*=(T value) {
        long n = Blocked();
        for (long k = 0; k < n; ++k) v[k] *= value;
        return *this;
    }
    matrix& operator+=(const matrix& rhs) {
        if (r != rhs.r || c != rhs.c)
            Error("Operator:   +=\nMatrix dims do not agree: ", r, c, rhs.r, rhs.c);
        long n = Blocked();
        for (long k = 0; k < n; ++k) v[k] += rhs.v[k];
        return *this;
    }

    T& operator()(long i, long j) {
        if (c == 0 || r == 0) invError("Operator:   ()\nMatrix is not set: ", r, c);
        if (i < 0 || i >= r) Error("Operator:   ()\nRow index not in range: ", i, r - 1);
        if (j < 0 || j >= c) Error("Operator:   ()\nColumn index not in range: ", j, c - 1);
        return v[i * c + j];
    }
    const T& operator()(long i, long j) const { return const_cast<matrix&>(*this)(i, j); }

    T& operator()(long i) {
        if (c == 0 || r == 0) invError("Operator:   ()\nMatrix is not set: ", r, c);
        // Tested against the block actually held: two negative counts give a positive product but no block.
        if (i < 0 || i >= Blocked()) Error("Operator:   ()\nMatrix index not in range: ", i, r * c - 1);
        return v[i];
    }
    const T& operator()(long i) const { return const_cast<matrix&>(*this)(i); }

    // Untested access to the block for the bulk loops of the algorithms (null when there is none).
    T* data() { return v; }
    const T* data() const { return v; }

private:
    long r;  // number of rows
    long c;  // number of columns
    T* v;    // r*c elements, row-major; null when the matrix holds no block

    // Number of elements in the block (0 when there is none).
    long Blocked() const { return v ? r * c : 0; }

    void Take(long row, long col) {
        delete[] v;
        v = nullptr;
        r = row;
        c = col;
        if (row <= 0 || col <= 0) return;
        // Sizes multiply in 64 bits; a block that cannot be had ends the run with a matrix frame.
        const std::int64_t n = static_cast<std::int64_t>(row) * static_cast<std::int64_t>(col);
        if (n > static_cast<std::int64_t>(std::numeric_limits<long>::max() / static_cast<long>(sizeof(T))))
            invError("Operator:   Resize\nMatrix memory not available: ", row, col);
        v = new (std::nothrow) T[static_cast<std::size_t>(n)]();
        if (!v) invError("Operator:   Resize\nMatrix memory not available: ", row, col);
    }

    void Fill(const T& value) {
        long n = Blocked();
        for (long k = 0; k < n; ++k) v[k] = value;
    }

    void CopyFrom(const matrix& src) {
        long n = Blocked();
        for (long k = 0; k < n; ++k) v[k] = src.v[k];
    }
};
