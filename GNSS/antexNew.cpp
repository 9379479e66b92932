/*
 * Loads an antenna-calibration file into a table and answers queries about one selected block.
 * Loading goes through the file twice: the first pass counts the blocks so that the table can be
 * sized, the second fills it. Selecting by antenna name, or by satellite and epoch, stores an
 * index that the offset and variation queries read. While nothing is selected the index is -1 and
 * those queries give zeros, so loading and selecting have to come first.
 */
#include "GNSS/antexNew.h"

#include <cmath>
#include <string>

#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

bool Has(const std::string& line, const char* label) { return line.find(label) != std::string::npos; }

// Value of a zenith table at zenith distance z (deg), linear between the nodes; `node` is the node used.
double ZenithValue(const matrix<double>& v, double z, double zen1, double zen2, double dzen, long nZen,
                   long& node) {
    // A table shorter than the grid gives zero and leaves `node` as the caller set it.
    if (v.Length() < nZen || nZen < 1) return 0.0;
    if (z <= zen1) {
        node = 0;
        return v(0);
    }
    if (z >= zen2) {
        node = nZen - 1;
        return v(nZen - 1);
    }
    // With zen1 = 0, dzen = 5 and z = 12, k is 2 and f is 0.4, so the result lies four tenths of
    // the way from v(2) to v(3).
    const long k = static_cast<long>(std::trunc((z - zen1) / dzen));
    node = k;
    // Keeps v(k + 1) inside the grid when zen2 lies beyond the last node.
    if (k + 1 >= nZen) return v(nZen - 1);
    const double f = (z - zen1 - static_cast<double>(k) * dzen) / dzen;
    return v(k) + (v(k + 1) - v(k)) * f;
}

}  // namespace

antex::antex()
    : IsFound(false),
      version(0.0f),
      satsystem(' '),
      pvctype(' '),
      nAntenna(0),
      nGPSSat(0),
      nGLNSat(0),
      nRec(0),
      IxAnt(-1),
      ixZen(0),
      ixAzm(0) {}

void antex::SetFile(const std::string& path) {
    antfile = path;
    if (!FileExists(antfile)) ProgramError("Tarvo", "ANTEX FILE DOES NOT EXISTS!");
}

void antex::ReadFile() {
    nAntenna = nGPSSat = nGLNSat = nRec = 0;
    IxAnt = -1;
    {
        LineReader input(antfile);
        ReadHeader(input);
        CheckData(input);
    }
    // ReadData stores by index, so the table needs its full size before the second pass.
    AT_PCV.Resize(nAntenna);
    LineReader input(antfile);
    ReadHeader(input);
    ReadData(input);
}

void antex::ReadHeader(LineReader& input) {
    std::string line;
    while (input.Next(line)) {
        if (Has(line, "ANTEX VERSION / SYST")) {
            ParseRVersionType(line);
        } else if (Has(line, "PCV TYPE / REFANT")) {
            pvctype = Column(line, 0, 1)[0];
        } else if (Has(line, "END OF HEADER")) {
            break;
        }
    }
}

void antex::ParseRVersionType(const std::string& line) {
    version = static_cast<float>(ToLongDouble(Column(line, 0, 9)));
    satsystem = Column(line, 20, 1)[0];
}

void antex::CheckData(LineReader& input) {
    std::string line;
    while (input.Next(line)) {
        if (!Has(line, "TYPE / SERIAL NO")) continue;
        ++nAntenna;
        // The order of the tests decides, and a line with neither word counts as a receiver.
        // ReadData may lower nAntenna afterwards, but these three stay the counts of the type
        // lines.
        if (Has(line, "BLOCK"))
            ++nGPSSat;
        else if (Has(line, "GLONASS"))
            ++nGLNSat;
        else
            ++nRec;
    }
}

void antex::ReadData(LineReader& input) {
    // The table holds as many blocks as "TYPE / SERIAL NO" lines were counted; the file may hold fewer
    // complete blocks, and the count becomes the number actually read.
    const long counted = nAntenna;
    long n = 0;
    std::string line;
    while (n < counted) {
        bool start = false;
        while (input.Next(line)) {
            if (Has(line, "START OF ANTENNA")) {
                start = true;
                break;
            }
        }
        if (!start) break;
        AntennaPCV block;
        // A block that fails to read ends the loop, and n then covers only the blocks stored
        // before it.
        if (!block.ReadFile(input)) break;
        AT_PCV(n++) = block;
    }
    nAntenna = n;
}

void antex::SetAntenna(const std::string& ant) {
    if (ant.size() != 20) ProgramError("Tarvo", "ANTENNA NAME MUST HAVE 20 CHARACTERS!");
    IxAnt = -1;
    for (long i = 0; i < nAntenna; ++i) {
        // The block's name is sought inside `ant`, so trailing blanks in `ant` do not prevent a
        // match.
        if (ant.find(AT_PCV(i).AntennaName) != std::string::npos) {
            IxAnt = i;
            break;
        }
    }
    if (IxAnt == -1)
        ProgramWarning("Tarvo", "ANTENNA: " + ant +
                                    " NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!");
}

void antex::SetSatellite(short& prn, mjd& eph) {
    IxAnt = -1;
    for (long i = 0; i < nAntenna; ++i) {
        AntennaPCV& a = AT_PCV(i);
        // Both ends of the validity span count as valid, so at an epoch shared by two blocks the
        // earlier one in the file is taken.
        if (a.SatID == prn && a.ValidFrom <= eph && eph <= a.ValidTo) {
            IxAnt = i;
            break;
        }
    }
    if (IxAnt == -1)
        ProgramWarning("Tarvo", "SATELLITE: " + std::to_string(prn) +
                                    " NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!");
}

bool antex::IsBlockIIR() {
    if (IxAnt == -1) return false;
    const short t = AT_PCV(IxAnt).PCVType;
    return t >= 4 && t <= 7;
}

void antex::GetAntennaOffset(neu& dpos, short freq) {
    // Zero is set first, so a missing selection and an unknown frequency both return a zero
    // offset.
    dpos.Set(0.0L, 0.0L, 0.0L);
    if (IxAnt == -1) return;
    const AntennaPCV& a = AT_PCV(IxAnt);
    switch (freq) {
        case 0:
            dpos = a.PC_G01;
            break;
        case 1:
            dpos = a.PC_G02;
            break;
        case 2:
            dpos = a.PC_R01;
            break;
        case 3:
            dpos = a.PC_R02;
            break;
        default:
            ProgramWarning("Tarvo", "FREQUENCY TYPE NOT PROPER (GETTING ANTENNA OFFSET)!");
            break;
    }
}

void antex::GetAntennaPCV(double& zen, double& /*azm*/, double& pcvg1, double& pcvg2, double& pcvr1,
                          double& pcvr2) {
    pcvg1 = pcvg2 = pcvr1 = pcvr2 = 0.0;
    ixZen = 0;
    ixAzm = 0;
    if (IxAnt == -1) return;
    const AntennaPCV& a = AT_PCV(IxAnt);
    // Type 0 passes both tests and fills all four values; types 1 to 8 fill the GPS pair, 9 to 12
    // the GLONASS pair, and a pair that is not filled stays zero.
    const bool gps = a.PCVType == 0 || (a.PCVType >= 1 && a.PCVType <= 8);
    const bool gln = a.PCVType == 0 || (a.PCVType >= 9 && a.PCVType <= 12);
    if (gps) {
        pcvg1 = ZenithValue(a.PVZEN_G01, zen, a.zen1, a.zen2, a.dzen, a.nZen, ixZen);
        pcvg2 = ZenithValue(a.PVZEN_G02, zen, a.zen1, a.zen2, a.dzen, a.nZen, ixZen);
    }
    if (gln) {
        pcvr1 = ZenithValue(a.PVZEN_R01, zen, a.zen1, a.zen2, a.dzen, a.nZen, ixZen);
        pcvr2 = ZenithValue(a.PVZEN_R02, zen, a.zen1, a.zen2, a.dzen, a.nZen, ixZen);
    }
}
