/*
 * Keeps a GPS time as a week number and a second of that week, and turns it to and from text.
 * Values from outside are stored first and then put through TestDatum, which ends in Error when
 * either is out of range. Both += operators go without that test, so an out-of-range week they
 * leave is met at the next copy or assignment. Day and clock time are derived from the second on
 * demand.
 */
#include "GNSS/GPSws.h"

#include <cmath>
#include <iomanip>

#include "PROGINC/ClassFrame.h"

GPSws::GPSws() : week(0), second(0.0L) {}

GPSws::GPSws(unsigned short w, long double s) : week(w), second(s) { TestDatum(); }

GPSws::GPSws(const GPSws& gws) : week(gws.week), second(gws.second) { TestDatum(); }

GPSws& GPSws::operator=(const GPSws& gws) {
    if (this == &gws) return *this;
    week = gws.week;
    second = gws.second;
    TestDatum();
    return *this;
}

GPSws::~GPSws() {}

void GPSws::Set(unsigned short w, long double s) {
    week = w;
    second = s;
    TestDatum();
}

unsigned short GPSws::GetWeekDay() const { return static_cast<unsigned short>(second / 86400.0L); }

long double GPSws::GetDaySecond() const { return second - 86400.0L * GetWeekDay(); }

// The argument's type picks the unit: unsigned short adds weeks, long double adds seconds. A plain
// int or double converts equally well to both and does not compile, so callers need the exact
// type.
GPSws& GPSws::operator+=(unsigned short dweek) {
    week = static_cast<unsigned short>(week + dweek);
    return *this;
}

GPSws& GPSws::operator+=(long double dsec) {
    // An increment beyond every week the class can hold (or not a number) has no whole-week count.
    if (!std::isfinite(dsec) || std::fabs(dsec) >= 12000.0L * 604800.0L) Error("SECOND not valid");
    const long sign = dsec < 0.0L ? -1 : 1;
    const long double adsec = std::fabs(dsec);
    // The remainder after whole weeks is under 604800, so one correction by a week is enough. From
    // second 604000, adding 605800 gives dweek 1 and second 605000, which ends two weeks on at
    // second 200.
    const long dweek = static_cast<long>(adsec) / 604800L;
    week = static_cast<unsigned short>(week + sign * dweek);
    second = second + sign * (adsec - 604800.0L * dweek);
    if (second < 0.0L) {
        --week;
        second += 604800.0L;
    }
    // Not an else branch: a tiny negative second plus 604800 can round to exactly 604800, which
    // must become 0 of the following week.
    if (second >= 604800.0L) {
        ++week;
        second -= 604800.0L;
    }
    return *this;
}

bool GPSws::TestWeek() const { return week < 12000; }
// Both comparisons are false for a value that is not a number, so it fails as well.
bool GPSws::TestSecond() const { return second >= 0.0L && second < 604800.0L; }

void GPSws::TestDatum() const {
    if (!TestWeek()) Error("WEEK not valid");
    if (!TestSecond()) Error("SECOND not valid");
}

// No carry: a second that rounds to 60 stays as it is.
void GPSws::SplitDaySecond(unsigned short& h, unsigned short& m, long double& s) const {
    // For 27200 s of the day, hr is 7, mn is floor(33.33) = 33 and s is 20.
    const long double hours = GetDaySecond() / 3600.0L;
    const long double hr = std::floor(hours);
    const long double mn = std::floor(60.0L * (hours - hr));
    s = 60.0L * (60.0L * (hours - hr) - mn);
    h = static_cast<unsigned short>(hr);
    m = static_cast<unsigned short>(mn);
}

void GPSws::Error(const char* error) { ClassError("****", "GPSws", error, "class GPSws"); }

std::istream& operator>>(std::istream& input, GPSws& datum) {
    input >> datum.week >> datum.second;
    datum.TestDatum();
    return input;
}

std::ostream& operator<<(std::ostream& output, const GPSws& datum) {
    using std::setw;
    const int n = gpswsns::NDecSecond;
    switch (gpswsns::PrintFormat) {
        case 0:
            output.setf(std::ios::fixed, std::ios::floatfield);
            // The width holds six digits, the point, n decimals and one leading blank.
            output << setw(5) << datum.week << setw(n + 8) << std::setprecision(n) << datum.second
                   << std::setfill(' ');
            break;
        case 1:
            output.setf(std::ios::fixed, std::ios::floatfield);
            output << setw(5) << datum.week << setw(2) << datum.GetWeekDay() << setw(n + 7) << std::setprecision(n)
                   << datum.GetDaySecond() << std::setfill(' ');
            break;
        case 2: {
            unsigned short h = 0, m = 0;
            long double s = 0.0L;
            datum.SplitDaySecond(h, m, s);
            output.setf(std::ios::fixed, std::ios::floatfield);
            // The zero fill stays on the stream, unlike setw, so it has to be set back to blank
            // after the seconds.
            output << setw(5) << datum.week << setw(2) << datum.GetWeekDay() << "  " << std::setfill('0') << setw(2)
                   << h << ":" << setw(2) << m << ":" << setw(n + 3) << std::setprecision(n) << s
                   << std::setfill(' ');
            break;
        }
        case 3:
            output << setw(5) << datum.week << setw(2) << datum.GetWeekDay();
            break;
        case 4:
            output.setf(std::ios::fixed, std::ios::floatfield);
            output << setw(5) << datum.week << setw(16) << std::setprecision(8) << datum.second << std::setfill(' ');
            break;
        default:
            break;
    }
    return output;
}
