#include "GNSS/NavRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "PROGINC/LineReader.h"

namespace {

TEST(NavRecord, ValueForms) {
    // Consecutive values of one text, read one after the other.
    std::istringstream in(" 0.206762924790E-04-0.272848410532d-11\n    0.9e+03  -1.5D0 2.5e-0012");
    // The first two values touch, so the minus sign has to end the exponent of the first. E, e, D
    // and d all count as exponent letters.
    const double expect[] = {0.206762924790e-04, -0.272848410532e-11, 0.9e+03, -1.5, 2.5e-12};
    for (double e : expect) {
        long double v = 0;
        ASSERT_EQ(ReadNavValue(in, v), NavValue::Read) << e;
        EXPECT_NEAR(static_cast<double>(v), e, std::fabs(e) * 1e-15);
    }
    long double v = 0;
    EXPECT_EQ(ReadNavValue(in, v), NavValue::Missing);  // nothing left
}

TEST(NavRecord, ValuesNotReadable) {
    struct Case {
        const char* text;
        NavValue got;
    };
    // Text that ends before an exponent letter is Missing, while a letter with no digits after it
    // is Unreadable.
    const Case bad[] = {
        {"   0.000000000000     0.1234D+01", NavValue::Unreadable},  // no letter: merged with the next value
        {"0.5", NavValue::Missing},                                  // no letter before the end
        {"   D+01", NavValue::Unreadable},                           // no mantissa
        {"0.5D", NavValue::Unreadable},                              // no exponent
        {"0.5Dx1", NavValue::Unreadable},
        {"0.1D+9999", NavValue::Unreadable},  // not finite
        {"nanD+00", NavValue::Unreadable},
    };
    for (const auto& b : bad) {
        std::istringstream in(b.text);
        long double v = 0;
        EXPECT_EQ(ReadNavValue(in, v), b.got) << b.text;
    }
}

TEST(NavRecord, RecordLines) {
    std::istringstream in("\n  \r\na\r\nb\n\nc\nd\ne");
    LineReader reader(in, "nav.txt");
    std::string text;
    ASSERT_TRUE(ReadNavFirstLine(reader, text));  // blank lines passed over
    EXPECT_EQ(reader.Line(), 3);
    ASSERT_TRUE(ReadNavFurtherLines(reader, 3, text));
    EXPECT_EQ(text, "a\nb\n");                     // a blank line inside a record is one of its lines
    EXPECT_EQ(NavLineNumber(3, text, text.find('b')), 4);
    ASSERT_TRUE(ReadNavFirstLine(reader, text));
    ASSERT_TRUE(ReadNavFurtherLines(reader, 3, text));
    EXPECT_EQ(text, "c\nd\ne");
    EXPECT_TRUE(NavInputEnds(reader));
    EXPECT_FALSE(ReadNavFirstLine(reader, text));

    std::istringstream cut("a\nb\n");
    LineReader cutReader(cut, "cut.txt");
    ASSERT_TRUE(ReadNavFirstLine(cutReader, text));
    EXPECT_FALSE(ReadNavFurtherLines(cutReader, 3, text));
}

}  // namespace
