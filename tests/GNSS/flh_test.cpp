/*
 * Checks the position types flh and flht: range tests, tolerant comparison, arithmetic, and stream
 * input and output. Constructors, copies, assignments and arithmetic results are range tested and
 * end the run on a bad latitude or longitude, whereas Set and stream input store what they are
 * given. Input and output depend on the global settings flhns::Unit and flhtns::Unit, so tests
 * that change them hold an FlhSettings object to put them back.
 */
#include "GNSS/flh.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "GNSS/flht.h"
#include "funkcije/KotnePretvorbe.h"
#include "support/Capture.h"

namespace {

// The class name appears twice in the text, so a flht error reported under flh would not match.
std::string Frame(const char* cls, const char* msg) {
    return std::string("\n**** ") + cls + ": Error -> " + msg + " ****\n     Exiting class " + cls + " ... \n";
}

// Saves both unit settings when constructed and restores them when the scope ends, also when an
// assertion returns early. Without it a unit set in one test would change how later tests read and
// print.
struct FlhSettings {
    unsigned short unit = flhns::Unit, tunit = flhtns::Unit;
    ~FlhSettings() {
        flhns::Unit = unit;
        flhtns::Unit = tunit;
    }
};

}  // namespace

TEST(Flh, ValidPositionsPass) {
    const flh def;
    EXPECT_EQ(def.GetF(), 0.0L);
    flh s;
    s.Set(100, 0, 0);  // Set does not test
    EXPECT_EQ(s.GetF(), 100.0L);
    const flh p(1.2L, -3.1L, 350.0L);
    EXPECT_EQ(p.GetH(), 350.0L);
    const flh edge(90.0L, -180.0L, 0);  // inclusive bounds, in the stored radians
    EXPECT_EQ(edge.GetL(), -180.0L);
    const flh copy(p);
    EXPECT_TRUE(copy == p);
    // Equality has a tolerance between 1e-15 and 1e-14, so these two lines bracket it.
    EXPECT_TRUE(flh(0, 0, 0) == flh(1e-15L, 0, 0));
    EXPECT_FALSE(flh(0, 0, 0) == flh(1e-14L, 0, 0));
    EXPECT_TRUE(flh(1, 1, 1) + flh(0.5L, -0.5L, 2) == flh(1.5L, 0.5L, 3));
    EXPECT_TRUE(flh(1, 1, 1) - flh(0.5L, -0.5L, 2) == flh(0.5L, 1.5L, -1));
    EXPECT_TRUE(flht(1, 2, 3, 4) + flht(1, 1, 1, 1) == flht(2, 3, 4, 5));
    EXPECT_FALSE(flht(1, 2, 3, 4) == flht(1, 2, 3, 4 + 2e-14L));
}

// Each body breaks one range rule and must end the run at that point. In the compound row the
// longitude goes 100, 0, -100, -200, so only the third subtraction fails. With both angles bad,
// latitude is the one reported.
TEST(Flh, InvalidPositionsEndTheRunWithTheClassFrame) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Row {
        const char* what;
        std::function<void()> body;
        const char* cls;
        const char* msg;
    } rows[] = {
        {"latitude", [] { flh p(100.0L, 0, 0); }, "flh", "LATITUDE not valid"},
        {"longitude", [] { flh p(0, 200.0L, 0); }, "flh", "LONGITUDE not valid"},
        {"both: latitude first", [] { flh p(-91, 181, 0); }, "flh", "LATITUDE not valid"},
        {"not a number", [nan] { flh p(nan, 0, 0); }, "flh", "LATITUDE not valid"},
        {"sum", [] { flh p = flh(60, 0, 0) + flh(40, 0, 0); (void)p; }, "flh", "LATITUDE not valid"},
        {"compound", [] { flh p(0, 100, 0); p -= flh(0, 100, 0); p -= flh(0, 100, 0); p -= flh(0, 100, 0); },
         "flh", "LONGITUDE not valid"},
        {"copy of an unchecked value",
         [] {
             // Set lets 300 in untested, so the error can only come from the copy below.
             flh s;
             s.Set(0, 300, 0);
             flh c(s);
         },
         "flh", "LONGITUDE not valid"},
        {"assignment",
         [] {
             // The bad latitude is already in s, and assigning it is what triggers the test.
             flh s, t;
             s.Set(95, 0, 0);
             t = s;
         },
         "flh", "LATITUDE not valid"},
        {"flht", [] { flht p(0, 0, 0, 1); p += flht(91, 0, 0, 0); }, "flht", "LATITUDE not valid"},
        {"flht longitude", [] { flht p(0, -181, 0, 0); }, "flht", "LONGITUDE not valid"},
    };
    for (const Row& r : rows) {
        const Captured c = RunCaptured(r.body);
        EXPECT_EQ(c.status, 1) << r.what;
        EXPECT_EQ(c.out, Frame(r.cls, r.msg)) << r.what;
        EXPECT_EQ(c.err, "") << r.what;
    }
}

// Angles end up in radians whatever the unit: 0 takes radians, 1 decimal degrees, 2 packed degrees
// and minutes, 3 separate degrees, minutes and seconds. For example 45.3000 in unit 2 means 45
// degrees 30 minutes, that is 45.5 degrees. The height is never converted.
TEST(Flh, InputByUnit) {
    FlhSettings keep;
    const long double d45 = deg2rad(45.0L), d15 = deg2rad(15.0L);
    struct Row {
        unsigned short unit;
        const char* text;
        long double f, l, h;
    } rows[] = {
        {0, "0.5 -1.25 100", 0.5L, -1.25L, 100},
        {1, "45 15 100", d45, d15, 100},
        {2, "45.3000 15.0000 100", deg2rad(45.5L), d15, 100},
        // deg2rad(45.5) = 0.7941248096574199 rad
        {3, "45 30 0 15 0 0 100", 0.7941248096574199L, d15, 100},
    };
    for (const Row& r : rows) {
        flhns::Unit = r.unit;
        flh p;
        std::istringstream(r.text) >> p;
        EXPECT_NEAR(static_cast<double>(p.GetF()), static_cast<double>(r.f), 1e-15) << r.unit;
        EXPECT_NEAR(static_cast<double>(p.GetL()), static_cast<double>(r.l), 1e-15) << r.unit;
        EXPECT_EQ(p.GetH(), r.h) << r.unit;
    }
    flhns::Unit = 7;  // reads nothing
    flh p;
    std::istringstream in("1 2 3");
    in >> p;
    EXPECT_TRUE(p == flh());
    // The next number read is still 1, so the unknown unit consumed nothing from the stream.
    int first = 0;
    in >> first;
    EXPECT_EQ(first, 1);

    // flht follows its own unit setting, not the one of flh. Its fourth value is taken as it
    // stands, without angle conversion.
    flhtns::Unit = 1;
    flht t;
    std::istringstream("45 15 100 0.25") >> t;
    EXPECT_NEAR(static_cast<double>(t.GetF()), static_cast<double>(d45), 1e-15);
    EXPECT_EQ(t.GetT(), 0.25L);
    // Input is not tested.
    flhns::Unit = 0;
    flh wild;
    std::istringstream("500 0 0") >> wild;
    EXPECT_EQ(wild.GetF(), 500.0L);
}

TEST(Flh, OutputByUnit) {
    FlhSettings keep;
    // pi/4 is 45 degrees, which has no minutes or seconds, so units 1 and 2 print the same text.
    const long double q = static_cast<long double>(kotns::pi) / 4;
    struct Row {
        unsigned short unit;
        const char* text;
    } rows[] = {
        {0, "  0.78539816  0.78539816  300.0000"},
        {1, " 45.00000000 45.00000000  300.0000"},
        {2, " 45.00000000 45.00000000  300.0000"},
        {3, " 45  0  0.00000000 45  0  0.00000000  300.0000"},
    };
    for (const Row& r : rows) {
        flhns::Unit = r.unit;
        std::ostringstream os;
        os << flh(q, q, 300);
        EXPECT_EQ(os.str(), r.text) << r.unit;
    }
    flhns::Unit = 4;
    std::ostringstream none;
    none << flh(q, q, 300);
    EXPECT_EQ(none.str(), "");
    // The stream is switched to fixed notation even when the unit prints nothing, and it stays so
    // for the caller.
    EXPECT_TRUE(none.flags() & std::ios::fixed);

    flhtns::Unit = 1;
    std::ostringstream t;
    // The negative longitude fills its 12-character field, so no blank separates it from the
    // latitude.
    t << flht(q, -q, 300, 0.5L);
    EXPECT_EQ(t.str(), " 45.00000000-45.00000000  300.0000    0.500000");
}
