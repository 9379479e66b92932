#pragma once
// Free line routines of the RINEX 2 observation data section, shared by both reading passes.
// Columns in the comments count from 1.
#include <istream>
#include <string>

#include "PROGINC/LineReader.h"

#include "GNSS/RINEXHeader.h"

// True when the line is an epoch line: column 1 blank, the date and time of day in the fixed
// layout " yy mm dd hh mm ss.sssssss" and more than 32 characters in all. The event flag and the
// satellite count are not tested.
bool IsFirstObsLine(const char* niz);
bool IsFirstObsLine(const std::string& niz);

// Epoch fields of an epoch line. Two-digit years up to 79 are 20xx, later ones 19xx. The
// satellite count is columns 30-32 (counts of 100 and more are read whole).
void ParseFirstObsLine(const char* niz, unsigned short& yr, unsigned short& mon, unsigned short& day,
                       unsigned short& hh, unsigned short& mm, long double& sec, unsigned short& nobs);

// Pads the line with blanks, or cuts it, to exactly 16*nobs characters (five fields of 16 for
// the 80-column observation lines).
void FillObsLine(std::string& obsline, unsigned short nobs);

// True when the line starts an event record with flag 2 to 5 (column 29): columns 1-26 are blank or
// hold an epoch, and columns 30-32 give the number of special-record lines that follow (nlines).
bool IsEventLine(const std::string& niz, unsigned short& nlines);

// Satellite number of a three-character satellite field (system letter and two digit positions):
// G or blank n -> n, R -> 100+n, E -> 200+n, S -> 300+n, C -> 400+n. Any other field gives
// SatNumberUnknown, which lies outside every system's range.
constexpr short SatNumberUnknown = 500;
short SatNumber(const char* field);

// Number of observation lines of one satellite record (five fields to a line) and of satellite
// continuation lines of an epoch line (twelve satellites to a line).
inline long ObsLinesPerSat(unsigned short nobs) { return (static_cast<long>(nobs) + 4) / 5; }
inline long SatContinuationLines(unsigned short nsat) { return nsat > 12 ? (static_cast<long>(nsat) + 11) / 12 - 1 : 0; }

// " -> file: <path> -> line: <n>": the place in a file that a message names.
std::string FilePlace(const std::string& file, unsigned long line);

// Lines of the data section of an observation file, read one at a time and numbered from the first
// line of the file (`linesBefore` lines precede the first one read here), so that a message can name
// the file and line.
class ObsLineReader {
public:
    ObsLineReader(std::istream& in, const std::string& file, unsigned long linesBefore)
        : lines_(in, file, static_cast<long>(linesBefore)), file_(file) {}
    // Next line; false at the end of the file.
    bool Read(std::string& line) { return lines_.Next(line); }
    unsigned long Line() const { return static_cast<unsigned long>(lines_.Line()); }
    // Ends the run with the store's error frame, the message followed by the file and the last line read
    // (or the given line).
    [[noreturn]] void Error(const std::string& what) const;
    [[noreturn]] void Error(const std::string& what, unsigned long line) const;
    // " -> file: <path> -> line: <n>" of the given line.
    std::string Place(unsigned long line) const { return FilePlace(file_, line); }

private:
    LineReader lines_;
    std::string file_;
};

// Head of one epoch, as both reading passes take it from its epoch line and satellite continuation lines.
struct ObsEpoch {
    unsigned short yr = 0, mon = 0, day = 0, hh = 0, mm = 0, n = 0;  // date, time and satellite count
    long double sec = 0;
    std::string sats;  // satellite fields, three characters each (the first 3n are the epoch's)
    std::string name;  // the date and time as written (columns 2-26), for the messages
};

// Parses the epoch line `line` and reads its satellite continuation lines into `e` (`scratch` is a line
// buffer). The run ends with the store's frame naming the epoch when the satellite count is not a number
// of 0 to 999, when the file ends inside the satellite list, and when the list is shorter or longer than
// the count: a line of the list before its last that ends before column 68, a continuation line that
// does not start with 32 blanks, a last line that ends before the last counted field, or a field after it.
void ReadEpochHead(ObsLineReader& rd, const std::string& line, ObsEpoch& e, std::string& scratch);

// Reads the next observation line of epoch `e`. At the end of the file it returns false: the lines that a
// cut-off epoch lacks read as blank lines. A line that starts a record of its own (an epoch line in the usual
// or another layout, or an event record with a date) ends the run with the store's frame naming the epoch:
// the epoch's satellite count is larger than its records.
bool ReadObsLine(ObsLineReader& rd, std::string& line, const ObsEpoch& e);

// Reads the observation lines of the `e.n` records of epoch `e`, `nlines` lines each, as ReadObsLine does,
// and passes them by; false when the file ends among them.
bool SkipRecords(ObsLineReader& rd, std::string& line, const ObsEpoch& e, long nlines);

// Order of two epochs by the date and time of their epoch lines as read (before any receiver clock
// correction): negative when `a` is earlier than `b`, 0 when they are the same, positive when later.
int CompareEpochs(const ObsEpoch& a, const ObsEpoch& b);

// The epoch lines of one reading pass in file order. Both passes leave out the same epochs: an epoch the same
// as the one kept before it is a repeated copy (receivers and spliced files write them; the first copy is
// kept), and an epoch earlier than it is out of order.
class EpochSequence {
public:
    enum Order { First, Later, Repeated, Earlier };
    // Place of `e` after the epoch kept last (First when none is).
    Order Place(const ObsEpoch& e) const {
        if (!kept_) return First;
        const int c = CompareEpochs(e, last_);
        return c > 0 ? Later : c == 0 ? Repeated : Earlier;
    }
    void Keep(const ObsEpoch& e) {
        last_ = e;
        kept_ = true;
    }
    const ObsEpoch& Last() const { return last_; }

private:
    ObsEpoch last_;
    bool kept_ = false;
};

// Reads data-section lines up to the next epoch line (left in `line`) and returns true, or false at
// the end of the stream. Blank lines, header records (a letter or '#' in column 61: comments and the
// records of a new site), event records (flags 2 to 5) with their special-record lines, cycle-slip records
// (flag 6) with their satellite and observation lines, and epoch lines of no satellite that end after their
// count are passed by; every line passed by adds 1 to `skipped`. `nobs` is the number of observation types.
// Any other line stands where an epoch line must and is never passed by: its date and time are the usual
// fixed layout or fields right-aligned as Fortran writes them (I3, and F11.7 with its point: `30.0` and
// `30.` are 30 s), its event flag is 0 to 6, its count a number; else the run ends with the store's frame
// naming the file and line. So it does for an event or cycle-slip record that announces more lines than
// follow, and, as ReadEpochHead does, for an epoch line cut after a count of satellites it does not hold.
bool NextEpochLine(ObsLineReader& rd, std::string& line, long& skipped, unsigned short nobs);

// Appends columns [pos, pos+len) of `src` (0-based) to `dst`, blanks past the end of `src`.
void AppendColumn(std::string& dst, const std::string& src, std::size_t pos, std::size_t len);

// '#', '&', and a line longer than 60 characters whose column 61 holds a letter or '#'.
bool ishash(char c);
bool isampersand(char c);
bool iscomment(const char* line);
