#include "GNSS/GNSSpEph.h"

#include <cmath>
#include <iomanip>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/GNSSc.h"
#include "GNSS/LightTime.h"
#include "GNSS/OrbitReach.h"
#include "GNSS/SatSystem.h"
#include "GNSS/SolidTide.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/neu.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// The line from column `pos` on ("" beyond its end): numbers are read up to the first character that
// does not belong to them.
std::string From(const std::string& line, std::size_t pos) {
    return pos < line.size() ? line.substr(pos) : std::string();
}

// Margin (s) by which an epoch may lie outside the epochs of the file and still be interpolated.
constexpr long double Reach = 900.0L;
// Largest values the header fields may hold: the satellites of its five list lines, the epochs of
// its seven-digit field, the days of its five-digit Modified Julian Day; an epoch spacing of one day.
constexpr long MaxSatellites = 85;
constexpr long MaxEpochs = 9999999;
constexpr long MaxMjd = 99999;
constexpr long double MaxInterval = 86400.0L;
constexpr long MaxAccuracyExponent = 999;

// Largest coordinate (km) of a position record: four times the radius of the GNSS orbits, the bound of
// the GLONASS broadcast positions.
constexpr long double MaxCoordinate = 1e5L;

// An error of the file at line `line`: "SP3 FILE: <text> IN LINE n OF FILE f!".
[[noreturn]] void Sp3Error(const std::string& file, long line, const std::string& text) {
    ProgramError("Tarvo", "SP3 FILE: " + text + InLineOfFile(line, file) + "!");
}

// A value out of its field's range at line `line` of the file.
[[noreturn]] void RangeError(const std::string& file, long line, const std::string& what) {
    Sp3Error(file, line, what + " OUT OF RANGE");
}

// Satellite number of a three-character SP3 field: letter, tens digit (blank allowed), units digit.
// Any other digit field is out of range.
short SatNumber(const std::string& field, const std::string& file, long line) {
    const std::string f = Column(field, 0, 3);
    if (!IsDigit(f[2]) || !(f[1] == ' ' || IsDigit(f[1]))) RangeError(file, line, "SATELLITE NUMBER");
    short n = static_cast<short>(f[2] - '0');
    if (f[1] != ' ') n = static_cast<short>(n + 10 * (f[1] - '0'));
    if (f[0] == 'R') n = static_cast<short>(n + 100);
    if (f[0] == 'E') n = static_cast<short>(n + 200);
    return n;
}

bool StartsWith(const std::string& line, const char* text) { return line.rfind(text, 0) == 0; }

// Velocity and correlation records, which follow the position record of their satellite.
bool ReadPast(const std::string& line) {
    return StartsWith(line, "V") || StartsWith(line, "EP") || StartsWith(line, "EV");
}

// Raised while the line is the reader's last, which names it.
[[noreturn]] void FormatError() { ProgramError("Tarvo", "SP3 FILE FORMAT NOT SUPPORTED!"); }

// Epoch of a block's '*' line ("*  yyyy mm dd hh mm ss.ssssssss"); a line that does not hold one is a
// format error.
mjd BlockEpoch(const std::string& l) {
    std::istringstream in(l.substr(1));
    long y = 0, mo = 0, d = 0, h = 0, mi = 0;
    long double sec = -1.0L;
    if (!(in >> y >> mo >> d >> h >> mi >> sec) || y < 1901 || y > 2099 || mo < 1 || mo > 12 || d < 1 ||
        d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || !(sec >= 0.0L && sec < 61.0L))
        FormatError();
    return ymdhms2mjd(ymdhms(static_cast<unsigned short>(y), static_cast<unsigned short>(mo),
                             static_cast<unsigned short>(d), static_cast<unsigned short>(h),
                             static_cast<unsigned short>(mi), sec));
}

}  // namespace

GNSSpEph::GNSSpEph()
    : DTisOK(true),
      PSisOK(true),
      version('\0'),
      flag('\0'),
      nepoch(0),
      nsat(0),
      interval(0.0L),
      posBase(0.0L),
      clkBase(0.0L),
      nPtsPos(7),
      nPtsTime(2),
      OMEGAz(7.2921151467e-5),
      Relativity(0.0L) {}

void GNSSpEph::SetFile(const std::string& path) { sp3file = path; }

void GNSSpEph::ReadFile() {
    LineReader input(sp3file);
    ReadFileHeader(input);
    // The tables are sized by the epoch blocks the file holds, not by the header's count.
    ReadFileData(input);
    SetLfact();
}

void GNSSpEph::ReadFileHeader(LineReader& input) {
    std::string l;
    // The header's 22 lines; a file that ends earlier leaves the rest blank.
    auto next = [&]() { input.Next(l); };
    next();  // line 1
    version = Column(l, 1, 1)[0];
    flag = Column(l, 2, 1)[0];
    const long epochs = ToLong(From(l, 32));
    if (epochs < 0 || epochs > MaxEpochs) RangeError(sp3file, 1, "NUMBER OF EPOCHS");
    nepoch = epochs;

    next();  // line 2
    interval = ToLongDouble(From(l, 23));
    const long day = ToLong(From(l, 38));
    const long double frac = ToLongDouble(From(l, 44));
    if (std::isfinite(interval) && interval > MaxInterval) RangeError(sp3file, 2, "EPOCH INTERVAL");
    if (day < 0 || day > MaxMjd) RangeError(sp3file, 2, "MODIFIED JULIAN DAY");
    if (!(frac >= 0.0L && frac < 1.0L)) RangeError(sp3file, 2, "FRACTION OF DAY");

    // Lines 3 to 7: 17 satellite fields each; line 3 also holds the number of satellites.
    next();
    const long sats = ToLong(From(l, 4));
    if (sats < 0 || sats > MaxSatellites) RangeError(sp3file, 3, "NUMBER OF SATELLITES");
    nsat = static_cast<short>(sats);
    if (!(interval > 0.0L) || !std::isfinite(interval)) Sp3Error(sp3file, 2, "EPOCH INTERVAL NOT POSITIVE");
    if (nsat <= 0) Sp3Error(sp3file, 3, "NO SATELLITES IN HEADER");
    if (nepoch <= 0) Sp3Error(sp3file, 1, "NO EPOCHS");
    if (nepoch < 2L * nPtsPos) Sp3Error(sp3file, 1, "FEWER THAN 14 EPOCHS FOR INTERPOLATION");
    StartEpoch.Set(static_cast<unsigned long>(day), 86400.0L * frac);

    satList.Resize(nsat);
    satListSig.Resize(nsat);
    short n = 0;
    for (int line = 0; line < 5; ++line) {
        if (line > 0) next();
        for (int k = 0; k < 17 && n < nsat; ++k) satList(n++) = SatNumber(Column(l, 9 + 3 * k, 3), sp3file, 3 + line);
    }
    // Lines 8 to 12: accuracy exponents in the same order.
    n = 0;
    for (int line = 0; line < 5; ++line) {
        next();
        for (int k = 0; k < 17 && n < nsat; ++k) {
            const long e = ToLong(From(l, static_cast<std::size_t>(9 + 3 * k)));
            if (e < 0 || e > MaxAccuracyExponent) RangeError(sp3file, 8 + line, "ACCURACY EXPONENT");
            satListSig(n++) = static_cast<short>(e);
        }
    }
    next();  // 13
    next();  // 14
    next();  // 15: bases of the standard deviations
    posBase = ToLongDouble(From(l, 2));
    clkBase = ToLongDouble(From(l, 13));
    for (int line = 16; line <= 22; ++line) next();
}

void GNSSpEph::ReadFileData(LineReader& input) {
    // Epoch blocks: a '*' line, then one 'P' line per satellite of the header list in header order.
    // Velocity ('V') and correlation ('EP', 'EV') lines are read past. The data end at the end of the
    // file, at its "EOF" line or after the number of epochs the header announces; a block cut short
    // is dropped, and the number of epochs becomes the number of complete blocks. The records are
    // gathered block by block, so that the tables hold what the file holds whatever the header says.
    const long announced = nepoch;
    std::vector<short> sats;
    std::vector<xyzt> pos, sig;
    std::vector<mjd> epochs;
    bool first = true;
    bool more = false;  // a further epoch block after the announced ones
    std::string l;
    auto next = [&]() { return input.Next(l) && !StartsWith(l, "EOF"); };
    while (next()) {
        if (first && StartsWith(l, "/*")) continue;  // further comment lines before the first epoch
        if (!first && ReadPast(l)) continue;         // records of the last satellite of a block
        if (static_cast<long>(epochs.size()) == announced) {
            more = StartsWith(l, "*");
            break;
        }
        if (!StartsWith(l, "*")) FormatError();
        first = false;
        // Epochs are taken from the header's grid; a block off it (a missing or an extra block) would
        // shift every later epoch.
        if (std::fabs(BlockEpoch(l) - StartEpoch) > 1e-3L)
            Sp3Error(sp3file, input.Line(), "EPOCH BLOCK NOT ON THE EPOCH GRID OF THE HEADER");

        bool complete = true;
        for (short j = 0; j < nsat;) {
            if (!next()) {
                complete = false;
                break;
            }
            if (ReadPast(l)) continue;
            if (StartsWith(l, "*")) FormatError();
            const short sn = SatNumber(Column(l, 1, 3), sp3file, input.Line());
            xyzt p, ps;  // a line of another type leaves the record zero
            if (StartsWith(l, "P")) {
                if (sn != satList(j)) FormatError();
                // Coordinates in km; 0.000000 is the format's "no position", which the record keeps.
                long double km[3];
                static const char* const bound[3] = {"(|X| > 1E5 KM)", "(|Y| > 1E5 KM)", "(|Z| > 1E5 KM)"};
                for (int a = 0; a < 3; ++a) {
                    km[a] = ToLongDouble(Column(l, static_cast<std::size_t>(4 + 14 * a), 14));
                    if (!(std::fabs(km[a]) <= MaxCoordinate))
                        RangeError(sp3file, input.Line(), std::string("SATELLITE POSITION ") + bound[a]);
                }
                const long double x = 1000.0L * km[0];
                const long double y = 1000.0L * km[1];
                const long double z = 1000.0L * km[2];
                const long double clk = ToLongDouble(Column(l, 46, 14));  // microseconds
                long double dt = 1e-6 * clk;
                long double sx = 0.0L, sy = 0.0L, sz = 0.0L, st = 0.0L;
                if (l.size() > 60) {
                    if (std::fabs(clk - 999999.0L) < 2.0L) {
                        dt = 999999.0L;  // bad-clock mark, kept unscaled
                    } else {
                        if (l.size() >= 63) sx = 0.001L * std::pow(posBase, ToLongDouble(Column(l, 61, 2)));
                        if (l.size() >= 66) sy = 0.001L * std::pow(posBase, ToLongDouble(Column(l, 64, 2)));
                        if (l.size() >= 69) sz = 0.001L * std::pow(posBase, ToLongDouble(Column(l, 67, 2)));
                        if (l.size() >= 73) st = 1e-12 * std::pow(clkBase, ToLongDouble(Column(l, 70, 3)));
                    }
                }
                p.Set(x, y, z, dt);
                ps.Set(sx, sy, sz, st);
            }
            sats.push_back(sn);
            pos.push_back(p);
            sig.push_back(ps);
            ++j;
        }
        if (!complete) {
            const std::size_t keep = epochs.size() * static_cast<std::size_t>(nsat);
            sats.resize(keep);
            pos.resize(keep);
            sig.resize(keep);
            break;
        }
        epochs.push_back(StartEpoch);
        StartEpoch += interval;
    }

    // Too few blocks: named at the line where the data ended.
    nepoch = static_cast<long>(epochs.size());
    if (nepoch <= 0) Sp3Error(sp3file, input.Line(), "NO EPOCHS");
    if (nepoch < 2L * nPtsPos) Sp3Error(sp3file, input.Line(), "FEWER THAN 14 EPOCHS FOR INTERPOLATION");
    // The header's count against the blocks the file holds: fewer are read as they are, further ones
    // are left unread.
    if (more || nepoch != announced) {
        char text[160];
        std::snprintf(text, sizeof text, "SP3 FILE: %ld EPOCHS IN HEADER, %s%ld EPOCH BLOCKS IN FILE!", announced,
                      more ? "MORE THAN " : "", nepoch);
        ProgramWarning("Tarvo", text);
    }

    const long n = static_cast<long>(sats.size());
    epoch.Resize(nepoch);
    sat.Resize(n);
    sPos.Resize(n);
    sPosSig.Resize(n);
    for (long i = 0; i < nepoch; ++i) epoch(i) = epochs[static_cast<std::size_t>(i)];
    for (long r = 0; r < n; ++r) {
        const std::size_t u = static_cast<std::size_t>(r);
        sat(r) = sats[u];
        sPos(r) = pos[u];
        sPosSig(r) = sig[u];
    }
}

void GNSSpEph::SetLfact() {
    // Products of the node spacings in hours.
    auto denominators = [this](matrix<long double>& f, int nodes) {
        f.Resize(nodes);
        for (int i = 0; i < nodes; ++i) {
            long double p = 1.0L;
            for (int j = 0; j < nodes; ++j)
                if (j != i) p *= static_cast<long double>(i - j) * interval / 3600.0L;
            f(i) = p;
        }
    };
    denominators(Lfact, 2 * nPtsPos);
    denominators(LfactDT, 2 * nPtsTime);
}

bool GNSSpEph::Covers(unsigned short satn, const mjd& t) {
    if (!(epoch(0) - t > Reach) && !(t - epoch(nepoch - 1) > Reach)) return true;
    // A satellite that the file does not list has no position anywhere, and draws no word.
    bool listed = false;
    for (short j = 0; j < nsat && !listed; ++j) listed = satList(j) == static_cast<short>(satn);
    if (listed) WarnBeyondReach(warnedUncovered, static_cast<short>(satn), "INPUT PRECISE ORBIT");
    PSisOK = false;
    DTisOK = false;
    return false;
}

void GNSSpEph::Window(long k, int n, long& s, long& e) const {
    s = k - n + 1;
    e = k + n;
    if (s < 0) {
        s = 0;
        e = 2L * n - 1;
    }
    if (e > nepoch - 1) {
        e = nepoch - 1;
        s = nepoch - 2L * n;
    }
}

void GNSSpEph::CalcSatPosition(unsigned short satn, mjd& t, xyzt& pos, xyzt& vel) {
    if (!Covers(satn, t)) return;
    // Block index, truncated toward zero (within the file's reach it stays within one block of it).
    const long k = static_cast<long>(std::trunc((t - epoch(0)) / interval));

    short j = 0;
    while (j < nsat && satList(j) != static_cast<short>(satn)) ++j;
    if (j == nsat) {
        PSisOK = false;
        DTisOK = false;
        return;
    }
    PSisOK = true;
    DTisOK = true;

    long s = 0, e = 0;
    Window(k, nPtsPos, s, e);
    long double px = 0.0L, py = 0.0L, pz = 0.0L, vx = 0.0L, vy = 0.0L, vz = 0.0L;
    for (long i = s; i <= e; ++i) {
        const xyzt& p = sPos(i * nsat + j);
        if (std::fabs(p.GetX()) + std::fabs(p.GetY()) + std::fabs(p.GetZ()) < 1.0L) {
            PSisOK = false;
            DTisOK = false;
            return;
        }
        // Basis polynomial L of node i and its derivative S*D (per hour); at a node (u = 0) the
        // derivative is the product of the remaining factors.
        long double L = 1.0L, D = 1.0L, S = 0.0L;
        bool atNode = false;
        for (long m = s; m <= e; ++m) {
            if (m == i) continue;
            const long double u = (t - epoch(m)) / 3600.0L;
            L *= u;
            if (std::fabs(u) > 1e-10) {
                D *= u;
                if (!atNode) S += 1.0L / u;
            } else {
                atNode = true;
                S = 1.0L;
            }
        }
        const long double f = Lfact(i - s);
        px += L * p.GetX() / f;
        py += L * p.GetY() / f;
        pz += L * p.GetZ() / f;
        vx += S * D * p.GetX() / f / 3600.0L;
        vy += S * D * p.GetY() / f / 3600.0L;
        vz += S * D * p.GetZ() / f / 3600.0L;
    }
    DTisOK = true;

    Window(k, nPtsTime, s, e);
    long double clk = 0.0L;
    for (long i = s; i <= e; ++i) {
        long double L = 1.0L;
        for (long m = s; m <= e; ++m)
            if (m != i) L *= (t - epoch(m)) / 3600.0L;
        const long double dt = sPos(i * nsat + j).GetT();
        if (std::fabs(dt) > 0.9L) {
            DTisOK = false;  // bad clock node; the sum stops here
            break;
        }
        clk += L * dt / LfactDT(i - s);
    }
    pos.Set(px, py, pz, clk);
    vel.Set(vx, vy, vz, 0.0L);
}

long double GNSSpEph::CalcSatPosition(unsigned short satn, mjd& t, xyz& rec, xyzt& pos, xyzt& vel) {
    if (!Covers(satn, t)) return LightTime::NoPosition;
    PSisOK = true;
    DTisOK = true;
    const long double range = LightTimeLoop(
        t, rec, OMEGAz, 11, ephr, ps, pos,
        [&](mjd& e, xyzt& p) {
            CalcSatPosition(satn, e, p, vel);
            return PSisOK;
        },
        [] { ProgramWarning("Tarvo", "CalcSatPosition():      TO MANY ITERATIONS: > 10!!"); });
    if (!PSisOK || range == LightTime::NoPosition) {
        PSisOK = false;
        DTisOK = false;
        return LightTime::NoPosition;
    }

    // Relativistic clock term 2 (r . v) / c^2.
    const long double c = GNSSc::c;
    Relativity = 2.0L * ((vel.GetX() / c) * pos.GetX() / c + (vel.GetY() / c) * pos.GetY() / c +
                         (vel.GetZ() / c) * pos.GetZ() / c);
    pos.Set(pos.GetX(), pos.GetY(), pos.GetZ(), pos.GetT() - Relativity);
    return range;
}

long double GNSSpEph::CalcSatPosition(unsigned short satn, mjd& t, xyz& rec, xyzt& pos, xyzt& vel, gnssobs& obs) {
    if (!Covers(satn, t)) return LightTime::NoPosition;
    const long double tau = obs.GetObs() / GNSSc::c;
    ephr = t;
    ephr += -tau;
    CalcSatPosition(satn, ephr, pos, vel);
    ps = rec.RotateZ(tau * OMEGAz);
    return (ps - pos).GetLength();
}

void GNSSpEph::ApplyAntennaOffset(antex& atx, bool verbose) {
    SolidTide tide;
    for (long i = 0; i < nepoch; ++i) {
        if (verbose) std::cout << std::setw(4) << i + 1 << ". " << epoch(i) << std::endl;
        xyz sunUnit;
        long double sunDist = 0.0L;  // km
        tide.SunPosition(epoch(i), sunUnit, sunDist);
        for (short j = 0; j < nsat; ++j) {
            const long r = i * nsat + j;
            short prn = sat(r);
            short freq = 0;
            if (prn < 100)
                freq = 0;
            else if (prn < 200)
                freq = 2;
            else
                continue;
            xyzt& p = sPos(r);
            // A missing record stays zero, so that the interpolation keeps rejecting it.
            if (std::fabs(p.GetX()) + std::fabs(p.GetY()) + std::fabs(p.GetZ()) < 1.0L) continue;
            atx.SetSatellite(prn, epoch(i));
            if (atx.GetAtxIndex() == -1) {
                char msg[96];
                std::snprintf(msg, sizeof msg, "SATELLITE PHASE CENTER OFFSET NOT FOUND IN ANTEX FILE: PRN: %3d", prn);
                ProgramWarning("Tarvo", msg);
                continue;
            }
            neu off;
            atx.GetAntennaOffset(off, freq);
            xyz sp(p.GetX(), p.GetY(), p.GetZ());
            xyz shift;
            if (std::fabs(off.GetN()) + std::fabs(off.GetE()) < 0.001L) {
                shift = sp.GetUnitVector(1.0L) * (-off.GetU());
            } else {
                // Satellite body frame: z towards the Earth's centre, y across the Sun direction.
                const xyz ez = sp.GetUnitVector(-1.0L);
                xyz toSun = (sunDist * 1000.0L) * sunUnit - sp;  // Sun distance in metres
                const xyz es = toSun.GetUnitVector(1.0L);
                xyz ey = CrossP(ez, es);
                ey = ey.GetUnitVector(1.0L);
                const xyz ex = CrossP(ey, ez);
                shift = off.GetN() * ex + off.GetE() * ey + off.GetU() * ez;
            }
            p.Set(p.GetX() + shift.GetX(), p.GetY() + shift.GetY(), p.GetZ() + shift.GetZ(), p.GetT());
        }
    }
}
