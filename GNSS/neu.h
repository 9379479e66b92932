#pragma once
// Local topocentric vector: north, east, up (metres).
#include <iosfwd>

namespace neuns {
extern unsigned short NDecNE;     // decimals of n and e (layouts other than 0)
extern unsigned short NDecU;      // decimals of u
extern unsigned short WidthNE;    // field width of n and e
extern unsigned short WidthU;     // field width of u
extern unsigned short Unit;       // input: 100 and 1000 divide, others multiply; output the reverse
extern unsigned short PrintType;  // output layout: 0 is u, e, n in 14.4 (RINEX antenna delta), else n, e, u
}  // namespace neuns

class neu {
public:
    neu() : n(0), e(0), u(0) {}
    neu(long double nn, long double ee, long double uu) : n(nn), e(ee), u(uu) {}
    neu(const neu& p) = default;
    neu& operator=(const neu& p);

    void Set(long double nn, long double ee, long double uu) {
        n = nn;
        e = ee;
        u = uu;
    }
    long double GetN() const { return n; }
    long double GetE() const { return e; }
    long double GetU() const { return u; }
    void SetN(long double v) { n = v; }
    void SetE(long double v) { e = v; }
    void SetU(long double v) { u = v; }
    long double GetLength() const;

    neu& operator+=(const neu& p);
    neu& operator-=(const neu& p);
    neu& operator/=(long double s);
    bool operator==(const neu& p) const;
    bool operator!=(const neu& p) const { return !(*this == p); }

    friend std::istream& operator>>(std::istream& input, neu& p);
    friend std::ostream& operator<<(std::ostream& output, const neu& p);

private:
    long double n;
    long double e;
    long double u;
};

neu operator+(const neu& p1, const neu& p2);
neu operator-(const neu& p1, const neu& p2);
neu operator*(const neu& p1, const long double& s);
neu operator*(const long double& s, const neu& p1);
neu ElementP(const neu& p1, const neu& p2);
neu sqrt(const neu& p1);  // componentwise
std::istream& operator>>(std::istream& input, neu& p);
std::ostream& operator<<(std::ostream& output, const neu& p);
