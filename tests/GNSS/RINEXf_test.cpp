/*
 * Checks the line-level functions that RINEX 2 reading rests on, mostly with single literal lines
 * and no files. Epoch lines are recognised by their fixed columns, parsed into date, time and
 * satellite count, and put in time order by CompareEpochs and EpochSequence. Other tests cover
 * satellite numbers, event lines and the padding of observation lines. The last one runs
 * NextEpochLine over a stream, where the reader must pass events, cycle-slip records and blank
 * lines and keep its line number right.
 */
#include "GNSS/RINEXf.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(RINEXf, EpochLineTest) {
    const std::string good = " 15  3 15  0  0  0.0000000  0  1G01";  // 35 characters
    EXPECT_TRUE(IsFirstObsLine(good));
    EXPECT_TRUE(IsFirstObsLine(" 05  3 24 13 10 36.0000000  0  4G12"));
    // Exactly 32 characters fails, 33 passes.
    EXPECT_FALSE(IsFirstObsLine(good.substr(0, 32)));
    // The count ends in column 32, so the 33rd character is the letter of the first satellite.
    EXPECT_TRUE(IsFirstObsLine(good.substr(0, 33)));
    struct Bad {
        int col;  // 1-based column changed
        char c;
    };
    // One column is spoiled at a time: the blanks in 1 and 4, the year's last digit in 3, the
    // decimal point in 19, the first and last decimals in 20 and 26, and the tens of the seconds
    // in 17.
    for (Bad b : {Bad{1, '1'}, Bad{3, ' '}, Bad{4, '1'}, Bad{19, ','}, Bad{20, ' '}, Bad{26, 'x'}, Bad{17, 'a'}}) {
        std::string s = good;
        s[b.col - 1] = b.c;
        EXPECT_FALSE(IsFirstObsLine(s)) << "column " << b.col;
    }
    EXPECT_FALSE(IsFirstObsLine("> 2010 03 05 00 00 30.0000000  0  2      "));  // RINEX 3 epoch
}

TEST(RINEXf, EpochOrder) {
    // Epochs as their lines give them, in time order: the calendar test allows hours past 23.
    auto epoch = [](const char* line) {
        ObsEpoch e;
        ParseFirstObsLine(line, e.yr, e.mon, e.day, e.hh, e.mm, e.sec, e.n);
        return e;
    };
    // Hours past 23 carry into the next day: 24 h on the 15th equals 0 h on the 16th, and 30 h is
    // 6 h on the 16th, later than 1 h. Comparing field by field would call the 16th later both
    // times.
    const struct {
        const char *a, *b;
        int order;  // of a against b
    } cases[] = {
        {" 15  3 15  0  0 30.0000000", " 15  3 15  0  0 30.0000000", 0},
        {" 15  3 15  0  0 30.0000001", " 15  3 15  0  0 30.0000000", 1},
        {" 15  3 15  0  1  0.0000000", " 15  3 15  0  0 59.9999999", 1},
        {" 14 11 15  0  0 30.0000000", " 15  3 15  0  0 30.0000000", -1},
        {" 15  3  1  0  0  0.0000000", " 15  2 28 23 59 30.0000000", 1},
        {" 16  3  1  0  0  0.0000000", " 16  2 29 23 59 30.0000000", 1},
        {" 15  3 15 24  0  0.0000000", " 15  3 16  0  0  0.0000000", 0},
        {" 15  3 15 30  0  0.0000000", " 15  3 16  1  0  0.0000000", 1},
        {" 79  1  1  0  0  0.0000000", " 80 12 31  0  0  0.0000000", 1},  // 2079 and 1980
        {" 99 12 31 23 59 30.0000000", " 00  1  1  0  0  0.0000000", -1},
    };
    // Both directions are checked, so swapping the arguments must flip the sign and leave 0 as it
    // is.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareEpochs(epoch(c.a), epoch(c.b)), c.order) << c.a << " against " << c.b;
        EXPECT_EQ(CompareEpochs(epoch(c.b), epoch(c.a)), -c.order) << c.b << " against " << c.a;
    }
    EpochSequence seq;
    EXPECT_EQ(seq.Place(epoch(cases[0].a)), EpochSequence::First);
    // Before this call there is nothing to compare with, hence First. The three answers below are
    // relative to this kept epoch.
    seq.Keep(epoch(cases[0].a));
    EXPECT_EQ(seq.Place(epoch(cases[0].b)), EpochSequence::Repeated);
    EXPECT_EQ(seq.Place(epoch(cases[1].a)), EpochSequence::Later);
    EXPECT_EQ(seq.Place(epoch(cases[3].a)), EpochSequence::Earlier);
}

TEST(RINEXf, EpochLineFields) {
    struct Case {
        const char* line;
        unsigned short yr;
    };
    // Two-digit years turn over between 79 and 80: 80 is 1980, while 79 is 2079.
    for (Case c : {Case{" 80  1  6  0  0  0.0000000  0  1G01", 1980}, Case{" 79  1  6  0  0  0.0000000  0  1G01", 2079},
                   Case{" 05  1  6  0  0  0.0000000  0  1G01", 2005}}) {
        unsigned short yr, mon, day, hh, mm, n;
        long double sec;
        ParseFirstObsLine(c.line, yr, mon, day, hh, mm, sec, n);
        EXPECT_EQ(yr, c.yr) << c.line;
    }
    unsigned short yr, mon, day, hh, mm, n;
    long double sec;
    // The flag 0 and the count 105 stand side by side; taking only the last two digits would give
    // 5.
    ParseFirstObsLine(" 21  1  1 23 59 59.9990000  0105G01G02", yr, mon, day, hh, mm, sec, n);
    EXPECT_EQ(mon, 1);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(hh, 23);
    EXPECT_EQ(mm, 59);
    EXPECT_DOUBLE_EQ(static_cast<double>(sec), 59.999);
    EXPECT_EQ(n, 105);  // all three digits of the count
    ParseFirstObsLine(" 21  1  1 23 59 59.9990000  0 12 01 02", yr, mon, day, hh, mm, sec, n);
    EXPECT_EQ(n, 12);  // a blank-letter satellite after the count is not read into it
}

TEST(RINEXf, SatelliteNumbers) {
    struct Case {
        const char* field;
        short n;
    };
    // A blank letter means GPS and a blank tens digit is accepted. The number is not held to a
    // system's usual size, so R25 gives 125. An unlisted letter, a non-digit or a missing number
    // gives SatNumberUnknown.
    for (Case c : {Case{"G05", 5}, Case{"G 5", 5}, Case{" 05", 5}, Case{"  5", 5}, Case{"R07", 107}, Case{"E11", 211},
                   Case{"S20", 320}, Case{"C01", 401}, Case{"R25", 125}, Case{"J01", SatNumberUnknown},
                   Case{"G0A", SatNumberUnknown}, Case{"GA1", SatNumberUnknown}, Case{"G  ", SatNumberUnknown},
                   Case{"   ", SatNumberUnknown}, Case{"M01", SatNumberUnknown}})
        EXPECT_EQ(SatNumber(c.field), c.n) << c.field;
}

TEST(RINEXf, EventLines) {
    // Starts at a value that no line contains, so a count left unset would be noticed.
    unsigned short n = 99;
    EXPECT_TRUE(IsEventLine(" 05  3 24 13 10 50.0000000  4  4", n));  // 32 characters: no epoch line
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(IsEventLine("                            3  2", n));  // no date
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(IsEventLine(" 05  3 24 13 11  0.0000000  2  1", n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(IsEventLine(" 05  3 24 13 10 50.0000000  0  4G01", n));
    EXPECT_FALSE(IsEventLine(" 05  3 24 13 10 50.0000000  6  1G01", n));  // cycle-slip record
    // An observation line can have digits in the flag and count columns, here 0 in column 29 and 8
    // in column 32, and must not pass for an event.
    EXPECT_FALSE(IsEventLine("  23629347.915            .300 8         -.353", n));
}

TEST(RINEXf, ObservationLinePadding) {
    std::string s = "  23629347.915";
    // Five fields of 16 columns make 80: a shorter line is filled with blanks, 66 after these 14
    // characters, and a longer one is cut.
    FillObsLine(s, 5);
    EXPECT_EQ(s.size(), 80u);
    EXPECT_EQ(s.substr(14), std::string(66, ' '));
    s.assign(90, 'x');
    FillObsLine(s, 5);
    EXPECT_EQ(s, std::string(80, 'x'));
}

TEST(RINEXf, NextEpochLinePassesEventsAndCycleSlipRecords) {
    std::istringstream in(" 05  3 24 13 10 50.0000000  4  2\n"
                          "  comment one                                               COMMENT\n"
                          "  comment two                                               COMMENT\n"
                          " 05  3 24 13 10 51.0000000  6  2G01G02\n"
                          "  1.0\n  2.0\n  3.0\n  4.0\n"
                          "\n"
                          " 05  3 24 13 10 52.0000000  0  1G01\n");
    std::string line;
    long skipped = 0;
    ObsLineReader rd(in, "obs.05o", 20);
    ASSERT_TRUE(NextEpochLine(rd, line, skipped, 6));  // two observation lines per satellite
    EXPECT_EQ(line, " 05  3 24 13 10 52.0000000  0  1G01");
    // Three lines for the event, five for the cycle-slip record (its own line and two for each of
    // two satellites) and one blank line.
    EXPECT_EQ(skipped, 9);
    // 20 lines before, 9 passed and the epoch line itself.
    EXPECT_EQ(rd.Line(), 30u);  // numbered on from the lines before
    EXPECT_FALSE(NextEpochLine(rd, line, skipped, 6));
}

}  // namespace
