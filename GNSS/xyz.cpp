/*
 * Vector algebra for Cartesian triples: sums, scaling, dot and cross products, rotations about the
 * axes, unit vectors and text input and output. Operations that take an xyzt use its three
 * coordinates and leave its time term out. Binary plus and minus go through the compound
 * operators, so a change there reaches both forms. The stream operators read their unit and layout
 * from the globals in xyzns.
 */
#include "GNSS/xyz.h"

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <iostream>

#include "GNSS/xyzt.h"

namespace xyzns {
unsigned short NDec = 4;
unsigned short NDecT = 6;
unsigned short Width = 14;
unsigned short WidthT = 12;
long double Unit = 1.0L;
long double UnitT = 1.0L;
}  // namespace xyzns

xyz& xyz::operator=(const xyz& p) {
    if (this != &p) {
        x = p.x;
        y = p.y;
        z = p.z;
    }
    return *this;
}

xyz& xyz::operator=(const xyzt& p) {
    x = p.GetX();
    y = p.GetY();
    z = p.GetZ();
    return *this;
}

long double xyz::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

// The factor 1e-6 stands in both the numerator and the length, so it cancels. A sign of 1 keeps
// the direction and -1 reverses it; another value scales the result. A zero vector divides 0 by 0
// and returns NaN components.
xyz xyz::GetUnitVector(long double sign) const {
    // Scaled to megametres first so the squares stay well inside the range of the type.
    const long double xs = x * 1e-6, ys = y * 1e-6, zs = z * 1e-6;
    const long double len = std::sqrt(xs * xs + ys * ys + zs * zs);
    return xyz((x * sign * 1e-6) / len, (y * sign * 1e-6) / len, (z * sign * 1e-6) / len);
}

xyz xyz::RotateX(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(x, c * y - s * z, s * y + c * z);
}

xyz xyz::RotateY(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(c * x + s * z, y, -s * x + c * z);
}

// This turns the vector, not the axes: a = pi/2 takes (1, 0, 0) to (0, 1, 0). To express a fixed
// vector in axes turned by a, pass -a. RotateX and RotateY follow the same right-handed sense.
xyz xyz::RotateZ(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(c * x - s * y, s * x + c * y, z);
}

xyz& xyz::operator+=(const xyz& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

xyz& xyz::operator-=(const xyz& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

xyz& xyz::operator+=(const xyzt& p) {
    x += p.GetX();
    y += p.GetY();
    z += p.GetZ();
    return *this;
}

xyz& xyz::operator-=(const xyzt& p) {
    x -= p.GetX();
    y -= p.GetY();
    z -= p.GetZ();
    return *this;
}

xyz& xyz::operator*=(long double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

xyz& xyz::operator/=(long double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

// The limit is absolute. Near 6.4e6 m, neighbouring values of a long double with a 64-bit mantissa
// lie about 4.5e-13 apart, so for positions of that size this amounts to exact equality.
bool xyz::operator==(const xyz& p) const {
    if (this == &p) return true;
    return std::fabs(x - p.x) < 1e-14 && std::fabs(y - p.y) < 1e-14 && std::fabs(z - p.z) < 1e-14;
}

xyz operator+(const xyz& p1, const xyz& p2) {
    xyz r(p1);
    return r += p2;
}

xyz operator-(const xyz& p1, const xyz& p2) {
    xyz r(p1);
    return r -= p2;
}

xyz operator*(const xyz& p1, const long double& s) {
    return xyz(p1.GetX() * s, p1.GetY() * s, p1.GetZ() * s);
}

xyz operator*(const long double& s, const xyz& p1) { return p1 * s; }

// The operand types choose the meaning of the asterisk: two vectors give this scalar, a vector and
// a number give a scaled vector.
long double operator*(const xyz& p1, const xyz& p2) {
    return p1.GetX() * p2.GetX() + p1.GetY() * p2.GetY() + p1.GetZ() * p2.GetZ();
}

// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the arguments flips the
// sign.
xyz CrossP(const xyz& p1, const xyz& p2) {
    return xyz(p1.GetY() * p2.GetZ() - p1.GetZ() * p2.GetY(), p1.GetZ() * p2.GetX() - p1.GetX() * p2.GetZ(),
               p1.GetX() * p2.GetY() - p1.GetY() * p2.GetX());
}

xyz ElementP(const xyz& p1, const xyz& p2) {
    return xyz(p1.GetX() * p2.GetX(), p1.GetY() * p2.GetY(), p1.GetZ() * p2.GetZ());
}

// A negative component gives NaN in its place and leaves the other two unaffected.
xyz sqrt(const xyz& p1) { return xyz(std::sqrt(p1.GetX()), std::sqrt(p1.GetY()), std::sqrt(p1.GetZ())); }

std::istream& operator>>(std::istream& input, xyz& p) {
    input >> p.x >> p.y >> p.z;
    // 100 reads centimetres; any other value is the length of the text unit in metres.
    if (xyzns::Unit == 100) {
        p.x /= 100;
        p.y /= 100;
        p.z /= 100;
    } else {
        p.x *= xyzns::Unit;
        p.y *= xyzns::Unit;
        p.z *= xyzns::Unit;
    }
    return input;
}

std::ostream& operator<<(std::ostream& output, const xyz& p) {
    output.setf(std::ios::fixed);
    // Output multiplies for 100 and 1000, divides otherwise (input treats 1000 the other way round).
    const bool mul = xyzns::Unit == 100 || xyzns::Unit == 1000;
    // The list holds copies of the components, so scaling v for print leaves p unchanged. The
    // width is set inside the loop because the stream drops it after each item.
    for (long double v : {p.x, p.y, p.z})
        output << std::setw(xyzns::Width) << std::setprecision(xyzns::NDec)
               << (mul ? v * xyzns::Unit : v / xyzns::Unit);
    return output;
}
