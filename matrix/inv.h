#pragma once
#include "matrix/matrix.h"

namespace invns {
extern long double thres;  // pivot and elimination threshold (absolute)
extern bool IsSingular;    // outcome of the last inversion of two or more rows
}  // namespace invns

// Gauss-Jordan inverse with row pivoting; dim = -1 inverts the whole matrix, dim >= 0 its leading block.
const matrix<long double> inv(const matrix<long double>& M, long dim = -1);
