#pragma once
#include "matrix/matrix.h"
#include "matrix/sort.h"

// Distinct values of the first NRow() elements of `vec`, ascending, as a column vector.
// An empty `vec` ends the run with the "not set" frame.
template <class T>
const matrix<T> UniqList(matrix<T>& vec) {
    const long n = vec.NRow();
    matrix<T> s = sort(vec);
    long count = 1;
    for (long i = 1; i < n; ++i)
        if (s(i) != s(i - 1)) ++count;
    matrix<T> u;
    u.Resize(count);
    u(0) = s(0);
    long k = 1;
    for (long i = 1; i < n; ++i)
        if (s(i) != s(i - 1)) u(k++) = s(i);
    return u;
}
