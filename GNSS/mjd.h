#pragma once
// Working epoch: Modified Julian Day number and seconds of that day in extended precision.
// Constructors with values, copies, assignments and Set validate (day below 200000, second in
// [0, 86400)); the arithmetic does not.
#include <cstdint>
#include <istream>
#include <ostream>

// Process-wide settings of the stream output.
namespace mjdns {
inline unsigned short NDecSecond = 1;  // decimals of the seconds
inline unsigned short PrintFormat = 0; // output form 0 to 4
}  // namespace mjdns

class mjd {
public:
    mjd();
    mjd(unsigned long d, long double s);
    mjd(const mjd& datum);
    mjd& operator=(const mjd& datum);
    mjd& operator=(long double mdec);  // decimal Modified Julian Date
    ~mjd();

    void Set(unsigned long d, long double s);
    void SetMJDay(unsigned long d);
    void SetSecond(long double s);

    unsigned long GetMJDay() const { return mjday; }
    long double GetSecond() const { return second; }
    long double GetMJDDec() const { return second / 86400.0L + mjday; }

    mjd& operator+=(long double dsec);  // seconds, carried into the day
    mjd& operator+=(long dday);
    mjd& operator-=(long dday);

    // Strict forms compare exactly; the others allow 1e-14 s on the same day.
    bool operator>(const mjd& datum) const;
    bool operator<(const mjd& datum) const;
    bool operator>=(const mjd& datum) const;
    bool operator<=(const mjd& datum) const;
    bool operator==(const mjd& datum) const;  // seconds within 1e-13

    friend long double operator-(const mjd& d1, const mjd& d2);  // d1 - d2 in seconds
    friend std::istream& operator>>(std::istream& input, mjd& datum);
    friend std::ostream& operator<<(std::ostream& output, const mjd& datum);

private:
    std::uint32_t mjday;  // Modified Julian Day number, 32-bit (wraps in the day arithmetic)
    long double second;   // seconds of the day

    bool TestMJDay() const;
    bool TestSecond() const;
    void TestDatum() const;
    void SplitSecond(unsigned short& h, unsigned short& m, long double& s) const;
    [[noreturn]] static void Error(const char* error);
};
