#pragma once
// Observation store of one RINEX 2 observation file: per-epoch arrays and per-record columns, the
// records of each epoch following those of the epoch before (a record is one satellite at one
// epoch). Also forms the linear combinations of its columns and cuts L4 into ambiguity arcs.
#include <functional>
#include <istream>
#include <string>

#include "GNSS/RINEXFriends.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/gnssobs.h"
#include "GNSS/gnssobsshort.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class RINEX;

// An L4 arc goes on over a spacing of at most the interval plus this margin (s).
constexpr double kArcGapMargin = 0.7;

class RINEXData {
public:
    explicit RINEXData(RINEXHeader& rheadi);
    ~RINEXData();
    RINEXData(const RINEXData&) = delete;
    RINEXData& operator=(const RINEXData&) = delete;

    void SetNRecords(unsigned long ne, unsigned long ns) {
        nepochall = static_cast<long>(ne);
        nsatall = static_cast<long>(ns);
    }
    void SetTimeCorr(bool tc) { IfTimeCorr = tc; }
    long GetNEpoch() { return nepochall; }
    long GetNObs() { return nsatall; }
    void SetAmbFile(const char* af) { AmbFile = af ? af : ""; }
    void SetAmbFile(const std::string& af) { AmbFile = af; }
    // More than a tenth of the records are GPS (numbers up to 99) / GLONASS (101 to 199).
    bool HasGPSObs();
    bool HasGLONASSObs();

    // Combination setters: P1-C1, P2-C1 and L4 are the ones a run forms.
    void SetLC_PC1();
    void SetLC_PC4();
    void SetLC_L4();
    void SetLC_PP4();
    void SetLC_PC3();
    void SetLC_PP3();
    void SetLC_L3();
    void SetLC_CL1();
    void SetLC_CLI();
    void SetLC_MW(bool UseC1);

    // Cuts the L4 series of every satellite into arcs and writes one AmbArcRecord per arc of at least
    // MinObsAmb accepted records to AmbFile. Elev: elevation of every record, rad; MinElev: mask, rad;
    // dL40 (m) and ddL4 (m per root second): the jump limit dL40 + ddL4*sqrt(|dt - 1|); NAmbAll: the
    // number of records written.
    void ScreenL4(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double dL40,
                  long double ddL4, long& NAmbAll);

    friend std::istream& operator>>(std::istream& in, RINEXData& hd);
    friend class RINEX;
    TARVO_RINEX_FRIENDS;

    // Writer
    friend std::ostream& operator<<(std::ostream& out, RINEXData& rd);

    // Alternative screenings and store corrections
    void ScreenCL1(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double lam1Mult,
                   long& NAmbAll);
    void ScreenL4Linear(matrix<long double>& Elev, long double MinElev, long MinObsAmb, long double dL40,
                        long double ddL4, long& NAmbAll);
    void ScreenMW(long double RMS, long MinObsAmb, long& NAmbAll);
    void Corr4ClockError();
    void CorrMSJumps(long& nMSJumps);

private:
    long nepochall;              // number of epochs
    long nsatall;                // number of records
    matrix<mjd> epoch;           // time of each epoch line
    matrix<char> flag;           // epoch flag character (column 29)
    matrix<short> nsat;          // records of each epoch
    matrix<short> sat;           // satellite number of each record
    matrix<short> satList;       // distinct satellite numbers of the file, ascending
    std::string AmbFile;         // path of the ambiguity-arc file
    matrix<long double> TCorr;   // receiver clock offset of each epoch line, s (only with IfTimeCorr)
    bool IfTimeCorr;             // the epoch lines carry a clock offset
    matrix<gnssobs> C1, P1, P2, L1, L2, C5, L5, C2;  // code in m, phase in cycles
    matrix<gnssobsshort> D1, D2, S1, S2, S5;
    matrix<gnssobs> PC1, PC3, PP3, L3, L4, MW, PC4, PP4, CL1, CLI;  // combinations, m
    matrix<short> IsEpochOK;
    long NBadEphSat, NBadEphObs, NOKEph;
    RINEXHeader& rhead;
    mjd obslast;                 // epoch of the last epoch line read
    long istart, iend, satstart; // epoch window and first record for writing
    long nComment;               // data-section lines passed by because they were not epoch lines
    bool C1FromP1;               // C1 holds a copy of P1 (the file has P1 and no C1)

    void SetData();
    // Store column of an observation-type code (both null for a type without one).
    void ObsColumn(unsigned short code, matrix<gnssobs>*& o, matrix<gnssobsshort>*& sh);
    void RINEXDataReset();
    [[noreturn]] void RINEXDataError(const char* warn);
    void RINEXDataWarning(const char* warn);

    template <class Value>
    void FormLC(bool inputs, bool& lcflag, matrix<gnssobs>& col, Value value);

    // Cuts column `col` of each satellite of satList into arcs and writes them to AmbFile: an arc ends at
    // a gap longer than the interval plus 0.7 s or at a jump between consecutive values larger than
    // jumpMax(sat, dt); arcs shorter than MinObsAmb records are not written. Satellites for which
    // useSat is false get no arcs; without the column the file is left empty. NAmbAll: arcs written.
    void ScreenArcs(const matrix<gnssobs>& col, bool present, matrix<long double>& Elev, long double MinElev,
                    long MinObsAmb, const std::function<bool(short)>& useSat,
                    const std::function<long double(short, long double)>& jumpMax, long& NAmbAll);

    // Alternative screenings and store corrections
    bool FirstSatObsL4(short& prn, long& iS, long& ioS, matrix<long double>& E, long double& me);
    void LastSatObsL4(short& prn, long& iS, long& ioS, long& iL, long& ioL, matrix<long double>& E,
                      long double& me, long double& MaxDt);
    bool FindContStart(short& prn, long& iS, long& ioS, long& iL, long double& dVL4Max, long double& dL4Max);
    bool FindCSlipL4(short& prn, long& iS, long& ioS, long& iL, long& iAL, long& ioAL, long double& dAL4Max);
};

// Data-section reader (second pass): expects `in` after "END OF HEADER" and the counts set.
std::istream& operator>>(std::istream& in, RINEXData& hd);
