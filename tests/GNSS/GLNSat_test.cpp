#include <gtest/gtest.h>

#include <string>

#include "GNSS/GLNSat.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kList = std::string(TARVO_FIXTURES) + "/aux/glonass_channels.txt";

// MJD 54832 = 2009-01-01, 55197 = 2010-01-01, 55727 = 2011-06-15, 55927 = 2012-01-01, 88068 = 2099-12-31.
TEST(GLNSat, ChannelOfASlotAtAnEpoch) {
    struct Case {
        short sat;
        unsigned long day;
        long double sec;
        long double channel;
        bool valid;
    };
    const Case cases[] = {
        {101, 54832, 0, 1, true},         // first second of an open-ended row
        {101, 88068, 86399, 1, true},     // its open end, 2099-12-31 23:59:59
        {101, 88069, 0, 0, false},        // beyond it
        {102, 55000, 0, -4, true},
        {102, 55197, 0, -4, true},        // the end of the first of two adjoining rows: the first row answers
        {102, 55197, 1e-3L, -7, true},
        {102, 54831, 86399, 0, false},    // before every period of the slot
        {103, 55727, 45005.5L, 5, true},   // 12:30:05.5, the start second read as a real
        {103, 55727, 45005.4L, 0, false},
        {105, 55927, 0, 0, true},         // a short row: open end, channel 0
        {104, 55927, 0, 0, false},        // slot not listed
    };
    GLNSat gl;
    gl.SetFile(kList);
    gl.ReadFile();
    EXPECT_EQ(gl.GetNSat(), 5);  // comment, blank-led and empty lines are not rows
    for (const Case& c : cases) {
        mjd t(c.day, c.sec);
        EXPECT_EQ(gl.GetFreqNum(c.sat, t), c.channel) << c.sat << " " << c.day << " " << static_cast<double>(c.sec);
        EXPECT_EQ(gl.GetIsGLNSat(), c.valid) << c.sat << " " << c.day << " " << static_cast<double>(c.sec);
    }
}

// Reads the list in a child.
Captured ReadCaptured(const std::string& f) {
    return RunCaptured([&] {
        GLNSat gl;
        gl.SetFile(f);
        gl.ReadFile();
    });
}

TEST(GLNSat, Errors) {
    Captured missing = RunCaptured([] {
        GLNSat gl;
        gl.SetFile("/nonexistent/channels.txt");
    });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "\n**** Tarvo: Error -> GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST! ****\n     Exiting Tarvo ... \n\n");

    TempDir dir;
    const std::string bad = dir.write("bad.txt", "R01       2009 13 01 00 00 00                        1\n");
    Captured month = ReadCaptured(bad);
    EXPECT_EQ(month.status, 1);
    // The calendar's own check names the line it was read from.
    EXPECT_EQ(month.out, "\n**** ymdhms: Error -> MONTH not valid IN LINE 1 OF FILE " + bad +
                             "! ****\n     Exiting class ymdhms ... \n");
}

std::string ErrorFrame(const std::string& msg) { return "\n**** Tarvo: Error -> " + msg + " ****\n     Exiting Tarvo ... \n\n"; }

// A row with the slot field `slot` (columns 0 to 9), valid from 2009 without end, and the channel `channel`.
std::string Row(const std::string& slot, const std::string& channel) {
    std::string row = slot;
    row.resize(10, ' ');
    row += "2009 01 01 00 00 00";
    row.resize(51, ' ');
    return row + channel + "\n";
}

// Slots and channels are checked before they are used: a slot of 2147483647 would overflow 100 + slot.
TEST(GLNSat, NumbersOutOfRangeEndTheRunNamingFileAndLine) {
    const std::string fixture = std::string(TARVO_FIXTURES) + "/aux_hostile/glonass_slot_2147483647.txt";
    Captured overflow = ReadCaptured(fixture);
    EXPECT_EQ(overflow.status, 1);
    EXPECT_EQ(overflow.err, ErrorFrame("GLONASS SLOT OUT OF RANGE IN LINE 3 OF FILE " + fixture + "!"));

    struct Case {
        std::string slot, channel;
        const char* what;  // "" when the row is read
    };
    const Case cases[] = {
        {"R00", "1", "GLONASS SLOT"},    {"R100", "1", "GLONASS SLOT"},  {"R-1", "1", "GLONASS SLOT"},
        {"R99", "1", ""},                {"R01", "-7", ""},              {"R01", "24", ""},
        {"R01", "-8", "GLONASS FREQUENCY CHANNEL"},   {"R01", "25", "GLONASS FREQUENCY CHANNEL"},
        {"R01", "nan", "GLONASS FREQUENCY CHANNEL"},  {"R01", "1e999", "GLONASS FREQUENCY CHANNEL"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The row in question is the third line, after a comment line and a valid row.
        const std::string f = dir.write("ch.txt", "# CHANNELS\n" + Row("R02", "-4") + Row(c.slot, c.channel));
        Captured r = ReadCaptured(f);
        if (*c.what == '\0') {
            EXPECT_EQ(r.status, 0) << c.slot << " " << c.channel << r.err;
        } else {
            EXPECT_EQ(r.status, 1) << c.slot << " " << c.channel;
            EXPECT_EQ(r.err, ErrorFrame(std::string(c.what) + " OUT OF RANGE IN LINE 3 OF FILE " + f + "!"));
        }
    }

    // A calendar field beyond what its unsigned short holds is refused, not wrapped (65537 would be month 1).
    const std::string month = dir.write("m.txt", "R01       2009 65537 01 00 00 00                     1\n");
    Captured wrapped = ReadCaptured(month);
    EXPECT_EQ(wrapped.status, 1);
    EXPECT_EQ(wrapped.out, "\n**** ymdhms: Error -> MONTH not valid IN LINE 1 OF FILE " + month +
                               "! ****\n     Exiting class ymdhms ... \n");
}

}  // namespace
