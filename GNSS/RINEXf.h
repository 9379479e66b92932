#pragma once
// Free line routines of the RINEX 2 observation data section, shared by both reading passes.
// Columns in the comments count from 1.
#include <istream>
#include <string>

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

// Reads the next line inside an epoch record. A file that ends inside an epoch ends the run with
// exit status 1 and no message (the file is cut short; nothing sensible can be read from it).
void ReadEpochRecordLine(std::istream& in, std::string& line);

// Reads data-section lines up to the next epoch line (left in `line`) and returns true, or false at
// the end of the stream. Lines that are not epoch lines, event records (flags 2 to 5) with their
// special-record lines, and cycle-slip records (flag 6) with their satellite and observation lines
// are passed by; every line passed by adds 1 to `skipped`. `nobs` is the number of observation types.
bool NextEpochLine(std::istream& in, std::string& line, long& skipped, unsigned short nobs);

// Appends columns [pos, pos+len) of `src` (0-based) to `dst`, blanks past the end of `src`.
void AppendColumn(std::string& dst, const std::string& src, std::size_t pos, std::size_t len);

// '#', '&', and a line longer than 60 characters whose column 61 holds a letter or '#'.
bool ishash(char c);
bool isampersand(char c);
bool iscomment(const char* line);
