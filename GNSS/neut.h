#pragma once
// Local topocentric vector (north, east, up, metres) with a time term.
#include <iosfwd>

namespace neutns {
extern unsigned short NDecNE;   // decimals of n and e
extern unsigned short NDecU;    // decimals of u
extern unsigned short NDecT;    // decimals of dt
extern unsigned short WidthNE;  // width of n and e
extern unsigned short WidthU;   // width of u
extern unsigned short WidthT;   // width of dt
extern unsigned short UnitT;    // factor of dt on output
}  // namespace neutns

class neut {
public:
    neut() : n(0), e(0), u(0), dt(0) {}
    neut(long double nn, long double ee, long double uu, long double tt) : n(nn), e(ee), u(uu), dt(tt) {}
    neut(const neut& p) = default;
    neut& operator=(const neut& p);

    void Set(long double nn, long double ee, long double uu, long double tt) {
        n = nn;
        e = ee;
        u = uu;
        dt = tt;
    }
    long double GetN() const { return n; }
    long double GetE() const { return e; }
    long double GetU() const { return u; }
    long double GetT() const { return dt; }
    void SetN(long double v) { n = v; }
    void SetE(long double v) { e = v; }
    void SetU(long double v) { u = v; }
    void SetT(long double v) { dt = v; }
    long double GetLength() const;  // of n, e, u only

    neut& operator+=(const neut& p);  // dt included
    neut& operator-=(const neut& p);
    bool operator==(const neut& p) const;
    bool operator!=(const neut& p) const { return !(*this == p); }

    friend std::istream& operator>>(std::istream& input, neut& p);
    friend std::ostream& operator<<(std::ostream& output, const neut& p);

private:
    long double n;
    long double e;
    long double u;
    long double dt;
};

neut operator+(const neut& p1, const neut& p2);
neut operator-(const neut& p1, const neut& p2);
std::istream& operator>>(std::istream& input, neut& p);
std::ostream& operator<<(std::ostream& output, const neut& p);
