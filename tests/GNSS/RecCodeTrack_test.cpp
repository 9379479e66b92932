#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/RecCodeTrack.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kList = std::string(TARVO_FIXTURES) + "/aux/receivers.lst";

std::string Warning(const std::string& msg) {
    return "\n#### Tarvo: Warning -> " + msg + " ####\n     Continuing Tarvo ... \n\n";
}
std::string NotListed(const std::string& rx) {
    return Warning("RECEIVER: " + rx + " NOT LISTED IN RECEIVER TYPES LIST - SETTING CODE TRACKING TO P1P2 VALUE!");
}
std::string NotDetermined(const std::string& rx) {
    return Warning("RECEIVER: " + rx + " DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 VALUE!");
}

TEST(RecCodeTrack, ClassOfEachReceiver) {
    struct Case {
        std::string type;
        int expected;
        std::string err;
    };
    const Case cases[] = {
        {"TRIMBLE NETR9", 1, ""},
        {"ASHTECH Z-XII3", 0, ""},
        {"ROGUE SNR-8000", 2, ""},
        {"Z-XII", 0, ""},  // a substring anywhere in the line
        // A shorter name of the same family is found in the earlier line (C1P2), not in its own (P1P2).
        {"LEICA GRX1200", 1, ""},
        {"SINGLE FREQ", 0, NotDetermined("SINGLE FREQ")},
        {"ODD CODE", 0, NotDetermined("ODD CODE")},
        {"SHORT LINE", 0, NotDetermined("SHORT LINE")},  // columns beyond the line's end are blanks
        {"LAST RX", 0, NotDetermined("LAST RX")},        // the second code's line is missing
        {"JAVAD", 0, NotListed("JAVAD")},
        {"", 0, NotListed("")},  // an empty type matches no line
    };
    RecCodeTrack rct;
    rct.SetFile(kList);
    for (const Case& c : cases) {
        Captured r = RunCaptured([&] { std::exit(10 + rct.GetRecCodeTrack(c.type)); });
        EXPECT_EQ(r.status, 10 + c.expected) << c.type;
        EXPECT_EQ(r.err, c.err) << c.type;
        EXPECT_EQ(r.out, "") << c.type;
    }
}

TEST(RecCodeTrack, NameChecks) {
    RecCodeTrack rct;
    rct.SetFile(kList);
    EXPECT_TRUE(rct.CheckRecName("NETR9"));
    EXPECT_TRUE(rct.GetRecType("NETR9"));
    EXPECT_FALSE(rct.CheckRecName("JAVAD"));
    EXPECT_FALSE(rct.GetRecType("JAVAD"));
    EXPECT_FALSE(rct.CheckRecName(""));
}

TEST(RecCodeTrack, MissingList) {
    Captured r = RunCaptured([] {
        RecCodeTrack rct;
        rct.SetFile("/nonexistent/receivers.lst");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\n**** Tarvo: Error -> RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)! ****\n"
              "     Exiting Tarvo ... \n\n");

    // A list that has gone away by the time of the query: 0 without a message.
    TempDir dir;
    const std::string f = dir.write("r.lst", "TRIMBLE NETR9          2     C1\n");
    RecCodeTrack rct;
    rct.SetFile(f);
    std::remove(f.c_str());
    Captured q = RunCaptured([&] { std::exit(10 + rct.GetRecCodeTrack("TRIMBLE NETR9")); });
    EXPECT_EQ(q.status, 10);
    EXPECT_EQ(q.err, "");
}

}  // namespace
