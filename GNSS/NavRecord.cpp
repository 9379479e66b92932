#include "GNSS/NavRecord.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "PROGINC/cstringf.h"

namespace {

bool IsBlankLine(const std::string& line) {
    for (char ch : line)
        if (!std::isspace(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

NavValue ReadNavValue(std::istream& input, long double& value) {
    std::string mant;
    int ch;
    while ((ch = input.get()) != std::char_traits<char>::eof()) {
        if (ch == 'D' || ch == 'd' || ch == 'E' || ch == 'e') break;
        mant.push_back(static_cast<char>(ch));
    }
    if (ch == std::char_traits<char>::eof()) return NavValue::Missing;

    const char* begin = mant.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (!*begin) return NavValue::Unreadable;
    char* end = nullptr;
    const long double m = std::strtold(begin, &end);
    if (end == begin || *end != '\0') return NavValue::Unreadable;

    int exponent = 0;
    if (!(input >> exponent)) return NavValue::Unreadable;
    value = m * std::pow(10.0L, static_cast<long double>(exponent));
    return std::isfinite(value) ? NavValue::Read : NavValue::Unreadable;
}

NavRecordLines ReadNavRecordLines(std::istream& input, int lines, std::string& text, bool& lastInFile) {
    std::string line;
    do {
        if (!ReadLine(input, line)) return NavRecordLines::None;
    } while (IsBlankLine(line));
    text = line;
    for (int l = 1; l < lines; ++l) {
        if (!ReadLine(input, line)) return NavRecordLines::CutShort;
        text += '\n';
        text += line;
    }
    lastInFile = input.peek() == std::char_traits<char>::eof();
    return NavRecordLines::Whole;
}
