#pragma once
// The control object of one run: references to the input objects, the file names and switches of the
// command line, the processing settings, the per-record arrays of the corrections, the layout of the vector
// of unknowns, the normal equations and the results. The steps of the run are free functions that read and
// change its fields directly; they are its friends.
#include <fstream>
#include <string>

#include "GNSS/ClkErr.h"
#include "GNSS/DCB.h"
#include "GNSS/GLNSat.h"
#include "GNSS/GLNbEph.h"
#include "GNSS/GNSSpEph.h"
#include "GNSS/GPSbEph.h"
#include "GNSS/RINEX.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/RecCodeTrack.h"
#include "GNSS/SolidTide.h"
#include "GNSS/elipsoid.h"
#include "GNSS/flh.h"
#include "GNSS/gCRD.h"
#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "matrix/SparseMatrix.h"
#include "matrix/matrix.h"
#include "teqc/CompactTEQC.h"

// Progress line "Tarvo" + text on standard error, written only when `verbose` is set.
void Progress(bool verbose, const std::string& text);

struct IonoObsModel;
struct RecordObs;

class TarvexC {
public:
    TarvexC(RINEXHeader& rnxh_, RINEXData& rnxd_, RINEX& rnx_, ClkErr& clkerr_, CompactTEQC& mp1_,
            CompactTEQC& mp2_, GPSbEph& gpsnav_, GLNbEph& glnnav_, GNSSpEph& pephG_, GNSSpEph& pephR_,
            DCB& p1p2_, DCB& p1c1_, DCB& p2c2_, RecCodeTrack& rctrack_, gCRD& acrd_, GLNSat& glnfc_,
            SolidTide& stide_);
    ~TarvexC();
    TarvexC(const TarvexC&) = delete;
    TarvexC& operator=(const TarvexC&) = delete;

    // Opening and closing banners on standard error, written only with `verbose`. A run that could not
    // write one of its output files ends, after everything else was written, with an error instead.
    void StartProg();
    void EndProg();

    // Closes output file `f` named `name`; when it could not be opened or written, warns on standard
    // error and remembers it for the end of the run.
    void CloseOutputFile(std::ofstream& f, const std::string& name);

    bool GetVerbose() const { return verbose; }
    bool GetIsMP1() const { return isMP1; }
    bool GetIsMP2() const { return isMP2; }

    // The steps of the run.
    friend void ParseArgumetns(TarvexC& gc, int nargc, const char** cargv);
    friend void CheckArgumetns(TarvexC& gc);
    friend void SetFiles(TarvexC& gc);
    friend void ReadFiles(TarvexC& gc);
    friend void GetReceiverProperties(TarvexC& gc);
    friend void ApplyCorrections(TarvexC& gc);
    friend void CorrectRecClock(TarvexC& gc);
    friend void SetGlonassFrequency(TarvexC& gc);
    friend void ApplyDCB(TarvexC& gc);
    friend void CalculateAE(TarvexC& gc);
    friend void SetLinearCombinations(TarvexC& gc);
    friend void GetEclipsing(TarvexC& gc);
    friend void SetAmbiguities(TarvexC& gc);
    friend void PhaseWindUp(TarvexC& gc);
    friend void SetUnknowns(TarvexC& gc);
    friend void SetUnknowns_RecGPSDCB(TarvexC& gc);
    friend void SetUnknowns_SatGPSDCB(TarvexC& gc, long& ix);
    friend void SetUnknowns_SatGLNDCB(TarvexC& gc, long& ix);
    friend void SetUnknowns_L4Amb(TarvexC& gc, long& ix);
    friend void SetIonoIntervals(TarvexC& gc, long& ix);
    friend void PrintSet(TarvexC& gc);
    friend void PrintEclipsingSatellite(TarvexC& gc);
    friend void ProcIono(TarvexC& gc);
    friend RecordObs ObserveRecord(TarvexC& gc, const IonoObsModel& m, long i, long k, short s, bool ionOK);
    friend void PrintResults(TarvexC& gc);
    friend void PrintRes(TarvexC& gc);
    friend void ProcIonoEph(TarvexC& gc);
    // Field access for the tests (tests/src/TarvexCTestAccess.h).
    friend struct TarvexCTestAccess;

private:
    // Input objects, bound at construction, never rebound.
    RINEXHeader& rnxh;
    RINEXData& rnxd;
    RINEX& rnx;
    ClkErr& clkerr;
    CompactTEQC& mp1;  // multipath on C1/P1
    CompactTEQC& mp2;  // multipath on P2
    GPSbEph& gpsnav;
    GLNbEph& glnnav;
    GNSSpEph& pephG;  // GPS SP3 orbits
    GNSSpEph& pephR;  // GLONASS SP3 orbits
    DCB& p1p2;
    DCB& p1c1;
    DCB& p2c2;
    RecCodeTrack& rctrack;
    gCRD& acrd;
    GLNSat& glnfc;
    SolidTide& stide;

    long nLostOutput = 0;  // output files that could not be written

    // Ellipsoids: eGPS for all receiver geometry; eGLN is not read by any step.
    elipsoid eGPS;
    elipsoid eGLN;

    // File names from the command line, whole as given; empty when not given.
    std::string rnxfile;      // -r   RINEX 2 observation file
    std::string gnavfile;     // -eg  GPS broadcast navigation file
    std::string rnavfile;     // -er  GLONASS broadcast navigation file
    std::string gsp3file;     // -es  GPS SP3 file
    std::string rsp3file;     // -el  GLONASS SP3 file
    std::string dcbp1p2file;  // -cb1 P1-P2 DCB file
    std::string dcbp1c1file;  // -cb2 P1-C1 DCB file
    std::string dcbp2c2file;  // -cb3 P2-C2 DCB file
    std::string mp1file;      // -mp1 COMPACT2 multipath file for C1/P1
    std::string mp2file;      // -mp2 COMPACT2 multipath file for P2
    std::string rctrackfile;  // -ct  receiver code-tracking list
    std::string aprcrdfile;   // -ac  a-priori coordinate list
    std::string glnfreqch;    // -gf  GLONASS frequency-channel list
    std::string clkfile;      // -cf  receiver clock correction file
    std::string resfile;      // -fp  residual output file
    std::string gnuplotIon;     // -gpi GNUPlot file of the linear ionospheric delay
    std::string gnuplotIonEph;  // -gpe GNUPlot file of the epoch-wise delay
    std::string gnuplotDCB;     // -gpd GNUPlot file of the DCB values

    // Switches.
    bool verbose;     // progress lines on standard error
    bool iCout;       // set by -c with an unknown letter; not read
    bool isRnx;
    bool isGLNnav;    // GLONASS broadcast orbits in use
    bool isGPSnav;    // GPS broadcast orbits in use
    bool isGpEph;     // GPS SP3 orbits in use
    bool isRpEph;     // GLONASS SP3 orbits in use
    bool isP1P2;
    bool isP1C1;
    bool isP2C2;      // read, never applied
    bool isMP1;
    bool isMP2;
    bool isRCodTrc;
    bool isAprCrd;
    bool isGLNfrch;
    bool isClkFile;
    bool isGPS;       // GPS observations are processed
    bool isGLN;       // GLONASS observations are processed
    bool ifPrintRes;

    // Weighting model: 0 weight 1 for every record, 1 the COS(Z) model.
    short obsP;

    // Choice of unknowns and observations.
    bool ifEstREC;
    bool ifEstGPS;
    bool ifEstGLN;
    bool ifEstION;
    bool ifEstIONEph;
    bool ifEstIGrad;
    bool ifCodeObs;
    bool ifPhaseObs;

    // Settings.
    int NIonUnkT;                // ionosphere unknowns per interval: 0, 2 or 4
    double WPh2Code;             // weight of L4 relative to code
    double MinElevation;         // elevation mask, degrees
    bool isMinElev;
    long double ThresBlunder;    // m, residual threshold for code
    long double ThresBlunderL4;  // m, residual threshold for L4
    long double MaxfDiff;        // m, misclosure threshold for P2-C1
    long double MaxfDiffP1C1;    // m, misclosure threshold for P1-C1 (from the default MaxfDiff only)
    bool isThresBlunder;
    bool isThresBlunderL4;
    bool isMaxfDiff;
    bool isGNUPlotIon;
    bool isGNUPlotIonEph;
    bool isGNUPlotDCB;
    long MinObs;                 // not read
    short RecCodeTrackType;      // 0 P1P2, 1 C1P2, 2 C1X2

    // Per-record arrays, parallel to the records of the observation store.
    matrix<long double> ELV;   // elevation, radians
    matrix<long double> AZM;   // azimuth from north through east, radians
    matrix<long double> WGHT;  // weight of the record
    // Satellite position of each record (Earth-centred, m), computed once by the elevation step and read by
    // the eclipsing and wind-up steps; SatPosOK false where the record has none (system not processed, no
    // orbit for it).
    matrix<xyz> SatPos;
    matrix<bool> SatPosOK;

    // Receiver position.
    xyz RecPosFC;     // antenna reference point, m
    flh RecPosFCG;    // the same on eGPS
    xyz RecPos0;      // a-priori marker position, m
    flh RecPos0G;     // the same on eGPS
    xyz RecPosEcc;    // not used
    neu RecPosEccLG;  // antenna eccentricity north, east, up, m

    // Eclipsing.
    long double satEclipsThres;  // radians
    matrix<short> EclipsSat;     // 100 x 1
    matrix<long> EclipsNObs;     // 100 x 1
    long NEclipsSat;
    matrix<xyz> posSunUnit;      // per epoch
    matrix<long double> SunMag;  // per epoch, km

    // Differential code biases.
    bool isxP1C1;
    bool isxP2C1;
    long ixP1C1;
    long ixP2C1;
    long double xP1C1;        // m
    long double xP2C1;        // m
    matrix<long double> xbSAT;  // per satellite-list entry: P1-C1, P2-C1, m
    matrix<long> ixbSAT;        // per satellite-list entry: unknown indexes, -1 if not estimated
    long nP1C1g;
    long nP2C1g;
    long nP1C1r;
    long nP2C1r;
    bool isxP1C1g;  // not read
    bool isxP2C1g;  // not read

    // Ionosphere.
    matrix<long double> xION;    // per interval: delay (m), rate (m/h)
    matrix<long double> xIGRAD;  // per interval: east, north gradient
    long double IonoInterval;    // s
    matrix<long> IonoEstInd;     // per interval: first and last epoch index
    long iIono;
    long nIono;
    long nIonoConst;
    long nIonoUnk;
    double MaxIonGap;            // s

    // L4 ambiguities.
    long MinObsAmb;
    long nAmb;
    long double ThresL40;   // m
    long double dThresL4;   // m
    matrix<long double> xAmb;  // m
    matrix<long> AmbIndex;     // per arc: first epoch, first record of it, last epoch, number of records
    matrix<long> ixAmb;
    matrix<short> AmbSat;

    // Unknowns, normal equations and statistics.
    long NUnkDCB;
    long NUnk;
    matrix<bool> ifOP1C1;
    matrix<bool> ifOP2C1;
    matrix<bool> ifOL4;
    SparseMatrix Nall;          // normal matrix, bordered by the continuity constraints
    matrix<long double> tall;
    matrix<long double> QxxAll;  // diagonal of the inverse of the last normal matrix, one row per unknown
    matrix<long double> xAll;
    matrix<long double> xNoC;  // not used
    long double vtPv;
    long double s0apost;
    long double NRed;
    long NObs;
    long NObsOutl;
    long NObsG;
    long NObsR;
    long NObsOutlG;
    long NObsOutlR;
    int MaxIter;
    int IterDone;
    double IterThres;
    double IterThresFin;
    matrix<long> ObsPerUnk;
};
