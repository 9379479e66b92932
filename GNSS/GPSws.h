#pragma once
// GPS week (from 1980-01-06, MJD 44244, without roll-over) and second of the week.
// Constructors with values, copies, assignments and Set validate; the arithmetic does not.
#include <istream>
#include <ostream>

// Process-wide settings of the stream output.
namespace gpswsns {
inline unsigned short NDecSecond = 1;  // decimals of the seconds
inline unsigned short PrintFormat = 0; // output form 0 to 4
}  // namespace gpswsns

class GPSws {
public:
    GPSws();
    GPSws(unsigned short w, long double s);
    GPSws(const GPSws& gws);
    GPSws& operator=(const GPSws& gws);
    ~GPSws();

    void Set(unsigned short w, long double s);

    unsigned short GetWeek() const { return week; }
    long double GetSecond() const { return second; }
    unsigned short GetWeekDay() const;  // 0 is Sunday
    long double GetDaySecond() const;

    GPSws& operator+=(unsigned short dweek);
    GPSws& operator+=(long double dsec);

    friend std::istream& operator>>(std::istream& input, GPSws& datum);
    friend std::ostream& operator<<(std::ostream& output, const GPSws& datum);

private:
    unsigned short week;  // below 12000
    long double second;   // [0, 604800)

    bool TestWeek() const;
    bool TestSecond() const;
    void TestDatum() const;
    void SplitDaySecond(unsigned short& h, unsigned short& m, long double& s) const;
    [[noreturn]] static void Error(const char* error);
};
