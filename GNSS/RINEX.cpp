#include "GNSS/RINEX.h"

#include <fstream>

#include "GNSS/RINEXf.h"
#include "PROGINC/ClassFrame.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

RINEX::RINEX(RINEXHeader& rheadi, RINEXData& rdatai)
    : rinexfile(), rhead(rheadi), rdata(rdatai), nepoch(0), nobsall(0), nwfepoch(0), nwfsat(0), IsTimeCorr(false) {}

RINEX::~RINEX() {}

void RINEX::RINEXError(const char* warn) { ClassError("####", "RINEX", warn, "RINEX"); }

void RINEX::RINEXWarning(const char* warn) { ClassWarning("####", "RINEX", warn, "RINEX"); }

void RINEX::SetFile(const char* file) {
    rinexfile = file ? file : "";
    if (!FileExists(rinexfile)) RINEXError("RINEX FILE CAN NOT BE OPENED!");
}

void RINEX::CountRec() {
    std::ifstream in(rinexfile);
    if (!in) RINEXError("RINEX FILE CAN NOT BE OPENED!");
    // The header is read by the same rules as in the second pass (quietly), so that both passes
    // see the same number of observation types.
    RINEXHeader types;
    types.source = rinexfile;
    types.ReadHeader(in, false);
    // Only RINEX 2 observation files are read; a file that says otherwise is refused here instead of
    // failing later on lines the reader does not know.
    if (types.type != 0 && types.type != 'O' && types.type != 'o')
        RINEXError("RINEX FILE IS NOT AN OBSERVATION FILE!");
    if (types.version >= 3.0f) RINEXError("RINEX VERSION 3 AND LATER NOT SUPPORTED!");
    const unsigned short nobs = types.GetNObs();
    const long nlines = ObsLinesPerSat(nobs);

    nepoch = 0;
    nobsall = 0;
    IsTimeCorr = false;
    long skipped = 0;
    ObsLineReader rd(in, rinexfile, types.nlines);
    ObsEpoch e;
    EpochSequence order;
    std::string line, other;
    while (NextEpochLine(rd, line, skipped, nobs)) {
        const bool first = nepoch == 0;
        ReadEpochHead(rd, line, e, other);
        // A repeated epoch gets no room in the store; an epoch out of order is counted, the second pass
        // ends the run on it once its date has passed the calendar test.
        if (order.Place(e) != EpochSequence::Repeated) {
            order.Keep(e);
            if (first && line.size() > 69) IsTimeCorr = true;
            ++nepoch;
            nobsall += e.n;
        }
        // The lines of an epoch that the file ends in read as blank lines.
        SkipRecords(rd, other, e, nlines);
    }
}

void RINEX::ReadFile() {
    rdata.RINEXDataReset();
    rhead.RINEXHeaderReset();
    CountRec();
    rdata.SetNRecords(nepoch, nobsall);
    rdata.SetTimeCorr(IsTimeCorr);

    std::ifstream in(rinexfile);
    if (!in) RINEXError("RINEX FILE CAN NOT BE OPENED!");
    rhead.source = rinexfile;
    in >> rhead;
    in >> rdata;
    in.close();

    rhead.obsfirst = rdata.epoch(0);
    rhead.obslast = rdata.obslast;
    if (rhead.obslastts.empty()) rhead.obslastts = "GPS";
    if (rhead.obsfirstts.empty()) rhead.obsfirstts = "GPS";
}
