#pragma once
// Pieces shared by the readers of RINEX 2 navigation records (GPS: 8 lines, GLONASS: 4 lines a record).
#include <istream>
#include <string>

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

// How the lines of the next record were found.
enum class NavRecordLines {
    None,      // no further non-blank line
    CutShort,  // the input ends before the record's last line
    Whole      // all lines read
};

// The next record's `lines` lines joined by '\n' into `text` (blank lines before it passed over; one
// trailing '\r' of each line stripped). `lastInFile` tells whether the record's last line is the last line
// of the input, so that values missing from it mean that the file was cut there.
NavRecordLines ReadNavRecordLines(std::istream& input, int lines, std::string& text, bool& lastInFile);
