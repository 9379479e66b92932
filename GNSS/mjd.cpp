/*
 * Keeps an epoch as a whole day and the seconds within it, and provides arithmetic, comparison and
 * text output. Setting or copying an epoch runs range checks that end in Error, which does not
 * return. Arithmetic skips them, so a result out of range is reported only when it is next copied
 * or assigned.
 */
#include "GNSS/mjd.h"

#include <cmath>
#include <iomanip>

#include "GNSS/TimeConverse.h"
#include "PROGINC/ClassFrame.h"

namespace {
// Largest span in seconds that can separate two valid epochs; beyond it an increment is meaningless
// (and would not convert to an integer day count).
constexpr long double kMaxSpan = 200000.0L * 86400.0L;
}  // namespace

mjd::mjd() : mjday(0), second(0.0L) {}

mjd::mjd(unsigned long d, long double s) : mjday(static_cast<std::uint32_t>(d)), second(s) { TestDatum(); }

// The source is checked again because arithmetic may have moved it out of range: a day taken below
// 0 wraps to a huge number and fails here.
mjd::mjd(const mjd& datum) : mjday(datum.mjday), second(datum.second) { TestDatum(); }

mjd& mjd::operator=(const mjd& datum) {
    if (this == &datum) return *this;
    mjday = datum.mjday;
    second = datum.second;
    TestDatum();
    return *this;
}

mjd& mjd::operator=(long double mdec) {
    // A negative, too large or non-finite date has no day number.
    if (!std::isfinite(mdec) || mdec < 0.0L || mdec >= 200000.0L) Error("MJDAY not valid");
    // The cast drops the fraction, which becomes seconds: 51544.25 gives day 51544 and second
    // 21600.
    mjday = static_cast<std::uint32_t>(mdec);
    second = 86400.0L * (mdec - std::floor(mdec));
    TestDatum();
    return *this;
}

mjd::~mjd() {}

void mjd::Set(unsigned long d, long double s) {
    mjday = static_cast<std::uint32_t>(d);
    second = s;
    TestDatum();
}

void mjd::SetMJDay(unsigned long d) {
    mjday = static_cast<std::uint32_t>(d);
    if (!TestMJDay()) Error("MJDAY not valid");
}

void mjd::SetSecond(long double s) {
    second = s;
    if (!TestSecond()) Error("SECOND not valid");
}

// Splits the increment into whole days and a remainder, then carries. From day 100, second 100,
// adding -90000 first gives day 99 and second -3500, and the carry makes it day 98, second 82900.
mjd& mjd::operator+=(long double dsec) {
    if (!std::isfinite(dsec) || std::fabs(dsec) >= kMaxSpan) Error("SECOND not valid");
    // Sign and magnitude are handled apart because the unsigned conversion below needs a
    // non-negative number.
    const long sign = dsec < 0.0L ? -1 : 1;
    const long double adsec = std::fabs(dsec);
    const unsigned long dday = static_cast<unsigned long>(adsec) / 86400UL;
    mjday = static_cast<std::uint32_t>(mjday + sign * static_cast<long>(dday));
    second = second + sign * (adsec - 86400.0L * dday);
    // The remainder lies within one day, so one carry each way suffices.
    if (second < 0.0L) {
        --mjday;
        second += 86400.0L;
    }
    if (second > 86400.0L) {
        ++mjday;
        second -= 86400.0L;
    }
    // Catches exactly 86400, which the test above lets through, and values a rounding error away
    // from it. A tiny negative second that rounded up to 86400 in the first carry gets its day
    // back here.
    if (std::fabs(second - 86400.0L) < 1e-12L) {
        ++mjday;
        second = 0.0L;
    }
    return *this;
}

// Moves the day only and leaves the second as it is. A negative dday steps backwards.
mjd& mjd::operator+=(long dday) {
    mjday = static_cast<std::uint32_t>(mjday + dday);
    return *this;
}

mjd& mjd::operator-=(long dday) {
    mjday = static_cast<std::uint32_t>(mjday - dday);
    return *this;
}

bool mjd::operator>(const mjd& datum) const {
    return mjday > datum.mjday || (mjday == datum.mjday && second > datum.second);
}

bool mjd::operator<(const mjd& datum) const {
    return mjday < datum.mjday || (mjday == datum.mjday && second < datum.second);
}

bool mjd::operator>=(const mjd& datum) const {
    // The tolerance works within one day only. Epochs on either side of midnight are ordered by
    // day number, however close they are.
    return mjday > datum.mjday || (mjday == datum.mjday && second - datum.second > -1e-14L);
}

bool mjd::operator<=(const mjd& datum) const {
    return mjday < datum.mjday || (mjday == datum.mjday && second - datum.second < 1e-14L);
}

bool mjd::operator==(const mjd& datum) const {
    // Wider than the tolerance of >= and <=, so epochs 5e-14 s apart compare equal while one of
    // those two is false.
    return mjday == datum.mjday && std::fabs(second - datum.second) < 1e-13L;
}

long double operator-(const mjd& d1, const mjd& d2) {
    // Widened to signed first, since the unsigned day numbers would wrap when d1 is earlier. Day
    // 10, second 0 minus day 11, second 30 gives -86430.
    const long long dday = static_cast<long long>(d1.mjday) - static_cast<long long>(d2.mjday);
    return static_cast<long double>(86400LL * dday) + (d1.second - d2.second);
}

// The day is unsigned, so only the upper bound needs testing.
bool mjd::TestMJDay() const { return mjday < 200000; }
// Second 86400 is refused because it belongs to the next day. NaN fails both comparisons and is
// refused too.
bool mjd::TestSecond() const { return second >= 0.0L && second < 86400.0L; }

void mjd::TestDatum() const {
    if (!TestMJDay()) Error("MJDAY not valid");
    if (!TestSecond()) Error("SECOND not valid");
}

void mjd::SplitSecond(unsigned short& h, unsigned short& m, long double& s) const { Sec2HMS(second, h, m, s); }

void mjd::Error(const char* error) { ClassError("****", "mjd", error, "class mjd"); }

std::istream& operator>>(std::istream& input, mjd& datum) {
    input >> datum.mjday >> datum.second;
    datum.TestDatum();
    return input;
}

std::ostream& operator<<(std::ostream& output, const mjd& datum) {
    using std::setw;
    const int n = mjdns::NDecSecond;
    switch (mjdns::PrintFormat) {
        case 0:
            output.setf(std::ios::fixed, std::ios::floatfield);
            // The width leaves a blank even before five-digit seconds: with one decimal, 86399.9
            // takes 7 of 8 columns. The pair can therefore be read back by operator>>.
            output << setw(6) << datum.mjday << setw(n + 7) << std::setprecision(n) << datum.second
                   << std::setfill(' ');
            break;
        case 1:
            output << setw(n + 7) << std::setprecision(n) << datum.GetMJDDec();
            break;
        case 2: {
            unsigned short h = 0, m = 0;
            long double s = 0.0L;
            datum.SplitSecond(h, m, s);
            output.setf(std::ios::fixed, std::ios::floatfield);
            // The zero fill stays in force on a stream until changed, so it is set back to blank
            // at the end, or later padded output would show zeros.
            output << setw(6) << datum.mjday << "  " << std::setfill('0') << setw(2) << h << ":" << setw(2) << m
                   << ":" << setw(n + 3) << std::setprecision(n) << s << std::setfill(' ');
            break;
        }
        case 3:
            output.setf(std::ios::fixed, std::ios::floatfield);
            output << setw(6) << datum.mjday;
            break;
        case 4:
            output.setf(std::ios::fixed, std::ios::floatfield);
            // Prints the seconds as a fraction of the day, so second 21600 appears as
            // 0.2500000000000.
            output << setw(6) << datum.mjday << setw(16) << std::setprecision(13) << datum.second / 86400.0L
                   << std::setfill(' ');
            break;
        default:
            break;
    }
    return output;
}
