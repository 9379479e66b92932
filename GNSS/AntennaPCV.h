#pragma once
// One antenna block of an ANTEX file: phase-centre offsets and zenith (and azimuth) dependent variations
// on the GPS and GLONASS frequencies.
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "matrix/matrix.h"

class antex;
class LineReader;

class AntennaPCV {
    friend class antex;

public:
    AntennaPCV();
    ~AntennaPCV() = default;

    // Reads one block from the current position of `input` up to its "END OF ANTENNA" line.
    // False when the file ends first (the block is then incomplete).
    bool ReadFile(LineReader& input);

    short GetSatID() const { return SatID; }
    const std::string& GetAntennaName() const { return AntennaName; }
    short GetPCVType() const { return PCVType; }
    int GetNFreq() const { return nFreq; }
    long GetNZen() const { return nZen; }
    long GetNAzi() const { return nAzi; }
    const mjd& GetValidFrom() const { return ValidFrom; }
    const mjd& GetValidTo() const { return ValidTo; }

private:
    short SatID;              // G n, R 100+n, E 200+n; 0 for a receiver antenna
    std::string AntennaName;  // antenna type with radome: the first 20 characters of "TYPE / SERIAL NO"
    short PCVType;            // 0 receiver, 1..12 satellite block, -1 not set
    double dazi;              // azimuth step (deg); 0 without azimuth-dependent values
    double zen1, zen2, dzen;  // zenith grid (deg)
    long nZen;                // zenith nodes
    long nAzi;                // azimuth rows
    int nFreq;                // frequencies of the block
    mjd ValidFrom, ValidTo;   // validity period
    neu PC_G01, PC_G02, PC_R01, PC_R02;                      // phase-centre offsets (m)
    matrix<double> PVZEN_G01, PVZEN_G02, PVZEN_R01, PVZEN_R02;  // nZen x 1, without azimuth (m)
    matrix<double> PVAZI_G01, PVAZI_G02, PVAZI_R01, PVAZI_R02;  // nAzi x nZen (m)

    void ParseValid(const std::string& line, mjd& tmjd);
    void ParseSerialType(const std::string& line);
    // Offset line and variation lines of one frequency; false when the file ends inside them.
    bool ReadPCVData(LineReader& input, neu& pcneu, matrix<double>& pcvzen, matrix<double>& pcvazi);
};
