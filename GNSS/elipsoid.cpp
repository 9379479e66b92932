/*
 * Turns an ellipsoid number into a semi-major axis and a flattening, and derives the other shape
 * values from these two on request. Derived values are not stored, so they follow the latest Set.
 * Before Set both fields are zero.
 */
#include "GNSS/elipsoid.h"

#include <cmath>

#include "PROGINC/ProgramError.h"

elipsoid& elipsoid::operator=(const elipsoid& el) {
    if (this != &el) {
        a = el.a;
        f = el.f;
    }
    return *this;
}

void elipsoid::Set(int elp) {
    // Flattenings are the doubles nearest to 1/rf, widened, so every ellipsoid matches its double value.
    switch (elp) {
        case 0:  // GRS80
            a = 6378137.0L;
            f = static_cast<long double>(0.003352810681182319);
            break;
        case 1:  // WGS84
            a = 6378137.0L;
            f = static_cast<long double>(0.0033528106647474805);
            break;
        case 2:  // PZ-90
            a = 6378136.0L;
            f = static_cast<long double>(0.0033528037430194764);
            break;
        case 3:  // Bessel 1841
            a = static_cast<long double>(6377397.155);
            f = static_cast<long double>(0.003342773182174806);
            break;
        case 4:  // sphere
            // Zero flattening makes both eccentricities 0 and the semi-minor axis equal to a.
            a = 6371000.0L;
            f = 0.0L;
            break;
        default:
            ProgramError("Tarvo", "Improper ELLIPSOID setting!");
    }
}

long double elipsoid::GetE() const { return std::sqrt((f + f) - f * f); }

// For WGS84, 2f - f * f is about 0.00669438.
long double elipsoid::GetESQR() const { return (f + f) - f * f; }

long double elipsoid::GetB() const { return a * (1 - f); }

long double elipsoid::GetE2() const {
    // Continuing with WGS84, 0.00669438 / 0.99330562 is about 0.0067395, whose root is 0.0820944.
    const long double e2 = GetESQR();
    return std::sqrt(e2 / (1 - e2));
}

long double elipsoid::GetF2() const { return f / (1 - f); }
