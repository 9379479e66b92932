/*
 * Reads one antenna block of an ANTEX file, line by line, into phase-centre offsets and variation
 * tables in metres. ReadFile picks a handler by the label found in each line and hands the lines
 * after a frequency start to ReadPCVData, which takes them from the same reader. The zenith and
 * azimuth steps must come before the first frequency, because they fix how many values and rows
 * are read there. After the closing line, receiver antennas get their missing frequencies filled
 * in. When false is returned the object may be partly filled.
 */
#include "GNSS/AntennaPCV.h"

#include <cmath>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cstringf.h"

namespace {

bool Has(const std::string& line, const char* label) { return line.find(label) != std::string::npos; }

// Satellite block types by the text of the "TYPE / SERIAL NO" line; the first text found decides.
struct BlockText {
    const char* text;
    short type;
};
// The trailing blanks are part of each text: a bare "BLOCK I" would also be found in "BLOCK IIA"
// and, standing first, would give type 1 instead of 3.
const BlockText kBlocks[] = {
    {"BLOCK I    ", 1}, {"BLOCK II   ", 2},  {"BLOCK IIA  ", 3},  {"BLOCK IIR  ", 4},
    {"BLOCK IIR-A", 5}, {"BLOCK IIR-B", 6},  {"BLOCK IIR-M", 7},  {"BLOCK IIF  ", 8},
    {"GLONASS    ", 9}, {"GLONASS-M  ", 10}, {"GLONASS-K  ", 11}, {"GLONASS-K1 ", 12},
};

}  // namespace

// The wide default validity stands for blocks that give no "VALID FROM" or "VALID UNTIL" line.
AntennaPCV::AntennaPCV()
    : SatID(0),
      PCVType(-1),
      dazi(0.0),
      zen1(0.0),
      zen2(0.0),
      dzen(0.0),
      nZen(0),
      nAzi(0),
      nFreq(0),
      ValidFrom(44250, 0.0L),
      ValidTo(85000, 0.0L) {}

bool AntennaPCV::ReadFile(LineReader& input) {
    std::string line;
    bool complete = false;
    while (input.Next(line)) {
        if (Has(line, "END OF ANTENNA")) {
            complete = true;
            break;
        } else if (Has(line, "TYPE / SERIAL NO")) {
            ParseSerialType(line);
        } else if (Has(line, "ZEN1 / ZEN2 / DZEN")) {
            zen1 = static_cast<double>(ToLongDouble(Column(line, 2, 6)));
            zen2 = static_cast<double>(ToLongDouble(Column(line, 8, 6)));
            dzen = static_cast<double>(ToLongDouble(Column(line, 14, 6)));
        } else if (Has(line, "DAZI")) {
            dazi = static_cast<double>(ToLongDouble(Column(line, 2, 6)));
        } else if (Has(line, "# OF FREQUENCIES")) {
            nFreq = ToInt(Column(line, 0, 6));
        } else if (Has(line, "VALID FROM")) {
            ParseValid(line, ValidFrom);
        } else if (Has(line, "VALID UNTIL")) {
            ParseValid(line, ValidTo);
        } else if (Has(line, "START OF FREQUENCY")) {
            // In "   G01" column 3 holds the system and column 5 the last digit of the frequency
            // number, so this gives 'G' and '1'.
            const char sys = Column(line, 3, 1)[0];
            const char frq = Column(line, 5, 1)[0];
            bool ok = true;
            if (sys == 'G' && frq == '1') {
                ok = ReadPCVData(input, PC_G01, PVZEN_G01, PVAZI_G01);
            } else if (sys == 'G' && frq == '2') {
                ok = ReadPCVData(input, PC_G02, PVZEN_G02, PVAZI_G02);
            } else if (sys == 'R' && frq == '1') {
                ok = ReadPCVData(input, PC_R01, PVZEN_R01, PVAZI_R01);
            } else if (sys == 'R' && frq == '2') {
                ok = ReadPCVData(input, PC_R02, PVZEN_R02, PVAZI_R02);
            } else {
                ProgramWarning("Tarvo", "READING ANTENNA PHASE CENTER VARIATIONS - UNEXPECTED FREQUENCY!!");
            }
            // The file ended inside the frequency; leaving here keeps complete false.
            if (!ok) break;
        }
    }
    if (!complete) return false;

    if (PCVType == 0) {
        // Receiver antennas: missing frequencies take the values of the ones given.
        if (nFreq == 1) {
            // The choice rests on the number in "# OF FREQUENCIES", not on which frequencies were
            // read. With one, G01 serves for all; with two, each GLONASS frequency takes the GPS
            // one of the same number.
            PC_G02 = PC_G01;
            PVZEN_G02 = PVZEN_G01;
            PC_R01 = PC_G01;
            PVZEN_R01 = PVZEN_G01;
            PC_R02 = PC_G01;
            PVZEN_R02 = PVZEN_G01;
        } else if (nFreq == 2) {
            PC_R01 = PC_G01;
            PVZEN_R01 = PVZEN_G01;
            PC_R02 = PC_G02;
            PVZEN_R02 = PVZEN_G02;
        }
    } else if (PCVType < 1 || PCVType > 12) {
        // ParseSerialType sets 0 to 12, so -1 here means that no "TYPE / SERIAL NO" line set the
        // type. The block is still accepted.
        ProgramWarning("Tarvo", "TYPE OF ANTENNA SENSOR NOT DEFINED [RECEIVER|GPS|GLONASS]!");
    }
    return true;
}

void AntennaPCV::ParseValid(const std::string& line, mjd& tmjd) {
    const int y = ToInt(Column(line, 0, 6));
    const int m = ToInt(Column(line, 6, 6));
    const int d = ToInt(Column(line, 12, 6));
    const int h = ToInt(Column(line, 18, 6));
    const int mn = ToInt(Column(line, 24, 6));
    const long double s = ToLongDouble(Column(line, 30, 13));
    ymdhms ep;
    ep.Set(static_cast<unsigned short>(y), static_cast<unsigned short>(m), static_cast<unsigned short>(d),
           static_cast<unsigned short>(h), static_cast<unsigned short>(mn), s);
    tmjd = ymdhms2mjd(ep);
}

void AntennaPCV::ParseSerialType(const std::string& line) {
    AntennaName = Column(line, 0, 20);
    // A line without any of the block texts counts as a receiver antenna.
    PCVType = 0;
    for (const BlockText& b : kBlocks) {
        if (Has(line, b.text)) {
            PCVType = b.type;
            break;
        }
    }
    const char sys = Column(line, 20, 1)[0];
    const short num = static_cast<short>(ToInt(Column(line, 21, 2)));
    switch (sys) {
        case ' ':
        case 'G':
            SatID = num;
            break;
        case 'R':
            // The offsets keep the systems apart: R05 becomes 105, E05 becomes 205, while G05
            // stays 5.
            SatID = static_cast<short>(100 + num);
            break;
        case 'E':
            SatID = static_cast<short>(200 + num);
            break;
        default: {
            // SatID keeps the value it had before.
            const std::string msg = std::string("UNEXPECTED SATELLITE TYPE IN ANTEX FILE: ") + sys + "! ";
            ProgramWarning("Tarvo", msg);
            break;
        }
    }
}

bool AntennaPCV::ReadPCVData(LineReader& input, neu& pcneu, matrix<double>& pcvzen, matrix<double>& pcvazi) {
    // Grid of the block, as given by its DAZI and ZEN1 / ZEN2 / DZEN lines.
    nZen = dzen > 0.0 ? static_cast<long>(std::trunc((zen2 - zen1) / dzen)) + 1 : 1;
    // Zenith angles 0 to 90 in steps of 5 give 18 + 1 = 19 nodes, both ends included. A range that
    // runs backwards still leaves one node.
    if (nZen < 1) nZen = 1;
    const bool withAzimuth = std::fabs(dazi) > 0.0001;
    // A step of 5 degrees gives 72 + 1 = 73 rows, as 0 and 360 both have one. The threshold above
    // keeps a zero step out of the division.
    nAzi = withAzimuth ? static_cast<long>(std::trunc(360.0 / std::fabs(dazi))) + 1 : 0;

    std::string line;
    if (!input.Next(line)) return false;
    // North, east, up in millimetres.
    pcneu.Set(ToLongDouble(Column(line, 0, 10)) / 1000.0L, ToLongDouble(Column(line, 10, 10)) / 1000.0L,
              ToLongDouble(Column(line, 20, 10)) / 1000.0L);

    // Values from column 8 in steps of 8 characters, millimetres.
    auto value = [](const std::string& l, long k) {
        // The first 8 characters, which hold the row's label or azimuth, are skipped: k = 0 reads
        // columns 8 to 15, k = 18 columns 152 to 159.
        return static_cast<double>(ToLongDouble(Column(l, static_cast<std::size_t>(8 + 8 * k), 8)) / 1000.0L);
    };
    if (!input.Next(line)) return false;
    pcvzen.Resize(nZen, 1);
    for (long k = 0; k < nZen; ++k) pcvzen(k) = value(line, k);

    if (withAzimuth) {
        pcvazi.Resize(nAzi, nZen);
        for (long a = 0; a < nAzi; ++a) {
            // Rows are stored in file order and their written azimuth is not checked, so row a
            // stands for a times the step only if the file lists them so.
            if (!input.Next(line)) return false;
            for (long k = 0; k < nZen; ++k) pcvazi(a, k) = value(line, k);
        }
    } else {
        // Empties the table, so that no rows of an earlier read remain.
        pcvazi.Resize(0, 0);
    }
    return true;
}
