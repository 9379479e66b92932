#include "PROGINC/ParseArgument.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "PROGINC/cstringf.h"

namespace ParseArgumentns {

const char* From(const char* arg, int start) {
    if (arg == nullptr || start < 0) return "";
    // Walk to `start` without reading past the terminator.
    for (int i = 0; i < start; ++i)
        if (arg[i] == '\0') return "";
    return arg + start;
}

std::string Field(const char* arg, int start, int len) {
    // From never returns null, so reading up to the terminator is enough to stay inside the
    // argument.
    const char* p = From(arg, start);
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(len > 0 ? len : 0) && p[n] != '\0') ++n;
    return std::string(p, n);
}

namespace {
bool IsNumberChar(char ch, bool withMinus) {
    return (ch >= '0' && ch <= '9') || ch == '.' || (withMinus && ch == '-');
}

// End of the run of number characters that begins at `pos` of `s`.
std::size_t RunEnd(const std::string& s, std::size_t pos, bool withMinus) {
    while (pos < s.size() && IsNumberChar(s[pos], withMinus)) ++pos;
    return pos;
}

// Converts the next run of number characters at `pos` and steps over it and the one character that ends it.
double NextNumber(const std::string& s, std::size_t& pos, bool withMinus) {
    // Text that has run out gives 0 for every number still asked for.
    if (pos >= s.size()) return 0.0;
    // The run may be empty: "1,,3" reads as 1, 0, 3, because the second comma ends a run of no
    // characters.
    const std::size_t end = RunEnd(s, pos, withMinus);
    const double v = std::atof(s.substr(pos, end - pos).c_str());
    // After the last number this lies one past the end of the text, which the test at the top
    // catches on the next call.
    pos = end + 1;
    return v;
}
}  // namespace

void Parse3Numbers(const char* arg, long double& a, long double& b, long double& c, int start) {
    const std::string s = From(arg, start);
    std::size_t pos = 0;
    a = NextNumber(s, pos, true);
    b = NextNumber(s, pos, true);
    c = NextNumber(s, pos, true);
}

}  // namespace ParseArgumentns

using namespace ParseArgumentns;

void ParseFileName(const char* arg, std::string& name, int start) {
    name = From(arg, start);
}

void GetFileName(const char* arg, std::string& name, bool& flag, bool verbose, int start, const char* label) {
    ParseFileName(arg, name, start);
    flag = true;
    if (verbose) std::cerr << label << name << "!" << std::endl;
}

float ParseFloat(const char* arg, int start) { return static_cast<float>(std::atof(From(arg, start))); }

double ParseDouble(const char* arg, int start) { return std::atof(From(arg, start)); }

int ParseInteger(const char* arg, int start) {
    // strtol in place of atoi, which has no defined result outside the int range.
    const long v = std::strtol(From(arg, start), nullptr, 10);
    // strtol itself stops at the limits of long, so these two tests are enough to bring any input
    // into the int range.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

long double ParseHMS(const char* arg, int start) {
    // The separators are skipped, not checked: "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5. Hours
    // and minutes are not tested against 24 or 60.
    const int h = std::atoi(Field(arg, start, 2).c_str());
    const int m = std::atoi(Field(arg, start + 3, 2).c_str());
    const double s = std::atof(From(arg, start + 6));
    return 3600.0L * h + 60.0L * m + static_cast<long double>(s);
}

namespace {
// Steps `p` over a run of digits; the number of digits passed.
int SkipDigits(const char*& p) {
    int n = 0;
    for (; IsDigit(*p); ++p) ++n;
    return n;
}

void SkipSign(const char*& p) {
    if (*p == '+' || *p == '-') ++p;
}
}  // namespace

bool IsDecimalNumber(const char* arg, int start) {
    const char* p = From(arg, start);
    SkipSign(p);
    int digits = SkipDigits(p);
    if (*p == '.') {
        ++p;
        digits += SkipDigits(p);
    }
    if (digits == 0) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        SkipSign(p);
        if (SkipDigits(p) == 0) return false;
    }
    return *p == '\0';
}

bool IsDecimalInteger(const char* arg, int start) {
    const char* p = From(arg, start);
    SkipSign(p);
    return SkipDigits(p) > 0 && *p == '\0';
}

bool IsHMS(const char* arg, int start) {
    const std::string s = From(arg, start);
    // Two digits at `pos`, the first at most `maxFirst`; the checks in order never index past the terminator.
    const auto TwoDigits = [&](std::size_t pos, char maxFirst) {
        return pos + 1 < s.size() && s[pos] >= '0' && s[pos] <= maxFirst && IsDigit(s[pos + 1]);
    };
    if (!TwoDigits(0, '9') || s[2] != ':' || !TwoDigits(3, '5') || s[5] != ':' || !TwoDigits(6, '5'))
        return false;
    if (s.size() == 8) return true;
    if (s[8] != '.') return false;
    const char* p = s.c_str() + 9;
    SkipDigits(p);
    return *p == '\0';
}

void ParseString(const char* arg, std::string& out, char c) {
    if (arg == nullptr) return;
    const char* p = std::strchr(arg, c);
    // strchr finds the terminator when c is '\0', and p + 1 would then point past the end of the
    // argument.
    if (p == nullptr || c == '\0') return;
    out = p + 1;
}

namespace {
template <class T>
void SatList(const char* arg, matrix<T>& list) {
    const std::string s = From(arg, 2);
    // An incomplete item at the end is dropped: "G05R1" has five characters and gives one
    // satellite.
    const long n = static_cast<long>(s.size() / 3);
    list.Resize(n, 1);
    for (long k = 0; k < n; ++k) {
        const std::string item = s.substr(static_cast<std::size_t>(3 * k), 3);
        int prn = std::atoi(item.substr(1, 2).c_str());
        // "R12" becomes 112 and "E01" becomes 201; any other first character leaves the two digits
        // as they are.
        if (item[0] == 'R') prn += 100;
        if (item[0] == 'E') prn += 200;
        list(k, 0) = static_cast<T>(prn);
    }
}

template <class T>
void SigPpm(const char* arg, T& a, T& b, int start) {
    const std::string s = From(arg, start);
    std::size_t pos = 0;
    // A minus sign is no number character here, so it ends the first number: "-3,2" gives 0 and
    // then 3. The second number may carry a sign.
    a = static_cast<T>(NextNumber(s, pos, false));
    // The second number is the rest of the text after the character that ended the first.
    b = static_cast<T>(pos < s.size() ? std::atof(s.c_str() + pos) : 0.0);
}
}  // namespace

void ParseSatList(const char* arg, matrix<unsigned short>& list) { SatList(arg, list); }
void ParseSatList(const char* arg, matrix<short>& list) { SatList(arg, list); }

void ParseSigPpm(const char* arg, float& a, float& b) { SigPpm(arg, a, b, 2); }
void ParseSigPpm(const char* arg, long double& a, long double& b, int start) { SigPpm(arg, a, b, start); }
void ParseIncXY(const char* arg, double& x, double& y) { SigPpm(arg, x, y, 2); }

void Parse1DNodes(const char* arg, double& a, double& b, double& c) {
    long double la, lb, lc;
    Parse3Numbers(arg, la, lb, lc, 2);
    // Each value came from a double, so this gives it back exactly.
    a = static_cast<double>(la);
    b = static_cast<double>(lb);
    c = static_cast<double>(lc);
}

long CountDoubleList(const char* arg, int start) {
    long n = 1;
    // Uses the same character set as NextNumber, so count and reading agree: "1,,3" counts 3
    // items. An empty text still counts as 1. Changing the set in one place only would shift the
    // list.
    for (const char* p = From(arg, start); *p != '\0'; ++p)
        if (!IsNumberChar(*p, true)) ++n;
    return n;
}

void ParseDoubleList(const char* arg, long n, matrix<double>& out, int start) {
    // A negative count gives an empty list. Items beyond n are ignored, and places without an item
    // are filled with 0.
    if (n < 0) n = 0;
    out.Resize(n, 1);
    const std::string s = From(arg, start);
    std::size_t pos = 0;
    for (long k = 0; k < n; ++k) out(k, 0) = NextNumber(s, pos, true);
}
