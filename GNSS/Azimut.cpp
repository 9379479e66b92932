#include "GNSS/Azimut.h"

#include <cmath>
#include <limits>

long double Azimuth(long double x1, long double y1, long double x2, long double y2) {
    // pi and its multiples as the double values, widened.
    const long double pi = static_cast<long double>(3.141592653589793);
    const long double pi2 = static_cast<long double>(1.5707963267948966);
    const long double pi32 = static_cast<long double>(4.71238898038469);
    const long double twopi = static_cast<long double>(6.283185307179586);

    long double dx = x2 - x1;
    long double dy = y2 - y1;
    // Absolute tolerance, whatever the scale of the inputs.
    if (std::fabs(dx) < 1e-14) dx = 0;
    if (std::fabs(dy) < 1e-14) dy = 0;

    if (dx > 0) {
        if (dy > 0) return std::atan(dx / dy);
        if (dy == 0) return pi2;
        return std::atan(dx / dy) + pi;
    }
    if (dx == 0) {
        if (dy < 0) return pi;
        return 0;
    }
    if (dx < 0) {
        if (dy > 0) return std::atan(dx / dy) + twopi;
        if (dy == 0) return pi32;
        return std::atan(dx / dy) + pi;
    }
    // An input that is not a number has no direction (a satellite at the station).
    return std::numeric_limits<long double>::quiet_NaN();
}
