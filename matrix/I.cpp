/*
 * Builds a scaled identity matrix by writing the diagonal over zeros.
 */
#include "matrix/I.h"

matrix<long double> I(long n, long double value) {
    matrix<long double> m(n, n, 0.0L);
    long double* e = m.data();
    if (e)
        for (long k = 0; k < n; ++k) e[k * n + k] = value;
    return m;
}
