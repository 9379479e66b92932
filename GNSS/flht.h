#pragma once
// Geodetic position (latitude, longitude in radians, height in metres) with a time term.
#include <iosfwd>

class xyzt;
class elipsoid;

namespace flhtns {
extern unsigned short NDecFL;   // output: decimals of latitude and longitude
extern unsigned short NDecH;    // output: decimals of the height
extern unsigned short WidthFL;  // output: width of latitude and longitude
extern unsigned short WidthH;   // output: width of the height
extern unsigned short Unit;     // angles: 0 radians, 1 degrees, 2 packed D.MMSS, 3 degrees minutes seconds
extern unsigned short NDecT;    // output: decimals of dt
extern unsigned short WidthT;   // output: width of dt
extern unsigned short UnitT;    // output: factor applied to dt
}  // namespace flhtns

class flht {
public:
    flht() : f(0), l(0), h(0), dt(0) {}  // not tested
    flht(long double fi, long double la, long double hh, long double tt);
    flht(const flht& pos);
    flht& operator=(const flht& pos);
    flht& operator+=(const flht& pos);
    flht& operator-=(const flht& pos);
    bool operator==(const flht& pos) const;
    bool operator!=(const flht& pos) const { return !(*this == pos); }

    // Sets the fields without the position test.
    void Set(long double fi, long double la, long double hh, long double tt) {
        f = fi;
        l = la;
        h = hh;
        dt = tt;
    }
    long double GetF() const { return f; }
    long double GetL() const { return l; }
    long double GetH() const { return h; }
    long double GetT() const { return dt; }
    void SetF(long double v) { f = v; }
    void SetL(long double v) { l = v; }
    void SetH(long double v) { h = v; }
    void SetT(long double v) { dt = v; }

    friend std::istream& operator>>(std::istream& input, flht& pos);
    friend std::ostream& operator<<(std::ostream& output, const flht& pos);
    friend flht xyzt2flht(const xyzt& ecef, const elipsoid& elps);

private:
    struct Untested {};
    // Fills the fields without the test, for results that are built by the conversions.
    flht(long double fi, long double la, long double hh, long double tt, Untested)
        : f(fi), l(la), h(hh), dt(tt) {}

    void TestFi() const;
    void TestLa() const;
    void TestPos() const;
    [[noreturn]] static void Error(const char* msg);

    long double f;
    long double l;
    long double h;
    long double dt;
};

flht operator+(const flht& p1, const flht& p2);
flht operator-(const flht& p1, const flht& p2);
std::istream& operator>>(std::istream& input, flht& pos);
std::ostream& operator<<(std::ostream& output, const flht& pos);
