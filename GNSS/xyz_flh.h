#pragma once
// Conversions between Earth-centred Cartesian and geodetic coordinates on a reference ellipsoid.
#include "GNSS/elipsoid.h"
#include "GNSS/flh.h"
#include "GNSS/flht.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

xyz flh2xyz(const flh& pos, const elipsoid& elps);
xyzt flht2xyzt(const flht& pos, const elipsoid& elps);  // dt copied

// Iterative; the result is filled without the position test. A point on the polar axis has a longitude
// that is not a number.
flh xyz2flh(const xyz& ecef, const elipsoid& elps);
flht xyzt2flht(const xyzt& ecef, const elipsoid& elps);  // dt copied
