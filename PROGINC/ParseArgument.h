#pragma once
// Value parsers of command-line arguments. An argument is a key glued to its value ("-me10",
// "-ii01:00:00"); each parser takes the whole argument and the position (from 0) where its value starts.
// Numbers convert like atof/atoi: leading blanks skipped, stop at the first character that does not belong to
// a number, 0 when there is none. A position past the end of the argument reads as an empty value.
#include <cstdlib>
#include <string>

#include "matrix/matrix.h"

namespace ParseArgumentns {
// The text of `arg` from `start` on; "" when `start` lies past its end (or is negative).
const char* From(const char* arg, int start);
// The `len` characters of `arg` at `start`; shorter when the argument ends before.
std::string Field(const char* arg, int start, int len);
// Three numbers as in Parse1DNodes from `start` (each converted like atof, then widened).
void Parse3Numbers(const char* arg, long double& a, long double& b, long double& c, int start);
}  // namespace ParseArgumentns

// Copies `arg` from `start` to its end into `name`, whole whatever its length.
void ParseFileName(const char* arg, std::string& name, int start);
// ParseFileName, then `flag` = true; with `verbose` writes `label`, the name and "!" on standard error.
void GetFileName(const char* arg, std::string& name, bool& flag, bool verbose, int start, const char* label);

// atof of the text from `start`, to single precision (settings are parsed with ParseDouble).
float ParseFloat(const char* arg, int start);
double ParseDouble(const char* arg, int start);  // atof of the text from `start`
int ParseInteger(const char* arg, int start);    // atoi of the text from `start` (limited to the int range)
// "HH:MM:SS[.s]" at fixed places from `start`: seconds 3600 h + 60 m + s; a missing field reads 0.
long double ParseHMS(const char* arg, int start);

// Strict forms for values that must be numbers, tested before converting with the parsers above.
// True when the text from `start` is one decimal number and nothing else: an optional sign, digits with at
// most one point (at least one digit), an optional exponent ("10", "-2.5", ".5", "1e-3"); "", " 7", "7x",
// "nan", "inf" and "0x10" are not.
bool IsDecimalNumber(const char* arg, int start);
// True when the text from `start` is an optional sign and digits only.
bool IsDecimalInteger(const char* arg, int start);
// True when the text from `start` is "HH:MM:SS" with two digits each, minutes and seconds below 60, the
// seconds optionally followed by a point and decimals ("01:00:00", "00:00:30.5").
bool IsHMS(const char* arg, int start);

// Copies the text after the first `c` of `arg` into `out`; `out` is left alone when `c` does not occur.
void ParseString(const char* arg, std::string& out, char c);

// Items of three characters from position 2 ("G05R12E01"): the two digits, plus 100 for R, 200 for E.
void ParseSatList(const char* arg, matrix<unsigned short>& list);
void ParseSatList(const char* arg, matrix<short>& list);

// From position 2 (or `start`): `a` the leading run of digits and points, `b` the number after the one
// character that ends it ("-s3.5,2" gives 3.5 and 2).
void ParseSigPpm(const char* arg, float& a, float& b);
void ParseSigPpm(const char* arg, long double& a, long double& b, int start);
void ParseIncXY(const char* arg, double& x, double& y);
// From position 2, three numbers (runs of digits, points and minus signs) each ended by one character.
void Parse1DNodes(const char* arg, double& a, double& b, double& c);
// Items of a list from `start`: 1 + the number of characters that are not a digit, point or minus.
long CountDoubleList(const char* arg, int start);
// The first `n` numbers of such a list into `out` (resized to n x 1).
void ParseDoubleList(const char* arg, long n, matrix<double>& out, int start);

// Calendar epoch "YYYY MM DD HH MM SS.s" at fixed places from `start` (any separators), through the epoch's
// checking setters. A template so that this layer needs no epoch class.
template <class Epoch>
void ParseDate(const char* arg, Epoch& t, int start) {
    using namespace ParseArgumentns;
    const auto Int = [&](int pos, int len) { return std::atoi(Field(arg, start + pos, len).c_str()); };
    t.SetYear(static_cast<unsigned short>(Int(0, 4)));
    t.SetMonth(static_cast<unsigned short>(Int(5, 2)));
    t.SetDay(static_cast<unsigned short>(Int(8, 2)));
    t.SetHour(static_cast<unsigned short>(Int(11, 2)));
    t.SetMinute(static_cast<unsigned short>(Int(14, 2)));
    t.SetSecond(static_cast<long double>(std::atof(From(arg, start + 17))));
}

// Three numbers as in Parse1DNodes from `start` into a Cartesian (x, y, z) or local (north, east, up) vector.
template <class Vector3>
void ParseXYZ(const char* arg, Vector3& p, int start) {
    long double a, b, c;
    ParseArgumentns::Parse3Numbers(arg, a, b, c, start);
    p.Set(a, b, c);
}
template <class Vector3>
void ParseNEU(const char* arg, Vector3& v, int start) {
    ParseXYZ(arg, v, start);
}
