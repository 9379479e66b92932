/*
 * Checks the Cartesian vector xyz and its variant xyzt with a clock term: which operations carry
 * the clock, unit vectors, rotations, products, comparison, and stream input and output. ExpectXyz
 * compares components as doubles, while == on the types works within their own tolerance. Formats
 * and units are variables in xyzns and xyztns that outlive a test, so the stream tests hold an
 * XyzSettings object for their duration.
 */
#include "GNSS/xyz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "GNSS/xyzt.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

const long double kPi = kotns::pi;

void ExpectXyz(const xyz& v, long double x, long double y, long double z, long double tol = 1e-15L) {
    // The values are rounded to double before the comparison. Above 8 neighbouring doubles lie
    // more than 1e-15 apart, so there the default tolerance accepts only the same double.
    EXPECT_NEAR(static_cast<double>(v.GetX()), static_cast<double>(x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(v.GetY()), static_cast<double>(y), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(v.GetZ()), static_cast<double>(z), static_cast<double>(tol));
}

// Restores the print settings a test changes.
struct XyzSettings {
    unsigned short nd = xyzns::NDec, w = xyzns::Width;
    long double u = xyzns::Unit;
    unsigned short tnd = xyztns::NDec, tndt = xyztns::NDecT, tw = xyztns::Width, twt = xyztns::WidthT,
                   pt = xyztns::PrintTime;
    long double tu = xyztns::Unit, tut = xyztns::UnitT;
    // Runs at the end of the test's scope, also after failed expectations or an early return.
    ~XyzSettings() {
        xyzns::NDec = nd;
        xyzns::Width = w;
        xyzns::Unit = u;
        xyztns::NDec = tnd;
        xyztns::NDecT = tndt;
        xyztns::Width = tw;
        xyztns::WidthT = twt;
        xyztns::PrintTime = pt;
        xyztns::Unit = tu;
        xyztns::UnitT = tut;
    }
};

}  // namespace

TEST(Xyz, TimeTermIsCarriedOnlyWhereItBelongs) {
    xyzt a(1, 2, 3, 5);
    a += xyzt(1, 1, 1, 1);
    EXPECT_TRUE(a == xyzt(2, 3, 4, 6));
    xyzt b(1, 2, 3, 5);
    // Scaling acts on the position only: the clock stays 5, while += and - above and below combine
    // it too.
    b *= 2;
    EXPECT_TRUE(b == xyzt(2, 4, 6, 5));
    b /= 2;
    EXPECT_TRUE(b == xyzt(1, 2, 3, 5));
    EXPECT_TRUE(xyzt(1, 2, 3, 5) - xyzt(1, 1, 1, 1) == xyzt(0, 1, 2, 4));

    // Mixed forms are plain vectors: the satellite clock never enters a position difference.
    const xyzt sat(10, 20, 30, 0.5);
    const xyz st(1, 2, 3);
    xyz d = sat - st;
    ExpectXyz(d, 9, 18, 27);
    ExpectXyz(st - sat, -9, -18, -27);
    ExpectXyz(st + sat, 11, 22, 33);
    ExpectXyz(sat + st, 11, 22, 33);
    // Between two vectors * is the scalar product: 10 + 40 + 90 = 140, with the clock 0.5 left
    // out.
    EXPECT_EQ(st * sat, 140.0L);
    xyz c(st);
    c += sat;
    ExpectXyz(c, 11, 22, 33);
    c -= sat;
    ExpectXyz(c, 1, 2, 3);
    c = sat;
    ExpectXyz(c, 10, 20, 30);
}

TEST(Xyz, UnitVectorsAndRotations) {
    // The argument is a factor on the unit vector, so -1 reverses the direction: (3, 4, 0) of
    // length 5 gives (-0.6, -0.8, 0).
    ExpectXyz(xyz(3, 4, 0).GetUnitVector(-1), -0.6L, -0.8L, 0);
    const xyzt ut = xyzt(3, 4, 0, 7).GetUnitVector(1);
    // The clock doesn't survive normalisation: 7 becomes 0, unlike in a rotation, which keeps it.
    EXPECT_TRUE(ut == xyzt(0.6L, 0.8L, 0, 0));
    // A satellite-sized vector keeps full precision through the scaling.
    const xyz big(9035800.695L, -20197647.157L, -14609556.382L);
    // With 1e-18 the length must round to exactly 1.0 as a double, because its neighbours are
    // about 1e-16 away or more.
    EXPECT_NEAR(static_cast<double>(big.GetUnitVector(1).GetLength()), 1.0, 1e-18);

    // Positive angles turn the vector itself by the right-hand rule: x to y about Z, y to z about
    // X, z to x about Y.
    ExpectXyz(xyz(1, 0, 0).RotateZ(kPi / 2), 0, 1, 0);
    ExpectXyz(xyz(0, 1, 0).RotateX(kPi / 2), 0, 0, 1);
    ExpectXyz(xyz(0, 0, 1).RotateY(kPi / 2), 1, 0, 0);
    const xyzt r = xyzt(1, 0, 0, 9).RotateZ(kPi / 2);
    EXPECT_EQ(r.GetT(), 9.0L);
    EXPECT_NEAR(static_cast<double>(r.GetY()), 1.0, 1e-18);
    // The operand stays as it was.
    const xyz v(1, 2, 3);
    (void)v.RotateZ(1);
    // Tolerance 0 demands unchanged components.
    ExpectXyz(v, 1, 2, 3, 0);
}

TEST(Xyz, ProductsAndComparison) {
    ExpectXyz(CrossP(xyz(1, 0, 0), xyz(0, 1, 0)), 0, 0, 1);
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. The order of the operands
    // matters, since swapping them flips the signs.
    ExpectXyz(CrossP(xyz(1, 2, 3), xyz(4, 5, 6)), -3, 6, -3);
    ExpectXyz(ElementP(xyz(1, 2, 3), xyz(4, 5, 6)), 4, 10, 18);
    EXPECT_EQ(xyz(1, 2, 3) * xyz(4, 5, 6), 32.0L);
    ExpectXyz(2.0L * xyz(1, 2, 3), 2, 4, 6);
    ExpectXyz(xyz(1, 2, 3) * 2.0L, 2, 4, 6);
    ExpectXyz(sqrt(xyz(4, 9, 16)), 2, 3, 4);
    EXPECT_EQ(xyz(3, 4, 12).GetLength(), 13.0L);

    EXPECT_TRUE(xyz(1, 2, 3) == xyz(1 + 5e-15L, 2, 3));
    EXPECT_FALSE(xyz(1, 2, 3) == xyz(1 + 2e-14L, 2, 3));
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // A NaN component must make the vectors unequal; a test that only looked for a difference
    // above the tolerance would miss it.
    EXPECT_FALSE(xyz(1, 2, 3) == xyz(1, nan, 3));
    const xyz self(nan, 0, 0);
    // Comparing an object with itself gives true even though it holds a NaN, so equality here
    // doesn't prove that the components are numbers.
    EXPECT_TRUE(self == self);  // the same object
    EXPECT_TRUE(xyz(1, 2, 3) != xyz(1, 2, 4));
    EXPECT_FALSE(xyzt(1, 2, 3, 4) == xyzt(1, 2, 3, 4 + 2e-14L));
}

TEST(Xyz, StreamOutputFollowsTheSettings) {
    XyzSettings keep;
    // The program-start settings (other tests of this program, such as the writer's, change them).
    xyzns::NDec = 4;
    xyzns::Width = 14;
    xyzns::Unit = 1.0L;
    std::ostringstream os;
    os << xyz(1.5, -2, 3);
    EXPECT_EQ(os.str(), "        1.5000       -2.0000        3.0000");
    EXPECT_TRUE(os.flags() & std::ios::fixed);

    // 100 and 1000 multiply on output, other values divide.
    struct Row {
        long double unit;
        const char* text;
    } rows[] = {{100, "    150.00"}, {1000, "   1500.00"}, {10, "      0.15"}};
    for (const Row& r : rows) {
        xyzns::Unit = r.unit;
        xyzns::Width = 10;
        xyzns::NDec = 2;
        std::ostringstream o;
        o << xyz(1.5, 0, 0);
        // Only the first 10 columns, the x component, are compared: 1.5 becomes 150, 1500 and
        // 0.15.
        EXPECT_EQ(o.str().substr(0, 10), r.text) << "unit " << static_cast<double>(r.unit);
    }

    std::ostringstream t;
    t << xyzt(1, 2, 3, 1.25e-4L);
    EXPECT_EQ(t.str(), "        1.0000        2.0000        3.0000    0.000125");
    xyztns::UnitT = 1e6L;  // clock in microseconds
    xyztns::Unit = 1000;   // xyzt output divides by 1000 (kilometres)
    std::ostringstream tk;
    // The clock has its own unit, which multiplies: 1.25e-4 * 1e6 = 125.
    tk << xyzt(1000, 2000, 3000, 1.25e-4L);
    EXPECT_EQ(tk.str(), "        1.0000        2.0000        3.0000  125.000000");
    // Switching the clock off drops its whole column, padding included.
    xyztns::PrintTime = 0;
    std::ostringstream t0;
    t0 << xyzt(1000, 2000, 3000, 5);
    EXPECT_EQ(t0.str(), "        1.0000        2.0000        3.0000");
}

TEST(Xyz, StreamInputAppliesTheUnit) {
    XyzSettings keep;
    xyz v;
    xyzns::Unit = 100;
    std::istringstream("100 200 300") >> v;
    // Unit 100 divides on input, so 100 is stored as 1; unit 1000 below multiplies, so the same
    // 100 is stored as 100000.
    ExpectXyz(v, 1, 2, 3);
    xyzns::Unit = 1000;
    std::istringstream("100 200 300") >> v;
    ExpectXyz(v, 100000, 200000, 300000);

    xyzt t;
    xyztns::Unit = 100;
    xyztns::UnitT = 1e6L;
    std::istringstream("100 200 300 125") >> t;
    // Position and clock are both divided here: 100 / 100 = 1 and 125 / 1e6 = 1.25e-4. The
    // comparison covers the clock as well.
    EXPECT_TRUE(t == xyzt(1, 2, 3, 1.25e-4L));
}
