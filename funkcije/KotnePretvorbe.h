#pragma once
// Angle conversions: degrees, radians and packed degrees-minutes-seconds (D.MMSSsss).
#include <cmath>
#include <string>

namespace kotns {
// pi as the double value, in every instance
constexpr double pi = 3.141592653589793;
}  // namespace kotns

template <class T>
T deg2rad(T num) {
    return (num / static_cast<T>(180)) * static_cast<T>(kotns::pi);
}

template <class T>
T rad2deg(T num) {
    return (static_cast<T>(180) * num) / static_cast<T>(kotns::pi);
}

namespace kotns {
// Degrees, minutes and seconds of a packed non-negative value. A value such as 45.30, whose binary form
// lies just below 45.3, decodes as 30 minutes and 0 seconds instead of 29 minutes and 99.99 seconds.
template <class T>
void UnpackDms(T a, long& d, long& m, T& s) {
    const T tol = static_cast<T>(1e-9);
    d = static_cast<long>(std::floor(a + tol / 100));
    T mm = static_cast<T>(100) * (a - static_cast<T>(d));
    if (mm < 0) mm = 0;
    m = static_cast<long>(std::floor(mm + tol));
    s = static_cast<T>(100) * (mm - static_cast<T>(m));
    if (s < 0) s = 0;
}

// Carries seconds into minutes and minutes into degrees once the seconds are rounded.
template <class T>
void CarryDms(long& d, long& m, T& s) {
    if (s >= static_cast<T>(60)) {
        s -= static_cast<T>(60);
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++d;
    }
}
}  // namespace kotns

template <class T>
T dms2rad(T kotv) {
    long d, m;
    T s;
    kotns::UnpackDms(std::fabs(kotv), d, m, s);
    const T r = deg2rad((static_cast<T>(d) + static_cast<T>(m) / 60) + s / 3600);
    return kotv < 0 ? -r : r;
}

template <class T>
T rad2dms(T kotv) {
    const T g = rad2deg(std::fabs(kotv));
    long d = static_cast<long>(std::floor(g));
    long m = static_cast<long>(std::floor(60 * (g - static_cast<T>(d))));
    T s = 60 * (60 * (g - static_cast<T>(d)) - static_cast<T>(m));
    // Seconds are kept to 1e-9 so that 90 degrees does not encode as 89 59 59.99999...
    s = std::round(s * static_cast<T>(1e9)) / static_cast<T>(1e9);
    kotns::CarryDms(d, m, s);
    const T r = (static_cast<T>(d) + static_cast<T>(m) / 100) + s / 10000;
    return kotv < 0 ? -r : r;
}

// A packed value as "%3d%3d%<ndec+4>.<ndec>f" of degrees, minutes and seconds; the seconds are rounded to
// `ndec` decimals and carried, so 60 never shows. A value in (-1, 0) loses its sign, as the format has it.
std::string dms2dms(long double dms, int ndec);
