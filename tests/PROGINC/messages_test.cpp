/*
 * Checks the program-level messages, which go to standard error, and the ruler helpers, which
 * write to standard output. ProgramError ends the run with status 1, while ProgramWarning lets the
 * caller carry on.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>

#include "PROGINC/ProgramError.h"
#include "PROGINC/VarCout.h"
#include "support/Capture.h"

namespace {

TEST(ProgramMessages, ErrorFrameAndStatus) {
    Captured r = RunCaptured([] { ProgramError("Tarvo", "Improper ELLIPSOID setting!"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "\n**** Tarvo: Error -> Improper ELLIPSOID setting! ****\n     Exiting Tarvo ... \n\n");
}

TEST(ProgramMessages, WarningReturns) {
    Captured r = RunCaptured([] {
        ProgramWarning("Tarvo", "Something odd");
        std::cout << "after";
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "\n#### Tarvo: Warning -> Something odd ####\n     Continuing Tarvo ... \n\n");
    EXPECT_EQ(r.out, "after");
}

TEST(Ruler, PrintCharResetsTheFill) {
    Captured r = RunCaptured([] {
        PrintChar('=', 120);
        // The width of 4 pads with blanks only if PrintChar restored the fill character.
        std::cout << std::setw(4) << 7 << "|";
        // A count of 0 still prints one character.
        PrintChar('-', 0);
        PrintCharNoEndl('*', 3);
    });
    EXPECT_EQ(r.out, std::string(120, '=') + "\n   7|-\n***");
}

}  // namespace
