#pragma once
// Reader of one RINEX 2 observation file into a header and an observation store: a first pass
// counts the epochs and records, the store is sized from the counts, a second pass fills it.
#include <string>

#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"

class RINEX {
public:
    RINEX(RINEXHeader& rheadi, RINEXData& rdatai);
    ~RINEX();
    RINEX(const RINEX&) = delete;
    RINEX& operator=(const RINEX&) = delete;

    // Stores the path; a file that cannot be opened for reading ends the run.
    void SetFile(const char* file);
    void SetFile(const std::string& file) { SetFile(file.c_str()); }
    // Both passes; afterwards the header's first and last epochs are those of the data section.
    void ReadFile();

    friend struct RINEXTestAccess;

    // Writer
    void PrintFile();
    void PrintFile(const char* file);

private:
    std::string rinexfile;   // path of the observation file
    RINEXHeader& rhead;
    RINEXData& rdata;
    unsigned long nepoch;    // epochs counted by the first pass
    unsigned long nobsall;   // records counted by the first pass
    unsigned long nwfepoch, nwfsat;
    bool IsTimeCorr;         // the first epoch line carries a receiver clock offset

    void CountRec();
    [[noreturn]] void RINEXError(const char* warn);
    void RINEXWarning(const char* warn);
};
