/*
 * Multiplies two dense matrices with a plain triple loop over their raw blocks; the single
 * dimension test replaces range tests on each element.
 */
#include "matrix/matrixOperators.h"

matrix<long double> operator*(const matrix<long double>& A, const matrix<long double>& B) {
    matrix<long double> C(A.NRow(), B.NCol());
    if (A.NCol() != B.NRow())
        Error("Function:   matrix operator *\nMatrix dimensions do not fit!", A.NRow(), A.NCol(), B.NRow(),
              B.NCol());
    const long n = A.NRow(), m = B.NCol(), q = A.NCol();
    const long double* a = A.data();
    const long double* b = B.data();
    long double* res = C.data();
    // Without a block the product has no elements, for instance when A has no rows.
    if (!res) return C;
    for (long i = 0; i < n; ++i)
        for (long j = 0; j < m; ++j) {
            long double s = 0;
            for (long k = 0; k < q; ++k) s += a[i * q + k] * b[k * m + j];
            res[i * m + j] = s;
        }
    return C;
}
