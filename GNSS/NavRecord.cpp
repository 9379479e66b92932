/*
 * Takes navigation records apart step by step, shared by the readers of the different record
 * kinds. A caller collects a record's lines into one text joined by '\n', checks its leading
 * number and epoch, then draws the values one at a time from a stream over that text. Because the
 * newlines stay in the text, a stream position can be turned back into a file line for an error
 * message. Parsing functions report through return values; the three error functions at the end do
 * not return.
 */
#include "GNSS/NavRecord.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/cfilef.h"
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
    // End of input before a letter gives Missing even if digits were collected, and `value` is
    // left untouched.
    if (ch == std::char_traits<char>::eof()) return NavValue::Missing;

    const char* begin = mant.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (!*begin) return NavValue::Unreadable;
    char* end = nullptr;
    const long double m = std::strtold(begin, &end);
    // The whole mantissa must be consumed: for "1.5 2.0D+00" the text up to D is "1.5 2.0",
    // strtold stops at the blank, and the value is rejected.
    if (end == begin || *end != '\0') return NavValue::Unreadable;

    int exponent = 0;
    if (!(input >> exponent)) return NavValue::Unreadable;
    // "0.25D+02" gives 0.25 * 10^2 = 25. An overflowing result is stored as well, so `value`
    // counts only when Read is returned.
    value = m * std::pow(10.0L, static_cast<long double>(exponent));
    return std::isfinite(value) ? NavValue::Read : NavValue::Unreadable;
}

bool ReadNavFirstLine(LineReader& input, std::string& text) {
    do {
        if (!input.Next(text)) return false;
    } while (IsBlankLine(text));
    return true;
}

bool ReadNavFurtherLines(LineReader& input, int lines, std::string& text) {
    std::string line;
    for (int l = 1; l < lines; ++l) {
        if (!input.Next(line)) return false;
        text += '\n';
        text += line;
    }
    return true;
}

bool NavInputEnds(LineReader& input) {
    std::string next;
    return !input.Next(next);
}

NavLead ReadNavLead(const std::string& text, long& value) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t d = i;
    if (d < text.size() && (text[d] == '+' || text[d] == '-')) ++d;
    if (d >= text.size() || !std::isdigit(static_cast<unsigned char>(text[d]))) return NavLead::None;
    // strtol sets errno only on failure, so an old ERANGE must be cleared first.
    errno = 0;
    value = std::strtol(text.c_str() + i, nullptr, 10);
    return errno == ERANGE ? NavLead::OutOfRange : NavLead::Read;
}

const char* NavEpochOutOfRange(const std::string& text) {
    static const struct {
        const char* name;
        long lo, hi;
    } fields[] = {{"EPOCH YEAR", 0, 9999}, {"EPOCH MONTH", 1, 12}, {"EPOCH DAY", 1, 31},
                  {"EPOCH HOUR", 0, 23},   {"EPOCH MINUTE", 0, 59}};
    std::istringstream first(text.substr(0, text.find('\n')));
    long v = 0;
    first >> v;  // the PRN or the slot
    // The fields are consumed in table order: "5 98 13 1" passes year 98 and stops at "EPOCH
    // MONTH".
    for (const auto& f : fields)
        if (!(first >> v) || v < f.lo || v > f.hi) return f.name;
    return nullptr;
}

long NavLineNumber(long firstLine, const std::string& text, std::size_t offset) {
    long line = firstLine;
    // Clamping lets an offset past the end name the record's last line.
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

std::size_t NavValueStart(const std::string& text, std::streampos before) {
    // tellg gives -1 once the stream has failed or hit its end, which counts here as the end of
    // the text.
    std::size_t i =
        before == std::streampos(-1) ? text.size() : static_cast<std::size_t>(std::streamoff(before));
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

const NavBound* NavOutOfBounds(const NavBound* first, const NavBound* last, long column, long double value) {
    for (const NavBound* b = first; b != last; ++b) {
        if (b->column != column) continue;
        // Written as a test for being inside, so that a NaN, which fails every comparison, counts
        // as out of bounds.
        const bool in = value >= b->lo && (b->hiOpen ? value < b->hi : value <= b->hi);
        if (!in) return b;
    }
    return nullptr;
}

void NavRangeError(const char* cls, const std::string& file, long line, const std::string& what,
                   const std::string& bound) {
    ClassError("####", cls,
               what + " OUT OF RANGE" + (bound.empty() ? "" : " " + bound) + InLineOfFile(line, file) + "!",
               cls);
}

void NavUnreadableError(const char* cls, const std::string& file, long line) {
    ClassError("####", cls, "NAVIGATION RECORD VALUE NOT READABLE" + InLineOfFile(line, file) + "!", cls);
}

void NavNoRecordsError(const char* cls, const std::string& file, long line) {
    const std::string place = line > 0 ? InLineOfFile(line, file) : " IN FILE " + file;
    ClassError("####", cls, "NUMBER OF RECORDS not set" + place + "!", cls);
}
