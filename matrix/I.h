#pragma once
#include "matrix/matrix.h"

// n by n matrix with `value` on the diagonal and 0 elsewhere.
matrix<long double> I(long n, long double value);
