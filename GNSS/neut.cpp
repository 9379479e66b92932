/*
 * Arithmetic, comparison and text input and output for a north, east, up vector that carries a
 * time term. Sums, differences and equality include dt, but the length does not. Binary plus and
 * minus copy the left operand and delegate to the compound forms. The neutns globals shape output
 * only; reading takes four plain numbers.
 */
#include "GNSS/neut.h"

#include <cmath>
#include <iomanip>
#include <iostream>

namespace neutns {
unsigned short NDecNE = 4;
unsigned short NDecU = 4;
unsigned short NDecT = 6;
unsigned short WidthNE = 12;
unsigned short WidthU = 10;
unsigned short WidthT = 10;
unsigned short UnitT = 1;
}  // namespace neutns

neut& neut::operator=(const neut& p) {
    if (this != &p) {
        n = p.n;
        e = p.e;
        u = p.u;
        dt = p.dt;
    }
    return *this;
}

long double neut::GetLength() const { return std::sqrt(n * n + e * e + u * u); }

neut& neut::operator+=(const neut& p) {
    n += p.n;
    e += p.e;
    u += p.u;
    dt += p.dt;
    return *this;
}

neut& neut::operator-=(const neut& p) {
    n -= p.n;
    e -= p.e;
    u -= p.u;
    dt -= p.dt;
    return *this;
}

// dt is held to the same absolute 1e-14 as the components, so clock terms that differ by 1e-13
// make two vectors unequal.
bool neut::operator==(const neut& p) const {
    if (this == &p) return true;
    return std::fabs(n - p.n) < 1e-14 && std::fabs(e - p.e) < 1e-14 && std::fabs(u - p.u) < 1e-14 &&
           std::fabs(dt - p.dt) < 1e-14;
}

neut operator+(const neut& p1, const neut& p2) {
    neut r(p1);
    return r += p2;
}

neut operator-(const neut& p1, const neut& p2) {
    neut r(p1);
    return r -= p2;
}

std::istream& operator>>(std::istream& input, neut& p) { return input >> p.n >> p.e >> p.u >> p.dt; }

std::ostream& operator<<(std::ostream& output, const neut& p) {
    output.setf(std::ios::fixed);
    output << std::setprecision(neutns::NDecNE) << std::setw(neutns::WidthNE) << p.n << std::setw(neutns::WidthNE)
           << p.e << std::setprecision(neutns::NDecU) << std::setw(neutns::WidthU) << p.u
           << std::setprecision(neutns::NDecT) << std::setw(neutns::WidthT) << p.dt * neutns::UnitT;
    return output;
}
