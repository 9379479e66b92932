#include "GNSS/antexNew.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kSmall = std::string(TARVO_FIXTURES) + "/antex/small.atx";

mjd Epoch(unsigned short y, unsigned short m, unsigned short d, unsigned short h = 0, unsigned short mn = 0,
          long double s = 0.0L) {
    ymdhms e(y, m, d, h, mn, s);
    return ymdhms2mjd(e);
}

void ExpectNeu(const neu& v, double n, double e, double u) {
    EXPECT_NEAR(static_cast<double>(v.GetN()), n, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.GetE()), e, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.GetU()), u, 1e-12);
}

// The small fixture read once, with its reading warnings out of the way.
antex& Small() {
    static antex* atx = [] {
        antex* a = new antex;
        a->SetFile(kSmall);
        a->ReadFile();
        return a;
    }();
    return *atx;
}

TEST(Antex, HeaderAndBlockCounts) {
    antex& a = Small();
    EXPECT_FLOAT_EQ(a.GetVersion(), 1.4f);
    EXPECT_EQ(a.GetSatSystem(), 'M');
    EXPECT_EQ(a.GetPCVType(), 'A');
    EXPECT_EQ(a.GetNAntenna(), 6);
    EXPECT_EQ(a.GetNGPSSat(), 2);
    EXPECT_EQ(a.GetNGLNSat(), 1);
    EXPECT_EQ(a.GetNRec(), 3);  // two receivers and the Galileo block
}

TEST(Antex, BlockFields) {
    antex& a = Small();
    struct Row {
        long i;
        short sat;
        short type;
        const char* name;
        int nfreq;
        long nzen, nazi;
    };
    const Row rows[] = {
        {0, 5, 7, "BLOCK IIR-M         ", 2, 19, 0},  {1, 107, 10, "GLONASS-M           ", 2, 15, 0},
        {2, 0, 0, "TRM59800.00     NONE", 1, 19, 4},   {3, 0, 0, "LEIAR25.R3      LEIT", 2, 19, 0},
        {4, 211, 0, "GALILEO-2           ", 1, 0, 0},   {5, 5, 8, "BLOCK IIF           ", 1, 15, 0},
    };
    for (const Row& r : rows) {
        const AntennaPCV& b = a.GetAntenna(r.i);
        EXPECT_EQ(b.GetSatID(), r.sat) << r.i;
        EXPECT_EQ(b.GetPCVType(), r.type) << r.i;
        EXPECT_EQ(b.GetAntennaName(), r.name) << r.i;
        EXPECT_EQ(b.GetNFreq(), r.nfreq) << r.i;
        EXPECT_EQ(b.GetNZen(), r.nzen) << r.i;  // the Galileo frequency is not read, so no grid is built
        EXPECT_EQ(b.GetNAzi(), r.nazi) << r.i;
    }
    // Validity from the block, or the wide default when the block gives none.
    EXPECT_EQ(a.GetAntenna(0).GetValidFrom().GetMJDay(), 54914u);
    EXPECT_EQ(a.GetAntenna(0).GetValidTo().GetMJDay(), 56292u);
    EXPECT_NEAR(static_cast<double>(a.GetAntenna(0).GetValidTo().GetSecond()), 86399.0, 1e-9);
    EXPECT_EQ(a.GetAntenna(1).GetValidFrom().GetMJDay(), 44250u);
    EXPECT_EQ(a.GetAntenna(1).GetValidTo().GetMJDay(), 85000u);
}

TEST(Antex, ReadingWarnsOnAnUnreadFrequency) {
    Captured c = RunCaptured([] {
        antex a;
        a.SetFile(kSmall);
        a.ReadFile();
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "\n#### Tarvo: Warning -> READING ANTENNA PHASE CENTER VARIATIONS - UNEXPECTED FREQUENCY!! ####\n"
              "     Continuing Tarvo ... \n\n");
}

TEST(Antex, SatelliteSelectionByValidity) {
    antex& a = Small();
    short g05 = 5;
    mjd in = Epoch(2010, 6, 1);
    a.SetSatellite(g05, in);
    EXPECT_EQ(a.GetAtxIndex(), 0);
    EXPECT_TRUE(a.IsBlockIIR());
    neu off;
    a.GetAntennaOffset(off, 0);
    ExpectNeu(off, 0.010, -0.020, 1.500);
    a.GetAntennaOffset(off, 1);
    ExpectNeu(off, 0.011, -0.021, 1.600);

    mjd later = Epoch(2013, 6, 1);
    a.SetSatellite(g05, later);
    EXPECT_EQ(a.GetAtxIndex(), 5);
    EXPECT_FALSE(a.IsBlockIIR());

    // One second after the end of the first block and before the second one starts.
    Captured c = RunCaptured([&] {
        short prn = 5;
        mjd gap = Epoch(2012, 12, 31, 23, 59, 59.0L);
        gap += 1.0L;
        a.SetSatellite(prn, gap);
        neu o(9, 9, 9);
        a.GetAntennaOffset(o, 0);
        if (a.GetAtxIndex() != -1 || !(o == neu()) || a.IsBlockIIR()) std::exit(3);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "\n#### Tarvo: Warning -> SATELLITE: 5 NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION "
              "PARAMETERS TO ZERO! ####\n     Continuing Tarvo ... \n\n");

    short r07 = 107;
    a.SetSatellite(r07, in);
    EXPECT_EQ(a.GetAtxIndex(), 1);
    a.GetAntennaOffset(off, 3);
    ExpectNeu(off, 0.0, 0.0, 2.100);
}

TEST(Antex, ZenithVariation) {
    antex& a = Small();
    short g05 = 5;
    mjd in = Epoch(2010, 6, 1);
    a.SetSatellite(g05, in);
    struct Row {
        double zen, g1, g2;
    };
    // Node k holds k mm on G01 and 2k mm on G02; linear between nodes, end values beyond the grid.
    const Row rows[] = {{12.5, 0.0025, 0.0050}, {0.0, 0.0, 0.0},     {-3.0, 0.0, 0.0},
                        {90.0, 0.018, 0.036},   {95.0, 0.018, 0.036}, {47.0, 0.0094, 0.0188}};
    for (const Row& r : rows) {
        double zen = r.zen, azm = 123.0, g1 = -1, g2 = -1, r1 = -1, r2 = -1;
        a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
        EXPECT_NEAR(g1, r.g1, 1e-12) << r.zen;
        EXPECT_NEAR(g2, r.g2, 1e-12) << r.zen;
        EXPECT_EQ(r1, 0.0);  // a GPS block gives no GLONASS values
        EXPECT_EQ(r2, 0.0);
    }

    short r07 = 107;
    a.SetSatellite(r07, in);
    double zen = 5.0, azm = 0.0, g1 = -1, g2 = -1, r1 = -1, r2 = -1;
    a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
    EXPECT_EQ(g1, 0.0);
    EXPECT_EQ(g2, 0.0);
    EXPECT_NEAR(r1, 0.001, 1e-12);
    EXPECT_NEAR(r2, 0.002, 1e-12);
}

TEST(Antex, ReceiverAntennasFillTheMissingFrequencies) {
    antex& a = Small();
    // One frequency: every frequency takes G01; the azimuth rows were read past.
    a.SetAntenna("TRM59800.00     NONE");
    EXPECT_EQ(a.GetAtxIndex(), 2);
    for (short f = 0; f < 4; ++f) {
        neu off;
        a.GetAntennaOffset(off, f);
        ExpectNeu(off, 0.001, 0.002, 0.066);
    }
    double zen = 12.5, azm = 0.0, g1 = 0, g2 = 0, r1 = 0, r2 = 0;
    a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
    EXPECT_NEAR(g1, -0.0025, 1e-12);
    EXPECT_NEAR(g2, -0.0025, 1e-12);
    EXPECT_NEAR(r1, -0.0025, 1e-12);
    EXPECT_NEAR(r2, -0.0025, 1e-12);

    // Two frequencies: GLONASS L1 takes GPS L1, GLONASS L2 takes GPS L2. The name is found inside a
    // longer text only when it has 20 characters.
    a.SetAntenna("LEIAR25.R3      LEIT");
    EXPECT_EQ(a.GetAtxIndex(), 3);
    neu off;
    a.GetAntennaOffset(off, 2);
    ExpectNeu(off, 0.0015, -0.0005, 0.160);
    a.GetAntennaOffset(off, 3);
    ExpectNeu(off, 0.0005, 0.0010, 0.158);
    a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
    EXPECT_NEAR(r1, 0.0025, 1e-12);
    EXPECT_NEAR(r2, 0.0075, 1e-12);
}

TEST(Antex, SelectionMessages) {
    antex& a = Small();
    Captured nf = RunCaptured([&] {
        a.SetAntenna("NOSUCHANT       NONE");
        if (a.GetAtxIndex() != -1) std::exit(3);
    });
    EXPECT_EQ(nf.status, 0);
    EXPECT_EQ(nf.err,
              "\n#### Tarvo: Warning -> ANTENNA: NOSUCHANT       NONE NOT FOUND IN ANTEX FILE - SETING ALL "
              "CALIBRATION PARAMETERS TO ZERO! ####\n     Continuing Tarvo ... \n\n");

    Captured len = RunCaptured([&] { a.SetAntenna("TRM59800.00 NONE"); });
    EXPECT_EQ(len.status, 1);
    EXPECT_EQ(len.err,
              "\n**** Tarvo: Error -> ANTENNA NAME MUST HAVE 20 CHARACTERS! ****\n     Exiting Tarvo ... \n\n");

    Captured fr = RunCaptured([&] {
        a.SetAntenna("TRM59800.00     NONE");
        neu off(1, 1, 1);
        a.GetAntennaOffset(off, 4);
        if (!(off == neu())) std::exit(3);
    });
    EXPECT_EQ(fr.status, 0);
    EXPECT_EQ(fr.err,
              "\n#### Tarvo: Warning -> FREQUENCY TYPE NOT PROPER (GETTING ANTENNA OFFSET)! ####\n"
              "     Continuing Tarvo ... \n\n");

    Captured missing = RunCaptured([] {
        antex b;
        b.SetFile("/nonexistent/file.atx");
    });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "\n**** Tarvo: Error -> ANTEX FILE DOES NOT EXISTS! ****\n     Exiting Tarvo ... \n\n");
}

// A block line at column 60 onwards carries the label.
std::string Lab(const std::string& text, const std::string& label) {
    std::string s = text;
    s.resize(60, ' ');
    return s + label + "\n";
}

std::string Header() {
    return Lab("     1.4            G", "ANTEX VERSION / SYST") + Lab("A", "PCV TYPE / REFANT") +
           Lab("", "END OF HEADER");
}

std::string ReceiverBlock(const std::string& name, double up) {
    char neuLine[64];
    std::snprintf(neuLine, sizeof neuLine, "%10.2f%10.2f%10.2f", 0.0, 0.0, up);
    return Lab("", "START OF ANTENNA") + Lab(name, "TYPE / SERIAL NO") + Lab("     0.0", "DAZI") +
           Lab("     0.0  10.0   5.0", "ZEN1 / ZEN2 / DZEN") + Lab("     1", "# OF FREQUENCIES") +
           Lab("   G01", "START OF FREQUENCY") + Lab(neuLine, "NORTH / EAST / UP") +
           "   NOAZI    0.00    1.00    2.00\n" + Lab("   G01", "END OF FREQUENCY") + Lab("", "END OF ANTENNA");
}

TEST(Antex, FilesThatEndEarly) {
    TempDir dir;
    // More "TYPE / SERIAL NO" lines than blocks (one in a trailing line without its block), and a last
    // block cut short by the end of the file: reading ends, and only the complete blocks count.
    std::string text = Header() + ReceiverBlock("AAA             NONE", 10.0) +
                       Lab("BBB             NONE", "TYPE / SERIAL NO") +
                       ReceiverBlock("CCC             NONE", 30.0);
    const std::string path = dir.write("early.atx", text);
    Captured c = RunCaptured([&] {
        antex a;
        a.SetFile(path);
        a.ReadFile();
        if (a.GetNAntenna() != 2) std::exit(3);
        a.SetAntenna("CCC             NONE");
        neu off;
        a.GetAntennaOffset(off, 0);
        if (std::fabs(static_cast<double>(off.GetU()) - 0.030) > 1e-12) std::exit(4);
    });
    // The stray serial line is taken as the second block's serial line, so the reader finds two blocks
    // (AAA and CCC); the third counted block does not exist.
    EXPECT_EQ(c.status, 0) << c.out << c.err;

    std::string cut = Header() + ReceiverBlock("AAA             NONE", 10.0) + Lab("", "START OF ANTENNA") +
                      Lab("DDD             NONE", "TYPE / SERIAL NO") + Lab("     0.0", "DAZI");
    const std::string cutPath = dir.write("cut.atx", cut);
    antex b;
    b.SetFile(cutPath);
    b.ReadFile();
    EXPECT_EQ(b.GetNAntenna(), 1);
    EXPECT_EQ(b.GetAntenna(0).GetAntennaName(), "AAA             NONE");
}

TEST(Antex, BlockWarnings) {
    TempDir dir;
    std::string text = Header() + ReceiverBlock("BDS-2               C05", 10.0);
    // A block without a serial line has no sensor type (the block after it makes the count of serial
    // lines reach it).
    text += Lab("", "START OF ANTENNA") + Lab("     0.0", "DAZI") + Lab("", "END OF ANTENNA");
    text += ReceiverBlock("EEE             NONE", 5.0);
    const std::string path = dir.write("warn.atx", text);
    Captured c = RunCaptured([&] {
        antex a;
        a.SetFile(path);
        a.ReadFile();
        if (a.GetAntenna(0).GetSatID() != 0) std::exit(3);
    });
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err,
              "\n#### Tarvo: Warning -> UNEXPECTED SATELLITE TYPE IN ANTEX FILE: C!  ####\n"
              "     Continuing Tarvo ... \n\n"
              "\n#### Tarvo: Warning -> TYPE OF ANTENNA SENSOR NOT DEFINED [RECEIVER|GPS|GLONASS]! ####\n"
              "     Continuing Tarvo ... \n\n");
}

// A validity date that is no calendar date ends the run naming its line.
TEST(Antex, InvalidValidityDateNamesItsLine) {
    TempDir dir;
    const std::string before = Header() + Lab("", "START OF ANTENNA") +
                               Lab("BLOCK IIR-M         G05", "TYPE / SERIAL NO");
    const long line = static_cast<long>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::string path =
        dir.write("date.atx", before + Lab("  2009    13    24     0     0    0.0000000", "VALID FROM") +
                                  Lab("", "END OF ANTENNA"));
    Captured c = RunCaptured([&] {
        antex a;
        a.SetFile(path);
        a.ReadFile();
    });
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "\n**** ymdhms: Error -> MONTH not valid IN LINE " + std::to_string(line) + " OF FILE " + path +
                         "! ****\n     Exiting class ymdhms ... \n");
}

TEST(Antex, RealCalibrationFile) {
    const std::string path = SharedData("antex/igs05.atx");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    antex a;
    a.SetFile(path);
    a.ReadFile();
    EXPECT_EQ(a.GetNAntenna(), 323);

    // G05 from 2009-08-17 on: BLOCK IIR-M, up 700 mm, nadir values 10.70 and 10.10 mm at 0 and 1 degree.
    short g05 = 5;
    mjd t = Epoch(2010, 1, 1);
    a.SetSatellite(g05, t);
    ASSERT_NE(a.GetAtxIndex(), -1);
    EXPECT_TRUE(a.IsBlockIIR());
    neu off;
    a.GetAntennaOffset(off, 0);
    ExpectNeu(off, 0.0, 0.0, 0.700);
    double zen = 0.5, azm = 0.0, g1 = 0, g2 = 0, r1 = 0, r2 = 0;
    a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
    EXPECT_NEAR(g1, 0.0104, 1e-12);

    // A receiver antenna with azimuth rows every 5 degrees, and the block after it still in step.
    a.SetAntenna("TRM59800.00     NONE");
    ASSERT_NE(a.GetAtxIndex(), -1);
    EXPECT_EQ(a.GetAntenna(a.GetAtxIndex()).GetNAzi(), 73);
    a.GetAntennaOffset(off, 0);
    ExpectNeu(off, 0.00037, 0.00086, 0.09002);
    zen = 7.5;
    a.GetAntennaPCV(zen, azm, g1, g2, r1, r2);
    EXPECT_NEAR(g1, -0.00061, 1e-12);
}

}  // namespace
