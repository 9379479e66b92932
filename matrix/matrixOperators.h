#pragma once
#include "matrix/matrix.h"

// Matrix product A.r by B.c in long double; mismatched dimensions end the run.
matrix<long double> operator*(const matrix<long double>& A, const matrix<long double>& B);
