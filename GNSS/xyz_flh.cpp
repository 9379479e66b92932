#include "GNSS/xyz_flh.h"

#include <cmath>

#include "funkcije/PolmeriUkrivljenosti.h"

namespace {

// Rounds of the latitude iteration at most. Stations and satellites converge in a few; a point within tens
// of kilometres of the Earth's centre (a corrupt a-priori position) would otherwise never stop.
const int kMaxRounds = 100;

xyz GeodeticToCartesian(long double fi, long double la, long double hh, const elipsoid& elps) {
    const long double a = elps.GetA();
    const long double e = elps.GetE();
    const long double N = PolmerN(fi, a, e);
    return xyz((N + hh) * std::cos(fi) * std::cos(la), (N + hh) * std::cos(fi) * std::sin(la),
               ((1 - e * e) * N + hh) * std::sin(fi));
}

void CartesianToGeodetic(long double X, long double Y, long double Z, const elipsoid& elps, long double& fi,
                         long double& la, long double& hh) {
    const long double pi = static_cast<long double>(3.141592653589793);
    const long double a = elps.GetA();
    const long double e = elps.GetE();

    // X = 0 gives +-pi/2 through the infinite quotient; X < 0 with Y = 0 gives -pi.
    la = std::atan(Y / X);
    if (X < 0) {
        if (Y > 0)
            la += pi;
        else
            la -= pi;
    }

    const long double p = std::sqrt(X * X + Y * Y);
    long double eps = 1;
    long double fi0 = std::atan(Z / ((1 - e) * p * (1 + e)));
    long double N0 = PolmerN(fi0, a, e);
    hh = p / std::cos(fi0) - N0;
    fi = fi0;
    // The height kept is the one computed from the latitude before the last update; a change that is not
    // a number ends the loop.
    for (int round = 0; eps > 1e-14 && round < kMaxRounds; ++round) {
        N0 = PolmerN(fi0, a, e);
        const long double h1 = p / std::cos(fi0) - N0;
        fi = std::atan(Z / (p * (1 - e * e * N0 / (N0 + h1))));
        eps = std::fabs(fi - fi0);
        fi0 = fi;
        hh = h1;
    }
}

}  // namespace

xyz flh2xyz(const flh& pos, const elipsoid& elps) {
    return GeodeticToCartesian(pos.f, pos.l, pos.h, elps);
}

xyzt flht2xyzt(const flht& pos, const elipsoid& elps) {
    const xyz r = GeodeticToCartesian(pos.GetF(), pos.GetL(), pos.GetH(), elps);
    return xyzt(r.GetX(), r.GetY(), r.GetZ(), pos.GetT());
}

flh xyz2flh(const xyz& ecef, const elipsoid& elps) {
    long double fi, la, hh;
    CartesianToGeodetic(ecef.GetX(), ecef.GetY(), ecef.GetZ(), elps, fi, la, hh);
    // Built without the position test; assigning the result to a position tests it there.
    return flh(fi, la, hh, flh::Untested{});
}

flht xyzt2flht(const xyzt& ecef, const elipsoid& elps) {
    long double fi, la, hh;
    CartesianToGeodetic(ecef.GetX(), ecef.GetY(), ecef.GetZ(), elps, fi, la, hh);
    return flht(fi, la, hh, ecef.GetT(), flht::Untested{});
}
