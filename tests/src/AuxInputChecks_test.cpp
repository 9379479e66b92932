#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "GNSS/AntennaPCV.h"
#include "GNSS/antexNew.h"
#include "src/InputTestSupport.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;

std::string ErrorFrame(const std::string& msg) { return "\n**** Tarvo: Error -> " + msg + " ****\n     Exiting Tarvo ... \n\n"; }

// An observation file of station TEST with the given approximate position and two epochs, 00:00:00 and
// 00:00:30 of 2015-03-15 (MJD 57096).
std::string StationFile(const std::string& position) {
    std::string text = MinimalHeader({"C1"}, HeaderLine("TEST", "MARKER NAME") + HeaderLine(position, "APPROX POSITION XYZ"));
    for (int s : {0, 30}) text += EpochLine(15, 3, 15, 0, 0, s, '0', {"G01"}) + ObsLines({Field(20000000.0)});
    return text;
}

std::string Position(double x, double y, double z) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%14.4f%14.4f%14.4f", x, y, z);
    return buf;
}

// A coordinate-list line of station TEST without velocities.
std::string CoordinateLine(double x, double y, double z) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%4d %-20s %-60s%15.4f%15.4f%15.4f\n", 1, "TEST", "", x, y, z);
    return buf;
}

// The station's position is on the Earth: between 6300 and 6500 km from the geocentre, whether it comes from
// the observation file's header or from the coordinate list.
TEST(AprioriPosition, PositionOffTheEarthEndsTheRunNamingItsSource) {
    const char* const header = "; AN APRIORI COORDINATE FILE (-ac) CAN GIVE THE POSITION!";
    struct Case {
        const char* name;
        double x, y, z;       // header position (m)
        bool list;            // the position comes from a coordinate list of (lx, ly, lz)
        double lx, ly, lz;
        const char* distance;  // "" when the run goes on
    };
    const Case cases[] = {
        {"one metre", 1, 0, 0, false, 0, 0, 0, "0.001 KM"},
        {"1e10 m", 1e10, 0, 0, false, 0, 0, 0, "10000000.000 KM"},
        {"just below", 6299999.0, 0, 0, false, 0, 0, 0, "6299.999 KM"},
        {"just above", 0, 0, -6500001.0, false, 0, 0, 0, "6500.001 KM"},
        {"lower bound", 6300000.0, 0, 0, false, 0, 0, 0, ""},
        {"upper bound", 0, 6500000.0, 0, false, 0, 0, 0, ""},
        {"a millimetre off the axis", 0, 0.001, 6356752.314, false, 0, 0, 0, ""},
        {"real station", 2874042.828, -5356829.5, 1923453.432, false, 0, 0, 0, ""},
        {"list far off", 2874042.828, -5356829.5, 1923453.432, true, 2874.042828, -5356.8295, 1923.453432, "6.376 KM"},
        {"list at the centre", 2874042.828, -5356829.5, 1923453.432, true, 0, 0, 0, "0.000 KM"},
        {"list on the Earth", 1, 0, 0, true, 2874042.828, -5356829.5, 1923453.432, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string obs = dir.write("test0740.15o", StationFile(Position(c.x, c.y, c.z)));
        const std::string crd = dir.write("list.crd", "# LIST\n" + CoordinateLine(c.lx, c.ly, c.lz));
        Captured r = RunCaptured([&] {
            TarvexRun run;
            A::rnxfile(run.gc) = obs;
            run.rnx.SetFile(obs);
            run.rnx.ReadFile();
            if (c.list) {
                A::aprcrdfile(run.gc) = crd;
                A::isAprCrd(run.gc) = true;
                run.acrd.SetFile(crd);
            }
            GetReceiverProperties(run.gc);
        });
        if (*c.distance == '\0') {
            EXPECT_EQ(r.status, 0) << c.name << r.err;
            EXPECT_EQ(r.err, "") << c.name;
            continue;
        }
        const std::string source = c.list ? "STATION LINE OF APRIORI COORDINATE FILE " + crd + "!"
                                          : "APPROX POSITION XYZ OF RINEX FILE " + obs + header;
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, ErrorFrame(std::string("A-PRIORI RECEIVER POSITION NOT ON THE EARTH (") + c.distance +
                                    " FROM THE GEOCENTRE, NOT 6300 TO 6500 KM) - " + source))
            << c.name;
    }
}

// On the Earth's axis a position has no longitude.
TEST(AprioriPosition, PositionOnTheAxisEndsTheRun) {
    TempDir dir;
    const std::string obs = dir.write("pole.15o", StationFile(Position(0, 0, -6356752.314)));
    Captured r = RunCaptured([&] {
        TarvexRun run;
        A::rnxfile(run.gc) = obs;
        run.rnx.SetFile(obs);
        run.rnx.ReadFile();
        GetReceiverProperties(run.gc);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, ErrorFrame("A-PRIORI RECEIVER POSITION ON THE EARTH'S AXIS (X = Y = 0, NO LONGITUDE) - APPROX "
                                "POSITION XYZ OF RINEX FILE " + obs +
                                "; AN APRIORI COORDINATE FILE (-ac) CAN GIVE THE POSITION!"));
}

// Each clock line is written for its observation epoch; the comparison is of the epochs as written, before
// the correction moves them.
TEST(AprioriPosition, ClockLineForAnotherEpochEndsTheCorrection) {
    TempDir dir;
    const std::string obs = dir.write("obs.15o", StationFile(Position(2874042.828, -5356829.5, 1923453.432)));
    const std::string good = dir.write("good.clk", "CLK\nEND OF HEADER\n57096 0.0 1.0 0.0\n57096 30.0 -2.5 0.0\n");
    const std::string bad = std::string(TARVO_FIXTURES) + "/aux_hostile/clock_epoch_mjd_99999.clk";
    for (const std::string& clk : {good, bad}) {
        Captured r = RunCaptured([&] {
            TarvexRun run;
            run.rnx.SetFile(obs);
            run.rnx.ReadFile();
            run.clkerr.SetFile(clk);
            run.clkerr.ReadFile();
            A::isClkFile(run.gc) = true;
            CorrectRecClock(run.gc);
            CorrectRecClock(run.gc);  // the epochs now differ from the lines by the corrections, 1 and 2.5 us
        });
        if (clk == good) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\n**** ClkErr: Error -> EPOCH OF RECEIVER CLOCK LINE (MJD 99999 30.000000 S) DIFFERS FROM ITS "
                         "RINEX EPOCH (MJD 57096 30.000000 S) IN LINE 4 OF FILE " + bad + "! ****\n     Exiting ClkErr ... \n");
    }
}

// A file without line ends (a device that never ends) is read no further than one line of 64 KiB: the run
// ends at once, naming the file and the line, instead of filling the memory.
TEST(AuxInputs, EndlessLineEndsTheRunNamingFileAndLine) {
    const std::string zero = "/dev/zero";
    mjd t(57096, 0);
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"clock", [] { ClkErr c; c.SetFile("/dev/zero"); c.ReadFile(); }},
        {"dcb", [] { DCB d; d.SetFile("/dev/zero"); d.ReadFile(); }},
        {"code tracking", [] { RecCodeTrack r; r.SetFile("/dev/zero"); r.GetRecCodeTrack("TRIMBLE NETR9"); }},
        {"channels", [] { GLNSat g; g.SetFile("/dev/zero"); g.ReadFile(); }},
        {"coordinates", [&] { gCRD g; g.SetFile("/dev/zero"); g.GetCRD("TEST", "", t); }},
        {"compact2", [] { CompactTEQC m; m.SetFile("/dev/zero"); m.ReadFile(); }},
        {"antex", [] { antex a; a.SetFile("/dev/zero"); a.ReadFile(); }},
    };
    for (const auto& [name, read] : readers) {
        Captured r = RunCaptured(read);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE((r.out + r.err).find("LINE LONGER THAN 65536 CHARACTERS IN LINE 1 OF FILE /dev/zero!"),
                  std::string::npos)
            << name << r.out << r.err;
    }
}

}  // namespace
