/*
 * Cuts, fills, trims and converts the text of fixed-column lines. The C-string forms write into
 * the caller's buffer, the std::string forms return a new string, and both trim ' ' alone, so a
 * tab or line end stays. The conversions accept a number followed by other text and give 0 where
 * none is found; IsFixedPoint is the strict test of a whole field.
 */
#include "PROGINC/cstringf.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

void substr(const char* str1, int pos, int dol, char* str2) {
    const int len = static_cast<int>(std::strlen(str1));
    int k = 0;
    // A start outside the text leaves k at 0, so the result is the empty string.
    if (pos >= 0 && pos < len)
        while (k < dol && str1[pos + k] != '\0') {
            str2[k] = str1[pos + k];
            ++k;
        }
    str2[k] = '\0';
}

void substr(const char* str1, int pos, char* str2) {
    const int len = static_cast<int>(std::strlen(str1));
    if (pos < 0 || pos >= len) {
        str2[0] = '\0';
        return;
    }
    // The + 1 takes the terminator along; memmove allows str2 to lie within str1.
    std::memmove(str2, str1 + pos, static_cast<std::size_t>(len - pos) + 1);
}

long indexLast(char* str, char c) {
    const char* p = std::strrchr(str, c);
    // strrchr finds the terminator when asked for '\0', so that case is turned into -1 here.
    return p && c != '\0' ? static_cast<long>(p - str) : -1;
}

void strcopy(char* str, char c, int nx) {
    int k = 0;
    for (; k < nx; ++k) str[k] = c;
    str[k] = '\0';
}

void strng(char* niz, char znak, long nznak) {
    long k = 0;
    for (; k < nznak; ++k) niz[k] = znak;
    niz[k] = '\0';
}

void trimr(char* niz) {
    long k = static_cast<long>(std::strlen(niz)) - 1;
    while (k >= 0 && niz[k] == ' ') --k;
    niz[k + 1] = '\0';
}

void triml(char* niz) {
    std::size_t k = 0;
    while (niz[k] == ' ') ++k;
    // Source and target overlap, which rules out strcpy.
    if (k > 0) std::memmove(niz, niz + k, std::strlen(niz + k) + 1);
}

void trim(char* niz) {
    trimr(niz);
    triml(niz);
}

std::string Column(const std::string& line, std::size_t pos, std::size_t len) {
    // Starts as all blanks, so a short line needs no padding: "AB" with pos 1 and len 3 gives "B"
    // and two blanks.
    std::string out(len, ' ');
    if (pos < line.size()) {
        const std::size_t n = std::min(len, line.size() - pos);
        out.replace(0, n, line, pos, n);
    }
    return out;
}

std::string substr(const std::string& str, long pos, long len) {
    if (pos < 0 || len <= 0 || static_cast<std::size_t>(pos) >= str.size()) return std::string();
    return str.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
}

std::string trimr(const std::string& s) {
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string triml(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

std::string trim(const std::string& s) { return triml(trimr(s)); }

long double ToLongDouble(const std::string& s) {
    const char* b = s.c_str();
    char* e = nullptr;
    errno = 0;
    const long double v = std::strtold(b, &e);
    if (e == b) return 0.0L;
    return v;
}

long ToLong(const std::string& s) {
    const char* b = s.c_str();
    char* e = nullptr;
    errno = 0;
    const long v = std::strtol(b, &e, 10);
    // Nothing was converted when the end pointer has not moved. An out-of-range number comes back
    // from strtol already clamped to the limits of long.
    if (e == b) return 0;
    return v;
}

int ToInt(const std::string& s) {
    const long v = ToLong(s);
    // Where long is wider than int, a plain cast would change the value, so it is clamped first.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFixedPoint(const char* s, std::size_t len) {
    std::size_t i = 0;
    while (i < len && s[i] == ' ') ++i;
    if (i == len) return true;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digit = false, point = false;
    for (; i < len && s[i] != ' '; ++i) {
        if (IsDigit(s[i]))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    while (i < len && s[i] == ' ') ++i;
    // A lone sign or point fails for want of a digit; "1 2" fails because the scan stops at the
    // inner blank and i never reaches len.
    return digit && i == len;
}

bool IsFixedPoint(const std::string& s) {
    return IsFixedPoint(s.data(), s.size());
}
