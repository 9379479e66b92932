/*
 * Checks how an observation, a value with a loss-of-lock and a signal-strength flag, is read from
 * a fixed-width text field, judged missing, used in arithmetic and printed. Field builds the text,
 * Read parses it into a fresh object and Obs chains the two, so the later tests take operands from
 * the same parser that FieldReader checks. The print tests steer their output through the
 * namespace variables PrintType and Width, which outlive a test, so they run in a fixture that
 * puts the values back.
 */
#include "GNSS/gnssobs.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "GNSS/gnssobsshort.h"

namespace {

gnssobs Read(const char* field) {
    gnssobs o;
    o >> field;
    return o;
}

// A 16-character field: the value text right-aligned in 14 columns, then the two flag characters.
std::string Field(const char* value, const char* flags) {
    std::ostringstream field;
    // setw holds for the next output only, so the flags follow unpadded in columns 15 and 16. An
    // empty value still fills its 14 columns with blanks.
    field << std::setw(14) << value << flags;
    return field.str();
}

// The temporary string lives until the end of the full expression, which keeps the pointer valid
// while Read parses.
gnssobs Obs(const char* value, const char* flags) { return Read(Field(value, flags).c_str()); }

TEST(Gnssobs, FieldReader) {
    // value text (right-aligned in 14 columns), then the loss-of-lock and signal-strength characters
    const struct { const char* value; const char* flags; long double obs; unsigned short lli, ss; bool null; } cases[] = {
        {"", "  ", 0.0L, 0, 0, true},
        {"12.500", "17", 12.5L, 1, 7, false},
        {"23619095.450", "  ", 23619095.450, 0, 0, false},  // atof: the double rounding, widened
        {"-12345678.901", " 5", -12345678.901, 0, 5, false},
        {"0.000", " 9", 0.0L, 0, 9, true},
        {"0.0001", "  ", 0.0001, 0, 0, false},   // 1e-4 itself is present
        {"-0.0001", "  ", -0.0001, 0, 0, false},
        {"0.00009", "  ", 0.00009, 0, 0, true},
        {"12.500", "x ", 12.5L, 0, 0, false},     // a flag that is not a digit reads as 0
        {"12.500", " *", 12.5L, 0, 0, false},
        {"nan", "1 ", 0.0L, 1, 0, true},          // not a number: missing
        {"inf", "  ", 0.0L, 0, 0, true},
        {"text", "  ", 0.0L, 0, 0, true},
    };
    for (const auto& c : cases) {
        const std::string field = Field(c.value, c.flags);
        const gnssobs o = Read(field.c_str());
        // Exact comparison works because the expected values go through the same rounding: plain
        // double literals where atof rounds, and 12.5, which binary holds exactly.
        EXPECT_EQ(o.GetObs(), c.obs) << '"' << field << '"';
        EXPECT_EQ(o.GetLli(), c.lli) << '"' << field << '"';
        EXPECT_EQ(o.GetSs(), c.ss) << '"' << field << '"';
        // Missing is a matter of size, not of a dropped value: 0.00009 is read back unchanged and
        // still counts as missing, while nan, inf and text are stored as 0.
        EXPECT_EQ(o.IsNull(), c.null) << '"' << field << '"';
    }
    // A field cut short: the missing columns read blank.
    EXPECT_EQ(Read("        12.5").GetObs(), 12.5L);
    EXPECT_EQ(Read("        12.5").GetLli(), 0);
    EXPECT_TRUE(Read("").IsNull());
    // Only the field's own 16 characters count; the reader stops at the next field.
    const std::string line = Field("12.500", "1 ") + Field("13.000", " 2");
    EXPECT_EQ(Read(line.c_str() + 16).GetObs(), 13.0L);
    EXPECT_EQ(Read(line.c_str()).GetObs(), 12.5L);
    EXPECT_EQ(Read(line.c_str()).GetSs(), 0);
}

TEST(Gnssobs, MissingThresholds) {
    gnssobs o;
    EXPECT_TRUE(o.IsNull());
    o = 0.0001L;
    EXPECT_FALSE(o.IsNull());
    o = -0.0001L;
    EXPECT_FALSE(o.IsNull());
    o = 0.00009L;
    EXPECT_TRUE(o.IsNull());
    gnssobsshort s;
    EXPECT_TRUE(s.IsNull());
    // The short type has a lower limit: 0.00002 is present here, though it would be missing in
    // gnssobs.
    s = 0.00002L;
    EXPECT_FALSE(s.IsNull());
    s = 0.000009L;
    EXPECT_TRUE(s.IsNull());
}

TEST(Gnssobs, Arithmetic) {
    const gnssobs a = Obs("20.000", "15"), b = Obs("5.500", "27"), none;
    const gnssobs d = a - b;
    EXPECT_EQ(d.GetObs(), 14.5L);
    // The operands carry flags 1, 5 and 2, 7; a sum or difference belongs to neither signal alone
    // and comes out with both flags 0.
    EXPECT_EQ(d.GetLli(), 0);
    EXPECT_EQ(d.GetSs(), 0);
    const gnssobs s = a + b;
    EXPECT_EQ(s.GetObs(), 25.5L);
    // Both flags are unsigned, so a sum of 0 proves that each is 0.
    EXPECT_EQ(s.GetLli() + s.GetSs(), 0);
    // One missing operand on either side is enough: the result is 0 and missing, not the other
    // operand's value.
    for (const gnssobs& r : {a - none, none - a, a + none, none + b}) {
        EXPECT_TRUE(r.IsNull());
        EXPECT_EQ(r.GetObs(), 0.0L);
        EXPECT_EQ(r.GetLli() + r.GetSs(), 0);
    }
    // scaling keeps the flags; a missing 0 stays 0
    const gnssobs k = 2.0L * a, k2 = a * 2.0L, kn = 3.0L * none;
    EXPECT_EQ(k.GetObs(), 40.0L);
    EXPECT_EQ(k.GetLli(), 1);
    EXPECT_EQ(k.GetSs(), 5);
    EXPECT_EQ(k2.GetObs(), 40.0L);
    EXPECT_EQ(k2.GetLli(), 1);
    EXPECT_TRUE(kn.IsNull());
    // += keeps the flags and makes a missing value present
    gnssobs p = a;
    p += 1.0L;
    EXPECT_EQ(p.GetObs(), 21.0L);
    EXPECT_EQ(p.GetLli(), 1);
    gnssobs q;
    q += 1.0L;
    EXPECT_FALSE(q.IsNull());
    // assigning a value clears the flags
    p = 3.0L;
    EXPECT_EQ(p.GetLli() + p.GetSs(), 0);
    p = a;
    p = p;
    EXPECT_EQ(p.GetSs(), 5);
}

class ObsPrint : public ::testing::Test {
protected:
    // Runs after each test of the fixture, also when an expectation failed, so a layout or width
    // set in one test can't change the text expected in the next.
    void TearDown() override {
        gnssobsns::PrintType = 1;
        gnssobsns::Width = 14;
        gnssobsshortns::PrintType = 1;
        gnssobsshortns::Width = 14;
    }
    template <class T>
    static std::string Print(const T& o) {
        // A new stream for each call keeps precision and flags left by one print out of the next.
        std::ostringstream os;
        os << o;
        return os.str();
    }
};

TEST_F(ObsPrint, GnssobsLayouts) {
    const gnssobs v = Obs("23619095.450", "17"), z = Obs("23619095.450", "  "), none;
    gnssobs tiny;
    tiny = 0.00005L;  // missing for IsNull, yet printed as a value
    // The rows hold references, so v, z, none and tiny must outlive the table.
    const struct { unsigned short type; const gnssobs& o; const char* text; } cases[] = {
        {0, v, "  23619095.45017"}, {0, z, "  23619095.45000"}, {0, none, "         0.000  "},
        {1, v, "  23619095.450 1 7"}, {1, none, "         *.*** * *"}, {1, tiny, "         0.000 0 0"},
        {2, v, "  23619095.450"}, {2, none, "         *.***"}, {3, v, ""},
    };
    for (const auto& c : cases) {
        gnssobsns::PrintType = c.type;
        EXPECT_EQ(Print(c.o), c.text) << "type " << c.type;
    }
    gnssobsns::PrintType = 2;
    // In layout 2 the width covers the value alone: 12.500 takes 6 of the 8 columns and gets 2
    // blanks, the 5-character star text gets 3.
    gnssobsns::Width = 8;
    EXPECT_EQ(Print(Obs("12.500", "  ")), "  12.500");
    EXPECT_EQ(Print(none), "   *.***");
}

TEST_F(ObsPrint, GnssobsshortLayouts) {
    gnssobsshort v, none;
    v >> Field("45.250", " 9").c_str();
    EXPECT_EQ(v.GetObs(), 45.25L);
    // In layout 1 the 14 columns here include the flags: 10 for the value and 4 for " 0 0". The 9
    // read from the field shows up in neither layout 0 nor layout 1.
    const struct { unsigned short type; const gnssobsshort& o; const char* text; } cases[] = {
        {0, v, "        45.250  "}, {1, v, "    45.250 0 0"}, {1, none, "     *.*** * *"},
        {2, v, "        45.250"}, {3, v, ""},
    };
    for (const auto& c : cases) {
        gnssobsshortns::PrintType = c.type;
        EXPECT_EQ(Print(c.o), c.text) << "type " << c.type;
    }
    // An absent value prints 0 with the stream's current precision.
    std::ostringstream os;
    os << std::setprecision(2);
    gnssobsshortns::PrintType = 0;
    os << none;
    gnssobsshortns::PrintType = 2;
    gnssobsshortns::Width = 6;
    os << none;
    // The first print gives 14 columns and two blank flag columns, the second 6 columns. The four
    // blanks in the middle are thus two for the flags and two of padding.
    EXPECT_EQ(os.str(), "          0.00    0.00");
}

TEST_F(ObsPrint, StreamStateLeftAsSet) {
    std::ostringstream os;
    os << Obs("12.500", "  ") << " " << 1.0;
    // The 1.0 comes out as 1.000 because the fixed notation and the three decimals stay set on the
    // stream.
    EXPECT_EQ(os.str(), "        12.500 0 0 1.000");
    EXPECT_TRUE(os.flags() & std::ios::fixed);
}

}  // namespace
