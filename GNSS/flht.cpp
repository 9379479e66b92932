/*
 * Carries a fourth term, dt, through the copying, sums, comparison and stream input and output of
 * a geodetic position. Only latitude and longitude are tested; height and dt may take any value.
 * The geodns functions handle the first three fields, and dt follows only if they report success.
 * The flhtns settings are separate from those of flh, so the two types can be formatted
 * differently.
 */
#include "GNSS/flht.h"

#include <cmath>
#include <iomanip>
#include <iostream>

#include "GNSS/GeodeticFields.h"
#include "PROGINC/ClassFrame.h"

namespace flhtns {
unsigned short NDecFL = 8;
unsigned short NDecH = 4;
unsigned short WidthFL = 12;
unsigned short WidthH = 10;
unsigned short Unit = 0;
unsigned short NDecT = 6;
unsigned short WidthT = 12;
// Applied on output only: with 1000, a dt of 0.002 prints as 2, while input takes dt unscaled.
unsigned short UnitT = 1;
}  // namespace flhtns

flht::flht(long double fi, long double la, long double hh, long double tt) : f(fi), l(la), h(hh), dt(tt) {
    TestPos();
}

flht::flht(const flht& pos) : f(pos.f), l(pos.l), h(pos.h), dt(pos.dt) { TestPos(); }

flht& flht::operator=(const flht& pos) {
    if (this != &pos) {
        f = pos.f;
        l = pos.l;
        h = pos.h;
        dt = pos.dt;
        TestPos();
    }
    return *this;
}

flht& flht::operator+=(const flht& pos) {
    f += pos.f;
    l += pos.l;
    h += pos.h;
    dt += pos.dt;
    TestPos();
    return *this;
}

flht& flht::operator-=(const flht& pos) {
    f -= pos.f;
    l -= pos.l;
    h -= pos.h;
    dt -= pos.dt;
    TestPos();
    return *this;
}

bool flht::operator==(const flht& pos) const {
    if (this == &pos) return true;
    return std::fabs(f - pos.f) < 1e-14 && std::fabs(l - pos.l) < 1e-14 && std::fabs(h - pos.h) < 1e-14 &&
           std::fabs(dt - pos.dt) < 1e-14;
}

void flht::TestFi() const {
    if (!geodns::LatitudeValid(f)) Error("LATITUDE not valid");
}

void flht::TestLa() const {
    if (!geodns::LongitudeValid(l)) Error("LONGITUDE not valid");
}

void flht::TestPos() const {
    // Error does not return, so when both angles are bad only the latitude is reported.
    TestFi();
    TestLa();
}

void flht::Error(const char* msg) { ClassError("****", "flht", msg, "class flht"); }

flht operator+(const flht& p1, const flht& p2) {
    flht r;
    r = p1;
    r += p2;
    return r;
}

flht operator-(const flht& p1, const flht& p2) {
    flht r;
    r = p1;
    r -= p2;
    return r;
}

std::istream& operator>>(std::istream& input, flht& pos) {
    // After a failed position read dt keeps its old value.
    if (geodns::ReadFLH(input, flhtns::Unit, pos.f, pos.l, pos.h)) input >> pos.dt;
    return input;
}

std::ostream& operator<<(std::ostream& output, const flht& pos) {
    // The width applies to dt alone, but the precision stays set on the stream afterwards.
    if (geodns::WriteFLH(output, flhtns::Unit, flhtns::WidthFL, flhtns::NDecFL, flhtns::WidthH, flhtns::NDecH, pos.f,
                         pos.l, pos.h))
        output << std::setw(flhtns::WidthT) << std::setprecision(flhtns::NDecT) << pos.dt * flhtns::UnitT;
    return output;
}
