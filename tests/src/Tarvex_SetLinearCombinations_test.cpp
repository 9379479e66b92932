/*
 * Checks which linear combinations of the observations are formed for each choice of code and
 * phase processing. A test writes a small observation file, reads it into a fresh run, sets the
 * choice flags and then calls SetLinearCombinations, which acts on the flags as they stand at that
 * moment. Results are read back from the header flags and the data columns, or from the progress
 * text on standard error.
 */
#include "src/Tarvex_SetLinearCombinations.h"

#include <gtest/gtest.h>

#include "src/CombinationStepsSupport.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;
using R = RINEXTestAccess;

// Two GPS epochs with every code and phase present.
std::string TwoEpochs() {
    return ObsFile({"C1", "P1", "P2", "L1", "L2"}, 2, 30, [](int i) {
        // At i = 1 the differences are P1 - C1 = 0.5 and P2 - C1 = 4.0, the values expected in PC1
        // and PC4. The epoch index shifts all three codes alike, so it cancels.
        return std::vector<SatRec>{{"G05", {2.1e7 + i, 2.1e7 + i + 0.5, 2.1e7 + i + 4.0, 1.1e8, 8.6e7}}};
    });
}

TEST(SetLinearCombinations, CodeAndPhaseChoice) {
    struct Case {
        bool code, phase;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        TempDir dir;
        TarvexRun run;
        ReadObs(run, dir, TwoEpochs());
        A::ifCodeObs(run.gc) = c.code;
        A::ifPhaseObs(run.gc) = c.phase;
        SetLinearCombinations(run.gc);
        EXPECT_EQ(R::iPC1(run.rnxh), c.code);
        EXPECT_EQ(R::iPC4(run.rnxh), c.code);
        EXPECT_EQ(R::iL4(run.rnxh), c.phase);
        if (c.code) {
            EXPECT_NEAR(D(R::col(run.rnxd, "PC1")(1).GetObs()), 0.5, 1e-9);
            EXPECT_NEAR(D(R::col(run.rnxd, "PC4")(1).GetObs()), 4.0, 1e-9);
        }
        if (c.phase) {
            EXPECT_FALSE(R::col(run.rnxd, "L4")(0).IsNull());
        }
    }
}

TEST(SetLinearCombinations, ProgressLines) {
    Captured c = RunCaptured([] {
        TempDir dir;
        TarvexRun run;
        ReadObs(run, dir, TwoEpochs());
        A::verbose(run.gc) = true;
        A::ifCodeObs(run.gc) = true;
        A::ifPhaseObs(run.gc) = true;
        SetLinearCombinations(run.gc);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "Tarvo::SetLinearCombinations(): SETTING LINEAR COMBINATIONS OF OBSERVATIONS!\n"
              "Tarvo::SetLinearCombinations():         P1-C1 Linear combination!\n"
              "Tarvo::SetLinearCombinations():         P4[C1,P2] Linear combination!\n"
              "Tarvo::SetLinearCombinations():         L4[L1,L2] Linear combination!\n");
}

}  // namespace
