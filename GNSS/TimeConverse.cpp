/*
 * Converts epochs between calendar date and time, Modified Julian Day with seconds of the day, and
 * GPS week with seconds of the week. Calendar input goes through DayCount, a day number on a 1901
 * base, and calendar output through DayToDate, which reverses it with the month table. The GPS
 * conversions count weeks from MJD 44244. The functions keep no state, so they can be called in
 * any order.
 */
#include "GNSS/TimeConverse.h"

#include <cmath>

#include "PROGINC/ClassFrame.h"

namespace {

// Days before each month, common year then leap year; the last column is the year's length.
const long kMonthDay[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                               {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// GPS-UTC (s) and the first MJD from which it holds: the UTC leap seconds from 1972-01-01 on,
// TAI-UTC less 19 s.
struct LeapRow {
    long value;
    unsigned long fromDay;
};
const LeapRow kLeapSeconds[] = {
    {-9, 41317}, {-8, 41499}, {-7, 41683}, {-6, 42048}, {-5, 42413}, {-4, 42778}, {-3, 43144},
    {-2, 43509}, {-1, 43874}, {0, 44239},  {1, 44786},  {2, 45151},  {3, 45516},  {4, 46247},
    {5, 47161},  {6, 47892},  {7, 48257},  {8, 48804},  {9, 49169},  {10, 49534}, {11, 50083},
    {12, 50630}, {13, 51179}, {14, 53736}, {15, 54832}, {16, 56109}, {17, 57204}, {18, 57754}};

// Calendar date of a Modified Julian Day. The four-year arithmetic holds from 1901-01-01 to
// 2100-12-31; the day after that comes out as month 13, which the caller's Set rejects.
void DayToDate(unsigned long mjday, unsigned short& year, unsigned short& month, unsigned short& day) {
    // Example: MJD 51544 gives days 36159, cycles 24 and rest 1095, hence dyears 3, year 2000 and
    // yday 1, which is 1 January.
    const long days = static_cast<long>(mjday) - 15385;  // days since 1901-01-01
    // Before 1901 the cycle arithmetic would index before the month table.
    if (days < 0) ClassError("****", "ymdhms", "YEAR not valid", "class ymdhms");
    const long cycles = days / 1461;
    const long rest = days % 1461;
    // For rest 1460 the plain quotient would be 4, a year too many; subtracting 1 leaves 3, and
    // yday becomes 366.
    const long dyears = rest / 365 - rest / 1460;  // the last day of a cycle stays in its fourth year
    const long y = 1901 + 4 * cycles + dyears;
    const long yday = rest - 365 * dyears + 1;
    const int leap = LeapYear(y) ? 1 : 0;
    const long g = static_cast<long>(static_cast<double>(yday) * 0.032);  // at most one month too low
    // Corrects the estimate g. In a common year yday 60 gives g = 1, and 60 > 59 adds one, so the
    // date is 1 March; yday 32 also gives g = 1 but stays in February.
    const long more = yday > kMonthDay[leap][g + 1] ? 1 : 0;
    year = static_cast<unsigned short>(y);
    month = static_cast<unsigned short>(g + more + 1);
    day = static_cast<unsigned short>(yday - kMonthDay[leap][g + more]);
}

// Days since 1901-01-01 counted so that 1901-01-01 is 1 (the MJD less 15384).
long DayCount(const ymdhms& datum) {
    // Example: 2000-01-01 has dy 99, so 1461 * 24 + 365 * 3 + 1 = 36160, and adding 15384 gives
    // MJD 51544.
    const long dy = static_cast<long>(datum.GetYear()) - 1901;
    return 1461 * (dy / 4) + 365 * (dy % 4) + datum.GetDayOfYear();
}

}  // namespace

bool LeapYear(long year) {
    if (year < 1) return false;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

long LeapSecond(const mjd& mjdd) {
    const unsigned long d = mjdd.GetMJDay();
    long value = kLeapSeconds[0].value;  // before 1972: the first row's value
    // The rows ascend by day, so the last one that matches wins and the loop must not stop early.
    // MJD 57753 gives 17, while 57754 and later give 18.
    for (const LeapRow& row : kLeapSeconds)
        if (row.fromDay <= d) value = row.value;
    return value;
}

mjd ymdhms2mjd(const ymdhms& datum) {
    long mjday = DayCount(datum) + 15384;
    long double secday = (60 * datum.GetMinute() + datum.GetSecond()) + 3600 * datum.GetHour();
    // A time within 1e-10 s of 24:00:00 becomes second 0 of the next day.
    if (std::fabs(secday - 86400.0L) < 1e-10L) {
        secday = 0.0L;
        ++mjday;
    }
    mjd result;
    result.Set(static_cast<unsigned long>(mjday), secday);
    return result;
}

ymdhms mjd2ymdhms(const mjd& mjdd) {
    unsigned short year = 0, month = 0, day = 0, hour = 0, minute = 0;
    long double second = 0.0L;
    DayToDate(mjdd.GetMJDay(), year, month, day);
    Sec2HMS(mjdd.GetSecond(), hour, minute, second);
    ymdhms result;
    result.Set(year, month, day, hour, minute, second);
    return result;
}

void Sec2HMS(long double second, unsigned short& h, unsigned short& m, long double& s) {
    const long double hours = second / 3600.0L;
    const long double hr = std::floor(hours);
    const long double mn = std::floor(60.0L * (hours - hr));
    s = 60.0L * (60.0L * (hours - hr) - mn);
    h = static_cast<unsigned short>(hr);
    m = static_cast<unsigned short>(mn);
    // Rounding can make the floor above land one minute low and leave s at almost 60. The second
    // has to carry before the minute is tested, because this carry can itself make m 60.
    if (std::fabs(s - 60.0L) < 1e-10L) {
        s = 0.0L;
        ++m;
    }
    if (m == 60) {
        m = 0;
        ++h;
    }
}

mjd GPSws2mjd(const GPSws& gws) {
    const long double sec = gws.GetSecond();
    // Example: week 2000 with second 90000 gives 14000 + 1 + 44244 = 58245, and 3600 s remain for
    // the day.
    const unsigned long day = 7UL * gws.GetWeek() + static_cast<unsigned long>(sec / 86400.0L) + 44244UL;
    const double secday = std::fmod(static_cast<double>(sec), 86400.0);
    mjd result;
    result.Set(day, secday);
    return result;
}

GPSws mjd2GPSws(const mjd& dt) {
    const unsigned long day = dt.GetMJDay();
    // The day offset is narrowed to 16 bits before the division, so the input has to lie between
    // MJD 44244 and 109779.
    const unsigned short week = static_cast<unsigned short>(static_cast<unsigned short>(day - 44244UL) / 7);
    const long days = static_cast<long>(day) - 7L * week - 44244L;
    GPSws result;
    result.Set(week, dt.GetSecond() + 86400.0L * days);
    return result;
}

GPSws ymdhms2GPSws(const ymdhms& datum) {
    const long n = DayCount(datum);
    // 28860 is 44244 - 15384, the GPS origin on the DayCount scale. For 2000-01-01, (36160 -
    // 28860) / 7 gives week 1042, and the day term below comes to 6.
    const long week = (n - 28860) / 7;
    const double f = static_cast<double>(
        (datum.GetHour() + (datum.GetMinute() + datum.GetSecond() / 60.0L) / 60.0L) / 24.0L);
    const double sow = 86400.0 * (static_cast<double>(n + 15384 - 7 * week - 44244) + f);
    GPSws result;
    result.Set(static_cast<unsigned short>(week), sow);
    return result;
}

ymdhms GPSws2ymdhms(const GPSws& gws) {
    const long double sec = gws.GetSecond();
    const unsigned long day = 7UL * gws.GetWeek() + static_cast<unsigned long>(sec / 86400.0L) + 44244UL;
    const double f = std::fmod(static_cast<double>(sec), 86400.0) / 86400.0;
    unsigned short year = 0, month = 0, dom = 0;
    DayToDate(day, year, month, dom);
    // Hour and minute are both cut from the same day fraction: 0.75 gives hour 18 and 1080 - 60 *
    // 18 = 0 minutes.
    long hour = static_cast<long>(f * 24.0);
    long minute = static_cast<long>(f * 1440.0) - 60 * hour;
    double second = (86400.0 * f - 3600.0 * static_cast<double>(hour)) - 60.0 * static_cast<double>(minute);
    // The tolerance is wider than in Sec2HMS, as the time has passed through a day fraction in
    // double.
    if (std::fabs(second - 60.0) < 1e-5) {
        second = 0.0;
        ++minute;
    }
    if (minute == 60) {
        minute = 0;
        ++hour;
    }
    ymdhms result;
    result.Set(year, month, dom, static_cast<unsigned short>(hour), static_cast<unsigned short>(minute), second);
    return result;
}
