#pragma once
// Geodetic position: latitude and longitude (radians), ellipsoidal height (metres).
#include <iosfwd>

class xyz;
class elipsoid;

namespace flhns {
extern unsigned short NDecFL;   // output: decimals of latitude and longitude
extern unsigned short NDecH;    // output: decimals of the height
extern unsigned short WidthFL;  // output: width of latitude and longitude
extern unsigned short WidthH;   // output: width of the height
extern unsigned short Unit;     // angles: 0 radians, 1 degrees, 2 packed D.MMSS, 3 degrees minutes seconds
}  // namespace flhns

class flh {
public:
    flh() : f(0), l(0), h(0) {}  // not tested
    flh(long double fi, long double la, long double hh);
    flh(const flh& pos);
    flh& operator=(const flh& pos);
    flh& operator+=(const flh& pos);
    flh& operator-=(const flh& pos);
    bool operator==(const flh& pos) const;
    bool operator!=(const flh& pos) const { return !(*this == pos); }

    // Sets the fields without the position test.
    void Set(long double fi, long double la, long double hh) {
        f = fi;
        l = la;
        h = hh;
    }
    long double GetF() const { return f; }
    long double GetL() const { return l; }
    long double GetH() const { return h; }
    void SetF(long double v) { f = v; }
    void SetL(long double v) { l = v; }
    void SetH(long double v) { h = v; }

    friend std::istream& operator>>(std::istream& input, flh& pos);
    friend std::ostream& operator<<(std::ostream& output, const flh& pos);
    friend xyz flh2xyz(const flh& pos, const elipsoid& elps);
    friend flh xyz2flh(const xyz& ecef, const elipsoid& elps);

private:
    struct Untested {};
    // Fills the fields without the test, for results that are built by the conversions.
    flh(long double fi, long double la, long double hh, Untested) : f(fi), l(la), h(hh) {}

    void TestFi() const;
    void TestLa() const;
    void TestPos() const;
    [[noreturn]] static void Error(const char* msg);

    long double f;
    long double l;
    long double h;
};

flh operator+(const flh& p1, const flh& p2);
flh operator-(const flh& p1, const flh& p2);
std::istream& operator>>(std::istream& input, flh& pos);
std::ostream& operator<<(std::ostream& output, const flh& pos);
