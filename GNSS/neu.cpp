/*
 * Arithmetic, comparison and text input and output for a north, east, up vector. The compound
 * operators change their left operand in place, and binary plus and minus copy it and delegate to
 * them. Both stream operators depend on mutable globals in neuns, so a changed Unit or PrintType
 * stays in force until it is set again. Values are held in metres: reading converts into them, and
 * the output layouts other than 0 convert back.
 */
#include "GNSS/neu.h"

#include <cmath>
#include <iomanip>
#include <iostream>

namespace neuns {
unsigned short NDecNE = 4;
unsigned short NDecU = 4;
unsigned short WidthNE = 12;
unsigned short WidthU = 10;
unsigned short Unit = 1;
unsigned short PrintType = 1;
}  // namespace neuns

neu& neu::operator=(const neu& p) {
    if (this != &p) {
        n = p.n;
        e = p.e;
        u = p.u;
    }
    return *this;
}

long double neu::GetLength() const { return std::sqrt(n * n + e * e + u * u); }

neu& neu::operator+=(const neu& p) {
    n += p.n;
    e += p.e;
    u += p.u;
    return *this;
}

neu& neu::operator-=(const neu& p) {
    n -= p.n;
    e -= p.e;
    u -= p.u;
    return *this;
}

neu& neu::operator/=(long double s) {
    n /= s;
    e /= s;
    u /= s;
    return *this;
}

// The tolerance is absolute and applies per component. The address test comes first, so an object
// equals itself even when it holds NaN, while NaN in two distinct objects compares unequal.
bool neu::operator==(const neu& p) const {
    if (this == &p) return true;
    return std::fabs(n - p.n) < 1e-14 && std::fabs(e - p.e) < 1e-14 && std::fabs(u - p.u) < 1e-14;
}

neu operator+(const neu& p1, const neu& p2) {
    neu r(p1);
    return r += p2;
}

neu operator-(const neu& p1, const neu& p2) {
    neu r(p1);
    return r -= p2;
}

neu operator*(const neu& p1, const long double& s) { return neu(p1.GetN() * s, p1.GetE() * s, p1.GetU() * s); }

neu operator*(const long double& s, const neu& p1) { return p1 * s; }

neu ElementP(const neu& p1, const neu& p2) {
    return neu(p1.GetN() * p2.GetN(), p1.GetE() * p2.GetE(), p1.GetU() * p2.GetU());
}

neu sqrt(const neu& p1) { return neu(std::sqrt(p1.GetN()), std::sqrt(p1.GetE()), std::sqrt(p1.GetU())); }

namespace {
// 100 and 1000 mean centimetres and millimetres; any other value is the text unit in metres.
bool SubUnit() { return neuns::Unit == 1000 || neuns::Unit == 100; }
}  // namespace

// With Unit 1000 the text 1234 becomes 1.234. The stream state is not tested here, so the caller
// has to check it before using p.
std::istream& operator>>(std::istream& input, neu& p) {
    input >> p.n >> p.e >> p.u;
    const long double unit = neuns::Unit;
    if (SubUnit()) {
        p.n /= unit;
        p.e /= unit;
        p.u /= unit;
    } else {
        p.n *= unit;
        p.e *= unit;
        p.u *= unit;
    }
    return input;
}

std::ostream& operator<<(std::ostream& output, const neu& p) {
    // Fixed notation and the last precision stay set on the caller's stream, whereas a width
    // applies to one item and must be repeated.
    output.setf(std::ios::fixed);
    if (neuns::PrintType == 0) {
        // The order and form of the RINEX header line "ANTENNA: DELTA H/E/N", whatever the settings say.
        output << std::setprecision(4) << std::setw(14) << p.u << std::setw(14) << p.e << std::setw(14) << p.n;
        return output;
    }
    const long double unit = neuns::Unit;
    auto scaled = [unit](long double v) { return SubUnit() ? v * unit : v / unit; };
    output << std::setprecision(neuns::NDecNE) << std::setw(neuns::WidthNE) << scaled(p.n)
           << std::setw(neuns::WidthNE) << scaled(p.e) << std::setprecision(neuns::NDecU)
           << std::setw(neuns::WidthU) << scaled(p.u);
    return output;
}
