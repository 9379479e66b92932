/*
 * Fixes the edge behaviour of the text and file helpers: copies that stop at the end of the text,
 * blanks that are padded or stripped, number parsing that takes a leading prefix, and a strict
 * check for fixed-point fields. Where a helper is tried with both char buffers and std::string,
 * the two forms are held to the same rules.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"
#include "support/TempDir.h"

namespace {

TEST(Substr, CountedCopy) {
    struct Case {
        int pos, dol;
        const char* expect;
    };
    const Case cases[] = {{2, 3, "CDE"}, {2, 10, "CDEF"}, {6, 1, ""}, {9, 2, ""}, {-1, 2, ""}, {0, 0, ""},
                          {1, -4, ""}};
    for (const auto& c : cases) {
        // The buffer starts with text so that an empty result proves the terminator was written. A
        // start outside the text or a count below 1 gives "".
        char out[16] = "garbage";
        substr("ABCDEF", c.pos, c.dol, out);
        EXPECT_STREQ(out, c.expect) << c.pos << "," << c.dol;
        EXPECT_EQ(substr(std::string("ABCDEF"), c.pos, c.dol), c.expect);
    }
    char rest[16];
    substr("ABCDEF", 4, rest);
    EXPECT_STREQ(rest, "EF");
    substr("ABCDEF", 6, rest);
    EXPECT_STREQ(rest, "");
}

TEST(Trim, BlanksOnly) {
    char a[] = "  AB C  ";
    trim(a);
    EXPECT_STREQ(a, "AB C");
    char e[] = "";
    trimr(e);
    EXPECT_STREQ(e, "");
    char b[] = "    ";
    trimr(b);
    EXPECT_STREQ(b, "");
    char t[] = "AB\t";
    trimr(t);
    EXPECT_STREQ(t, "AB\t");
    char l[] = "   X ";
    triml(l);
    EXPECT_STREQ(l, "X ");

    EXPECT_EQ(trim(std::string("  AB C  ")), "AB C");
    EXPECT_EQ(trimr(std::string("    ")), "");
    EXPECT_EQ(trim(std::string("")), "");
    EXPECT_EQ(trimr(std::string("AB\t")), "AB\t");
}

TEST(Column, PastTheEndReadsBlank) {
    EXPECT_EQ(Column("ABCDEF", 2, 3), "CDE");
    // The result has the asked width: two characters are left from place 4, so two blanks are
    // added.
    EXPECT_EQ(Column("ABCDEF", 4, 4), "EF  ");
    EXPECT_EQ(Column("ABC", 10, 2), "  ");
    EXPECT_EQ(Column("", 0, 0), "");
}

TEST(Numbers, LeadingPrefixRule) {
    EXPECT_EQ(ToLongDouble("  23619095.450"), 23619095.450L);
    EXPECT_EQ(ToLongDouble("   "), 0.0L);
    EXPECT_EQ(ToLongDouble("1.5abc"), 1.5L);
    EXPECT_EQ(ToLong(" 42 "), 42);
    EXPECT_EQ(ToLong("x"), 0);
    EXPECT_EQ(ToInt("99999999999999999999"), 2147483647);
    EXPECT_EQ(ToInt("-7"), -7);
}

TEST(Numbers, FixedPointFields) {
    // A blank text is a missing value and passes.
    for (const std::string t :
         {"  23619095.450", "99999999999.00", "  -1000000.000", "+5", "12.", ".5 ", "", "    "})
        EXPECT_TRUE(IsFixedPoint(t)) << "[" << t << "]";
    // strtod would take 9e99, nan, inf or a leading tab. They are refused here, as are blanks
    // between the sign and the digits.
    for (const std::string t : {"9e99", "  2.2371805E07", "           nan", "  inf", "-", " . ", "1 2",
                                "- 12.0", "1.2.3", "--5", "5-", "1,5", "\t5", "0x10"})
        EXPECT_FALSE(IsFixedPoint(t)) << "[" << t << "]";
    EXPECT_FALSE(IsFixedPoint(std::string("12\0", 3)));
    // Only `len` characters count: the exponent after them is not seen.
    EXPECT_TRUE(IsFixedPoint("  12.500e3", 7));
}

TEST(Index, LastAndFill) {
    char s[] = "a\\b\\c";
    EXPECT_EQ(indexLast(s, '\\'), 3);
    EXPECT_EQ(indexLast(s, 'z'), -1);
    char buf[8];
    strcopy(buf, '-', 3);
    EXPECT_STREQ(buf, "---");
    // A count of 0 still writes the terminator, which clears the dashes left by strcopy.
    strng(buf, '=', 0);
    EXPECT_STREQ(buf, "");
}

TEST(Files, ExistsRemoveAndPathParts) {
    TempDir dir;
    const std::string f = dir.write("obs.10o", "x");
    EXPECT_TRUE(FileExists(f));
    EXPECT_TRUE(FileExists(f.c_str()));
    EXPECT_FALSE(FileExists(dir.path()));  // a directory is not an input file
    EXPECT_FALSE(FileExists(dir.file("none")));
    EXPECT_TRUE(RemFile(f.c_str()));
    EXPECT_FALSE(FileExists(f));
    EXPECT_TRUE(RemFile(f.c_str()));  // already gone

    char d[32], b[32];
    // The backslash counts as a path separator, and the folder comes back without its last one; a
    // bare name gives an empty folder.
    GetDirname("C:\\data\\obs.10o", d);
    GetBasename("C:\\data\\obs.10o", b);
    EXPECT_STREQ(d, "C:\\data");
    EXPECT_STREQ(b, "obs.10o");
    GetDirname("obs.10o", d);
    GetBasename("obs.10o", b);
    EXPECT_STREQ(d, "");
    EXPECT_STREQ(b, "obs.10o");
}

}  // namespace
