/*
 * Checks how SparseMatrix stores, clears and resizes its entries, and how it reports an access
 * outside its range. Accesses that end the program run under RunCaptured, which hands back exit
 * status and output for comparison.
 */
#include "matrix/SparseMatrix.h"

#include <gtest/gtest.h>

#include "support/Capture.h"

namespace {

TEST(SparseMatrix, EntriesAreKeptInColumnOrder) {
    SparseMatrix m(4);
    // written out of order, added to twice, and one set back to zero
    m.Add(1, 3, 2.0L);
    m.Add(1, 0, 1.0L);
    m.Add(1, 2, 0.5L);
    m.Add(1, 2, 0.25L);
    m.Set(3, 3, 7.0L);
    m.Set(2, 1, 0.0L);
    EXPECT_EQ(m(1, 2), 0.75L);
    EXPECT_EQ(m(1, 1), 0.0L);
    EXPECT_EQ(m(0, 0), 0.0L);
    // The five slots are (1,0), (1,2), (1,3), (3,3) and (2,1); the second Add to (1,2) reuses its
    // slot.
    EXPECT_EQ(m.NonZeros(), 5);  // an entry keeps its slot at zero
    ASSERT_EQ(m.Row(1).size(), 3u);
    EXPECT_EQ(m.Row(1)[0].col, 0);
    EXPECT_EQ(m.Row(1)[1].col, 2);
    EXPECT_EQ(m.Row(1)[2].col, 3);
    const matrix<long double> d = m.Dense();
    EXPECT_EQ(d(1, 3), 2.0L);
    EXPECT_EQ(d(3, 3), 7.0L);

    // Clearing the leading block leaves the border rows and columns.
    m.Set(0, 3, 4.0L);
    m.Set(3, 0, 4.0L);
    // Only entries with both row and column below 3 are cleared, so (1,2) goes while (1,3) and
    // (3,0) stay.
    m.ClearLeading(3);
    EXPECT_EQ(m(1, 0), 0.0L);
    EXPECT_EQ(m(1, 2), 0.0L);
    EXPECT_EQ(m(1, 3), 2.0L);
    EXPECT_EQ(m(0, 3), 4.0L);
    EXPECT_EQ(m(3, 0), 4.0L);
    EXPECT_EQ(m(3, 3), 7.0L);
    m.Resize(2);
    EXPECT_EQ(m.NonZeros(), 0);
    EXPECT_EQ(m.NRow(), 2);
}

TEST(SparseMatrix, AccessOutsideEndsTheRunWithTheMatrixFrame) {
    struct Case {
        long n, i, j;
        const char* text;
    };
    // Index 3 is the first one past a size of 3. With size 0 the unset matrix is reported instead
    // of the index.
    const Case cases[] = {
        {3, 3, 0, "Row index not in range"},
        {3, 0, -1, "Column index not in range"},
        {0, 0, 0, "Matrix is not set"},
    };
    for (const Case& c : cases) {
        Captured r = RunCaptured([&] {
            SparseMatrix m(c.n);
            m.Add(c.i, c.j, 1.0L);
        });
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("MATRIX::ERROR:"), std::string::npos) << r.out;
    }
}

}  // namespace
