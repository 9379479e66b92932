#pragma once
// Broadcast ephemeris records of a RINEX 2 GLONASS navigation file: 4 lines and 15 values a record.
#include <istream>
#include <string>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class GLNbEph;
class LineReader;
class TarvexC;

class GLNbEphData {
public:
    GLNbEphData() : nsatall(0) {}
    ~GLNbEphData() {}

    // nsatall = n; sat and mjdo n x 1, data n x 15 (contents discarded).
    void SetNRecords(unsigned long n);

    long GetNRecords() const { return nsatall; }
    short GetSat(long k) const { return sat(k); }
    const mjd& GetEpoch(long k) const { return mjdo(k); }  // GPS time
    long double GetValue(long k, long j) const { return data(k, j); }
    const matrix<short>& GetSatList() const { return satList; }

    // Reads the records that follow the header.
    void Read(LineReader& input);

    friend class GLNbEph;
    friend void SetGlonassFrequency(TarvexC& gc);

private:
    std::string source;        // path of the file, for the messages
    long nsatall;              // number of records
    matrix<mjd> mjdo;          // epoch of each record (ephemeris reference time), GPS time
    matrix<short> sat;         // slot of each record, in file order
    matrix<short> satList;     // distinct slots, ascending
    matrix<long double> data;  // the 15 values of each record, in the file's units

    // How the reading of one record ended: no further record (no line starting with a slot number), a record
    // cut short by the end of the file (dropped), or a complete record.
    enum RecordStatus { NoRecord, CutShort, Complete };

    // Reads the next record (4 lines, the first starting with the slot). The epoch goes through the calendar
    // epoch reader with its validation and, into `epoch` when given, is shifted from UTC to GPS time.
    // `values` (15) may be null. A value that is not a number,
    // a slot outside 1 to 99, an epoch field outside its calendar range, a frequency channel that is not a
    // whole number from -128 to 255, or a position, velocity or acceleration outside its bound ends the
    // run with an error naming the file and the line.
    static RecordStatus ReadRecord(LineReader& input, short& slot, mjd* epoch, long double* values);

    [[noreturn]] void GLNbEphDataError(const char* warn);
    void GLNbEphDataWarning(const char* warn);
};
