#include "GNSS/SatAzimuthZenit.h"

#include <cmath>

#include "GNSS/Azimut.h"
#include "GNSS/g_lg.h"

namespace {

// Elevation and azimuth of the line of sight; a satellite at the station gives values that are not numbers.
void LocalDirection(const xyz& stPoint, const xyzt& satPos, const elipsoid& elps, long double& elev,
                    long double& azim) {
    xyz vec = satPos - stPoint;  // the satellite clock term is not used
    vec /= vec.GetLength();
    const neu veclg = g2lg(vec, stPoint, elps);
    elev = std::asin(veclg.GetU() / veclg.GetLength());
    azim = Azimuth(0, 0, veclg.GetE(), veclg.GetN());
}

}  // namespace

void SatelliteAzimuthElevation(const xyz& stPoint, const xyzt& satPos, const elipsoid& elps, long double* E,
                               long double* A) {
    LocalDirection(stPoint, satPos, elps, *E, *A);
}

void SatelliteAzimuthZenith(const xyz& stPoint, const xyzt& satPos, const elipsoid& elps, long double* Z,
                            long double* A) {
    const long double halfPi = static_cast<long double>(1.5707963267948966);
    long double elev;
    LocalDirection(stPoint, satPos, elps, elev, *A);
    *Z = halfPi - elev;
}
