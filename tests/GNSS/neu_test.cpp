/*
 * Checks the north, east, up vector and its variant with a time term: printing, reading with
 * units, arithmetic and comparison. Layout, widths, decimals and unit are variables in neuns
 * shared by the whole program, so tests that change them first create a NeuSettings object, which
 * restores the old values when the test ends.
 */
#include "GNSS/neu.h"

#include <gtest/gtest.h>

#include <sstream>

#include "GNSS/neut.h"

namespace {

struct NeuSettings {
    // The initializers copy the current settings at construction, so the object must be declared
    // before the first change.
    unsigned short ndne = neuns::NDecNE, ndu = neuns::NDecU, wne = neuns::WidthNE, wu = neuns::WidthU,
                   unit = neuns::Unit, type = neuns::PrintType;
    ~NeuSettings() {
        neuns::NDecNE = ndne;
        neuns::NDecU = ndu;
        neuns::WidthNE = wne;
        neuns::WidthU = wu;
        neuns::Unit = unit;
        neuns::PrintType = type;
    }
};

}  // namespace

TEST(Neu, PrintLayouts) {
    // The object needs a name: an unnamed temporary would be destroyed, and restore the settings,
    // at the end of this statement.
    NeuSettings keep;
    // The program-start settings (other tests of this program, such as the writer's, change them).
    neuns::NDecNE = neuns::NDecU = 4;
    neuns::WidthNE = 12;
    neuns::WidthU = 10;
    neuns::Unit = 1;
    neuns::PrintType = 1;
    std::ostringstream start;
    start << neu(1, 2, 3);
    EXPECT_EQ(start.str(), "      1.0000      2.0000    3.0000");

    // Layout 0 is the antenna delta line: u, e, n, unscaled whatever the unit says.
    neuns::PrintType = 0;
    neuns::Unit = 100;
    std::ostringstream rinex;
    rinex << neu(1, 2, 3);
    EXPECT_EQ(rinex.str(), "        3.0000        2.0000        1.0000");

    neuns::PrintType = 1;
    std::ostringstream cm;
    // Unit 100 multiplies on output: 0.012 becomes 1.2 and 1.5 becomes 150.
    cm << neu(0.012, -0.5, 1.5);
    EXPECT_EQ(cm.str(), "      1.2000    -50.0000  150.0000");
    neuns::Unit = 10;  // other values divide on output
    std::ostringstream dm;
    dm << neu(10, 20, 30);
    EXPECT_EQ(dm.str(), "      1.0000      2.0000    3.0000");
}

TEST(Neu, InputUnits) {
    NeuSettings keep;
    struct Row {
        unsigned short unit;
        long double n, e, u;
    } rows[] = {{100, 1.2L, -0.3L, 2.5L}, {1000, 0.12L, -0.03L, 0.25L}, {1, 120, -30, 250}, {2, 240, -60, 500}};
    for (const Row& r : rows) {
        neuns::Unit = r.unit;
        neu v;
        std::istringstream("120 -30 250") >> v;
        EXPECT_TRUE(v == neu(r.n, r.e, r.u)) << "unit " << r.unit;
    }
}

TEST(Neu, ArithmeticAndComparison) {
    // Equality allows 1e-14 per component, so 2e-14 differs and 5e-15 does not.
    EXPECT_FALSE(neu(1, 2, 3) == neu(1, 2, 3 + 2e-14L));
    EXPECT_TRUE(neu(1, 2, 3) == neu(1, 2, 3 + 5e-15L));
    EXPECT_TRUE(neu(1, 2, 3) + neu(1, 1, 1) == neu(2, 3, 4));
    EXPECT_TRUE(neu(1, 2, 3) - neu(1, 1, 1) == neu(0, 1, 2));
    EXPECT_TRUE(2.0L * neu(1, 2, 3) == neu(2, 4, 6));
    EXPECT_TRUE(ElementP(neu(1, 2, 3), neu(2, 2, 2)) == neu(2, 4, 6));
    EXPECT_TRUE(sqrt(neu(4, 9, 16)) == neu(2, 3, 4));
    neu v(2, 4, 6);
    v /= 2;
    EXPECT_TRUE(v == neu(1, 2, 3));
    EXPECT_EQ(neu(2, 3, 6).GetLength(), 7.0L);

    neut t(1, 1, 1, 2);
    t -= neut(1, 0, 0, 1);
    EXPECT_TRUE(t == neut(0, 1, 1, 1));
    EXPECT_TRUE(neut() == neut(0, 0, 0, 0));
    // The time term takes part in the comparison with the same tolerance.
    EXPECT_FALSE(neut(0, 0, 0, 0) == neut(0, 0, 0, 2e-14L));
    EXPECT_TRUE(neut(1, 2, 3, 4) + neut(1, 1, 1, 1) == neut(2, 3, 4, 5));
}

TEST(Neu, TimeTermStreams) {
    neut t;
    std::istringstream("1 2 3 0.5") >> t;
    EXPECT_TRUE(t == neut(1, 2, 3, 0.5L));
    std::ostringstream os;
    os << t;
    EXPECT_EQ(os.str(), "      1.0000      2.0000    3.0000  0.500000");
}
