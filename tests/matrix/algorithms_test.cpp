/*
 * Checks the matrix product, identity, inverse, sorting and duplicate removal against small
 * results worked out by hand, and the inverse also against random matrices. Calls that print or
 * end the program run under RunCaptured, and their text is compared with the expected frame. The
 * inverse and the sort also use the globals invns::IsSingular and sortns::sort, so the order of
 * statements around those matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "matrix/I.h"
#include "matrix/UniqList.h"
#include "matrix/inv.h"
#include "matrix/matrixOperators.h"
#include "matrix/sort.h"
#include "support/Capture.h"

namespace {

const std::string kRule(60, '*');

// Fills by flat index, which runs along the rows: Make(2, 3, {1, 2, 3, 4, 5, 6}) has 4 at (1, 0).
// More values than r * c would run into the index check of the matrix.
matrix<long double> Make(long r, long c, std::initializer_list<long double> values) {
    matrix<long double> m(r, c);
    long k = 0;
    for (long double v : values) m(k++) = v;
    return m;
}

TEST(Product, SizesAndValues) {
    matrix<long double> a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    matrix<long double> b = Make(3, 1, {1, 0, -1});
    matrix<long double> c = a * b;
    ASSERT_EQ(c.NRow(), 2);
    ASSERT_EQ(c.NCol(), 1);
    // Row 0 gives 1*1 + 2*0 - 3*1 = -2 and row 1 gives 4*1 + 5*0 - 6*1 = -2.
    EXPECT_EQ(c(0), -2.0L);
    EXPECT_EQ(c(1), -2.0L);

    Captured r = RunCaptured([&] { matrix<long double> d = a * a; });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n" + kRule + "\nMATRIX::ERROR:\n\n\tFunction:   matrix operator *\nMatrix dimensions do "
                                    "not fit!  [    2,    3] -> [    2,    3]\n\n" +
                         kRule + "\nExiting program...\n\n");
}

TEST(Identity, DiagonalValue) {
    matrix<long double> i = I(3, 2.0L);
    for (long r = 0; r < 3; ++r)
        for (long c = 0; c < 3; ++c) EXPECT_EQ(i(r, c), r == c ? 2.0L : 0.0L);
}

TEST(Inverse, SmallCases) {
    matrix<long double> four = Make(1, 1, {4});
    // Set beforehand to the value a successful larger inverse would clear, so that an untouched
    // flag can be told from a reset one.
    invns::IsSingular = true;
    EXPECT_EQ(inv(four, -1)(0), 0.25L);
    EXPECT_TRUE(invns::IsSingular);  // the 1 by 1 case leaves the flag alone

    matrix<long double> zero = Make(1, 1, {0});
    Captured z = RunCaptured([&] {
        matrix<long double> r = inv(zero, -1);
        // The captured code reports its own check through the exit status: 3 means that the result
        // was not infinite, 0 that it was. The empty output shows that no warning was printed.
        if (!std::isinf(r(0))) std::exit(3);
    });
    EXPECT_EQ(z.status, 0);
    EXPECT_EQ(z.out, "");

    // The zero at (0, 0) forces an exchange before the first division. This matrix is its own
    // inverse, and the flag left true above must come back false.
    matrix<long double> swap = Make(2, 2, {0, 1, 1, 0});
    matrix<long double> s = inv(swap, -1);
    EXPECT_FALSE(invns::IsSingular);
    for (long k = 0; k < 4; ++k) EXPECT_EQ(s(k), swap(k));

    matrix<long double> a = Make(2, 2, {4, 7, 2, 6});
    matrix<long double> ai = inv(a, -1);
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} / 10.
    const long double expect[] = {0.6L, -0.7L, -0.2L, 0.4L};
    for (long k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<double>(ai(k)), static_cast<double>(expect[k]), 1e-15);
}

TEST(Inverse, SingularMatrices) {
    matrix<long double> last = Make(2, 2, {1, 2, 2, 4});
    Captured w = RunCaptured([&] {
        inv(last, -1);
        // The flag is tested inside the captured code, since the exit status is what carries the
        // result out to the test.
        std::exit(invns::IsSingular ? 0 : 3);
    });
    EXPECT_EQ(w.status, 0);
    // After the exchange the pivot is 2 and the last one 0: value 0 / thres, index 1, no "Exiting".
    EXPECT_EQ(w.out, "\n" + kRule + "\nMATRIX::WARNING:\n\n\tFunction:   inv\nMatrix is SINGULAR:          0 10**-15     1\n\n" + kRule + "\n");
    EXPECT_EQ(w.out.find("Exiting"), std::string::npos);

    // The first column is all zero, so no exchange can supply a first pivot. Here the flag is set
    // without any warning text, unlike the case above.
    matrix<long double> first = Make(3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 7});
    Captured f = RunCaptured([&] {
        inv(first, -1);
        std::exit(invns::IsSingular ? 0 : 3);
    });
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out, "");
}

TEST(Inverse, ArgumentErrors) {
    struct Case {
        matrix<long double> m;
        long dim;
        std::string body;
    };
    // A dimension of -1 asks for the whole matrix. The last case asks for a leading block of 3
    // from a 2 by 2 matrix.
    const Case cases[] = {
        {matrix<long double>(2, 3, 1.0L), -1, "Matrix is not square:  [    2,    3]"},
        {matrix<long double>(), -1, "Matrix is not defined:  [    0,    0]"},
        {matrix<long double>(2, 2, 1.0L), 3, "Dimension of submatrix inproper:  [   -1,   -1]"},
    };
    for (const auto& c : cases) {
        Captured r = RunCaptured([&] { inv(c.m, c.dim); });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\n" + kRule + "\nMATRIX::ERROR:\n\n\tFunction:   inv\n" + c.body + "\n\n" + kRule +
                             "\nExiting program...\n\n");
    }
}

TEST(Inverse, LeadingBlock) {
    matrix<long double> a = Make(3, 3, {2, 0, 9, 0, 4, 9, 9, 9, 9});
    // Only the upper left 2 by 2 block, with 2 and 4 on its diagonal, is inverted; the nines in
    // the border must not influence the result.
    matrix<long double> b = inv(a, 2);
    EXPECT_EQ(b.NRow(), 2);
    EXPECT_EQ(b(0, 0), 0.5L);
    EXPECT_EQ(b(1, 1), 0.25L);
    EXPECT_EQ(b(0, 1), 0.0L);
}

// Normal matrices N = A'A + I of random design matrices: N * inv(N) is the identity in extended precision.
TEST(Inverse, RandomNormalMatrices) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 gen(20261219);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (long n : {2L, 5L, 17L, 40L}) {
        matrix<long double> a(n + 3, n);
        for (long k = 0; k < a.Length(); ++k) a(k) = u(gen);
        matrix<long double> at(n, n + 3);
        for (long i = 0; i < n + 3; ++i)
            for (long j = 0; j < n; ++j) at(j, i) = a(i, j);
        matrix<long double> nm = at * a;
        // A'A has no negative eigenvalues, so adding the identity lifts them all to at least 1 and
        // the matrix cannot be singular.
        nm += I(n, 1.0L);
        matrix<long double> q = inv(nm, -1);
        EXPECT_FALSE(invns::IsSingular);
        matrix<long double> e = nm * q;
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j)
                EXPECT_NEAR(static_cast<double>(e(i, j)), i == j ? 1.0 : 0.0, 1e-15) << n << " " << i << " " << j;
    }
}

TEST(SortAndUniq, Tables) {
    matrix<short> v(3, 1);
    v(0) = 3;
    v(1) = 1;
    v(2) = 2;
    matrix<short> s = sort(v);
    EXPECT_EQ(s(0), 1);
    EXPECT_EQ(s(2), 3);
    EXPECT_EQ(v(0), 3);  // argument unchanged
    // This global switch turns the order to descending. It is set back right after the call,
    // because it would otherwise change later sorts in the same process.
    sortns::sort = 1;
    matrix<short> d = sort(v);
    sortns::sort = 0;
    EXPECT_EQ(d(0), 3);
    EXPECT_EQ(d(2), 1);

    matrix<unsigned short> w(5, 1);
    const unsigned short vals[] = {5, 3, 5, 1, 3};
    for (long k = 0; k < 5; ++k) w(k) = vals[k];
    // The result is sorted as well as free of duplicates: 5, 3, 5, 1, 3 becomes 1, 3, 5.
    matrix<unsigned short> u = UniqList(w);
    ASSERT_EQ(u.NRow(), 3);
    EXPECT_EQ(u(0), 1);
    EXPECT_EQ(u(1), 3);
    EXPECT_EQ(u(2), 5);

    matrix<short> one(1, 1, 42);
    EXPECT_EQ(UniqList(one).NRow(), 1);
    EXPECT_EQ(UniqList(one)(0), 42);

    Captured r = RunCaptured([] {
        matrix<short> empty;
        UniqList(empty);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Matrix is not set:  [    0,    0]"), std::string::npos);
}

}  // namespace
