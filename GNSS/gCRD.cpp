/*
 * Reads a fixed-column station coordinate file and writes a station list in a similar layout. The
 * file starts with the station list; further sections are found by a label on a '#' line. Lookups
 * by name scan the list up to the first match and can move the position to a requested epoch with
 * the station's velocity. The bulk readers count the entries, size the caller's arrays and then
 * fill them in a second pass under the same end rule. SetFile has to come before any reading, and
 * OpenOutputFile before any printing.
 */
#include "GNSS/gCRD.h"

#include <cmath>
#include <iomanip>

#include "GNSS/TimeConverse.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// Columns from 0. A line shorter than 4 characters (the empty line included) or with a blank at column 3
// ends the station list and every section.
bool EndsList(const std::string& line) { return line.size() < 4 || line[3] == ' '; }

// A line must reach column 130 to hold the position.
const std::size_t kPosEnd = 131;

// The text handed on runs to the end of the line, so the conversion has to stop by itself after
// the first number.
std::string From(const std::string& line, std::size_t pos) {
    return substr(line, static_cast<long>(pos), static_cast<long>(line.size()));
}

long double RealFrom(const std::string& line, std::size_t pos) { return ToLongDouble(From(line, pos)); }

// A value outside 0 to 65535 becomes 65535; a plain cast would turn 70000 into 4464, which could
// pass for a real value.
unsigned short IntFrom16(const std::string& line, std::size_t pos) {
    const long v = ToLong(From(line, pos));
    return static_cast<unsigned short>(v < 0 || v > 65535 ? 65535 : v);
}

// Skips the leading '#' lines; `line` then holds the first line of the station list.
bool FirstListLine(LineReader& in, std::string& line) {
    // An empty line also counts as the first list line; the callers' EndsList test then ends the
    // list at once.
    while (in.Next(line))
        if (line.empty() || line[0] != '#') return true;
    return false;
}

// Finds the first '#' line holding the label and skips the '#' lines after it; `line` then holds the
// first line of the section.
bool FirstSectionLine(LineReader& in, const std::string& label, std::string& line) {
    while (in.Next(line))
        if (!line.empty() && line[0] == '#' && line.find(label) != std::string::npos) return FirstListLine(in, line);
    return false;
}

// Number of list lines from `line` on, `line` included.
long CountList(LineReader& in, std::string& line) {
    long n = 0;
    if (EndsList(line)) return 0;
    do ++n;
    while (in.Next(line) && !EndsList(line));
    return n;
}

xyz Position(const std::string& line) { return xyz(RealFrom(line, 87), RealFrom(line, 102), RealFrom(line, 117)); }

// Velocity (m/yr), given only on lines longer than 160 characters.
xyz Velocity(const std::string& line) {
    if (line.size() <= 160) return xyz();
    return xyz(RealFrom(line, 132), RealFrom(line, 142), RealFrom(line, 152));
}

// Reference epoch, given only on lines longer than 181 characters; else 2005-01-01 00:00:00.
ymdhms RefEpoch(const std::string& line) {
    ymdhms e;
    // The starting columns step over the separators: with 2010-05-17 at column 163 the month is
    // read from 168, behind the hyphen, which could otherwise be taken for a minus sign.
    if (line.size() <= 181)
        e.Set(2005, 1, 1, 0, 0, 0.0L);
    else
        e.Set(IntFrom16(line, 163), IntFrom16(line, 168), IntFrom16(line, 171), IntFrom16(line, 174),
              IntFrom16(line, 177), RealFrom(line, 180));
    return e;
}

std::string Name(const std::string& line, std::size_t pos) { return trim(Column(line, pos, 20)); }

// The name is a leading part of the marker name field (columns 5 to 24); an empty name matches nothing.
bool NameMatches(const std::string& line, const std::string& name) {
    // ABC therefore also matches a field holding ABCD. Lines too short to hold a position never
    // match.
    return !name.empty() && line.size() >= kPosEnd && Column(line, 5, name.size()) == name;
}

// Three reals of a constraint line; a magnitude below 1e-10 becomes 1e-5 when `floor` is set.
xyz Triple(const std::string& line, std::size_t p0, bool floor) {
    long double v[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = RealFrom(line, p0 + 15 * static_cast<std::size_t>(k));
        // 0 and -1e-12 both become 1e-5, while 0.002 stays as it is.
        if (floor && std::fabs(v[k]) < 1e-10L) v[k] = 1e-5L;
    }
    return xyz(v[0], v[1], v[2]);
}

}  // namespace

gCRD::gCRD() : IsSiteB(false), icrd(0) {}

gCRD::~gCRD() = default;

void gCRD::SetFile(const std::string& path) {
    file = path;
    if (!FileExists(file)) ProgramError("Tarvo", "COORDINATE FILE DOES NOT EXIST!");
}

void gCRD::TestFileSet() const {
    if (file.empty()) ProgramError("Tarvo", "COORDINATE FILE IS NOT SET!");
}

xyz gCRD::Query(const std::string& name, const std::string& number, mjd& t, xyz& vel) {
    xyz res(0, 0, 0);
    vel = xyz(0, 0, 0);
    LineReader in(file);
    if (!in.IsOpen()) return res;
    IsSiteB = false;
    std::string line;
    if (!FirstListLine(in, line)) return res;
    const std::string num = trim(number);
    while (!EndsList(line)) {
        // A line without a marker number fits any requested number; otherwise the two must be
        // equal after trimming. The first fitting line is taken, even if a later one carries the
        // exact number.
        const std::string field = trim(Column(line, 26, 60));
        if (NameMatches(line, name) && (field.empty() || field == num)) {
            const xyz p = Position(line);
            vel = Velocity(line);
            ymdhms ref = RefEpoch(line);
            ymdhms at = mjd2ymdhms(t);
            // The difference is signed: with a velocity of 0.02 m/yr, a reference of 2005.0 and a
            // request for 2010.5, dy is 5.5 and the coordinate moves by 0.11 m; a request before
            // the reference moves it back. A line without velocity keeps its listed position.
            const long double dy = at.GetYearDec() - ref.GetYearDec();  // years
            res = p + vel * dy;
            IsSiteB = true;
            return res;
        }
        if (!in.Next(line)) break;
    }
    return res;
}

xyz gCRD::GetCRD(const std::string& name, const std::string& number, mjd& t) {
    xyz vel;
    return Query(name, number, t, vel);
}

xyz gCRD::GetCRD(const std::string& name, const std::string& number, mjd& t, xyz& vel) {
    return Query(name, number, t, vel);
}

// Gives the position as listed, at its reference epoch: no velocity is applied and the marker
// number is not compared. A zero position is returned when no line matches.
xyz gCRD::GetCRD(const std::string& name) {
    LineReader in(file);
    if (!in.IsOpen()) return xyz(0, 0, 0);
    IsSiteB = false;
    std::string line;
    if (!FirstListLine(in, line)) return xyz(0, 0, 0);
    while (!EndsList(line)) {
        if (NameMatches(line, name)) {
            IsSiteB = true;
            return Position(line);
        }
        if (!in.Next(line)) break;
    }
    return xyz(0, 0, 0);
}

long gCRD::ReadCRDs_Count() {
    LineReader in(file);
    std::string line;
    if (!FirstListLine(in, line)) return 0;
    return CountList(in, line);
}

void gCRD::ReadCRDs_Read(matrix<std::string>& names, matrix<xyz>& pos, matrix<xyz>& vel, matrix<mjd>& epochs) {
    LineReader in(file);
    std::string line;
    if (!FirstListLine(in, line)) return;
    for (long i = 0; i < names.NRow() && !EndsList(line); ++i) {
        names(i) = Name(line, 5);
        pos(i) = Position(line);
        vel(i) = Velocity(line);
        ymdhms ref = RefEpoch(line);
        epochs(i) = ymdhms2mjd(ref);
        if (!in.Next(line)) break;
    }
}

long gCRD::ReadCRDs(matrix<std::string>& names, matrix<xyz>& pos, matrix<xyz>& vel, matrix<mjd>& epochs) {
    TestFileSet();
    const long n = ReadCRDs_Count();
    // The caller's arrays keep their old size and contents when nothing is listed, so the returned
    // count has to be used, not their size.
    if (n == 0) return 0;
    names.Resize(n, 1);
    pos.Resize(n, 1);
    vel.Resize(n, 1);
    epochs.Resize(n, 1);
    ReadCRDs_Read(names, pos, vel, epochs);
    return n;
}

// The three sections are counted alike.
long gCRD::ReadABSConst_Count(const std::string& label) { return ReadRELConst_Count(label); }

// A label that is not in the file counts as an empty section. An entry takes one line whatever it
// holds, so the other sections can be counted here too.
long gCRD::ReadRELConst_Count(const std::string& label) {
    LineReader in(file);
    std::string line;
    if (!FirstSectionLine(in, label, line)) return 0;
    return CountList(in, line);
}

void gCRD::ReadABSConst_Read(matrix<std::string>& names, matrix<xyz>& values, const std::string& label) {
    LineReader in(file);
    std::string line;
    if (!FirstSectionLine(in, label, line)) return;
    for (long i = 0; i < names.NRow() && !EndsList(line); ++i) {
        names(i) = Name(line, 5);
        values(i) = Triple(line, 26, true);
        if (!in.Next(line)) break;
    }
}

void gCRD::ReadRELConst_Read(matrix<std::string>& names, matrix<xyz>& values, const std::string& label) {
    LineReader in(file);
    std::string line;
    if (!FirstSectionLine(in, label, line)) return;
    for (long i = 0; i < names.NRow() && !EndsList(line); ++i) {
        // One line ties two stations: names at columns 5 and 26, values at 47, 62 and 77. The
        // floor is off here, so a zero stays zero.
        names(i, 0) = Name(line, 5);
        names(i, 1) = Name(line, 26);
        values(i) = Triple(line, 47, false);
        if (!in.Next(line)) break;
    }
}

void gCRD::ReadFixedStat_Read(matrix<std::string>& names, const std::string& label) {
    LineReader in(file);
    std::string line;
    if (!FirstSectionLine(in, label, line)) return;
    for (long i = 0; i < names.NRow() && !EndsList(line); ++i) {
        names(i) = Name(line, 5);
        if (!in.Next(line)) break;
    }
}

long gCRD::ReadABSConst(matrix<std::string>& names, matrix<xyz>& values, const std::string& label) {
    TestFileSet();
    const long n = ReadABSConst_Count(label);
    if (n == 0) return 0;
    names.Resize(n, 1);
    values.Resize(n, 1);
    ReadABSConst_Read(names, values, label);
    return n;
}

long gCRD::ReadRELConst(matrix<std::string>& names, matrix<xyz>& values, const std::string& label) {
    TestFileSet();
    const long n = ReadRELConst_Count(label);
    if (n == 0) return 0;
    names.Resize(n, 2);
    values.Resize(n, 1);
    ReadRELConst_Read(names, values, label);
    return n;
}

long gCRD::ReadFixedStat(matrix<std::string>& names, const std::string& label) {
    TestFileSet();
    const long n = ReadRELConst_Count(label);
    if (n == 0) return 0;
    names.Resize(n, 1);
    ReadFixedStat_Read(names, label);
    return n;
}

bool gCRD::OpenOutputFile(const std::string& path) {
    CRDOutput.open(path, std::ios::out | std::ios::trunc);
    if (!CRDOutput.is_open()) return false;
    // Both lines start with '#', so the list readers skip them; the second marks the width of each
    // column.
    CRDOutput << "# ID MARKER_NAME          MARKER_NUMBER                                                      X [m]        Y [m]          Z [m]       VX[m/yr]  VY[m/yr]  VZ[m/yr]  YYYY-MM-DD HH:MM:SS\n"
              << "#*** ******************** ************************************************************ *********.**** *********.**** *********.**** ****.**** ****.**** ****.****  ****-**-** **:**:**\n";
    icrd = 0;
    return CRDOutput.good();
}

bool gCRD::PrintGPoint(const std::string& name, const std::string& number, xyz& pos, xyz& vel, mjd& t) {
    if (!CRDOutput.good()) return false;
    ++icrd;
    // Right alignment in four places puts the last digit in column 3, which EndsList needs to be
    // non-blank. setw pads but does not cut, so a name over 20 or a number over 60 characters
    // shifts the columns behind it.
    CRDOutput << std::right << std::setw(4) << icrd << ' ' << std::left << std::setw(20) << name << ' '
              << std::setw(60) << number << std::right;
    // These settings live outside the object and stay changed after the return, so they are set
    // again for each line. The four decimals also hold for the velocity below.
    xyzns::NDec = 4;
    xyzns::Width = 15;
    CRDOutput << pos;
    xyzns::Width = 10;
    CRDOutput << vel << ' ';
    ymdhmsns::NDecSecond = 0;
    ymdhmsns::PrintFormat = 0;
    ymdhmsns::PrintType = 2;
    dm = mjd2ymdhms(t);
    CRDOutput << dm << '\n';
    return CRDOutput.good();
}

// Closing writes out what is still buffered; until then the last stations may not be in the file.
void gCRD::CloseOutputFile() { CRDOutput.close(); }
