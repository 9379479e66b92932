#pragma once
#include <cmath>

// Radius of curvature in the prime vertical (m) at latitude fi (rad) of an ellipsoid with semi-major
// axis a (m) and first eccentricity e.
template <class T>
T PolmerN(T fi, T a, T e) {
    return a / std::sqrt((1 + e * std::sin(fi)) * (1 - e * std::sin(fi)));
}
