#pragma once
// Removal of the TEQC multipath estimates from the code observations of the store: the store's epochs and
// the multipath file's data epochs are walked together; at each matched epoch every record whose satellite
// has a value in that epoch gets the value subtracted.
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "matrix/matrix.h"
#include "teqc/CompactTEQC.h"

// The run's form: mp1 from C1 and P1 when isMP1, then mp2 from P2 when isMP2.
void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp1, CompactTEQC& mp2, bool isMP1, bool isMP2,
                    bool verbose);
// One file, subtracted from C1 and P1 when apply.
void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose);
// One value per record in `out` (0 where none matched), the observations left as they are; epochs match
// within 0.3 s.
void ApplyMultipath(RINEXHeader& hdr, RINEXData& data, CompactTEQC& mp, bool apply, bool verbose,
                    matrix<long double>& out);
