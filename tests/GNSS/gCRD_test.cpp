/*
 * Checks gCRD in both directions: looking up stations in a fixed-column coordinate list, and
 * writing such a list so that it can be read again. The reading tests share one fixture list,
 * while tests that delete or craft a file work in a temporary directory. A lookup leaves its
 * outcome in the gCRD object, so IsSite is read after the GetCRD call it refers to. Cases that end
 * the process run inside RunCaptured, which hands back the exit status and the printed text for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/gCRD.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

const std::string kList = std::string(TARVO_FIXTURES) + "/aux/coordinates.crd";

// EXPECT_NEAR compares doubles, so long double values are narrowed here. Checks that must be exact
// use EXPECT_EQ on the unconverted value.
double D(long double v) { return static_cast<double>(v); }

TEST(gCRD, PositionQuery) {
    // Rows with found = false expect the zero position, which is why their x, y and z are 0.
    struct Case {
        const char* name;
        const char* number;
        unsigned long day;  // epoch of the query
        long double sec;
        bool found;
        long double x, y, z;
    };
    // MJD 56293 = 2013-01-01, 55379 = 2010-07-02, 55197 = 2010-01-01 (half a year before 2010-07-02 12:00).
    const Case cases[] = {
        // The name is a leading part of the first line's "GRAZ00AUT"; 8 years at (0.01, -0.02, 0.005) m/yr.
        {"GRAZ", "11001M002", 56293, 0, true, 4194423.5830L + 0.08L, 1162702.5080L - 0.16L, 4647245.2010L + 0.04L},
        // Another number: the first line does not match, the blank-numbered line does.
        {"GRAZ", "99999X999", 56293, 0, true, 4194424.0L, 1162703.0L, 4647246.0L},
        {"GRAZ00AUT", "", 56293, 0, false, 0, 0, 0},  // a numbered line needs that number
        {"WTZR", "14201M010", 55379, 43200, true, 4075580.0L, 931853.0L, 4801568.0L},
        {"WTZR", "14201M010", 55197, 0, true, 4075580.0L - 0.005L, 931853.0L - 0.01L, 4801568.0L - 0.015L},
        {"WTZR", "OTHER", 56293, 0, true, 4075581.0L, 931854.0L, 4801569.0L},
        {"VELO", "", 56293, 0, true, 10, 20, 30},     // 160 characters: the velocities are not read
        {"PADO", "12750M001", 56293, 0, true, 4389531.0L, 924198.0L, 4519236.0L},
        {"SHORT", "", 56293, 0, false, 0, 0, 0},      // too short to hold the position
        {"AFTER", "", 56293, 0, false, 0, 0, 0},      // listed after the empty line that ends the list
        {"", "", 56293, 0, false, 0, 0, 0},           // an empty name matches nothing
        {"ZIMM", "", 56293, 0, false, 0, 0, 0},
    };
    // One object serves all rows, so a miss that follows a hit also proves that IsSite is cleared
    // by a query that reads the list without a match.
    gCRD crd;
    crd.SetFile(kList);
    for (const Case& c : cases) {
        mjd t(c.day, c.sec);
        const xyz p = crd.GetCRD(c.name, c.number, t);
        EXPECT_EQ(crd.IsSite(), c.found) << c.name << " " << c.number;
        // The elapsed time must follow the calendar year: 2922 days from 2005 to 2013 count as
        // exactly 8 years, and 182.5 days within 2010 as exactly 0.5. No single year length gives
        // both, and 365.25 days would miss the half-year row by about 3e-6 m, far over the 1e-9
        // tolerance.
        EXPECT_NEAR(D(p.GetX()), D(c.x), 1e-9) << c.name << " " << c.number;
        EXPECT_NEAR(D(p.GetY()), D(c.y), 1e-9) << c.name << " " << c.number;
        EXPECT_NEAR(D(p.GetZ()), D(c.z), 1e-9) << c.name << " " << c.number;
    }
}

TEST(gCRD, VelocityAndNameOnlyForms) {
    gCRD crd;
    crd.SetFile(kList);
    mjd t(56293, 0);
    xyz vel;
    crd.GetCRD("GRAZ", "11001M002", t, vel);
    EXPECT_NEAR(D(vel.GetX()), 0.01, 1e-15);
    EXPECT_NEAR(D(vel.GetY()), -0.02, 1e-15);
    EXPECT_NEAR(D(vel.GetZ()), 0.005, 1e-15);
    // The stored X comes back as it stands, without the 0.08 m that the dated query adds for 2013.
    const xyz p = crd.GetCRD("GRAZ");  // no number test, no velocity
    EXPECT_NEAR(D(p.GetX()), 4194423.583, 1e-9);
    EXPECT_TRUE(crd.IsSite());
}

TEST(gCRD, FileGoneAtQueryKeepsTheLastAnswer) {
    TempDir dir;
    // A copy is used because the test deletes the file.
    const std::string f = dir.write("c.crd", ReadWholeFile(kList));
    gCRD crd;
    crd.SetFile(f);
    mjd t(56293, 0);
    crd.GetCRD("PADO", "12750M001", t);
    ASSERT_TRUE(crd.IsSite());
    // The removal has to come after SetFile, which ends the process when the file is absent. The
    // second query then shows that each lookup opens the file anew.
    std::remove(f.c_str());
    const xyz p = crd.GetCRD("PADO", "12750M001", t);
    // A query that cannot open its file returns the zero position and leaves IsSite as the
    // previous query set it, so a true value here does not vouch for the position.
    EXPECT_TRUE(crd.IsSite());
    EXPECT_EQ(p.GetX(), 0.0L);
}

TEST(gCRD, Errors) {
    Captured missing = RunCaptured([] {
        gCRD crd;
        crd.SetFile("/nonexistent/c.crd");
    });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "\n**** Tarvo: Error -> COORDINATE FILE DOES NOT EXIST! ****\n     Exiting Tarvo ... \n\n");

    // Without SetFile the call exits before the section label can matter.
    Captured unset = RunCaptured([] {
        gCRD crd;
        matrix<std::string> names;
        crd.ReadFixedStat(names, "FIXED");
    });
    EXPECT_EQ(unset.status, 1);
    EXPECT_EQ(unset.err, "\n**** Tarvo: Error -> COORDINATE FILE IS NOT SET! ****\n     Exiting Tarvo ... \n\n");
}

TEST(gCRD, WholeListAndSections) {
    gCRD crd;
    crd.SetFile(kList);
    matrix<std::string> names;
    matrix<xyz> pos, vel;
    matrix<mjd> ep;
    // The four matrices run in parallel by station index. ASSERT stops the test on a wrong count,
    // since the indexing below relies on it.
    ASSERT_EQ(crd.ReadCRDs(names, pos, vel, ep), 7);
    EXPECT_EQ(names(0), "GRAZ00AUT");
    EXPECT_EQ(names(6), "PADO");
    EXPECT_NEAR(D(vel(2).GetZ()), 0.03, 1e-15);
    EXPECT_EQ(ep(2).GetMJDay(), 55379u);  // 2010-07-02 12:00:00
    EXPECT_EQ(ep(2).GetSecond(), 43200.0L);
    EXPECT_EQ(ep(1).GetMJDay(), 53371u);  // default reference epoch 2005-01-01

    matrix<std::string> an;
    matrix<xyz> av;
    ASSERT_EQ(crd.ReadABSConst(an, av, "ABSOLUTE CONSTRAINTS"), 2);
    EXPECT_EQ(an(1), "WTZR");
    EXPECT_NEAR(D(av(0).GetX()), 0.001, 1e-15);
    EXPECT_EQ(av(0).GetY(), 1e-5L);  // a zero constraint becomes 1e-5
    EXPECT_NEAR(D(av(1).GetZ()), 0.006, 1e-15);

    matrix<std::string> rn;
    matrix<xyz> rv;
    ASSERT_EQ(crd.ReadRELConst(rn, rv, "RELATIVE CONSTRAINTS"), 1);
    // A relative constraint joins two stations, so the names take two columns while the values
    // keep one entry per pair.
    EXPECT_EQ(rn(0, 0), "GRAZ");
    EXPECT_EQ(rn(0, 1), "WTZR");
    EXPECT_NEAR(D(rv(0).GetZ()), 0.03, 1e-15);

    matrix<std::string> fn;
    ASSERT_EQ(crd.ReadFixedStat(fn, "FIXED STATIONS"), 2);
    EXPECT_EQ(fn(0), "PADO");
    EXPECT_EQ(fn(1), "GRAZ");

    matrix<std::string> none;
    // An unknown label is no error: the count is 0 and the matrix stays empty.
    EXPECT_EQ(crd.ReadFixedStat(none, "NO SUCH LABEL"), 0);
    EXPECT_EQ(none.NRow(), 0);
}

TEST(gCRD, WriterLinesReadBack) {
    TempDir dir;
    const std::string f = dir.file("out.crd");
    gCRD w;
    ASSERT_TRUE(w.OpenOutputFile(f));
    xyz p1(4194423.583, 1162702.508, 4647245.201), v1(0.01, -0.02, 0.005);
    xyz p2(-1.25, 2, 3), v2;
    // The second epoch is 12:00:05.4, and the line written for it shows whole seconds, 12:00:05.
    mjd t1(53371, 0), t2(55379, 43205.4L);
    EXPECT_TRUE(w.PrintGPoint("GRAZ", "11001M002", p1, v1, t1));
    EXPECT_TRUE(w.PrintGPoint("WTZR", "", p2, v2, t2));
    // The file is closed before it is read so that buffered lines have reached the disk.
    w.CloseOutputFile();
    const std::string text = ReadWholeFile(f);
    const std::string h1 =
        "# ID MARKER_NAME          MARKER_NUMBER                                                      X [m]        Y [m]"
        "          Z [m]       VX[m/yr]  VY[m/yr]  VZ[m/yr]  YYYY-MM-DD HH:MM:SS\n";
    const std::string h2 =
        "#*** ******************** ************************************************************ *********.**** "
        "*********.**** *********.**** ****.**** ****.**** ****.****  ****-**-** **:**:**\n";
    // The marker number fills 60 columns: 9 characters and 51 blanks here, 60 blanks for the
    // station without a number.
    const std::string l1 = "   1 GRAZ                 11001M002" + std::string(51, ' ') +
                           "   4194423.5830   1162702.5080   4647245.2010    0.0100   -0.0200    0.0050  2005-01-01 00:00:00\n";
    const std::string l2 = "   2 WTZR                 " + std::string(60, ' ') +
                           "        -1.2500         2.0000         3.0000    0.0000    0.0000    0.0000  2010-07-02 12:00:05\n";
    EXPECT_EQ(text, h1 + h2 + l1 + l2);

    gCRD r;
    r.SetFile(f);
    mjd t(56293, 0);
    const xyz p = r.GetCRD("GRAZ", "11001M002", t);
    EXPECT_TRUE(r.IsSite());
    EXPECT_NEAR(D(p.GetX()), 4194423.583 + 0.08, 1e-9);
}

// A reference year beyond what the calendar field holds is refused, not wrapped (67536 would be 2000).
TEST(gCRD, ReferenceYearBeyondItsFieldIsRefused) {
    std::string line = "   1 WRAP";
    // The coordinates start at column 86, counted from 0: 4 for the ID, a blank, 20 for the name,
    // a blank and 60 for the number.
    line.resize(86, ' ');
    line += "   4194423.5830   1162702.5080   4647245.2010    0.0100   -0.0200    0.0050  67536-01-01 00:00:00";
    TempDir dir;
    const std::string f = dir.write("w.crd", "# STATIONS\n" + line + "\n");
    Captured r = RunCaptured([&] {
        gCRD crd;
        crd.SetFile(f);
        mjd t(56293, 0);
        crd.GetCRD("WRAP", "", t);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n**** ymdhms: Error -> YEAR not valid IN LINE 2 OF FILE " + f +
                         "! ****\n     Exiting class ymdhms ... \n");
}

}  // namespace
