/*
 * Pins down the GPS and GLONASS signal constants, the per-slot GLONASS tables and the
 * two-frequency combinations built on them. The combinations take their wavelengths and factors
 * from the modifiable values in GLC, which start as the GPS ones; a caller switches system by
 * overwriting them, with GLONASS wavelengths read from rows that SetFrequency has filled
 * beforehand. GLC and the tables are shared by all tests in the process, so what one test leaves
 * there is seen by the next. Most comparisons are exact, so the expected expressions depend on
 * operand order as well as on value.
 */
#include "GNSS/GNSSLinCombs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/Capture.h"

namespace {

// Narrows to double so that an extended-precision result can be compared exactly with a reference
// literal that was itself rounded to double.
double D(long double v) { return static_cast<double>(v); }

// Puts GLC back to the GPS values after each test.
class Combinations : public ::testing::Test {
protected:
    // Restores only the four members the tests here overwrite; a test that changes another GLC
    // member must add it here. It runs even when an assertion has failed, so GLC does not stay on
    // GLONASS or zero wavelengths.
    void TearDown() override {
        GLC::LCion1 = GNSSc::LCion1;
        GLC::LCion2 = GNSSc::LCion2;
        GLC::lamb1 = GNSSc::lamb1;
        GLC::lamb2 = GNSSc::lamb2;
    }
};

// Reference values: the definitions evaluated in exact rational arithmetic (Python fractions) and
// rounded to double; the factors and alpha as double-precision quotients.
TEST(GnssConstants, GpsValues) {
    EXPECT_EQ(D(GNSSc::lamb0), 29.30522561094819);
    EXPECT_EQ(D(GNSSc::lamb1), 0.19029367279836487);
    EXPECT_EQ(D(GNSSc::lamb2), 0.24421021342456825);
    EXPECT_EQ(D(GNSSc::lamWL), 0.8619184003220056);
    EXPECT_EQ(D(GNSSc::lamNL), 0.10695337814214669);
    // The factors are double roundings held exactly as long double.
    EXPECT_EQ(GNSSc::LCion1, static_cast<long double>(2.54572778016316));
    // The carriers stand as 154 : 120 = 77 : 60, so this factor is 3600 / (5929 - 3600) =
    // 1.5457..., and the one above is 5929 / 2329, larger by exactly 1 before rounding.
    EXPECT_EQ(GNSSc::LCion2, static_cast<long double>(1.5457277801631601));
    EXPECT_EQ(GNSSc::LCwl1, static_cast<long double>(4.529411764705882));
    EXPECT_EQ(GNSSc::LCwl2, static_cast<long double>(3.5294117647058822));
    EXPECT_EQ(GNSSc::LCnl1, static_cast<long double>(0.5620437956204379));
    EXPECT_EQ(GNSSc::LCnl2, static_cast<long double>(0.43795620437956206));
    EXPECT_EQ(GNSSc::alpha, static_cast<long double>(1.6469444444444448));
    // Mathematically alpha is (77/60)^2 = 5929/3600, but the value held differs from that quotient
    // in its last bits, so the two forms are not interchangeable in exact comparisons.
    EXPECT_NE(GNSSc::alpha, static_cast<long double>(5929.0 / 3600.0));
    EXPECT_EQ(GNSSc::c, 299792458.0L);
    EXPECT_EQ(GNSSc::freq1, 154 * GNSSc::freq0);
    EXPECT_EQ(GNSSc::freq2, 120 * GNSSc::freq0);
    // the wavelengths are extended-precision quotients
    EXPECT_EQ(GNSSc::lamb1, 299792458.0L / 1575.42e6L);
    // GLC starts at the GPS values
    EXPECT_EQ(GLC::LCion1, GNSSc::LCion1);
    EXPECT_EQ(GLC::LCnl2, GNSSc::LCnl2);
    EXPECT_EQ(GLC::lamb2, GNSSc::lamb2);
    EXPECT_EQ(GLC::alpha, GNSSc::alpha);
}

TEST(GnssConstants, GlonassValues) {
    EXPECT_EQ(D(GLONASSc::lamb10), 0.18713636579275905);
    EXPECT_EQ(D(GLONASSc::lamb20), 0.2406038988764045);
    // With carriers as 9 : 7 the factors are 81/32, 49/32 and 7/16, which binary holds exactly, so
    // plain long double literals match. alpha = 81/49 is not exact and is compared through its
    // double rounding.
    EXPECT_EQ(GLONASSc::LCion1, 2.53125L);
    EXPECT_EQ(GLONASSc::LCion2, 1.53125L);
    EXPECT_EQ(GLONASSc::LCnl2, 0.4375L);
    EXPECT_EQ(GLONASSc::alpha, static_cast<long double>(1.653061224489796));
    EXPECT_EQ(GLONASSc::freq10, 9 * GLONASSc::freq0);
}

// The check of row 23 has to come before the SetFrequency calls on that row further down.
TEST(GlonassTables, ChannelValues) {
    // untouched rows are zero
    EXPECT_EQ(GLONASSc::lamb(23, 1), 0.0L);
    EXPECT_EQ(GLONASSc::freq.NRow(), 24);
    EXPECT_EQ(GLONASSc::lambWL.NCol(), 1);

    // Per-slot reference values: exact rational arithmetic rounded to double, as above.
    GLONASSc::SetFrequency(0, 0);
    EXPECT_EQ(GLONASSc::freq(0, 0), 1602e6L);
    EXPECT_EQ(GLONASSc::freq(0, 1), 1246e6L);
    EXPECT_EQ(D(GLONASSc::lamb(0, 0)), 0.18713636579275905);
    EXPECT_EQ(D(GLONASSc::lamb(0, 1)), 0.24060389887640449);
    EXPECT_EQ(D(GLONASSc::lambWL(0)), 0.84211364606741568);
    EXPECT_EQ(D(GLONASSc::lambNL(0)), 0.10526420575842696);
    // alphaG is taken against the GPS L1 frequency, not the slot's own first carrier: (1575.42 /
    // 1602)^2 = 0.967.
    EXPECT_EQ(D(GLONASSc::alphaG(0, 0)), 0.96709176591058932);
    EXPECT_EQ(D(GLONASSc::alphaG(0, 1)), 1.5986618987501577);

    // The channel comes first, the table row second. Channel -7 gives 1602 - 7 * 0.5625 =
    // 1598.0625 MHz and 1246 - 7 * 0.4375 = 1242.9375 MHz.
    GLONASSc::SetFrequency(-7, 5);
    EXPECT_EQ(GLONASSc::freq(5, 0), 1598062500.0L);
    EXPECT_EQ(GLONASSc::freq(5, 1), 1242937500.0L);
    EXPECT_EQ(D(GLONASSc::lamb(5, 0)), 0.1875974550432164);
    EXPECT_EQ(D(GLONASSc::lamb(5, 1)), 0.2411967279127068);

    GLONASSc::SetFrequency(6, 23);
    EXPECT_EQ(GLONASSc::freq(23, 0), 1605375000.0L);
    EXPECT_EQ(GLONASSc::freq(23, 1), 1248625000.0L);
    const long double l1 = GLONASSc::lamb(23, 0), l2 = GLONASSc::lamb(23, 1);
    EXPECT_EQ(l1, GLONASSc::c / 1605375000.0L);
    // Repeats the product-over-difference form because the comparison is exact; an algebraically
    // equal form such as c / (f1 - f2) may differ in the last bits.
    EXPECT_EQ(GLONASSc::lambWL(23), l1 * l2 / (l2 - l1));
    EXPECT_EQ(GLONASSc::alphaG(23, 1), (1575.42e6L / 1248625000.0L) * (1575.42e6L / 1248625000.0L));
    // a later call overwrites the row
    GLONASSc::SetFrequency(0, 23);
    EXPECT_EQ(GLONASSc::freq(23, 0), 1602e6L);
}

TEST(GlonassTables, SlotOutsideTheTablesEndsTheRun) {
    const std::string rule(60, '*');
    // The nearest invalid index on either side of the valid rows 0 to 23.
    for (short prn : {24, -1}) {
        Captured c = RunCaptured([prn] { GLONASSc::SetFrequency(1, prn); });
        EXPECT_EQ(c.status, 1);
        char body[80];
        std::snprintf(body, sizeof body, "Row index not in range: %5d -> [    0,   23]", prn);
        EXPECT_EQ(c.out, "\n" + rule + "\nMATRIX::ERROR:\n\n\tOperator:   ()\n" + body + "\n\n" + rule +
                             "\nExiting program...\n\n");
        EXPECT_EQ(c.err, "");
    }
}

TEST_F(Combinations, LongDoubleForms) {
    const long double l1 = 1.0L, l2 = 1.0L;
    // One cycle on each carrier leaves the difference of the wavelengths, 0.19029 - 0.24421 =
    // -0.05392 m.
    EXPECT_EQ(D(GNSS_L4(l1, l2)), -0.05391654062620338);
    const long double a = 123456.789L, b = 98765.4321L, p1 = 22000000.5L, p2 = 22000004.25L;
    const long double lam1 = GNSSc::lamb1, lam2 = GNSSc::lamb2;
    EXPECT_EQ(GNSS_L3(a, b), GNSSc::LCion1 * lam1 * a - GNSSc::LCion2 * lam2 * b);
    EXPECT_EQ(GNSS_P3(p1, p2), GNSSc::LCion1 * p1 - GNSSc::LCion2 * p2);
    // P3R uses the GLONASS factors even though GLC holds the GPS ones here.
    EXPECT_EQ(GNSS_P3R(p1, p2), 2.53125L * p1 - 1.53125L * p2);
    EXPECT_EQ(GNSS_L4(a, b), lam1 * a - lam2 * b);
    EXPECT_EQ(GNSS_P4(p1, p2), 3.75L);  // second operand less the first
    EXPECT_EQ(GNSS_L5(a, b), GNSSc::LCwl1 * lam1 * a - GNSSc::LCwl2 * lam2 * b);
    EXPECT_EQ(GNSS_NLL(a, b), GNSSc::LCnl1 * lam1 * a + GNSSc::LCnl2 * lam2 * b);
    EXPECT_EQ(GNSS_NLP(p1, p2), GNSSc::LCnl1 * p1 + GNSSc::LCnl2 * p2);
    EXPECT_EQ(GNSS_MW(a, b, p1, p2), GNSS_L5(a, b) - GNSS_NLP(p1, p2));
    EXPECT_EQ(GNSS_CL1(p1, a), p1 - lam1 * a);
    EXPECT_EQ(GNSS_CLI(p1, a), p1 / 2 + lam1 * a / 2);
    // with the GPS factors the wide and narrow lanes match their wavelengths up to rounding
    EXPECT_NEAR(D(GNSS_L5(a, b)), D(GNSSc::lamWL * (a - b)), 1e-7);
    // Each factor times its wavelength reduces to c / (f1 + f2), which is why one narrow-lane
    // wavelength can be taken out of the sum.
    EXPECT_NEAR(D(GNSS_NLL(a, b)), D(GNSSc::lamNL * (a + b)), 1e-7);
}

TEST_F(Combinations, FactorsComeFromGLC) {
    const long double a = 100.0L, b = 80.0L;
    // Must precede the reads of row 2, which would otherwise still give zero wavelengths.
    GLONASSc::SetFrequency(-7, 2);
    GLC::lamb1 = GLONASSc::lamb(2, 0);
    GLC::lamb2 = GLONASSc::lamb(2, 1);
    GLC::LCion1 = GLONASSc::LCion1;
    GLC::LCion2 = GLONASSc::LCion2;
    EXPECT_EQ(GNSS_L4(a, b), GLONASSc::lamb(2, 0) * a - GLONASSc::lamb(2, 1) * b);
    EXPECT_EQ(GNSS_L3(a, b), 2.53125L * GLC::lamb1 * a - 1.53125L * GLC::lamb2 * b);
    // a slot never filled has wavelengths 0: its L4 is 0, that is missing
    GLC::lamb1 = GLONASSc::lamb(20, 0);
    // Relies on no test filling slot 20. Both operands below are non-zero, so the null result
    // comes from the zero wavelengths alone.
    GLC::lamb2 = GLONASSc::lamb(20, 1);
    gnssobs o1, o2;
    o1 = a;
    o2 = b;
    EXPECT_TRUE(GNSS_L4(o1, o2).IsNull());
}

TEST_F(Combinations, GnssobsForms) {
    // `none` is never assigned and serves as the missing operand.
    gnssobs l1, l2, p1, p2, none;
    l1 >> "  12345678.123 18";
    l2 >> "   9620000.456 27";
    p1 >> "  22000000.500  ";
    p2 >> "  22000004.250  ";
    // Expected values start from the parsed numbers, so rounding in the text conversion cannot
    // upset the exact comparisons.
    const long double vl1 = l1.GetObs(), vl2 = l2.GetObs(), vp1 = p1.GetObs(), vp2 = p2.GetObs();
    const struct { gnssobs got; long double want; } cases[] = {
        {GNSS_L3(l1, l2), (GLC::LCion1 * GLC::lamb1) * vl1 - (GLC::LCion2 * GLC::lamb2) * vl2},
        {GNSS_P3(p1, p2), GLC::LCion1 * vp1 - GLC::LCion2 * vp2},
        {GNSS_L4(l1, l2), GLC::lamb1 * vl1 - GLC::lamb2 * vl2},
        {GNSS_P4(p1, p2), vp2 - vp1},
        {GNSS_L5(l1, l2), (GLC::LCwl1 * GLC::lamb1) * vl1 - (GLC::LCwl2 * GLC::lamb2) * vl2},
        {GNSS_NLL(l1, l2), (GLC::LCnl1 * GLC::lamb1) * vl1 + (GLC::LCnl2 * GLC::lamb2) * vl2},
        {GNSS_NLP(p1, p2), GLC::LCnl1 * vp1 + GLC::LCnl2 * vp2},
        {GNSS_MW(l1, l2, p1, p2), GNSS_L5(vl1, vl2) - GNSS_NLP(vp1, vp2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.GetObs(), c.want);
        EXPECT_EQ(c.got.GetLli() + c.got.GetSs(), 0);
    }
    // one missing operand makes every form missing, with flags 0
    const gnssobs missing[] = {GNSS_L3(none, l2), GNSS_P3(p1, none), GNSS_L4(l1, none), GNSS_P4(none, p2),
                               GNSS_L5(l1, none), GNSS_NLL(none, l2), GNSS_NLP(p1, none),
                               GNSS_MW(l1, l2, p1, none), GNSS_MW(none, l2, p1, p2)};
    // Without the check for missing operands, P4(none, p2) would return 22000004.25, which looks
    // like a real range.
    for (const gnssobs& m : missing) {
        EXPECT_TRUE(m.IsNull());
        EXPECT_EQ(m.GetObs(), 0.0L);
        EXPECT_EQ(m.GetLli() + m.GetSs(), 0);
    }
}

}  // namespace
