#include <gtest/gtest.h>

#include <cmath>

#include "src/InputTestSupport.h"
#include "src/Tarvex_GetInitPos.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;

// Header of a station with the given approximate position, receiver type and antenna record (none when
// `antenna` is empty), then one G01 record at each of the given hours of 2015-03-15.
std::string StationFile(const std::string& position, const std::string& antenna, const std::string& rectype,
                        const std::vector<int>& hours) {
    std::string more = HeaderLine("TEST", "MARKER NAME") + HeaderLine("12345M001", "MARKER NUMBER") +
                       HeaderLine("0001                " + rectype, "REC # / TYPE / VERS") +
                       HeaderLine(position, "APPROX POSITION XYZ");
    if (!antenna.empty()) more += HeaderLine(antenna, "ANTENNA: DELTA H/E/N");
    std::string text = MinimalHeader({"C1"}, more);
    for (int h : hours) text += EpochLine(15, 3, 15, h, 0, 0, '0', {"G01"}) + ObsLines({Field(20000000.0)});
    return text;
}

// A coordinate-list line with velocities (m/yr) and reference epoch 2015-03-15 00:00:00.
std::string CoordinateLine(const char* name, double x, double y, double z, double vx) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%4d %-20s %-60s%15.4f%15.4f%15.4f%10.4f%10.4f%10.4f  2015-03-15 00:00:00\n", 1,
                  name, "", x, y, z, vx, 0.0, 0.0);
    return buf;
}

void ReadStation(TarvexRun& run, const TempDir& dir, const std::string& text) {
    run.rnx.SetFile(dir.write("stat.15o", text));
    run.rnx.ReadFile();
}

// At a point of the equator the local frame is aligned with the Earth-centred axes: up is the radius,
// east the direction of growing longitude and north the Z axis, so the eccentricity adds directly.
TEST(GetReceiverProperties, EccentricityOnTheEquator) {
    struct Case {
        const char* position;
        xyz expected;
    };
    const Case cases[] = {
        {"  6378137.0000        0.0000        0.0000", xyz(6378138.5L, 0.25L, -0.5L)},
        {"        0.0000  6378137.0000        0.0000", xyz(-0.25L, 6378138.5L, -0.5L)},
    };
    for (const Case& cs : cases) {
        TempDir dir;
        TarvexRun run;
        ReadStation(run, dir, StationFile(cs.position, "        1.5000        0.2500       -0.5000", "X", {0}));
        testing::internal::CaptureStderr();
        GetReceiverProperties(run.gc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const xyz& fc = A::RecPosFC(run.gc);
        EXPECT_NEAR(static_cast<double>(fc.GetX()), static_cast<double>(cs.expected.GetX()), 1e-6) << cs.position;
        EXPECT_NEAR(static_cast<double>(fc.GetY()), static_cast<double>(cs.expected.GetY()), 1e-6) << cs.position;
        EXPECT_NEAR(static_cast<double>(fc.GetZ()), static_cast<double>(cs.expected.GetZ()), 1e-6) << cs.position;
        // On GRS80 the equatorial radius is 6378137 m: the marker lies at height 0, the antenna 1.5 m up.
        EXPECT_NEAR(static_cast<double>(A::RecPos0G(run.gc).GetH()), 0.0, 1e-6);
        EXPECT_NEAR(static_cast<double>(A::RecPosFCG(run.gc).GetH()), 1.5, 1e-6);
        EXPECT_EQ(A::RecPosEccLG(run.gc), neu(-0.5L, 0.25L, 1.5L));
        EXPECT_EQ(A::RecCodeTrackType(run.gc), 0);
    }
}

TEST(GetReceiverProperties, NoAntennaRecordKeepsTheMarker) {
    TempDir dir;
    TarvexRun run;
    ReadStation(run, dir, StationFile("  4194423.5830  1162702.5080  4647245.2010", "", "X", {0}));
    GetReceiverProperties(run.gc);
    EXPECT_EQ(A::RecPos0(run.gc), xyz(4194423.583L, 1162702.508L, 4647245.201L));
    EXPECT_EQ(A::RecPosFC(run.gc), A::RecPos0(run.gc));
}

TEST(GetReceiverProperties, CodeTrackingClassFromTheList) {
    const std::string list = std::string(TARVO_FIXTURES) + "/aux/receivers.lst";
    struct Case {
        const char* rectype;
        short expected;
        bool warns;
    };
    const Case cases[] = {{"TRIMBLE NETR9", 1, false}, {"ROGUE SNR-8000", 2, false},
                          {"ASHTECH Z-XII3", 0, false}, {"UNKNOWN RX", 0, true}};
    for (const Case& cs : cases) {
        TempDir dir;
        TarvexRun run;
        ReadStation(run, dir, StationFile("  4194423.5830  1162702.5080  4647245.2010", "", cs.rectype, {0}));
        A::rctrackfile(run.gc) = list;
        A::isRCodTrc(run.gc) = true;
        run.rctrack.SetFile(list);
        testing::internal::CaptureStderr();
        GetReceiverProperties(run.gc);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(A::RecCodeTrackType(run.gc), cs.expected) << cs.rectype;
        EXPECT_EQ(err.find("NOT LISTED IN RECEIVER TYPES LIST") != std::string::npos, cs.warns) << cs.rectype;
    }
}

// The listed position moves with its velocity to the epoch of index (number of epochs / 2).
TEST(GetReceiverProperties, AprioriListAtTheMiddleEpoch) {
    struct Case {
        std::vector<int> hours;
        double dx;  // m: 9999 m/yr over the span from the first epoch to the middle one
    };
    // 12 h of 2015 (365 days) are 0.5/365 yr, 13.6985 m at 9999 m/yr.
    const Case cases[] = {{{0}, 0.0}, {{0, 12}, 13.6985}, {{0, 6, 12}, 6.8493}};
    for (const Case& cs : cases) {
        TempDir dir;
        TarvexRun run;
        ReadStation(run, dir, StationFile("  4194423.5830  1162702.5080  4647245.2010", "", "X", cs.hours));
        A::isAprCrd(run.gc) = true;
        run.acrd.SetFile(dir.write("list.crd", "# LIST\n" + CoordinateLine("TEST", 4194400.0, 1162700.0, 4647200.0,
                                                                            9999.0)));
        testing::internal::CaptureStderr();
        GetReceiverProperties(run.gc);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NEAR(static_cast<double>(A::RecPos0(run.gc).GetX()), 4194400.0 + cs.dx, 0.005) << cs.hours.size();
        EXPECT_NEAR(static_cast<double>(A::RecPos0(run.gc).GetZ()), 4647200.0, 1e-6);
    }
}

TEST(GetReceiverProperties, StationMissingFromTheListWarnsAndKeepsTheHeader) {
    TempDir dir;
    TarvexRun run;
    ReadStation(run, dir, StationFile("  4194423.5830  1162702.5080  4647245.2010", "", "X", {0}));
    A::isAprCrd(run.gc) = true;
    run.acrd.SetFile(dir.write("list.crd", "# LIST\n" + CoordinateLine("OTHR", 1.0, 2.0, 3.0, 0.0)));
    testing::internal::CaptureStderr();
    GetReceiverProperties(run.gc);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING RINEX VALUES!"), std::string::npos);
    EXPECT_EQ(A::RecPos0(run.gc), xyz(4194423.583L, 1162702.508L, 4647245.201L));
}

// Without a position the marker lies at the Earth's centre, which has no geodetic coordinates: the run ends
// with a message that says what is missing, instead of going on with geometry that is not a number.
TEST(GetReceiverProperties, MissingPositionEndsTheRun) {
    TempDir dir;
    std::string text = MinimalHeader({"C1"}, HeaderLine("TEST", "MARKER NAME")) +
                       EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) + ObsLines({Field(20000000.0)});
    Captured c = RunCaptured([&] {
        TarvexRun run;
        ReadStation(run, dir, text);
        GetReceiverProperties(run.gc);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err,
              "\n**** Tarvo: Error -> A-PRIORI RECEIVER POSITION NOT SET (APPROX POSITION XYZ OF THE RINEX HEADER)! "
              "****\n     Exiting Tarvo ... \n\n");
}

TEST(GetReceiverProperties, VerboseLines) {
    TempDir dir;
    const std::string text = StationFile("  4194423.5830  1162702.5080  4647245.2010", "", "X", {0});
    Captured c = RunCaptured([&] {
        TarvexRun run;
        ReadStation(run, dir, text);
        A::verbose(run.gc) = true;
        GetReceiverProperties(run.gc);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "Tarvo::GetReceiverProperties(): RECEIVER POSITION PARAMETERS!!\n"
              "Tarvo::GetReceiverProperties():         Receiver code tracking type!\n"
              "Tarvo::GetReceiverProperties():         Setting a-priori coordinates!\n"
              "Tarvo::GetReceiverProperties():         RINEX eccentricity Delta H/E/N!\n");
}

}  // namespace
