// Tarvo: ionospheric delay and differential code biases of one GNSS station from its own code and phase
// observations. One run: the input objects on the stack, the control object bound to them, the steps in a
// fixed order. A fatal condition in any step ends the process with status 1 after its message.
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
#include "GNSS/gCRD.h"
#include "GNSSf/GNSS_ApplyMultipath.h"
#include "src/TarvexC.h"
#include "src/Tarvex_ApplyCorrections.h"
#include "src/Tarvex_Eclipsing.h"
#include "src/Tarvex_GetFiles.h"
#include "src/Tarvex_GetInitPos.h"
#include "src/Tarvex_PrintRes.h"
#include "src/Tarvex_PrintResults.h"
#include "src/Tarvex_PrintSet.h"
#include "src/Tarvex_ProcIono.h"
#include "src/Tarvex_ProcIonoEph.h"
#include "src/Tarvex_ReadFiles.h"
#include "src/Tarvex_SetAmbiguities.h"
#include "src/Tarvex_SetLinearCombinations.h"
#include "src/Tarvex_SetUnknowns.h"
#include "teqc/CompactTEQC.h"

int main(int argc, char** argv) {
    // The input objects, in the order the control object takes them.
    RINEXHeader rnxh;
    RINEXData rnxd(rnxh);
    RINEX rnx(rnxh, rnxd);
    ClkErr clkerr;
    CompactTEQC mp1;  // multipath on C1/P1
    CompactTEQC mp2;  // multipath on P2
    GPSbEph gpsnav;
    GLNbEph glnnav;
    GNSSpEph pephG;  // GPS SP3
    GNSSpEph pephR;  // GLONASS SP3
    DCB p1p2;
    DCB p1c1;
    DCB p2c2;
    RecCodeTrack rctrack;
    gCRD acrd;
    GLNSat glnfc;
    SolidTide stide;

    TarvexC gc(rnxh, rnxd, rnx, clkerr, mp1, mp2, gpsnav, glnnav, pephG, pephR, p1p2, p1c1, p2c2, rctrack, acrd,
               glnfc, stide);

    // Each step decides from the control object whether it has anything to do.
    ParseArgumetns(gc, argc, const_cast<const char**>(argv));
    CheckArgumetns(gc);
    SetFiles(gc);
    ReadFiles(gc);
    GetReceiverProperties(gc);
    ApplyCorrections(gc);
    ApplyMultipath(rnxh, rnxd, mp1, mp2, gc.GetIsMP1(), gc.GetIsMP2(), gc.GetVerbose());
    SetLinearCombinations(gc);
    GetEclipsing(gc);
    SetAmbiguities(gc);
    PhaseWindUp(gc);
    SetUnknowns(gc);
    PrintSet(gc);
    PrintEclipsingSatellite(gc);
    ProcIono(gc);
    PrintResults(gc);
    PrintRes(gc);
    ProcIonoEph(gc);
    gc.EndProg();

    return 0;
}
