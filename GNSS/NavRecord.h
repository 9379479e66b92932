#pragma once
// Pieces shared by the readers of RINEX 2 navigation records (GPS: 8 lines, GLONASS: 4 lines a record).
#include <istream>
#include <string>

class LineReader;

// How a navigation value was found.
enum class NavValue {
    Read,       // a finite value
    Missing,    // the input ends before the value's exponent letter (the record was cut short)
    Unreadable  // a mantissa that is not one number, no exponent, or a result that is not finite
};

// One value of the navigation message form: mantissa, exponent letter (D, d, E or e), signed exponent,
// as in "-0.123456789012D-07"; white space and line ends before it are passed over. A value written
// without its letter merges with the next one and so reads as Unreadable. The exponent ends at the first
// character that cannot continue it, so a following value's sign ends it.
NavValue ReadNavValue(std::istream& input, long double& value);

// The first line of the next record into `text`, blank lines before it passed over; false when no
// further non-blank line follows. The reader's Line() is then the record's first line.
bool ReadNavFirstLine(LineReader& input, std::string& text);

// The record's further lines, each appended to `text` after a '\n', until it holds `lines` lines; false
// when the input ends before the record's last line.
bool ReadNavFurtherLines(LineReader& input, int lines, std::string& text);

// True when no line follows the last one read: values missing from a record's last line then mean that
// the file was cut there. It reads ahead, so it serves the end of a record only.
bool NavInputEnds(LineReader& input);

// The whole number that a record text starts with (the PRN or the slot, after leading blanks).
enum class NavLead {
    None,       // the text does not start with a number: no further record
    Read,       // `value` holds it
    OutOfRange  // digits that no long holds
};
NavLead ReadNavLead(const std::string& text, long& value);

// The calendar fields of a record's epoch (year, month, day, hour, minute: the whole numbers after the
// leading number of its first line) against their ranges (year 0 to 9999, month 1 to 12, day 1 to 31,
// hour 0 to 23, minute 0 to 59): the name of the first field out of range or not readable ("EPOCH YEAR",
// ...), or nullptr. The calendar epoch's own test still judges the date and the second.
const char* NavEpochOutOfRange(const std::string& text);

// Line number of the character at `offset` of a record text whose first line is line `firstLine`.
long NavLineNumber(long firstLine, const std::string& text, std::size_t offset);

// Offset in `text` of the first character of the value that a stream over `text` reads from position
// `before` on (white space passed over; the end of `text` when none follows), for NavLineNumber.
std::size_t NavValueStart(const std::string& text, std::streampos before);

// The range of a record value that has a physical bound: column `column` of the record must lie within
// [lo, hi] (with `hiOpen`, [lo, hi)). `what` names the field, `bound` says what broke it ("(|X| > 1E5 KM)").
struct NavBound {
    long column;
    long double lo, hi;
    bool hiOpen;
    const char* what;
    const char* bound;
};

// The first of the bounds [first, last) for `column` that `value` breaks, or nullptr.
const NavBound* NavOutOfBounds(const NavBound* first, const NavBound* last, long column, long double value);

// Class error frame of `cls` for a value out of its field's range: "<what> OUT OF RANGE[ <bound>] IN LINE
// <line> OF FILE <file>!".
[[noreturn]] void NavRangeError(const char* cls, const std::string& file, long line, const std::string& what,
                                const std::string& bound = "");

// Class error frame of `cls` for a value of a record that is not a number: "NAVIGATION RECORD VALUE NOT
// READABLE IN LINE <line> OF FILE <file>!".
[[noreturn]] void NavUnreadableError(const char* cls, const std::string& file, long line);

// Class error frame of `cls` for a file that holds no record: "NUMBER OF RECORDS not set", then the place
// where the records were looked for: " IN LINE <line> OF FILE <file>!", the line that ended them (" IN
// FILE <file>!" for a file without lines, line 0).
[[noreturn]] void NavNoRecordsError(const char* cls, const std::string& file, long line);
