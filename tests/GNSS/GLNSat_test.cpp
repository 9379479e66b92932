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
    Captured month = RunCaptured([&] {
        GLNSat gl;
        gl.SetFile(bad);
        gl.ReadFile();
    });
    EXPECT_EQ(month.status, 1);
    EXPECT_EQ(month.out, "\n**** ymdhms: Error -> MONTH not valid ****\n     Exiting class ymdhms ... \n");
}

}  // namespace
