// GPS broadcast orbit and clock: record choice, the Keplerian orbit, the light-time form, the frames,
// and positions against the IGS final orbit of the same day.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/GPSbEph.h"
#include "GNSS/TimeConverse.h"
#include "NavText.h"
#include "PROGINC/cfilef.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

using navtext::Header;
using navtext::Record;
using navtext::Typical;
using navtext::Values;

using navtext::Read;

// 2015-03-15 (MJD 57096) at the given seconds of the day, GPS time.
mjd Day(long double seconds) {
    mjd t(57096, 0.0L);
    t += seconds;
    return t;
}

// A circular orbit (e = 0, no harmonic terms) whose clock is af0 alone: the clock term names the record.
Values Circular(long double af0) {
    Values v{};
    v[0] = af0;
    v[6] = 0.5L;          // M0
    v[10] = 5153.6L;      // sqrt(A)
    v[11] = 0.0L;         // Toe
    v[13] = 1.0L;         // OMEGA0
    v[15] = 0.95L;        // i0
    v[17] = 0.25L;        // omega
    v[25] = -1.5e-8L;     // TGD
    return v;
}

TEST(GPSbEph, RecordChoice) {
    TempDir dir;
    // PRN 5 at 02:00 and 04:00 (7200 s apart), another PRN between them in the file.
    const std::string path = dir.write(
        "choice.15n", Header() + Record(5, 15, 3, 15, 2, 0, 0.0, Circular(1e-4L)) +
                          Record(9, 15, 3, 15, 3, 0, 0.0, Circular(9e-4L)) +
                          Record(5, 15, 3, 15, 4, 0, 0.0, Circular(2e-4L)));
    GPSbEph nav = Read(path);
    struct Case {
        const char* what;
        long double at;  // seconds of the day
        long double af0;
    };
    const Case cases[] = {
        {"before the first record", 3600, 1e-4L},
        {"at the first record", 7200, 1e-4L},
        {"2000 s after the first", 9200, 1e-4L},
        {"exactly in the middle", 10800, 1e-4L},
        {"4000 s after the first", 11200, 2e-4L},
        {"at the second record", 14400, 2e-4L},
        {"after the last record", 20000, 2e-4L},
    };
    for (const Case& c : cases) {
        const mjd t = Day(c.at);
        xyzt p;
        long double tgd = 0;
        nav.CalcSatPosition(5, t, t, p, &tgd, 0, 0);
        EXPECT_EQ(p.GetT(), c.af0) << c.what;
        EXPECT_EQ(tgd, -1.5e-8L) << c.what;
    }
}

TEST(GPSbEph, CircularOrbit) {
    TempDir dir;
    GPSbEph nav = Read(dir.write("c.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, Circular(1e-4L))));
    const mjd t = Day(0);
    xyzt p;
    long double tgd = 0;
    nav.CalcSatPosition(5, t, t, p, &tgd, 0, 0);
    const long double A = 5153.6L * 5153.6L;
    // E = M = M0, nu = M0, u = omega + M0; radius A; no relativistic term.
    EXPECT_NEAR(static_cast<double>(p.GetLength()), static_cast<double>(A), 1e-6);
    EXPECT_NEAR(static_cast<double>(p.GetZ()), static_cast<double>(A * std::sin(0.75L) * std::sin(0.95L)), 1e-6);
    EXPECT_EQ(p.GetT(), 1e-4L);
    EXPECT_EQ(nav.GetRelativity(), 0.0L);
    // Half a revolution later (n0 = sqrt(GM/A^3)) the satellite is on the other side of the orbit's
    // centre; the node has moved by the Earth's rotation meanwhile, so compare lengths and Z only.
    const long double half = 3.14159265358979323846L / (std::sqrt(3.986005e14L / A) / A);
    const mjd t2 = Day(half);
    xyzt q;
    nav.CalcSatPosition(5, t2, t2, q, &tgd, 0, 0);
    EXPECT_NEAR(static_cast<double>(q.GetLength()), static_cast<double>(A), 1e-6);
    EXPECT_NEAR(static_cast<double>(q.GetZ()), static_cast<double>(-p.GetZ()), 1e-5);
}

TEST(GPSbEph, MissingSatelliteEndsTheRun) {
    TempDir dir;
    const std::string path = dir.write("m.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, Typical()));
    const Captured r = RunCaptured([&] {
        GPSbEph nav = Read(path);
        const mjd t = Day(0);
        xyzt p;
        long double tgd = 0;
        nav.CalcSatPosition(7, t, t, xyz(0, 0, 0), p, &tgd, 0, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "\n**** GPSbEph: Error -> SAT: G07 IS NOT LISTED IN GPS NAVIGATION FILE!!! ****\n"
              "     Exiting GPSbEph ... \n");
}

TEST(GPSbEph, KeplerWithoutConvergenceEndsTheRun) {
    TempDir dir;
    Values v = Circular(0);
    v[8] = 0.999999L;  // e: the fixed-point iteration creeps towards its root
    v[6] = 1e-3L;
    const std::string path = dir.write("k.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, v));
    const Captured r = RunCaptured([&] {
        GPSbEph nav = Read(path);
        const mjd t = Day(0);
        xyzt p;
        long double tgd = 0;
        nav.CalcSatPosition(5, t, t, p, &tgd, 0, 0);
    });
    EXPECT_EQ(r.status, 1);
    // The satellite and the record: its epoch and the line it starts on.
    EXPECT_EQ(r.out, "\n**** GPSbEph: Error -> TO MANY ITERATIONS (E) SAT: G05, RECORD [2015-03-15 00:00:00.0]" +
                         InLineOfFile(4, path) + "! ****\n     Exiting GPSbEph ... \n");
}

// Over weeks and years a PRN may be another satellite in another orbit: an epoch more than 7 days from
// the chosen record has no position (-1 from the light-time form, false and a zero position from the
// single-epoch form), with one warning per PRN; up to 7 days the orbit is extrapolated with the warning
// of an epoch far from the record.
TEST(GPSbEph, NoPositionBeyondSevenDaysFromTheRecord) {
    TempDir dir;
    const std::string path = dir.write(
        "r.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, Typical()) + Record(7, 15, 3, 15, 0, 0, 0.0, Typical()));
    const long double week = 7 * 86400.0L;
    auto warning = [](const char* sat, bool none) {
        return "\n#### Tarvo: Warning -> SAT: " + std::string(sat) +
               " -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF GPS NAVIGATION ORBIT ORBIT FILE!" +
               (none ? " NO SATELLITE POSITION!" : "") + " ####\n     Continuing Tarvo ... \n\n";
    };
    const struct {
        const char* what;
        std::vector<long double> at;  // seconds from the records, asked for G05, G07, G05 each
        bool position;
        std::string err;
    } cases[] = {
        {"7 days after the record, to the second", {week}, true, warning("G05", false) + warning("G07", false)},
        {"7 days before it", {-week}, true, warning("G05", false) + warning("G07", false)},
        {"1 s beyond 7 days, and later", {week + 1, 2 * week, 52 * week, 1024 * week}, false,
         warning("G05", true) + warning("G07", true)},
        {"1 s beyond 7 days before it", {-week - 1}, false, warning("G05", true) + warning("G07", true)},
    };
    for (const auto& c : cases) {
        const Captured r = RunCaptured([&] {
            GPSbEph nav = Read(path);
            for (long double sec : c.at)
                for (unsigned short prn : {5, 7, 5}) {
                    // The light-time form is asked half a second off the boundary, on the side of the case:
                    // its transmission epoch lies 0.075 s before the reception.
                    const mjd t = Day(sec + (sec > 0 ? 0.5L : -0.5L) * (c.position ? -1 : 1));
                    xyzt p(1, 1, 1, 1);
                    long double tgd = 0;
                    const long double range = nav.CalcSatPosition(prn, t, t, xyz(6378137, 0, 0), p, &tgd, 0, 0);
                    xyzt q(1, 1, 1, 1);
                    const bool one = nav.CalcSatPosition(prn, Day(sec), Day(sec), q, &tgd, 0, 0);
                    if (one != c.position || (range > 0) != c.position) std::exit(3);
                    if (!c.position && (range != -1.0L || q.GetX() != 0 || q.GetY() != 0 || q.GetZ() != 0))
                        std::exit(4);
                }
        });
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
    }
}

TEST(GPSbEph, WarningsFarFromTheRecord) {
    TempDir dir;
    const std::string path = dir.write(
        "w.15n", Header() + Record(5, 15, 3, 15, 0, 0, 0.0, Typical()) + Record(7, 15, 3, 15, 0, 0, 0.0, Typical()));
    auto far = [](const char* sat) {
        return "\n#### Tarvo: Warning -> SAT: " + std::string(sat) +
               " -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF GPS NAVIGATION ORBIT ORBIT FILE! ####\n"
               "     Continuing Tarvo ... \n\n";
    };
    // 8000 s and more from the record: the orbit is extrapolated, and each PRN draws one warning however
    // many passes and records ask for it.
    const Captured lt = RunCaptured([&] {
        GPSbEph nav = Read(path);
        for (long double sec : {7999.0L, 9000.0L, 9030.0L, -86400.0L}) {
            for (unsigned short prn : {5, 7, 5}) {
                const mjd t = Day(sec);
                xyzt p;
                long double tgd = 0;
                if (!(nav.CalcSatPosition(prn, t, t, xyz(6378137, 0, 0), p, &tgd, 0, 0) > 0)) std::exit(3);
            }
            if (sec == 7999.0L) std::cerr << "near|";
        }
    });
    EXPECT_EQ(lt.status, 0);
    EXPECT_EQ(lt.out, "");
    EXPECT_EQ(lt.err, "near|" + far("G05") + far("G07"));
    // With the flag set, beyond two hours the single-epoch form warns once more, on standard output.
    const Captured one = RunCaptured([&] {
        GPSbEph nav = Read(path);
        const mjd t = Day(2 * 3600 + 600.5L);
        xyzt p;
        long double tgd = 0;
        nav.CalcSatPosition(5, t, t, p, &tgd, 1, 0);
    });
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(one.out,
              "\n#### GPSbEph: Warning -> SAT: G05 [2015-03-15 02:10:00.5] -> DT =  2.17 h PARAMETER TO BIG [>2h] ####\n"
              "     Continuing GPSbEph ... \n");
}

// Reference values of PRN 26, record of 2015-03-15 12:00 of brdc0740.15n, from a separate double-precision
// implementation of the published GPS user algorithm (tk from Toe, which equals Toc here), written in Python
// for this test. Receiver: the approximate position of CN00 from its observation header.
TEST(GPSbEph, IndependentReferenceValues) {
    const std::string path = SharedData("cn00-2015-074/brdc0740.15n");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    GPSbEph nav = Read(path);
    const mjd t = Day(12 * 3600 + 1800);  // reception 12:30:00
    const xyz rec(2874042.8280L, -5356829.5000L, 1923453.4320L);
    xyzt p;
    long double tgd = 0;
    const long double range = nav.CalcSatPosition(26, t, t, rec, p, &tgd, 0, 0);
    EXPECT_NEAR(static_cast<double>(p.GetX()), 18928529.3884, 2e-3);
    EXPECT_NEAR(static_cast<double>(p.GetY()), -17634294.4171, 2e-3);
    EXPECT_NEAR(static_cast<double>(p.GetZ()), 3502300.0419, 2e-3);
    EXPECT_NEAR(static_cast<double>(range), 20272516.8632, 2e-3);
    EXPECT_NEAR(static_cast<double>(p.GetT()), -9.816038583042516e-07, 1e-15);
    EXPECT_EQ(tgd, -4.190951585770L * std::pow(10.0L, -9.0L));  // column 25 as read
    // The receiver turned east by the Earth's rotation during the ~0.068 s travel time.
    EXPECT_NEAR(static_cast<double>(nav.GetRotatedReceiver().GetX()), 2874069.2428, 2e-3);
    EXPECT_NEAR(static_cast<double>(nav.GetRotatedReceiver().GetY()), -5356815.3279, 2e-3);
    EXPECT_EQ(nav.GetRotatedReceiver().GetZ(), rec.GetZ());
    EXPECT_EQ(nav.GetTransmissionEpoch() - t, 0.0L);

    // Single epoch, PRN 1 at 12:00:00 and 12:30:00 (same implementation).
    struct Case {
        long double at;
        double x, y, z, dt;
    };
    const Case cases[] = {
        {43200, -9228499.8623, 20317549.6584, -14316775.6723, -7.931916313456028e-06},
        {45000, -11543889.2327, 21848771.2795, -9545010.9481, -7.932438410543769e-06},
    };
    for (const Case& c : cases) {
        const mjd e = Day(c.at);
        nav.CalcSatPosition(1, e, e, p, &tgd, 0, 0);
        EXPECT_NEAR(static_cast<double>(p.GetX()), c.x, 2e-3);
        EXPECT_NEAR(static_cast<double>(p.GetY()), c.y, 2e-3);
        EXPECT_NEAR(static_cast<double>(p.GetZ()), c.z, 2e-3);
        EXPECT_NEAR(static_cast<double>(p.GetT()), c.dt, 1e-15);
    }
}

TEST(GPSbEph, LightTimeForms) {
    const std::string path = SharedData("cn00-2015-074/brdc0740.15n");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    GPSbEph nav = Read(path);
    const mjd t = Day(12 * 3600 + 1800);
    xyzt p, q;
    long double tgd = 0;
    // A receiver at the Earth's centre: the turn changes nothing and the range is the orbit radius.
    const long double r0 = nav.CalcSatPosition(26, t, t, xyz(0, 0, 0), p, &tgd, 0, 0);
    EXPECT_EQ(r0, p.GetLength());
    // The travel time from a code equal to the geometric range gives the same satellite and range.
    const xyz rec(2874042.8280L, -5356829.5000L, 1923453.4320L);
    const long double r1 = nav.CalcSatPosition(26, t, t, rec, p, &tgd, 0, 0);
    const xyz turned = nav.GetRotatedReceiver();
    gnssobs code;
    code = r1;
    const long double r2 = nav.CalcSatPosition(26, t, t, rec, q, code, &tgd, 0, 0);
    EXPECT_NEAR(static_cast<double>(r2), static_cast<double>(r1), 1e-6);
    EXPECT_NEAR(static_cast<double>((q - p).GetLength()), 0.0, 1e-6);
    EXPECT_EQ(nav.GetRotatedReceiver().GetX(), turned.GetX());  // that form leaves the state alone
}

// SP3 positions of GPS satellites ("P" lines, letter G or blank) at each epoch, km to m.
struct Sp3Point {
    mjd t;
    int prn;
    xyz pos;
};

std::vector<Sp3Point> ReadSp3Gps(const std::string& path) {
    std::vector<Sp3Point> out;
    std::ifstream in(path);
    std::string line;
    mjd t;
    while (std::getline(in, line)) {
        if (line.rfind("*  ", 0) == 0) {
            std::istringstream s(line.substr(1));
            ymdhms e;
            s >> e;
            t = ymdhms2mjd(e);
        } else if (line.size() > 46 && line[0] == 'P' && (line[1] == 'G' || line[1] == ' ')) {
            const long double x = std::stold(line.substr(4, 14)) * 1000;
            const long double y = std::stold(line.substr(18, 14)) * 1000;
            const long double z = std::stold(line.substr(32, 14)) * 1000;
            if (std::fabs(x) + std::fabs(y) + std::fabs(z) > 1) out.push_back({t, std::stoi(line.substr(2, 2)), xyz(x, y, z)});
        }
    }
    return out;
}

// The broadcast orbit (antenna phase centre) against the final orbit (centre of mass) over a day:
// about 1.5 m rms; the phase-centre offset alone is of the order of a metre.
TEST(GPSbEph, AgreesWithPreciseOrbitsOverADay) {
    struct Case {
        const char* nav;
        const char* sp3;
        std::size_t points;
    };
    const Case cases[] = {
        {"cn00-2015-074/brdc0740.15n", "cn00-2015-074/igs18360.sp3", 96 * 32},
        {"delf-2021-001/brdc0010.21n", "delf-2021-001/igs21385.sp3", 96 * 32},
        {"arl1-2015-200/glob200a.15n", "arl1-2015-200/test_input_sp3_nav_2015_200.sp3", 288 * 31},
    };
    for (const Case& c : cases) {
        const std::string navPath = SharedData(c.nav);
        const std::string sp3Path = SharedData(c.sp3);
        if (navPath.empty() || sp3Path.empty()) GTEST_SKIP() << "shared data set absent";
        GPSbEph nav = Read(navPath);
        const std::vector<Sp3Point> points = ReadSp3Gps(sp3Path);
        EXPECT_EQ(points.size(), c.points) << c.sp3;
        long double sum = 0;
        long double worst = 0;
        for (const Sp3Point& sp : points) {
            xyzt p;
            long double tgd = 0;
            nav.CalcSatPosition(static_cast<unsigned short>(sp.prn), sp.t, sp.t, p, &tgd, 0, 0);
            const long double d = (sp.pos - p).GetLength();
            sum += d * d;
            worst = std::max(worst, d);
        }
        const double rms = static_cast<double>(std::sqrt(sum / static_cast<long double>(points.size())));
        EXPECT_LT(rms, 2.5) << c.nav;
        EXPECT_GT(rms, 0.5) << c.nav;  // the two are different products, never identical
        EXPECT_LT(static_cast<double>(worst), 8.0) << c.nav;
    }
}

// Positions from the file's first epoch, G01 of the IGS final orbit igs18360.sp3 (2015-03-15 00:00,
// km): the broadcast orbit agrees to a few metres.
TEST(GPSbEph, PublishedFinalOrbitValue) {
    const std::string path = SharedData("cn00-2015-074/brdc0740.15n");
    if (path.empty()) GTEST_SKIP() << "shared data set absent";
    GPSbEph nav = Read(path);
    const mjd t = Day(0);
    xyzt p;
    long double tgd = 0;
    nav.CalcSatPosition(1, t, t, p, &tgd, 0, 0);
    const xyz igs(9035800.695L, -20197647.157L, -14609556.382L);
    EXPECT_LT(static_cast<double>((igs - p).GetLength()), 4.0);
    // The IGS clock of G01 then is -7.961571 us (IGS time); the broadcast clock agrees to some 10 ns.
    EXPECT_NEAR(static_cast<double>(p.GetT()), -7.961571e-6, 3e-8);
}

}  // namespace
