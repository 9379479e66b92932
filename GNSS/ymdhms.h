#pragma once
// Calendar epoch of file input and output: year, month, day, hour, minute, seconds.
// Every constructor with values, Set, copy and assignment validate the epoch; the first invalid field
// (in the order year, month, day, hour, minute, second) ends the run with the class frame.
#include <istream>
#include <ostream>

// Process-wide settings of the stream output.
namespace ymdhmsns {
inline unsigned short NDecSecond = 1;  // decimals of the seconds in the free formats
inline unsigned short PrintType = 2;   // 0, 1, 3: fixed-column forms; any other: free format
inline unsigned short PrintFormat = 0; // free format 0 to 5
}  // namespace ymdhmsns

class ymdhms {
public:
    ymdhms();
    ymdhms(unsigned short y, unsigned short m, unsigned short d, unsigned short h, unsigned short mn, long double s);
    ymdhms(const ymdhms& datum);
    ymdhms& operator=(const ymdhms& datum);
    ~ymdhms();

    void Set(unsigned short y, unsigned short m, unsigned short d, unsigned short h, unsigned short mn,
             long double s);

    unsigned short GetYear() const { return year; }
    unsigned short GetMonth() const { return month; }
    unsigned short GetDay() const { return day; }
    unsigned short GetHour() const { return hour; }
    unsigned short GetMinute() const { return minute; }
    long double GetSecond() const { return second; }
    long double GetDaySecond() const;      // seconds of the day
    unsigned short GetDayOfYear() const;   // 1 = January 1
    long double GetYearDec() const;        // year with its elapsed fraction

    void SetYear(unsigned short y);
    void SetMonth(unsigned short m);
    void SetDay(unsigned short d);
    void SetHour(unsigned short h);
    void SetMinute(unsigned short mn);
    void SetSecond(long double s);
    void SetHMS(unsigned short h, unsigned short m, long double s);
    void SetDayOfYear(unsigned short y, unsigned short doy);
    void SetDaySecond(long double s);  // not tested: the split can give hour 24
    void SetYDec(double ydec);

    // Tests that the time of day does not pass 24:00:00 (the files may write the end of a day so, and the
    // conversion to mjd takes it as 00:00 of the next day); a later time ends the run with "HOUR not valid".
    // The class itself allows hours up to 59, as the conversion from mjd can give 24.
    void TestDayTime() const;

    friend std::istream& operator>>(std::istream& input, ymdhms& datum);
    friend std::ostream& operator<<(std::ostream& output, const ymdhms& datum);

private:
    unsigned short year;    // 1901 to 2199
    unsigned short month;   // 1 to 12
    unsigned short day;     // 1 to the length of the month
    unsigned short hour;    // 0 to 59 (the conversion from mjd can give 24)
    unsigned short minute;  // 0 to 59
    long double second;     // [0, 60)

    static const long month_day[2][13];  // days in months 1 to m, common year then leap year

    bool TestYear() const;
    bool TestMonth() const;
    bool TestDay() const;
    bool TestHour() const;
    bool TestMinute() const;
    bool TestSecond() const;
    void TestDatum() const;
    static bool LeapYear(unsigned short y);
    void SplitDaySecond(long double s);
    [[noreturn]] static void Error(const char* error);
};
