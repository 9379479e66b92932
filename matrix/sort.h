#pragma once
#include "matrix/matrix.h"
#include "matrix/matrixUtil.h"

namespace sortns {
extern unsigned short sort;  // 0 ascending, otherwise descending
}

// Copy of `vec` whose first NRow() elements are bubble-sorted as sortns::sort says.
template <class T>
const matrix<T> sort(matrix<T>& vec) {
    matrix<T> s(vec);
    long m = s.NRow();
    T* e = s.data();
    if (!e) return s;
    bool swapped = true;
    while (swapped && m > 1) {
        swapped = false;
        for (long k = 0; k + 1 < m; ++k) {
            const bool out = sortns::sort == 0 ? e[k] > e[k + 1] : e[k] < e[k + 1];
            if (out) {
                SWAP(e[k], e[k + 1]);
                swapped = true;
            }
        }
        --m;
    }
    return s;
}
