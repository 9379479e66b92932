/*
 * Formats a packed angle as text, working on its absolute value and putting the sign back on the
 * degrees.
 */
#include "funkcije/KotnePretvorbe.h"

#include <cstdio>

std::string dms2dms(long double dms, int ndec) {
    if (ndec < 0) ndec = 0;
    if (ndec > 18) ndec = 18;
    long d, m;
    long double sec;
    kotns::UnpackDms(std::fabs(dms), d, m, sec);
    const long double scale = std::pow(10.0L, static_cast<long double>(ndec));
    // Rounding must precede the carry: 12.59599 with ndec 0 gives 59.9, then 60, then 13 0 0.
    sec = std::round(sec * scale) / scale;
    kotns::CarryDms(d, m, sec);
    if (dms < 0) d = -d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d%3d%*.*f", static_cast<int>(d), static_cast<int>(m), ndec + 4, ndec,
                  static_cast<double>(sec));
    return std::string(buf);
}
