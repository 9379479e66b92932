/*
 * Gives a run its starting state and its opening and closing messages. Construction binds the
 * input objects and sets the defaults, which the friend steps then read and change directly.
 * Output files are closed through one method that counts the lost ones; EndProg turns that count
 * into an error, so it has to follow the last close.
 */
#include "src/TarvexC.h"

#include <iostream>

#include "PROGINC/ProgramError.h"
#include "funkcije/KotnePretvorbe.h"

// The caller owns the objects and must keep them alive as long as this one. Several neighbouring
// parameters share a type, so swapped arguments still compile.
TarvexC::TarvexC(RINEXHeader& rnxh_, RINEXData& rnxd_, RINEX& rnx_, ClkErr& clkerr_, CompactTEQC& mp1_,
                 CompactTEQC& mp2_, GPSbEph& gpsnav_, GLNbEph& glnnav_, GNSSpEph& pephG_, GNSSpEph& pephR_,
                 DCB& p1p2_, DCB& p1c1_, DCB& p2c2_, RecCodeTrack& rctrack_, gCRD& acrd_, GLNSat& glnfc_,
                 SolidTide& stide_)
    : rnxh(rnxh_),
      rnxd(rnxd_),
      rnx(rnx_),
      clkerr(clkerr_),
      mp1(mp1_),
      mp2(mp2_),
      gpsnav(gpsnav_),
      glnnav(glnnav_),
      pephG(pephG_),
      pephR(pephR_),
      p1p2(p1p2_),
      p1c1(p1c1_),
      p2c2(p2c2_),
      rctrack(rctrack_),
      acrd(acrd_),
      glnfc(glnfc_),
      stide(stide_) {
    verbose = false;
    iCout = false;
    isRnx = false;
    // If a system has both its broadcast and its SP3 flag set, CalculateAE uses the broadcast
    // orbits.
    isGLNnav = false;
    isGPSnav = false;
    isGpEph = false;
    isRpEph = false;
    isP1P2 = false;
    isP1C1 = false;
    isP2C2 = false;
    isMP1 = false;
    isMP2 = false;
    isRCodTrc = false;
    isAprCrd = false;
    isGLNfrch = false;
    isClkFile = false;
    isGPS = false;
    isGLN = false;
    ifPrintRes = false;
    isGNUPlotIon = false;
    isGNUPlotIonEph = false;
    isGNUPlotDCB = false;

    MinElevation = 5.0;
    isMinElev = false;

    ifEstREC = false;
    ifEstGPS = false;
    ifEstGLN = false;
    ifEstION = false;
    ifEstIONEph = false;
    ifEstIGrad = false;
    ifCodeObs = false;
    ifPhaseObs = false;
    NIonUnkT = 0;

    WPh2Code = 100.0;

    eGPS.Set(0);  // GRS80
    eGLN.Set(2);  // PZ-90

    // The file names start empty (std::string).

    MinObs = 5;
    // At 0 ApplyDCB skips the P1-C1 biases even when isP1C1 is set.
    RecCodeTrackType = 0;

    isThresBlunder = false;
    isThresBlunderL4 = false;
    isMaxfDiff = false;
    ThresBlunder = 20.0L;
    ThresBlunderL4 = 2.0L;
    // Must precede the division below, which gives 50 / 3 = 16.67 m.
    MaxfDiff = 50.0L;
    // Taken once from the default: -ft changes MaxfDiff only.
    MaxfDiffP1C1 = MaxfDiff / 3.0L;

    satEclipsThres = deg2rad(14.0);  // double, widened
    NEclipsSat = 0;
    EclipsSat.Resize(100, 1);
    EclipsNObs.Resize(100, 1);

    isxP1C1 = false;
    isxP2C1 = false;
    isxP1C1g = false;
    isxP2C1g = false;
    ixP1C1 = -1;
    ixP2C1 = -1;
    xP1C1 = 0.0L;
    xP2C1 = 0.0L;
    nP1C1g = 0;
    nP2C1g = 0;
    nP1C1r = 0;
    nP2C1r = 0;

    NUnk = 0;
    NUnkDCB = 0;

    IonoInterval = 0.0L;
    iIono = 0;
    nIono = 0;
    nIonoConst = 0;
    nIonoUnk = 0;
    MaxIonGap = 601.0;

    MinObsAmb = 15;
    nAmb = 0;
    // The double constants widened, as the arc screening has always used them.
    ThresL40 = static_cast<long double>(0.03);
    dThresL4 = static_cast<long double>(0.01);

    vtPv = 0.0L;
    s0apost = 0.0L;
    NRed = 0.0L;
    NObs = 0;
    NObsOutl = 0;
    NObsG = 0;
    NObsR = 0;
    NObsOutlG = 0;
    NObsOutlR = 0;

    MaxIter = 10;
    IterDone = 0;
    IterThres = 0.005;
    IterThresFin = 0.0;

    // At 0 CalculateAE leaves the weights at 1; at 1 it uses the squared sine of the elevation,
    // 0.25 at 30 degrees.
    obsP = 0;
}

TarvexC::~TarvexC() {}

void TarvexC::StartProg() {
    if (!verbose) return;
    std::cerr << "\nTarvo: ***** CODE/PHASE GNSS IONOSPHERE DELAY ESTIMATION *****\n";
}

void TarvexC::EndProg() {
    // Tested before `verbose`, so a quiet run reports the loss too.
    if (nLostOutput > 0) ProgramError("Tarvo", "NOT EVERY OUTPUT FILE COULD BE WRITTEN!");
    if (!verbose) return;
    std::cerr << "Tarvo" << ": ***** SUCCESFULLY ENDING PROGRAM *****!\n\n\n";
}

void TarvexC::CloseOutputFile(std::ofstream& f, const std::string& name) {
    // The state is checked on both sides of close(), which flushes the buffer: a full disk may
    // show only then.
    const bool written = f.is_open() && f.good();
    if (f.is_open()) f.close();
    if (written && !f.fail()) return;
    ProgramWarning("Tarvo", "OUTPUT FILE " + name + " CAN NOT BE WRITTEN!");
    ++nLostOutput;
}

// No space is inserted, so `text` brings its own separator, such as a leading "::".
void Progress(bool verbose, const std::string& text) {
    if (verbose) std::cerr << "Tarvo" << text << std::endl;
}
