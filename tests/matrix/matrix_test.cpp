/*
 * Checks sizes, fills, copies and arithmetic of the dense matrix, and the exact text of its error
 * and warning frames. An error ends the program with status 1, so such calls run under RunCaptured
 * and the captured output is compared with a frame built by ErrorFrame.
 */
#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include "support/Capture.h"

namespace {

const std::string kRule(60, '*');

// The body has to bring its own closing blank line ("\n\n"), since the rule of stars is appended
// directly to it.
std::string ErrorFrame(const std::string& body) {
    return "\n" + kRule + "\nMATRIX::ERROR:\n\n\t" + body + kRule + "\nExiting program...\n\n";
}

// One faulty access: a label for failure messages, the code to run under capture, and the frame
// body it must print.
struct AccessCase {
    const char* what;
    std::function<void()> access;
    std::string body;
};

TEST(Matrix, AccessErrorsEndTheRunWithTheirFrames) {
    // The expected texts also fix the order of the checks: a matrix with a zero size is reported
    // as not set before any index is looked at, and a bad row is reported before a bad column.
    // Negative sizes get past the first check, and the printed range follows from them: -2 rows
    // give a last row of -3, and -2 by -3 gives a last flat index of 5, yet index 0 is still
    // refused.
    const AccessCase cases[] = {
        {"default matrix", [] { matrix<long double> m; m(0); },
         "Operator:   ()\nMatrix is not set:  [    0,    0]\n\n"},
        {"3 by 0 is not set", [] { matrix<long double> m(3, 0); m(0, 0); },
         "Operator:   ()\nMatrix is not set:  [    3,    0]\n\n"},
        {"0 by 3 is not set", [] { matrix<long> m(0, 3); m(0); },
         "Operator:   ()\nMatrix is not set:  [    0,    3]\n\n"},
        {"row 7 of 5", [] { matrix<long double> m(5, 2); m(7, 0); },
         "Operator:   ()\nRow index not in range:     7 -> [    0,    4]\n\n"},
        {"bad row and column reports the row", [] { matrix<long double> m(5, 2); m(-1, 9); },
         "Operator:   ()\nRow index not in range:    -1 -> [    0,    4]\n\n"},
        {"bad column", [] { matrix<long double> m(5, 2); m(1, 2); },
         "Operator:   ()\nColumn index not in range:     2 -> [    0,    1]\n\n"},
        {"flat index r*c", [] { matrix<long> m(2, 3); m(6); },
         "Operator:   ()\nMatrix index not in range:     6 -> [    0,    5]\n\n"},
        {"flat index -1", [] { matrix<long> m(2, 3); m(-1); },
         "Operator:   ()\nMatrix index not in range:    -1 -> [    0,    5]\n\n"},
        {"negative sizes take no block", [] { matrix<long double> m(-2, 3); m(0, 0); },
         "Operator:   ()\nRow index not in range:     0 -> [    0,   -3]\n\n"},
        {"two negative sizes take no block either", [] { matrix<long double> m(-2, -3); m(0); },
         "Operator:   ()\nMatrix index not in range:     0 -> [    0,    5]\n\n"},
        {"+= with different dimensions",
         [] {
             matrix<long double> a(2, 2, 1.0L), b(2, 3, 1.0L);
             a += b;
         },
         "Operator:   +=\nMatrix dims do not agree:   [    2,    2] -> [    2,    3]\n\n"},
    };
    for (const auto& c : cases) {
        Captured r = RunCaptured(c.access);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, ErrorFrame(c.body)) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

TEST(Matrix, SizesAndFills) {
    matrix<long double> m;
    EXPECT_EQ(m.NRow(), 0);
    matrix<short> s;
    EXPECT_EQ(s.Length(), 0);

    // One argument makes a column, so m(4) and m(4, 0) are the same element.
    m.Resize(5);
    EXPECT_EQ(m.NRow(), 5);
    EXPECT_EQ(m.NCol(), 1);
    m(4) = 2.5L;
    EXPECT_EQ(m(4, 0), 2.5L);

    m.Resize(2, 3, 7.0L);
    // Growing from 6 to 12 elements must leave none of the old 7.0 values behind: the fill applies
    // to the whole new matrix.
    m.Resize(3, 4, 1.5L);
    for (long k = 0; k < 12; ++k) EXPECT_EQ(m(k), 1.5L);
    EXPECT_EQ(m(2, 3), 1.5L);

    matrix<long> z(2, 2);
    EXPECT_EQ(z(3), 0);  // plain elements start at zero
}

TEST(Matrix, CopiesAreIndependent) {
    matrix<long double> a(2, 3, 1.0L);
    matrix<long double> b(a);
    b(1, 2) = 9.0L;
    EXPECT_EQ(a(1, 2), 1.0L);

    matrix<long double> c(4, 4, 0.0L);
    // Assignment takes over the dimensions of the source, so the 4 by 4 target becomes 2 by 3. The
    // write to c that follows must not reach a.
    c = a;
    EXPECT_EQ(c.NRow(), 2);
    EXPECT_EQ(c.NCol(), 3);
    c(0) = 5.0L;
    EXPECT_EQ(a(0), 1.0L);

    c = c;  // self-assignment changes nothing
    EXPECT_EQ(c(0), 5.0L);
    EXPECT_EQ(c.Length(), 6);
}

TEST(Matrix, Arithmetic) {
    matrix<long double> a(2, 2, 2.0L), b(2, 2, 0.5L);
    a += b;
    a *= 2.0L;
    // (2 + 0.5) * 2 = 5; these values are exact in binary, so they can be compared without a
    // tolerance.
    for (long k = 0; k < 4; ++k) EXPECT_EQ(a(k), 5.0L);
    matrix<long> l(1, 3, 0);
    l(1) = 4;
    l *= 3;
    EXPECT_EQ(l(1), 12);
}

TEST(Matrix, ClassElementsAreDefaultConstructed) {
    matrix<std::string> t;
    t.Resize(3, 1);
    EXPECT_EQ(t(2), "");
    t(1) = "R05";
    EXPECT_EQ(t(1, 0), "R05");
}

TEST(Matrix, UnobtainableBlockEndsWithAFrame) {
    // The 4e18 elements still fit a 64-bit long, but their size in bytes is beyond any memory, so
    // the constructor itself has to end the run with the error frame.
    Captured r = RunCaptured([] { matrix<long double> m(2000000000L, 2000000000L); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("MATRIX::ERROR:"), std::string::npos);
    EXPECT_NE(r.out.find("Exiting program..."), std::string::npos);
}

TEST(MError, WarningsReturnAndErrorsExit) {
    // A warning returns to its caller, so the captured code ends with status 0 and the frame
    // closes with "Continuing" in place of "Exiting".
    Captured w = RunCaptured([] { normWarning("Function:   norm\nTest"); });
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.out, "\n" + kRule + "\nMATRIX::WARNING:\n\n\tFunction:   norm\nTest\n\n" + kRule +
                         "\nContinuing program...\n\n");

    Captured u = RunCaptured([] { UError("x: ", 3); });
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.out, ErrorFrame("x:  [    3]\n\n"));

    // The first number is printed last: 7, 2, 3 becomes the dimensions [2, 3] followed by n = 7.
    Captured s = RunCaptured([] { subnormError("s: ", 7, 2, 3); });
    EXPECT_EQ(s.out, ErrorFrame("s:  [    2,    3] -> n = 7\n\n"));

    Captured q = RunCaptured([] { qrgivError("q"); });
    EXPECT_EQ(q.status, 1);
    EXPECT_EQ(q.out, ErrorFrame("q\n\n"));
}

}  // namespace
