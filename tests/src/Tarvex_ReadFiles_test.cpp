/*
 * Checks which input files are opened, in what order, and how much is read from each. Each test
 * puts file names and flags into the TarvexC of a fresh TarvexRun, then calls SetFiles, and all
 * but the last go on to ReadFiles, which loads what SetFiles has set. Results are judged by the
 * progress log on standard error, by the exit status, or by the counts held in the run's data
 * objects. Tests on the shared data sets skip themselves when the data is absent.
 */
#include <gtest/gtest.h>

#include "src/InputTestSupport.h"
#include "src/Tarvex_ReadFiles.h"
#include "support/Capture.h"

namespace {

using A = TarvexCTestAccess;

// The GPS+GLONASS day of Delft with both broadcast files and two DCB files, as the checks leave them.
void SetDelfInputs(TarvexC& gc, const std::string& dir) {
    A::rnxfile(gc) = dir + "/delf0010.21o";
    A::gnavfile(gc) = dir + "/brdc0010.21n";
    A::rnavfile(gc) = dir + "/dlf10010.21g";
    A::dcbp1p2file(gc) = dir + "/P1P22011.DCB";
    A::dcbp1c1file(gc) = dir + "/P1C12011.DCB";
    // A name alone has no effect: a file is set and read only when its flag is on, so names and
    // flags have to be kept in step here.
    A::isRnx(gc) = A::isGPSnav(gc) = A::isGLNnav(gc) = A::isP1P2(gc) = A::isP1C1(gc) = true;
}

TEST(ReadFiles, RealFilesVerboseCounts) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    // Cuts the file name off at the last slash, so that ".../delf-2021-001/delf0010.21o" leaves
    // ".../delf-2021-001" and the companion files are found beside it.
    const std::string dir = obs.substr(0, obs.rfind('/'));
    Captured c = RunCaptured([&] {
        // The run lives inside the captured call, so the checks below see only its exit status and
        // its text.
        TarvexRun run;
        SetDelfInputs(run.gc, dir);
        A::verbose(run.gc) = true;
        SetFiles(run.gc);
        ReadFiles(run.gc);
    });
    EXPECT_EQ(c.status, 0);
    // Counts from the files themselves: 105 epoch lines holding 2079 satellite records, 7 types in the
    // header; 463 GPS and 7 GLONASS navigation records.
    EXPECT_EQ(c.err,
              "Tarvo::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n"
              "Tarvo::SetFiles():         setting RINEX file!\n"
              "Tarvo::SetFiles():         setting GPS NAVIGATION file!\n"
              "Tarvo::SetFiles():         setting GLONASS NAVIGATION file!\n"
              "Tarvo::SetFiles():         setting P1P2 DCB file!\n"
              "Tarvo::SetFiles():         setting P1C1 DCB file!\n"
              "Tarvo::ReadFiles(): READING INPUT DATA FILES!\n"
              "Tarvo::ReadFiles():        reading RINEX file - 105 epochs, 2079 C1 observations, 7 obs types\n"
              "Tarvo::ReadFiles():        reading GPS NAVIGATION file - 463 records\n"
              "Tarvo::ReadFiles():        reading GLONASS NAVIGATION file - 7 records\n"
              "Tarvo::ReadFiles():        reading P1P2 DCB file!\n"
              "Tarvo::ReadFiles():        reading P1C1 DCB file!\n");
    // Progress goes to standard error alone; standard output has to stay empty even in a verbose
    // run.
    EXPECT_EQ(c.out, "");
}

TEST(ReadFiles, QuietRunReadsEveryFlaggedFile) {
    const std::string obs = SharedData("delf-2021-001/delf0010.21o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    const std::string dir = obs.substr(0, obs.rfind('/'));
    // Captured in place rather than through RunCaptured, so that the run is still there afterwards
    // and its counts can be checked directly.
    testing::internal::CaptureStderr();
    TarvexRun run;
    SetDelfInputs(run.gc, dir);
    SetFiles(run.gc);
    ReadFiles(run.gc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run.rnxd.GetNEpoch(), 105);
    // GetNSat counts navigation records here, not distinct satellites: 463 and 7 are the record
    // numbers of the verbose log.
    EXPECT_EQ(run.gpsnav.GetNSat(), 463u);
    EXPECT_EQ(run.glnnav.GetNSat(), 7);
    // The log gives no counts for the DCB files, so their contents are checked only here.
    EXPECT_EQ(run.p1p2.GetNSat(), 53);
    EXPECT_EQ(run.p1c1.GetNSat(), 32);
}

TEST(ReadFiles, ReplacedBroadcastFileIsNeitherSetNorRead) {
    const std::string obs = SharedData("cn00-2015-074/cn000740.15o");
    if (obs.empty()) GTEST_SKIP() << "shared data set absent";
    const std::string dir = obs.substr(0, obs.rfind('/'));
    Captured c = RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        A::rnxfile(gc) = obs;
        A::gsp3file(gc) = dir + "/igs18360.sp3";
        A::gnavfile(gc) = dir + "/brdc0740.15n";  // named, but its flag was cleared by the checks
        // The precise ephemeris flag is on and the GPS navigation flag stays off, although both
        // files are named.
        A::isRnx(gc) = A::isGpEph(gc) = true;
        A::verbose(gc) = true;
        SetFiles(gc);
        ReadFiles(gc);
        // The data object can't be seen outside the captured call, so a navigation file read by
        // mistake is reported as status 3, which fails the check for 0.
        if (run.gpsnav.GetNSat() != 0) std::exit(3);
    });
    EXPECT_EQ(c.status, 0);
    // One word covers both steps, since the setting line and the reading line of a broadcast file
    // both contain it.
    EXPECT_EQ(c.err.find("NAVIGATION"), std::string::npos);
    EXPECT_NE(c.err.find("Tarvo::SetFiles():         setting GPS PRECISE EPHEMERIS file!\n"), std::string::npos);
    // 96 epoch blocks at 15 min and 32 satellites in the header of the final orbit.
    EXPECT_NE(c.err.find("Tarvo::ReadFiles():        reading GPS PRECISE EPHEMERIS file - 96 epochs 32 satellites\n"),
              std::string::npos);
    EXPECT_NE(c.err.find("reading RINEX file - 2880 epochs, 26662 C1 observations, 7 obs types\n"), std::string::npos);
}

TEST(ReadFiles, ClockAndChannelFilesOnCraftedInputs) {
    TempDir dir;
    // Two epochs 30 s apart with one satellite each, one GPS and one GLONASS, give the 2 epochs
    // and 2 C1 observations of the log. The fields follow the header's order, C1 and then P2.
    const std::string obs = MinimalHeader({"C1", "P2"}) + EpochLine(15, 3, 15, 0, 0, 0, '0', {"G01"}) +
                            ObsLines({Field(20000000.0), Field(20000001.0)}) +
                            EpochLine(15, 3, 15, 0, 0, 30, '0', {"R05"}) +
                            ObsLines({Field(21000000.0), Field(21000001.0)});
    // The clock records match the observation epochs: 57096 is the Modified Julian Date of 15
    // March 2015 (57023 for 1 January plus 73 days), at 0 and 30 s.
    const std::string clk = "CLOCK\nEND OF HEADER\n57096 0.0 1.0 0.0\n57096 30.0 2.0 0.0\n";
    const std::string chan = "R05       2015 01 01 00 00 00                      -7\n";
    Captured c = RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        // The temporary directory is declared outside the captured call, so the files written here
        // outlast both SetFiles and ReadFiles.
        A::rnxfile(gc) = dir.write("obs.15o", obs);
        A::clkfile(gc) = dir.write("rec.clk", clk);
        A::glnfreqch(gc) = dir.write("chan.txt", chan);
        A::isRnx(gc) = A::isClkFile(gc) = A::isGLNfrch(gc) = true;
        A::verbose(gc) = true;
        SetFiles(gc);
        ReadFiles(gc);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "Tarvo::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n"
              "Tarvo::SetFiles():         setting RINEX file!\n"
              "Tarvo::SetFiles():         RECEIVER CLOCK file!\n"
              "Tarvo::SetFiles():         setting GLONASS FREQUENCY CHANNEL file!\n"
              "Tarvo::ReadFiles(): READING INPUT DATA FILES!\n"
              "Tarvo::ReadFiles():        reading RINEX file - 2 epochs, 2 C1 observations, 2 obs types\n"
              "Tarvo::ReadFiles():        reading RECEIVER CLOCK file - 2 epochs!\n"
              "Tarvo::ReadFiles():        reading GLONASS FREQUENCY CHANNEL file\n");
}

TEST(ReadFiles, MultipathFilesVerboseCounts) {
    const std::string fx = std::string(TARVO_FIXTURES) + "/aux/";
    Captured c = RunCaptured([&] {
        TarvexRun run;
        TarvexC& gc = run.gc;
        A::mp1file(gc) = fx + "mp_c1.compact2";
        A::mp2file(gc) = fx + "mp_p2.compact2";
        // No observation file is flagged: the multipath files are read without one.
        A::isMP1(gc) = A::isMP2(gc) = true;
        A::verbose(gc) = true;
        SetFiles(gc);
        ReadFiles(gc);
    });
    EXPECT_EQ(c.status, 0);
    // The C1/P1 file has 4 data epochs with 3 + 3 + 4 + 2 values, the P2 file 1 epoch with 1 value.
    EXPECT_EQ(c.err,
              "Tarvo::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!\n"
              "Tarvo::SetFiles():         MULTIPATH ON C1/P1 file!\n"
              "Tarvo::SetFiles():         MULTIPATH ON P2 file!\n"
              "Tarvo::ReadFiles(): READING INPUT DATA FILES!\n"
              "Tarvo::SetFiles():         reading MULTIPATH ON C1/P1 file - 4 epochs 12 observations\n"
              "Tarvo::SetFiles():         reading MULTIPATH ON P2 file - 1 epochs 1 observations\n");
}

TEST(SetFiles, MissingCodeTrackingListEndsTheRun) {
    TempDir dir;
    Captured c = RunCaptured([&] {
        TarvexRun run;
        // Only a path is made and nothing is written to it, so opening the list must fail.
        A::rctrackfile(run.gc) = dir.file("absent.lst");
        A::isRCodTrc(run.gc) = true;
        // SetFiles opens this list itself, so the run ends here with status 1, before ReadFiles
        // would have its turn.
        SetFiles(run.gc);
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)!"), std::string::npos);
}

}  // namespace
