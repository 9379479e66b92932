#pragma once
// Earth-centred Cartesian vector in extended precision (metres for positions).
#include <iosfwd>

class xyzt;

namespace xyzns {
extern unsigned short NDec;    // output: decimals of each component
extern unsigned short NDecT;   // kept beside the others; no operation of xyz reads it
extern unsigned short Width;   // output: field width of each component
extern unsigned short WidthT;  // kept beside the others; no operation of xyz reads it
extern long double Unit;       // input and output unit switch: 100 is centimetres both ways
extern long double UnitT;      // kept beside the others; no operation of xyz reads it
}  // namespace xyzns

class xyz {
public:
    xyz() : x(0), y(0), z(0) {}
    xyz(long double xx, long double yy, long double zz) : x(xx), y(yy), z(zz) {}
    xyz(const xyz& p) = default;
    xyz& operator=(const xyz& p);
    xyz& operator=(const xyzt& p);  // the time term is dropped

    void Set(long double xx, long double yy, long double zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    long double GetX() const { return x; }
    long double GetY() const { return y; }
    long double GetZ() const { return z; }
    void SetX(long double v) { x = v; }
    void SetY(long double v) { y = v; }
    void SetZ(long double v) { z = v; }

    long double GetLength() const;
    xyz GetUnitVector(long double sign) const;
    xyz RotateX(long double a) const;  // a in radians
    xyz RotateY(long double a) const;
    xyz RotateZ(long double a) const;

    xyz& operator+=(const xyz& p);
    xyz& operator-=(const xyz& p);
    xyz& operator+=(const xyzt& p);  // the time term is ignored
    xyz& operator-=(const xyzt& p);
    xyz& operator*=(long double s);
    xyz& operator/=(long double s);
    bool operator==(const xyz& p) const;
    bool operator!=(const xyz& p) const { return !(*this == p); }

    friend std::istream& operator>>(std::istream& input, xyz& p);
    friend std::ostream& operator<<(std::ostream& output, const xyz& p);

private:
    long double x;
    long double y;
    long double z;
};

xyz operator+(const xyz& p1, const xyz& p2);
xyz operator-(const xyz& p1, const xyz& p2);
xyz operator*(const xyz& p1, const long double& s);
xyz operator*(const long double& s, const xyz& p1);
long double operator*(const xyz& p1, const xyz& p2);  // dot product
xyz CrossP(const xyz& p1, const xyz& p2);
xyz ElementP(const xyz& p1, const xyz& p2);
xyz sqrt(const xyz& p1);  // componentwise
std::istream& operator>>(std::istream& input, xyz& p);
std::ostream& operator<<(std::ostream& output, const xyz& p);
