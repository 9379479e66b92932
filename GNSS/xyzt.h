#pragma once
// Earth-centred Cartesian vector with a time or clock term (dt, seconds for a satellite clock offset).
#include <iosfwd>

#include "GNSS/xyz.h"

namespace xyztns {
extern unsigned short NDec;       // output: decimals of x, y, z
extern unsigned short NDecT;      // output: decimals of dt
extern unsigned short Width;      // output: width of x, y, z
extern unsigned short WidthT;     // output: width of dt
extern unsigned short PrintTime;  // output: dt is printed only when this is 1
extern long double Unit;          // input and output unit switch of x, y, z (100: centimetres)
extern long double UnitT;         // input: dt divided by it; output: dt multiplied by it
}  // namespace xyztns

class xyzt {
public:
    xyzt() : x(0), y(0), z(0), dt(0) {}
    xyzt(long double xx, long double yy, long double zz, long double tt) : x(xx), y(yy), z(zz), dt(tt) {}
    xyzt(const xyzt& p) = default;
    xyzt& operator=(const xyzt& p);

    void Set(long double xx, long double yy, long double zz, long double tt) {
        x = xx;
        y = yy;
        z = zz;
        dt = tt;
    }
    long double GetX() const { return x; }
    long double GetY() const { return y; }
    long double GetZ() const { return z; }
    long double GetT() const { return dt; }
    void SetX(long double v) { x = v; }
    void SetY(long double v) { y = v; }
    void SetZ(long double v) { z = v; }
    void SetT(long double v) { dt = v; }

    long double GetLength() const;  // of x, y, z only
    xyzt GetUnitVector(long double sign) const;  // dt of the result is 0
    xyzt RotateX(long double a) const;           // dt copied
    xyzt RotateY(long double a) const;
    xyzt RotateZ(long double a) const;

    xyzt& operator+=(const xyzt& p);  // dt included
    xyzt& operator-=(const xyzt& p);
    xyzt& operator*=(long double s);  // x, y, z only
    xyzt& operator/=(long double s);
    bool operator==(const xyzt& p) const;
    bool operator!=(const xyzt& p) const { return !(*this == p); }

    friend std::istream& operator>>(std::istream& input, xyzt& p);
    friend std::ostream& operator<<(std::ostream& output, const xyzt& p);

private:
    long double x;
    long double y;
    long double z;
    long double dt;
};

// Mixed forms work on x, y, z and ignore the time term, so a satellite clock never enters a position
// difference.
xyz operator+(const xyz& p1, const xyzt& p2);
xyz operator+(const xyzt& p1, const xyz& p2);
xyz operator-(const xyz& p1, const xyzt& p2);
xyz operator-(const xyzt& p1, const xyz& p2);
xyzt operator+(const xyzt& p1, const xyzt& p2);
xyzt operator-(const xyzt& p1, const xyzt& p2);
long double operator*(const xyz& p1, const xyzt& p2);  // dot product with x, y, z
std::istream& operator>>(std::istream& input, xyzt& p);
std::ostream& operator<<(std::ostream& output, const xyzt& p);
