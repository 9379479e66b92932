#pragma once
// Direction of a satellite seen from a station: elevation (or zenith angle) and azimuth from north
// through east in [0, 2*pi), radians. The station is converted to geodetic coordinates at every call.
#include "GNSS/elipsoid.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

void SatelliteAzimuthElevation(const xyz& stPoint, const xyzt& satPos, const elipsoid& elps, long double* E,
                               long double* A);
void SatelliteAzimuthZenith(const xyz& stPoint, const xyzt& satPos, const elipsoid& elps, long double* Z,
                            long double* A);
