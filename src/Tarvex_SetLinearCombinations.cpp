/*
 * Fills the code and phase combinations of the observation data object, each group behind its own
 * switch; with both switches off it neither computes nor prints. It has to run before SetUnknowns,
 * which counts the P1-C1 and P2-C1 values present to decide which biases can be estimated.
 */
#include "src/Tarvex_SetLinearCombinations.h"

#include <iostream>

#include "GNSS/RINEXData.h"
#include "src/TarvexC.h"

void SetLinearCombinations(TarvexC& gc) {
    if (!gc.ifCodeObs && !gc.ifPhaseObs) return;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetLinearCombinations(): SETTING LINEAR COMBINATIONS OF OBSERVATIONS!" << std::endl;
    if (gc.ifCodeObs) {
        if (gc.verbose)
            std::cerr << "Tarvo"
                      << "::SetLinearCombinations():         P1-C1 Linear combination!" << std::endl;
        gc.rnxd.SetLC_PC1();
        if (gc.verbose)
            std::cerr << "Tarvo"
                      << "::SetLinearCombinations():         P4[C1,P2] Linear combination!" << std::endl;
        gc.rnxd.SetLC_PC4();
    }
    if (gc.ifPhaseObs) {
        if (gc.verbose)
            std::cerr << "Tarvo"
                      << "::SetLinearCombinations():         L4[L1,L2] Linear combination!" << std::endl;
        gc.rnxd.SetLC_L4();
    }
}
