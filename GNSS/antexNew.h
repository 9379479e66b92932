#pragma once
// ANTEX antenna-calibration file: the antenna blocks in file order, the selection of a receiver or a
// satellite antenna, its phase-centre offset and its zenith-dependent variation.
#include <string>

#include "GNSS/AntennaPCV.h"
#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "matrix/matrix.h"

class antex {
public:
    antex();
    ~antex() = default;

    // Stores the path; a file that does not open ends the run.
    void SetFile(const std::string& path);
    // Reads the header, counts the blocks, sizes the table and reads every complete block.
    void ReadFile();
    // Selects the first block whose name is contained in `ant` (20 characters).
    void SetAntenna(const std::string& ant);
    // Selects the first block of satellite `prn` valid at `eph`.
    void SetSatellite(short& prn, mjd& eph);
    long GetAtxIndex() const { return IxAnt; }
    bool IsBlockIIR();
    // Offset (north, east, up in m) of the selected block: freq 0 G01, 1 G02, 2 R01, 3 R02.
    void GetAntennaOffset(neu& dpos, short freq);
    // Zenith-dependent variation (m) at zenith distance `zen` (degrees); `azm` is not used.
    void GetAntennaPCV(double& zen, double& azm, double& pcvg1, double& pcvg2, double& pcvr1, double& pcvr2);

    long GetNAntenna() const { return nAntenna; }
    long GetNGPSSat() const { return nGPSSat; }
    long GetNGLNSat() const { return nGLNSat; }
    long GetNRec() const { return nRec; }
    float GetVersion() const { return version; }
    char GetSatSystem() const { return satsystem; }
    char GetPCVType() const { return pvctype; }
    // Block i in file order (0 <= i < GetNAntenna()).
    const AntennaPCV& GetAntenna(long i) const { return AT_PCV(i); }

private:
    std::string antfile;  // path of the ANTEX file
    bool IsFound;         // false; nothing changes it
    float version;        // format version
    char satsystem;       // satellite system letter
    char pvctype;         // phase-centre variation type letter
    long nAntenna;        // antenna blocks read
    long nGPSSat, nGLNSat, nRec;  // GPS satellite, GLONASS satellite and receiver blocks
    long IxAnt;                   // selected block, -1 none
    long ixZen, ixAzm;            // zenith node of the last variation query, and 0
    matrix<AntennaPCV> AT_PCV;    // the blocks in file order

    void ReadHeader(LineReader& input);
    void CheckData(LineReader& input);
    void ReadData(LineReader& input);
    void ParseRVersionType(const std::string& line);
};
