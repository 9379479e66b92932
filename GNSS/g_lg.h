#pragma once
// Rotations between the Earth-centred frame and the local north, east, up frame of a geodetic point.
// With sf, cf, sl, cl the sine and cosine of latitude and longitude, R has the rows
//   north (-sf cl, -sf sl, cf), east (-sl, cl, 0), up (cf cl, cf sl, sf).
#include "GNSS/elipsoid.h"
#include "GNSS/flh.h"
#include "GNSS/flht.h"
#include "GNSS/neu.h"
#include "GNSS/neut.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

neu g2lg(const xyz& vec, const flh& tcg);                        // R * vec
neu g2lg(const xyz& vec, const xyz& tc, const elipsoid& elps);  // at xyz2flh(tc)
// Syy = R * S * R' for a 3 by 3 covariance matrix S; Syy is sized 3 by 3 (it may be S itself).
void g2lg(const matrix<long double>& S, const flh& tcg, matrix<long double>& Syy);
void g2lg(const matrix<long double>& S, const flht& tcg, matrix<long double>& Syy);

xyz lg2g(const neu& vec, const flh& tcg);                        // R' * vec
xyz lg2g(const neu& vec, const xyz& tc, const elipsoid& elps);  // at xyz2flh(tc)

// The time-term forms copy dt unchanged.
neut gt2lgt(const xyzt& vec, const flht& tcg);
neut gt2lgt(const xyzt& vec, const flh& tcg);
neut gt2lgt(const xyzt& vec, const xyzt& tc, const elipsoid& elps);
xyzt lgt2gt(const neut& vec, const flht& tcg);
xyzt lgt2gt(const neut& vec, const xyzt& tc, const elipsoid& elps);
