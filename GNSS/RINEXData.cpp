#include "GNSS/RINEXData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "GNSS/RINEXf.h"
#include "GNSS/SatSystem.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cstringf.h"
#include "matrix/UniqList.h"

namespace {

const char* const kInconsistent = "RINEX FILE INCONSISTENT BETWEEN READING PASSES!";

// Number in a field of `len` characters starting at `p` (atof of the field).
long double FieldReal(const char* p, std::size_t len) {
    char buf[32];
    if (len > sizeof buf - 1) len = sizeof buf - 1;
    std::memcpy(buf, p, len);
    buf[len] = '\0';
    return std::strtold(buf, nullptr);
}

// Where the values of one observation slot go.
struct SlotTarget {
    matrix<gnssobs>* obs = nullptr;         // value with loss-of-lock and signal-strength digits
    matrix<gnssobsshort>* shrt = nullptr;   // value only (first 14 characters)
    bool wholeField = false;                // value only, from all 16 characters (S5)
    bool code = false;                      // a pseudorange, held to the range of one
};

// A pseudorange of a receiver on the ground lies between 1e7 and 1e8 m: the satellites of GPS and GLONASS
// are 19100 to 25800 km away, those of Galileo and BeiDou up to 41000 km, and receiver clock offsets of
// a millisecond (300 km) and far more still fit. A value outside is no pseudorange (a field with lost
// digits, a placeholder); it is left out as missing.
constexpr long double kCodeMin = 1e7L;  // m
constexpr long double kCodeMax = 1e8L;  // m

// The code types with a store column: C1, P1, P2, C2, C5.
bool IsCodeType(unsigned short code) {
    return code == 0 || code == 1 || code == 2 || code == 5 || code == 10;
}

// Code values of one satellite left out, for its warning.
struct LeftOutCodes {
    long count = 0;
    std::string name;             // the satellite as the file names it
    unsigned long firstLine = 0;  // line of the first one
};

// The satellite of a record as the messages name it: its number's name, or the field as written when the
// field names no known system.
std::string SatName(short s, const char* field) {
    return s < SatNumberUnknown ? SatelliteName(s) : std::string(field, 3);
}

// True when the satellite list holds a number in [lo, hi] and more than a tenth of the records
// have such a number.
bool ShareAbove(matrix<short>& satList, matrix<short>& sat, long nsatall, short lo, short hi) {
    bool listed = false;
    for (long i = 0; i < satList.NRow(); ++i)
        if (satList(i) >= lo && satList(i) <= hi) listed = true;
    if (!listed || nsatall <= 0) return false;
    long n = 0;
    for (long k = 0; k < nsatall; ++k)
        if (sat(k) >= lo && sat(k) <= hi) ++n;
    return static_cast<double>(n) / static_cast<double>(nsatall) > 0.1;
}

}  // namespace

RINEXData::RINEXData(RINEXHeader& rheadi) : rhead(rheadi), obslast() { RINEXDataReset(); }

RINEXData::~RINEXData() {}

void RINEXData::RINEXDataReset() {
    nepochall = 0;
    nsatall = 0;
    IfTimeCorr = false;
    istart = iend = satstart = 0;
    nComment = 0;
    C1FromP1 = false;
    AmbFile.clear();
    NBadEphSat = NBadEphObs = NOKEph = 0;
    epoch.Resize(0, 0);
    flag.Resize(0, 0);
    nsat.Resize(0, 0);
    sat.Resize(0, 0);
    satList.Resize(0, 0);
    TCorr.Resize(0, 0);
    IsEpochOK.Resize(0, 0);
    for (matrix<gnssobs>* m : {&C1, &P1, &P2, &L1, &L2, &C5, &L5, &C2, &PC1, &PC3, &PP3, &L3, &L4, &MW, &PC4,
                               &PP4, &CL1, &CLI})
        m->Resize(0, 0);
    for (matrix<gnssobsshort>* m : {&D1, &D2, &S1, &S2, &S5}) m->Resize(0, 0);
}

void RINEXData::RINEXDataError(const char* warn) { ClassError("####", "RINEXData", warn, "RINEXData"); }

void RINEXData::RINEXDataWarning(const char* warn) { ClassWarning("####", "RINEXData", warn, "RINEXData"); }

void RINEXData::SetData() {
    if (nepochall == 0) RINEXDataError("NUMBER OF EPOCH IN RINEX FILE NOT DETERMINED!");
    epoch.Resize(nepochall);
    flag.Resize(nepochall);
    nsat.Resize(nepochall);
    if (IfTimeCorr) TCorr.Resize(nepochall);
    if (nsatall == 0) RINEXDataError("NUMBER OF OBSERVATIONS IN RINEX FILE NOT DETERMINED!");
    sat.Resize(nsatall);
    for (unsigned short j = 0; j < rhead.nobs; ++j) {
        matrix<gnssobs>* o = nullptr;
        matrix<gnssobsshort>* sh = nullptr;
        ObsColumn(rhead.obs(j), o, sh);
        if (o) o->Resize(nsatall);
        if (sh) sh->Resize(nsatall);
    }
}

void RINEXData::ObsColumn(unsigned short code, matrix<gnssobs>*& o, matrix<gnssobsshort>*& sh) {
    o = nullptr;
    sh = nullptr;
    switch (code) {
        case 0: o = &C1; break;
        case 1: o = &P1; break;
        case 2: o = &P2; break;
        case 3: o = &L1; break;
        case 4: o = &L2; break;
        case 5: o = &C2; break;
        case 6: sh = &S1; break;
        case 7: sh = &S2; break;
        case 8: sh = &D1; break;
        case 9: sh = &D2; break;
        case 10: o = &C5; break;
        case 11: o = &L5; break;
        case 13: sh = &S5; break;
        default: break;  // D5, the types of codes 14 to 25 and unknown types have no column
    }
}

std::istream& operator>>(std::istream& in, RINEXData& rd) {
    RINEXHeader& hd = rd.rhead;
    matrix<unsigned short> present(500, 1, 0);  // present(s) = s for every satellite number seen
    rd.SetData();
    rd.nComment = 0;

    const unsigned short nobs = hd.nobs;
    const long nlines = ObsLinesPerSat(nobs);
    std::vector<SlotTarget> slot(nobs);
    for (unsigned short j = 0; j < nobs; ++j) {
        rd.ObsColumn(hd.obs(j), slot[j].obs, slot[j].shrt);
        slot[j].wholeField = hd.obs(j) == 13;  // S5 is read from its whole field
        slot[j].code = IsCodeType(hd.obs(j));
    }

    // Smallest spacing of two epochs of one day (s); -1 while there is none.
    float minSpacing = -1.0f;

    // Line buffers reused for every epoch, so that reading allocates nothing per record.
    std::string line, other, record;
    record.reserve(80 * static_cast<std::size_t>(nlines));
    ObsLineReader lines(in, hd.source, hd.nlines);
    ObsEpoch e;
    e.sats.reserve(36 * 4);
    EpochSequence order;
    std::map<short, LeftOutCodes> leftOut;  // code values out of range, by satellite number
    long ie = 0, k = 0;
    while (NextEpochLine(lines, line, rd.nComment, nobs)) {
        const unsigned long epochLine = lines.Line();
        ReadEpochHead(lines, line, e, other);
        const unsigned short n = e.n;
        ymdhms t;
        t.Set(e.yr, e.mon, e.day, e.hh, e.mm, e.sec);
        // Epochs as written, before any receiver clock correction. A repeated epoch is left out (the first
        // copy stays); one earlier than the epoch before it would put records of another time (often of
        // another file) among those of this one.
        const EpochSequence::Order place = order.Place(e);
        if (place == EpochSequence::Earlier)
            lines.Error("EPOCH " + e.name + " EARLIER THAN THE EPOCH BEFORE IT (" + order.Last().name + ")!",
                        epochLine);
        if (place == EpochSequence::Repeated) {
            ProgramWarning("Tarvo", "REPEATED EPOCH " + e.name + " LEFT OUT (THE FIRST COPY IS KEPT)!" +
                                        lines.Place(epochLine));
            SkipRecords(lines, other, e, nlines);
            continue;
        }
        order.Keep(e);
        if (ie >= rd.nepochall) rd.RINEXDataError(kInconsistent);
        rd.epoch(ie) = ymdhms2mjd(t);
        rd.nsat(ie) = static_cast<short>(n);
        rd.flag(ie) = line[28];
        rd.obslast = rd.epoch(ie);
        if (rd.IfTimeCorr) rd.TCorr(ie) = line.size() > 68 ? FieldReal(line.c_str() + 68, std::min<std::size_t>(12, line.size() - 68)) : 0.0L;

        // Interval: the smallest spacing of the seconds of day (across midnight the pair counts
        // as 86400 s less the spacing and leaves the interval as it is). Spacings below 1 ms
        // and a header interval of 0 or less, which counts as unset, never narrow it to nothing.
        if (ie > 0) {
            const float dt = static_cast<float>(std::fabs(rd.epoch(ie).GetSecond() - rd.epoch(ie - 1).GetSecond()));
            if (dt >= 0.001f && (hd.GetInterval() <= 0 || dt < hd.GetInterval())) hd.SetInterval(dt);
            if (dt >= 0.001f && rd.epoch(ie).GetMJDay() == rd.epoch(ie - 1).GetMJDay() &&
                (minSpacing < 0 || dt < minSpacing))
                minSpacing = dt;
        }
        ++ie;

        if (k + n > rd.nsatall) rd.RINEXDataError(kInconsistent);
        // The lines of an epoch that the file ends in read as blank lines: those values stay missing.
        bool ended = false;
        unsigned short whole = 0;  // satellites of the epoch whose records were read whole
        for (unsigned short i = 0; i < n; ++i, ++k) {
            const char* satField = e.sats.data() + 3 * static_cast<std::size_t>(i);
            const short s = SatNumber(satField);
            rd.sat(k) = s;
            if (s < SatNumberUnknown) present(s) = static_cast<unsigned short>(s);
            if (ended) continue;
            const unsigned long firstLine = lines.Line() + 1;  // of the record
            record.clear();
            for (long l = 0; l < nlines && !ended; ++l) {
                ended = !ReadObsLine(lines, line, e);
                FillObsLine(line, 5);
                record += line;
            }
            if (!ended) ++whole;
            record.resize(80 * static_cast<std::size_t>(nlines), ' ');
            const char* field = record.data();
            for (unsigned short j = 0; j < nobs; ++j, field += 16) {
                const SlotTarget& to = slot[j];
                if (!to.obs && !to.shrt) continue;  // a type without a column is read past
                const unsigned long fieldLine = firstLine + j / 5;
                if (!IsFixedPoint(field, 14)) {
                    char type[3] = "??";
                    hd.GetObsString(hd.obs(j), type);
                    lines.Error(std::string("OBSERVATION VALUE NOT READABLE: ") + type + " OF " +
                                    SatName(s, satField) + " IN EPOCH " + e.name + "!",
                                fieldLine);
                }
                if (to.obs) {
                    gnssobs& o = (*to.obs)(k);
                    o >> field;
                    if (to.code && !o.IsNull() && (o.GetObs() < kCodeMin || o.GetObs() > kCodeMax)) {
                        o = 0.0L;
                        LeftOutCodes& c = leftOut[s];
                        if (c.count++ == 0) {
                            c.name = SatName(s, satField);
                            c.firstLine = fieldLine;
                        }
                    }
                } else if (to.wholeField) {
                    (*to.shrt)(k) = FieldReal(field, 16);
                } else {
                    (*to.shrt)(k) >> field;
                }
            }
        }
        if (ended)
            ProgramWarning("Tarvo", "FILE ENDS INSIDE AN EPOCH: " + e.name + " -> " + std::to_string(whole) +
                                        " OF ITS " + std::to_string(n) + " SATELLITES READ" +
                                        lines.Place(lines.Line()));
    }
    if (ie != rd.nepochall || k != rd.nsatall) rd.RINEXDataError(kInconsistent);
    // A header interval that no spacing of the data comes near (a decimated file that kept its original
    // INTERVAL record) would cut every L4 arc at each epoch: the data's own smallest spacing holds then.
    if (minSpacing > 0 && hd.GetInterval() > 0 && hd.GetInterval() + kArcGapMargin < minSpacing)
        hd.SetInterval(minSpacing);
    // One warning per satellite, naming the line of its first value left out.
    for (const auto& [sat, c] : leftOut)
        ProgramWarning("Tarvo", "SAT: " + c.name + " -> " + std::to_string(c.count) +
                                    (c.count == 1 ? " CODE OBSERVATION" : " CODE OBSERVATIONS") +
                                    " OUT OF RANGE (1E7 TO 1E8 M) LEFT OUT AS MISSING" +
                                    (c.count == 1 ? "" : ", THE FIRST") + lines.Place(c.firstLine));

    const matrix<unsigned short> seen = UniqList(present);
    rd.satList.Resize(seen.NRow() - 1);
    for (long i = 1; i < seen.NRow(); ++i) rd.satList(i - 1) = static_cast<short>(seen(i));
    rd.istart = 0;
    rd.iend = rd.nepochall;
    rd.satstart = 0;
    if (!hd.iC1 && hd.iP1) {
        // C1 stands in for the missing C1; P1-C1 is then not an observation (see SetLC_PC1).
        rd.C1 = rd.P1;
        hd.iC1 = true;
        rd.C1FromP1 = true;
    }
    return in;
}

bool RINEXData::HasGPSObs() { return ShareAbove(satList, sat, nsatall, 0, 99); }

bool RINEXData::HasGLONASSObs() { return ShareAbove(satList, sat, nsatall, 101, 199); }
