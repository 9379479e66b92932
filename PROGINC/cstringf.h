#pragma once
// Fixed-column text helpers shared by every reader.
#include <cstddef>
#include <string>

// C-string forms: the caller's buffer must hold the result.
void substr(const char* str1, int pos, int dol, char* str2);
void substr(const char* str1, int pos, char* str2);
long indexLast(char* str, char c);
void strcopy(char* str, char c, int nx);
void strng(char* niz, char znak, long nznak);
void trimr(char* niz);
void triml(char* niz);
void trim(char* niz);

// String forms. Characters [pos, pos+len) of a line; columns past the end read as blanks
// (the result is always `len` characters long).
std::string Column(const std::string& line, std::size_t pos, std::size_t len);
// Characters [pos, pos+len) that the line holds; empty when pos is at or beyond the end.
std::string substr(const std::string& str, long pos, long len);
// Blanks (' ' only) removed at the end, the start, or both.
std::string trimr(const std::string& s);
std::string triml(const std::string& s);
std::string trim(const std::string& s);

// A decimal digit '0' to '9' (in the "C" locale).
bool IsDigit(char c);

// A fixed-point number as the Fortran F fields of the RINEX files write it: blanks, an optional sign,
// digits with at most one decimal point (at least one digit), blanks. A text of blanks only counts too
// (it is a missing value). An exponent, "nan", "inf", a blank inside the number or any other character
// does not. `len` characters from `s` are tested (a NUL among them is no blank).
bool IsFixedPoint(const char* s, std::size_t len);
bool IsFixedPoint(const std::string& s);

// Lines of a text input are read through LineReader (PROGINC/LineReader.h).

// Number conversions with the leading-prefix rule of atof/atol: leading blanks are skipped, the longest
// number at the start is taken, and a text without one reads as 0. Out-of-range integers are clamped.
long double ToLongDouble(const std::string& s);
long ToLong(const std::string& s);
int ToInt(const std::string& s);
