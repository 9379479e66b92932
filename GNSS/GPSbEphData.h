#pragma once
#include "GNSS/NavRecord.h"
// Broadcast ephemeris records of a RINEX 2 GPS navigation file: one row of 28 parameters per record,
// in file order and in the file's units, with the record's PRN and its time of clock (GPS time).
//
// Columns of `data`: 0 af0 (s), 1 af1 (s/s), 2 af2 (s/s^2), 3 IODE, 4 Crs (m), 5 delta n (rad/s),
// 6 M0 (rad), 7 Cuc (rad), 8 e, 9 Cus (rad), 10 sqrt(A) (m^1/2), 11 Toe (s of week), 12 Cic (rad),
// 13 OMEGA0 (rad), 14 Cis (rad), 15 i0 (rad), 16 Crc (m), 17 omega (rad), 18 OMEGA DOT (rad/s),
// 19 IDOT (rad/s), 20 codes on L2, 21 GPS week, 22 L2 P data flag, 23 accuracy (m), 24 health,
// 25 TGD (s), 26 IODC, 27 transmission time (s of week).
#include <istream>
#include <string>
#include <vector>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class LineReader;
class TarvexC;

class GPSbEphData {
public:
    static constexpr long NPar = 28;  // parameters per record

    GPSbEphData();
    ~GPSbEphData();

    // Sizes the tables for n records, every element set to zero.
    void SetNRecords(unsigned long n);

    unsigned long GetNRecords() const { return nsatall; }
    unsigned short GetSat(unsigned long k) const { return sat(static_cast<long>(k)); }
    const mjd& GetEpoch(unsigned long k) const { return mjdo(static_cast<long>(k)); }
    long double GetValue(unsigned long k, long j) const { return data(static_cast<long>(k), j); }
    const matrix<unsigned short>& GetSatList() const { return satList; }
    // Line of the file on which record k starts.
    long GetLine(unsigned long k) const { return line[k]; }
    const std::string& GetSource() const { return source; }

    // Reads the records that follow the header.
    void Read(LineReader& input);
    friend class GPSbEph;
    friend void ApplyDCB(TarvexC& gc);  // takes the TGD of column 25

private:
    std::string source;             // path of the file, for the messages
    unsigned long nsatall;          // number of records
    matrix<mjd> mjdo;               // time of clock of each record, GPS time
    matrix<unsigned short> sat;     // PRN of each record, file order
    matrix<unsigned short> satList; // distinct PRNs, ascending
    matrix<long double> data;       // nsatall x 28 parameters
    std::vector<long> line;         // line of the file on which each record starts

    enum class Record { Read, End, CutShort };
    // One record of 8 lines: its PRN, epoch and 28 values. `End` when no further line starts with a
    // number; `CutShort` when the file ends inside the record (the record is dropped). A value that is not
    // a number, a PRN outside 1 to 99, an epoch field outside its calendar range, or an eccentricity, a
    // square root of the semi-major axis, a GPS week or a TGD outside its bounds ends the run with an
    // error naming the file and the line. `first` receives the line on which the record starts.
    static Record ReadRecord(LineReader& input, unsigned short& prn, mjd& toc, long double* values, long& first);
    // One value of the record in the navigation message's floating-point form (mantissa, exponent
    // letter D, d, E or e, signed exponent).
    static NavValue ReadParameter(std::istream& input, long double& value);

    [[noreturn]] static void GPSbEphDataError(const char* warn);
    static void GPSbEphDataWarning(const char* warn);
};
