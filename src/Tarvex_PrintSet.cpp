/*
 * Lists on standard output what a run works with: first the input files, then the observation
 * types, limits and unknowns chosen. PrintSet reads the switches and names from gc and leaves the
 * two repeated line forms to FileLine and ThresholdLine. The RINEX header has to be read before,
 * because its iPC1 and iPC4 flags decide which code observations are named. Number formats set on
 * the stream carry over from line to line, so the order of the lines affects how later numbers
 * look.
 */
#include "src/Tarvex_PrintSet.h"

#include <iomanip>
#include <iostream>
#include <string>

#include "GNSS/RINEXHeader.h"
#include "PROGINC/VarCout.h"
#include "funkcije/CppCas.h"
#include "src/TarvexC.h"

namespace {

// A file line: the label, then the name when the file is in use, else " ---".
void FileLine(std::ostream& o, const char* label, bool inUse, const std::string& name) {
    // The switch decides, not the name: a name that is filled in while its switch is off is not
    // shown.
    o << label << (inUse ? name : std::string(" ---")) << std::endl;
}

// A threshold line: "YES [" value " m]" in width 6 with 3 decimals, or "NO".
void ThresholdLine(std::ostream& o, const char* label, bool on, long double value) {
    o << label;
    // A value of 0.5 prints as "YES [ 0.500 m]". The width applies to the value alone, but the 3
    // decimals stay set on the stream after the call; the "NO" branch leaves the precision as it
    // was.
    if (on)
        o << "YES [" << std::setprecision(3) << std::setw(6) << value << " m]";
    else
        o << "NO";
    o << std::endl;
}

}  // namespace

void PrintSet(TarvexC& gc) {
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::PrintSet(): PRINTING PROCESSING SETTINGS!" << std::endl;
    std::ostream& o = std::cout;
    // Needed before the first number, since setprecision would otherwise count significant digits
    // instead of decimals.
    o << std::fixed;

    PrintChar('_', 120);
    o << "          PROGRAM:               Tarvo                                      CODE AND PHASE BASED "
         "IONOSPHERE DELAY"
      << std::endl;
    CppCas cas;
    o << "          RELEASE:               20 JUL 2012                                           DATE: "
      << cas.Ascii() << std::endl;
    PrintChar('=', 120);
    o << std::endl << std::endl;

    o << "INPUT DATA (FILE NAMES):" << std::endl;
    o << "------------------------" << std::endl << std::endl;
    FileLine(o, "  Apriori coordinate file             : ", gc.isAprCrd, gc.aprcrdfile);
    // The observation file has no switch, so its name is printed in every run.
    FileLine(o, "  Observation (RINEX) file            : ", true, gc.rnxfile);
    FileLine(o, "  Clock correction file               : ", gc.isClkFile, gc.clkfile);
    FileLine(o, "  GPS broadcast navigation file       : ", gc.isGPSnav, gc.gnavfile);
    FileLine(o, "  GLONASS broadcast navigation file   : ", gc.isGLNnav, gc.rnavfile);
    FileLine(o, "  GPS precise ephemeris file          : ", gc.isGpEph, gc.gsp3file);
    FileLine(o, "  GLONASS precise ephemeris file      : ", gc.isRpEph, gc.rsp3file);
    FileLine(o, "  GLONASS frequency channel file      : ", gc.isGLNfrch, gc.glnfreqch);
    FileLine(o, "  Differential code bias file (P1P2)  : ", gc.isP1P2, gc.dcbp1p2file);
    FileLine(o, "  Differential code bias file (P1C1)  : ", gc.isP1C1, gc.dcbp1c1file);
    FileLine(o, "  Differential code bias file (P2C2)  : ", gc.isP2C2, gc.dcbp2c2file);
    FileLine(o, "  Receiver code tracking type file    : ", gc.isRCodTrc, gc.rctrackfile);
    FileLine(o, "  Multipath on P1/C1 file             : ", gc.isMP1, gc.mp1file);
    FileLine(o, "  Multipath on P2 file                : ", gc.isMP2, gc.mp2file);
    o << std::endl << std::endl;

    o << "PROCESSING SETTINGS USED:" << std::endl;
    o << "-------------------------" << std::endl << std::endl;
    o << "  Minimum elevation angle             : " << std::setprecision(1) << gc.MinElevation << std::endl;
    o << "  Observations used in processing     :" << std::endl;
    o << "                Code observations     :";
    if (gc.ifCodeObs) {
        // ProcIono combines the same flags for its choice of code observations, so the types named
        // here are those it looks for. If the header offers neither, nothing follows the colon.
        if (gc.rnxh.iPC1) o << " P1-C1";
        if (gc.rnxh.iPC4) o << " P4->[P2-C1]";
    } else {
        o << "  ---";
    }
    o << std::endl;
    // Only the switch is shown; ProcIono also asks for iL4 of the header before it uses phase.
    o << "               Phase observations     :" << (gc.ifPhaseObs ? " L4->[L1-L2]" : "  ---") << std::endl;
    o << "  Minimum elevation angle             : " << std::setprecision(1) << gc.MinElevation
      << (gc.isMinElev ? " [MANUALLY SET]" : " [DEFAULT VALUE]") << std::endl;
    o << "  Differential code biases            : ";
    // The order sets the priority: one DCB file of the three is enough to name that source, even
    // when a GPS navigation file is given as well.
    if (gc.isP1P2 || gc.isP1C1 || gc.isP2C2)
        o << "DCB values provided by CODE";
    else if (gc.isGPSnav)
        o << "Navigation time group delay";
    else
        o << " ---";
    o << std::endl;
    o << "  Observation weighting               : ";
    // Values other than 0 and 1 print nothing after the colon, so a new weighting model needs a
    // branch of its own here.
    if (gc.obsP == 0)
        o << " ---";
    else if (gc.obsP == 1)
        o << "COS(Z) model";
    o << std::endl;
    o << "  Blunder detection in observations   : " << std::endl;
    // ProcIono holds the P2-C1 misclosures against this value; for P1-C1 it uses a separate limit,
    // MaxfDiffP1C1, under the same switch.
    ThresholdLine(o, "      Misclosure vector f [threshold] : ", gc.isMaxfDiff, gc.MaxfDiff);
    o << "      Correction vector v [threshold] :" << std::endl;
    // These two limits act on the residuals after the iterations. With both at "NO", ProcIono ends
    // without its outlier phase.
    ThresholdLine(o, "        Code observations             : ", gc.isThresBlunder, gc.ThresBlunder);
    ThresholdLine(o, "        Phase observations L4         : ", gc.isThresBlunderL4, gc.ThresBlunderL4);
    o << "  Unknowns determined in processing   :" << std::endl;
    o << "      Receiver DCB values             :";
    if (gc.ifEstREC) {
        if (gc.isxP1C1) o << " P1-C1";
        if (gc.isxP2C1) o << " P2-C1";
    } else {
        o << "  ---";
    }
    o << std::endl;
    o << "      GPS DCB values                  : " << (gc.ifEstGPS ? "YES" : " ---") << std::endl;
    o << "      GLONASS DCB values              : " << (gc.ifEstGLN ? "YES" : " ---") << std::endl;
    o << "      Ionospheric delay values        : " << (gc.ifEstION ? "YES" : " ---") << std::endl;
    // The gradients belong to the ionosphere intervals, so this switch has an effect in the model
    // only together with the ionospheric delay.
    o << "      Ionospheric gradients           : " << (gc.ifEstIGrad ? "YES" : " ---") << std::endl;
    o << "      Ionospheric time interval       : ";
    // The decimals are those the lines above left: 3 after a printed threshold, else 1.
    if (gc.ifEstION)
        o << gc.IonoInterval << " s";
    else
        o << " ---";
    o << std::endl << std::endl << std::endl;
}
