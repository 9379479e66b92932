/*
 * Implements copying, sums, comparison and stream input and output of a geodetic position.
 * Construction, assignment and sums fill the fields first and then test latitude and longitude,
 * ending in Error when one is out of range. The stream operators take angle unit and layout from
 * the flhns variables, which flh objects share.
 */
#include "GNSS/flh.h"

#include <cmath>
#include <iostream>

#include "GNSS/GeodeticFields.h"
#include "PROGINC/ClassFrame.h"

namespace flhns {
unsigned short NDecFL = 8;
unsigned short NDecH = 4;
unsigned short WidthFL = 12;
unsigned short WidthH = 10;
unsigned short Unit = 0;
}  // namespace flhns

flh::flh(long double fi, long double la, long double hh) : f(fi), l(la), h(hh) { TestPos(); }

// Set and the default constructor skip the test, so a bad value may surface only when the object
// is copied.
flh::flh(const flh& pos) : f(pos.f), l(pos.l), h(pos.h) { TestPos(); }

flh& flh::operator=(const flh& pos) {
    if (this != &pos) {
        f = pos.f;
        l = pos.l;
        h = pos.h;
        TestPos();
    }
    return *this;
}

flh& flh::operator+=(const flh& pos) {
    f += pos.f;
    l += pos.l;
    h += pos.h;
    TestPos();
    return *this;
}

flh& flh::operator-=(const flh& pos) {
    f -= pos.f;
    l -= pos.l;
    h -= pos.h;
    TestPos();
    return *this;
}

bool flh::operator==(const flh& pos) const {
    if (this == &pos) return true;
    // One tolerance serves radians and metres alike.
    return std::fabs(f - pos.f) < 1e-14 && std::fabs(l - pos.l) < 1e-14 && std::fabs(h - pos.h) < 1e-14;
}

void flh::TestFi() const {
    if (!geodns::LatitudeValid(f)) Error("LATITUDE not valid");
}

void flh::TestLa() const {
    if (!geodns::LongitudeValid(l)) Error("LONGITUDE not valid");
}

void flh::TestPos() const {
    TestFi();
    TestLa();
}

void flh::Error(const char* msg) { ClassError("****", "flh", msg, "class flh"); }

flh operator+(const flh& p1, const flh& p2) {
    flh r;
    r = p1;
    // p1 was tested by the assignment; p2 is tested only as part of the sum.
    r += p2;
    return r;
}

flh operator-(const flh& p1, const flh& p2) {
    flh r;
    r = p1;
    r -= p2;
    return r;
}

std::istream& operator>>(std::istream& input, flh& pos) {
    // Fills the fields directly, without a TestPos here.
    geodns::ReadFLH(input, flhns::Unit, pos.f, pos.l, pos.h);
    return input;
}

std::ostream& operator<<(std::ostream& output, const flh& pos) {
    geodns::WriteFLH(output, flhns::Unit, flhns::WidthFL, flhns::NDecFL, flhns::WidthH, flhns::NDecH, pos.f, pos.l,
                     pos.h);
    return output;
}
