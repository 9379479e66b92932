/*
 * A Cartesian vector with a time term, built largely on xyz: unit vectors and rotations are
 * computed there and dt is attached afterwards. Operators between two xyzt carry dt along, while
 * mixed forms with an xyz return a plain xyz or a scalar. Scaling and length concern the
 * coordinates alone. Input and output use the xyztns globals, which are separate from those of
 * xyz, so both sets must be changed to switch units for both types.
 */
#include "GNSS/xyzt.h"

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <iostream>

namespace xyztns {
unsigned short NDec = 4;
unsigned short NDecT = 6;
unsigned short Width = 14;
unsigned short WidthT = 12;
unsigned short PrintTime = 1;
long double Unit = 1.0L;
long double UnitT = 1.0L;
}  // namespace xyztns

xyzt& xyzt::operator=(const xyzt& p) {
    if (this != &p) {
        x = p.x;
        y = p.y;
        z = p.z;
        dt = p.dt;
    }
    return *this;
}

long double xyzt::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

// A direction has no epoch or clock, hence the zero dt. The zero vector gives NaN coordinates, as
// in xyz.
xyzt xyzt::GetUnitVector(long double sign) const {
    const xyz u = xyz(x, y, z).GetUnitVector(sign);
    return xyzt(u.GetX(), u.GetY(), u.GetZ(), 0);
}

xyzt xyzt::RotateX(long double a) const {
    const xyz r = xyz(x, y, z).RotateX(a);
    return xyzt(r.GetX(), r.GetY(), r.GetZ(), dt);
}

xyzt xyzt::RotateY(long double a) const {
    const xyz r = xyz(x, y, z).RotateY(a);
    return xyzt(r.GetX(), r.GetY(), r.GetZ(), dt);
}

xyzt xyzt::RotateZ(long double a) const {
    const xyz r = xyz(x, y, z).RotateZ(a);
    return xyzt(r.GetX(), r.GetY(), r.GetZ(), dt);
}

xyzt& xyzt::operator+=(const xyzt& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    dt += p.dt;
    return *this;
}

xyzt& xyzt::operator-=(const xyzt& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    dt -= p.dt;
    return *this;
}

// dt stays as it is, so doubling (1, 2, 3) with dt 5 gives (2, 4, 6) with dt still 5.
xyzt& xyzt::operator*=(long double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

xyzt& xyzt::operator/=(long double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

bool xyzt::operator==(const xyzt& p) const {
    if (this == &p) return true;
    return std::fabs(x - p.x) < 1e-14 && std::fabs(y - p.y) < 1e-14 && std::fabs(z - p.z) < 1e-14 &&
           std::fabs(dt - p.dt) < 1e-14;
}

xyz operator+(const xyz& p1, const xyzt& p2) {
    xyz r(p1);
    return r += p2;
}

// The left operand is reduced to its coordinates first, so the result type has no place for a time
// term.
xyz operator+(const xyzt& p1, const xyz& p2) {
    xyz r(p1.GetX(), p1.GetY(), p1.GetZ());
    return r += p2;
}

xyz operator-(const xyz& p1, const xyzt& p2) {
    xyz r(p1);
    return r -= p2;
}

xyz operator-(const xyzt& p1, const xyz& p2) {
    xyz r(p1.GetX(), p1.GetY(), p1.GetZ());
    return r -= p2;
}

xyzt operator+(const xyzt& p1, const xyzt& p2) {
    xyzt r(p1);
    return r += p2;
}

xyzt operator-(const xyzt& p1, const xyzt& p2) {
    xyzt r(p1);
    return r -= p2;
}

long double operator*(const xyz& p1, const xyzt& p2) {
    return p1.GetX() * p2.GetX() + p1.GetY() * p2.GetY() + p1.GetZ() * p2.GetZ();
}

std::istream& operator>>(std::istream& input, xyzt& p) {
    input >> p.x >> p.y >> p.z >> p.dt;
    // 100 is the one special value here. A Unit of 1000 means kilometres both ways: the text 6378
    // is stored as 6378000 and printed as 6378 again.
    if (xyztns::Unit == 100) {
        p.x /= 100;
        p.y /= 100;
        p.z /= 100;
    } else {
        p.x *= xyztns::Unit;
        p.y *= xyztns::Unit;
        p.z *= xyztns::Unit;
    }
    // With UnitT 1e6 the text 25 is stored as 0.000025, and output multiplies it back to 25. UnitT
    // must not be zero.
    p.dt /= xyztns::UnitT;
    return input;
}

std::ostream& operator<<(std::ostream& output, const xyzt& p) {
    output.setf(std::ios::fixed);
    const bool mul = xyztns::Unit == 100;
    for (long double v : {p.x, p.y, p.z})
        output << std::setw(xyztns::Width) << std::setprecision(xyztns::NDec)
               << (mul ? v * xyztns::Unit : v / xyztns::Unit);
    // Reading expects four numbers regardless of PrintTime, so text written without dt cannot be
    // read back alone as a complete xyzt.
    if (xyztns::PrintTime == 1)
        output << std::setw(xyztns::WidthT) << std::setprecision(xyztns::NDecT) << p.dt * xyztns::UnitT;
    return output;
}
