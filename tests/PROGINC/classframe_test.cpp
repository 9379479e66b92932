/*
 * Checks that ClassError prints its frame on standard output and ends the run with status 1, while
 * ClassWarning prints a similar frame, closed by an extra blank line, and returns.
 */
#include "PROGINC/ClassFrame.h"

#include <gtest/gtest.h>

#include "support/Capture.h"

namespace {

TEST(ClassFrame, ErrorAndWarningTexts) {
    Captured e = RunCaptured([] { ClassError("****", "ymdhms", "MONTH not valid", "class ymdhms"); });
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "\n**** ymdhms: Error -> MONTH not valid ****\n     Exiting class ymdhms ... \n");
    EXPECT_EQ(e.err, "");

    Captured w = RunCaptured([] { ClassWarning("####", "RINEXData", "odd", "RINEXData", 1); });
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.out, "\n#### RINEXData: Warning -> odd ####\n     Continuing RINEXData ... \n\n");
}

}  // namespace
