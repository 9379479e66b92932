/*
 * Pins how command line arguments turn into values. The parsers take the whole argument, and a
 * start index skips the option letters, so 3 passes over "-me". The number parsers are lenient,
 * reading a leading number and giving 0 for what is missing, while IsDecimalNumber,
 * IsDecimalInteger and IsHMS accept a value only when all of it fits. Vectors and dates are filled
 * through setters, for which Vec3 and Epoch supply simple targets.
 */
#include <gtest/gtest.h>

#include <string>

#include "PROGINC/ParseArgument.h"
#include "support/Capture.h"

namespace {

TEST(ParseArgument, FileName) {
    std::string name = "old";
    ParseFileName("-rSITE0010.08O", name, 2);
    EXPECT_EQ(name, "SITE0010.08O");
    ParseFileName("-r", name, 2);
    EXPECT_EQ(name, "");
    // A start past the end of the argument reads nothing past it.
    ParseFileName("-r", name, 4);
    EXPECT_EQ(name, "");
    // Names are kept whole, whatever their length.
    const std::string longName(600, 'a');
    ParseFileName(("-r" + longName).c_str(), name, 2);
    EXPECT_EQ(name, longName);
}

TEST(ParseArgument, GetFileNameLabel) {
    Captured r = RunCaptured([] {
        std::string name;
        bool flag = false;
        // With the fourth argument false the name is stored silently; with true the label, the
        // name and '!' also go to err. The exit codes 2 and 3 tell from r.status which of the two
        // calls went wrong.
        GetFileName("-cfclk.txt", name, flag, false, 3, "label: ");
        if (!flag || name != "clk.txt") std::exit(2);
        flag = false;
        GetFileName("-cfclk2.txt", name, flag, true, 3, "label: ");
        if (!flag || name != "clk2.txt") std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "label: clk2.txt!\n");
}

TEST(ParseArgument, Numbers) {
    EXPECT_EQ(ParseFloat("-me10.1", 3), 10.1f);
    // Single precision widened: the value a stored elevation mask of 10.1 has.
    EXPECT_EQ(static_cast<double>(ParseFloat("-me10.1", 3)), 10.100000381469727);
    EXPECT_EQ(ParseFloat("-me", 3), 0.0f);
    EXPECT_EQ(ParseFloat("-meabc", 3), 0.0f);
    EXPECT_EQ(ParseFloat("-me 7x", 3), 7.0f);
    EXPECT_EQ(ParseDouble("-mt0.0001", 3), 0.0001);
    EXPECT_EQ(ParseInteger("-mi25", 3), 25);
    EXPECT_EQ(ParseInteger("-mi-3", 3), -3);
    EXPECT_EQ(ParseInteger("-mi", 3), 0);
    // Too large for an int: the result is clamped to the largest one and does not wrap.
    EXPECT_EQ(ParseInteger("-mi99999999999999", 3), 2147483647);
}

TEST(ParseArgument, HMS) {
    struct Case {
        const char* arg;
        long double s;
    };
    // Hours are read at places 0-1, minutes at 3-4 and seconds from 6 on, so "12:3" gives 12 *
    // 3600 + 3 * 60 = 43380.
    const Case cases[] = {
        {"-ii00:30:00", 1800.0L},  {"-ii00:00:30.5", 30.5L}, {"-ii01:00:00", 3600.0L},
        {"-ii1:30:00", 3600.0L},   // fixed places: hours "1:", minutes "0:", seconds "0"
        {"-ii02", 7200.0L},        // the minutes and seconds lie past the end
        {"-ii", 0.0L},             {"-ii12:3", 43380.0L},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseHMS(c.arg, 3), c.s) << c.arg;
}

TEST(ParseArgument, WholeValues) {
    struct Case {
        const char* arg;
        bool number, integer, hms;
    };
    // These checks are stricter than the parsers: ParseFloat reads " 7x" as 7, but a leading blank
    // or a trailing letter fails here. IsHMS wants two digits per field and minutes and seconds
    // below 60, while hours up to 99 pass.
    const Case cases[] = {
        {"-me10", true, true, false},
        {"-me-2.5", true, false, false},
        {"-me+.5", true, false, false},
        {"-me5.", true, false, false},
        {"-me1e-3", true, false, false},
        {"-me1E+3", true, false, false},
        {"-me", false, false, false},
        {"-me.", false, false, false},
        {"-me-", false, false, false},
        {"-me 7", false, false, false},
        {"-me7 ", false, false, false},
        {"-me7x", false, false, false},
        {"-menan", false, false, false},
        {"-meinf", false, false, false},
        {"-me0x10", false, false, false},
        {"-me1e", false, false, false},
        {"-me1e+", false, false, false},
        {"-me1.2.3", false, false, false},
        {"-ii01:00:00", false, false, true},
        {"-ii00:00:30.5", false, false, true},
        {"-ii99:59:59.", false, false, true},
        {"-ii1:30:00", false, false, false},
        {"-ii00:60:00", false, false, false},
        {"-ii00:00:60", false, false, false},
        {"-ii01:00", false, false, false},
        {"-ii01:00:00:", false, false, false},
        {"-ii00:00:30.5.", false, false, false},
        {"-ii0a:00:00", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDecimalNumber(c.arg, 3), c.number) << c.arg;
        EXPECT_EQ(IsDecimalInteger(c.arg, 3), c.integer) << c.arg;
        EXPECT_EQ(IsHMS(c.arg, 3), c.hms) << c.arg;
    }
    // A start past the end reads an empty value.
    EXPECT_FALSE(IsDecimalNumber("-m", 3));
    EXPECT_FALSE(IsHMS("-i", 3));
}

TEST(ParseArgument, StringAfterCharacter) {
    std::string out = "keep";
    ParseString("-oname", out, '=');
    EXPECT_EQ(out, "keep");
    // The text after the first '=' is taken, later ones included; without any '=' the target above
    // keeps its old value.
    ParseString("-o=a=b", out, '=');
    EXPECT_EQ(out, "a=b");
}

TEST(ParseArgument, SatList) {
    matrix<short> l;
    // Items are three characters, a letter and two digits. G and S add nothing to the number, R
    // adds 100 and E adds 200: R12 gives 112, E01 gives 201.
    ParseSatList("-sG05R12E01S20", l);
    ASSERT_EQ(l.NRow(), 4);
    EXPECT_EQ(l(0, 0), 5);
    EXPECT_EQ(l(1, 0), 112);
    EXPECT_EQ(l(2, 0), 201);
    EXPECT_EQ(l(3, 0), 20);
    matrix<unsigned short> u;
    ParseSatList("-sR0", u);  // a cut item is not read
    EXPECT_EQ(u.NRow(), 0);
}

TEST(ParseArgument, NumberPairsAndLists) {
    float a = 0, b = 0;
    ParseSigPpm("-s3.5,2", a, b);
    EXPECT_EQ(a, 3.5f);
    EXPECT_EQ(b, 2.0f);
    // A missing second number sets b to 0; it does not keep the 2 from the call before.
    ParseSigPpm("-s3.5", a, b);
    EXPECT_EQ(b, 0.0f);
    long double la = 0, lb = 0;
    ParseSigPpm("-xyz1.25/4.5", la, lb, 4);
    EXPECT_EQ(la, 1.25L);
    EXPECT_EQ(lb, 4.5L);
    double x = 0, y = 0;
    ParseIncXY("-i10x20", x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);

    double n1 = 9, n2 = 9, n3 = 9;
    Parse1DNodes("-n-1.5,2,-3", n1, n2, n3);
    EXPECT_EQ(n1, -1.5);
    EXPECT_EQ(n2, 2.0);
    EXPECT_EQ(n3, -3.0);
    // n2 and n3 still hold 2 and -3 here, so the zeros below prove that absent nodes are
    // overwritten.
    Parse1DNodes("-n4", n1, n2, n3);
    EXPECT_EQ(n1, 4.0);
    EXPECT_EQ(n2, 0.0);
    EXPECT_EQ(n3, 0.0);

    EXPECT_EQ(CountDoubleList("-d1,2.5,-3", 2), 3);
    // The count is the commas plus one: two commas give 3, and an empty list still gives 1.
    EXPECT_EQ(CountDoubleList("-d", 2), 1);
    matrix<double> out;
    ParseDoubleList("-d1,2.5,-3", 3, out, 2);
    ASSERT_EQ(out.NRow(), 3);
    EXPECT_EQ(out(0, 0), 1.0);
    EXPECT_EQ(out(1, 0), 2.5);
    EXPECT_EQ(out(2, 0), -3.0);
    ParseDoubleList("-d1", 2, out, 2);  // asking for more than the list holds gives 0
    EXPECT_EQ(out(1, 0), 0.0);
}

// Stand-ins with the setters the templates use (this layer has no epoch or vector class).
struct Vec3 {
    // Starting at 9 exposes a component that a parser failed to set.
    long double a = 9, b = 9, c = 9;
    void Set(long double x, long double y, long double z) { a = x, b = y, c = z; }
};
struct Epoch {
    int y = 0, m = 0, d = 0, h = 0, mn = 0;
    long double s = -1;
    void SetYear(unsigned short v) { y = v; }
    void SetMonth(unsigned short v) { m = v; }
    void SetDay(unsigned short v) { d = v; }
    void SetHour(unsigned short v) { h = v; }
    void SetMinute(unsigned short v) { mn = v; }
    void SetSecond(long double v) { s = v; }
};

TEST(ParseArgument, VectorsAndDate) {
    Vec3 p;
    ParseXYZ("-p4194424.1,1162702.5,-4647245.2", p, 2);
    // The expected value is a double widened to long double. Where long double is wider,
    // 4194424.1L would carry more digits and not compare equal.
    EXPECT_EQ(p.a, static_cast<long double>(4194424.1));
    EXPECT_EQ(p.b, static_cast<long double>(1162702.5));
    EXPECT_EQ(p.c, static_cast<long double>(-4647245.2));
    ParseNEU("-a0.1", p, 2);
    EXPECT_EQ(p.a, static_cast<long double>(0.1));
    // Components missing from "0.1" become 0, replacing the values ParseXYZ left in p.
    EXPECT_EQ(p.c, 0.0L);

    Epoch t;
    ParseDate("-t2015-03-15 12:30:15.5", t, 2);
    EXPECT_EQ(t.y, 2015);
    EXPECT_EQ(t.m, 3);
    EXPECT_EQ(t.d, 15);
    EXPECT_EQ(t.h, 12);
    EXPECT_EQ(t.mn, 30);
    EXPECT_EQ(t.s, 15.5L);
    ParseDate("-t2015-03", t, 2);  // fields past the end read 0
    EXPECT_EQ(t.d, 0);
    EXPECT_EQ(t.s, 0.0L);
}

}  // namespace
