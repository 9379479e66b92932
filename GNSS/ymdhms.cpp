/*
 * Holds a calendar epoch as year, month, day, hour, minute and second, and converts it to and from
 * day of year, second of day and decimal year. Construction from values, copying, assignment to
 * another object, Set and stream input all end in TestDatum, while the single-field setters test
 * just the field they change. The day-of-year conversions share one table of cumulative days,
 * chosen by LeapYear. Output depends on the settings in ymdhmsns: PrintType is looked at first for
 * a fixed layout, and PrintFormat decides for its other values.
 */
#include "GNSS/ymdhms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>

#include "GNSS/TimeConverse.h"
#include "PROGINC/ClassFrame.h"

// Row 0 is a common year, row 1 a leap year. Entry [m - 1] is the number of days before month m
// and entry [m] the number up to its end, so the leading 0 lets January need no special case.
const long ymdhms::month_day[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

ymdhms::ymdhms() : year(1980), month(1), day(1), hour(0), minute(0), second(0.0L) {}

ymdhms::ymdhms(unsigned short y, unsigned short m, unsigned short d, unsigned short h, unsigned short mn,
               long double s)
    : year(y), month(m), day(d), hour(h), minute(mn), second(s) {
    TestDatum();
}

// The source is tested again on each copy, so an epoch left out of range by an untested change is
// reported when it is copied.
ymdhms::ymdhms(const ymdhms& datum)
    : year(datum.year), month(datum.month), day(datum.day), hour(datum.hour), minute(datum.minute),
      second(datum.second) {
    TestDatum();
}

ymdhms& ymdhms::operator=(const ymdhms& datum) {
    if (this == &datum) return *this;
    year = datum.year;
    month = datum.month;
    day = datum.day;
    hour = datum.hour;
    minute = datum.minute;
    second = datum.second;
    TestDatum();
    return *this;
}

ymdhms::~ymdhms() {}

void ymdhms::Set(unsigned short y, unsigned short m, unsigned short d, unsigned short h, unsigned short mn,
                 long double s) {
    year = y;
    month = m;
    day = d;
    hour = h;
    minute = mn;
    second = s;
    TestDatum();
}

long double ymdhms::GetDaySecond() const { return static_cast<long>(3600 * hour + 60 * minute) + second; }

unsigned short ymdhms::GetDayOfYear() const {
    // 1 March 2024 gives 60 + 1 = 61, and 1 March 2023 gives 59 + 1 = 60. The month must be 1 to
    // 12, as it indexes the table.
    return static_cast<unsigned short>(month_day[LeapYear(year) ? 1 : 0][month - 1] + day);
}

long double ymdhms::GetYearDec() const {
    const int leap = LeapYear(year) ? 1 : 0;
    // Day of year counts from 1, so 1 is taken off to make 1 January 0h the bare year. 2 July 2023
    // at 12h is day 183: (182 + 0.5) / 365 gives 2023.5.
    return year + ((GetDayOfYear() - 1) + GetDaySecond() / 86400.0L) / (365 + leap);
}

void ymdhms::SetYear(unsigned short y) {
    year = y;
    if (!TestYear()) Error("YEAR not valid");
}

void ymdhms::SetMonth(unsigned short m) {
    month = m;
    if (!TestMonth()) Error("MONTH not valid");
}

// TestDay reads the stored year and month, so set those two first. Changing them afterwards does
// not test the day again.
void ymdhms::SetDay(unsigned short d) {
    day = d;
    if (!TestDay()) Error("DAY not valid");
}

void ymdhms::SetHour(unsigned short h) {
    hour = h;
    if (!TestHour()) Error("HOUR not valid");
}

void ymdhms::SetMinute(unsigned short mn) {
    minute = mn;
    if (!TestMinute()) Error("MINUTE not valid");
}

void ymdhms::SetSecond(long double s) {
    second = s;
    if (!TestSecond()) Error("SECOND not valid");
}

void ymdhms::SetHMS(unsigned short h, unsigned short m, long double s) {
    SetHour(h);
    SetMinute(m);
    SetSecond(s);
}

// Finds the first month whose cumulative end reaches doy, and resets the clock to 0h. Day 61 of
// 2024 passes 31 and 60, stops at March (91) and gives day 61 - 60 = 1. Day 366 of a common year
// runs past month 12, and day 0 yields day 0; both are reported.
void ymdhms::SetDayOfYear(unsigned short y, unsigned short doy) {
    SetYear(y);
    hour = 0;
    minute = 0;
    second = 0.0L;
    const int leap = LeapYear(year) ? 1 : 0;
    unsigned short m = 1;
    while (m <= 12 && doy > month_day[leap][m]) ++m;
    if (m > 12) Error("MONTH not valid");
    month = m;
    day = static_cast<unsigned short>(doy - month_day[leap][m - 1]);
    if (!TestDay()) Error("DAY not valid");
}

// Replaces the clock fields and leaves the date alone.
void ymdhms::SetDaySecond(long double s) { SplitDaySecond(s); }

void ymdhms::SetYDec(double ydec) {
    const unsigned short y = static_cast<unsigned short>(ydec);
    const int leap = LeapYear(y) ? 1 : 0;
    // Inverse of GetYearDec; the 1.0 restores the count from day 1. 2023.5 gives 183.5, which is
    // day 183 and half a day, or 43200 s.
    const double doyd = 1.0 + (365 + leap) * std::fmod(ydec, 1.0);
    const double whole = std::trunc(doyd);
    SetDayOfYear(y, static_cast<unsigned short>(whole));
    // Must follow SetDayOfYear, which zeroes the clock.
    SplitDaySecond((doyd - whole) * 86400.0);
}

// Hour can reach 24 here: there is no carry into the day.
void ymdhms::SplitDaySecond(long double s) { Sec2HMS(s, hour, minute, second); }

bool ymdhms::TestYear() const { return year >= 1901 && year <= 2199; }
bool ymdhms::TestMonth() const { return month >= 1 && month <= 12; }

bool ymdhms::TestDay() const {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return day >= 1 && day <= 31;
        case 4: case 6: case 9: case 11:
            return day >= 1 && day <= 30;
        case 2:
            return day >= 1 && day <= (LeapYear(year) ? 29 : 28);
        default:
            return false;
    }
}

// Up to 59, not 23: the conversion from mjd can yield hour 24 and must stay valid.
bool ymdhms::TestHour() const { return hour <= 59; }
bool ymdhms::TestMinute() const { return minute <= 59; }
bool ymdhms::TestSecond() const { return second >= 0.0L && second < 60.0L; }  // NaN fails

// Year and month are tested before the day because TestDay depends on both.
void ymdhms::TestDatum() const {
    if (!TestYear()) Error("YEAR not valid");
    if (!TestMonth()) Error("MONTH not valid");
    if (!TestDay()) Error("DAY not valid");
    if (!TestHour()) Error("HOUR not valid");
    if (!TestMinute()) Error("MINUTE not valid");
    if (!TestSecond()) Error("SECOND not valid");
}

// Stricter than TestDatum: beyond hour 23 just 24:00:00 passes, while 24:00:01 gives 86401 s and
// is reported.
void ymdhms::TestDayTime() const {
    // The same margin as the conversion to mjd uses for 24:00:00.
    if (hour > 23 && std::fabs(GetDaySecond() - 86400.0L) >= 1e-10L) Error("HOUR not valid");
}

// Gregorian rule: 2000 is a leap year, 2100 is not.
bool ymdhms::LeapYear(unsigned short y) {
    if (y == 0) return false;
    if (y % 4 != 0) return false;
    if (y % 100 != 0) return true;
    return y % 400 == 0;
}

void ymdhms::Error(const char* error) { ClassError("****", "ymdhms", error, "class ymdhms"); }

std::istream& operator>>(std::istream& input, ymdhms& datum) {
    input >> datum.year >> datum.month >> datum.day >> datum.hour >> datum.minute >> datum.second;
    // Two-digit years of the navigation files: 80-99 are 1980-1999, 0-79 are 2000-2079.
    if (datum.year <= 99) datum.year = static_cast<unsigned short>(datum.year > 79 ? 1900 + datum.year : 2000 + datum.year);
    // Comes after the century is added, since TestYear refuses anything below 1901.
    datum.TestDatum();
    return input;
}

namespace {

// Clock fields as they will be printed with `ndec` decimals of the seconds: a second that would round
// to "60" is printed as 0 with the carry into the minute and the hour (no carry into the day).
struct PrintedClock {
    unsigned short hour;
    unsigned short minute;
    long double second;
};

// Formats the second as text to see how it will round. With one decimal, 23:59:59.96 becomes
// "60.0" and is returned as 24:00:00. Otherwise the second stays unrounded for the stream to
// round, so ndec must equal the precision used for printing.
PrintedClock RoundForPrint(unsigned short hour, unsigned short minute, long double second, int ndec) {
    PrintedClock p{hour, minute, second};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", ndec, second);
    if (std::strtold(buf, nullptr) >= 60.0L) {
        p.second = 0.0L;
        if (++p.minute == 60) {
            p.minute = 0;
            ++p.hour;
        }
    }
    return p;
}

// 1998 gives 98 and 2005 gives 5; operator>> turns these back into the full year for 1980 to 2079.
int TwoDigitYear(unsigned short year) { return year < 2000 ? year - 1900 : year - 2000; }

}  // namespace

std::ostream& operator<<(std::ostream& output, const ymdhms& datum) {
    using std::setw;
    // The fixed notation and the precisions set below stay on the caller's stream.
    output.setf(std::ios::fixed, std::ios::floatfield);
    const int n = ymdhmsns::NDecSecond;
    switch (ymdhmsns::PrintType) {
        case 0: {  // RINEX header epoch
            const PrintedClock p = RoundForPrint(datum.hour, datum.minute, datum.second, 7);
            output << setw(6) << datum.year << setw(6) << datum.month << setw(6) << datum.day << setw(6) << p.hour
                   << setw(6) << p.minute << setw(13) << std::setprecision(7) << p.second;
            return output;
        }
        case 1: {  // RINEX 2 epoch line
            const PrintedClock p = RoundForPrint(datum.hour, datum.minute, datum.second, 7);
            output << setw(3) << TwoDigitYear(datum.year) << setw(3) << datum.month << setw(3) << datum.day
                   << setw(3) << p.hour << setw(3) << p.minute << setw(11) << std::setprecision(7) << p.second;
            return output;
        }
        case 3: {
            const PrintedClock p = RoundForPrint(datum.hour, datum.minute, datum.second, 8);
            output << setw(4) << datum.year << setw(3) << datum.month << setw(3) << datum.day << setw(3) << p.hour
                   << setw(3) << p.minute << setw(12) << std::setprecision(8) << p.second;
            return output;
        }
        default:
            break;
    }
    switch (ymdhmsns::PrintFormat) {
        case 0: {
            const PrintedClock p = RoundForPrint(datum.hour, datum.minute, datum.second, n);
            // The zero fill starts after the year, which is padded with a blank. Fill persists on
            // a stream, unlike width, so it is set back to a blank at the end.
            output << setw(5) << datum.year << "-" << std::setfill('0') << setw(2) << datum.month << "-" << setw(2)
                   << datum.day << " " << setw(2) << p.hour << ":" << setw(2) << p.minute << ":";
            // Without decimals there is no point and two places suffice; otherwise the width is
            // two digits, the point and n decimals.
            if (n == 0)
                output << setw(2) << std::setprecision(0) << p.second;
            else
                output << setw(n + 3) << std::setprecision(n) << p.second;
            output << std::setfill(' ');
            break;
        }
        case 1: {
            const PrintedClock p = RoundForPrint(datum.hour, datum.minute, datum.second, n);
            output << setw(5) << datum.year << "-" << std::setfill('0') << setw(3) << datum.GetDayOfYear() << " "
                   << setw(2) << p.hour << ":" << setw(2) << p.minute << ":" << setw(n + 3) << std::setprecision(n)
                   << p.second << std::setfill(' ');
            break;
        }
        // Seconds of the day need no RoundForPrint, as no field can show 60: 23:59:59.96 with one
        // decimal prints as 86400.0.
        case 2:
            output << setw(5) << datum.year << "-" << std::setfill('0') << setw(3) << datum.GetDayOfYear()
                   << std::setfill(' ') << " " << setw(n + 7) << std::setprecision(n)
                   << datum.second + 60 * datum.minute + 3600 * datum.hour;
            break;
        case 3:
            output << setw(5) << datum.year << "-" << std::setfill('0') << setw(2) << datum.month << "-" << setw(2)
                   << datum.day << std::setfill(' ');
            break;
        case 4:
            // Four decimals more than the seconds setting; with n = 1, 2023.5 prints as 2023.50000
            // after one blank.
            output << setw(n + 10) << std::setprecision(n + 4) << datum.GetYearDec();
            break;
        case 5:
            output << setw(5) << datum.year << "-" << std::setfill('0') << setw(3) << datum.GetDayOfYear()
                   << std::setfill(' ');
            break;
        default:
            break;
    }
    return output;
}
