#include "src/Tarvex_SetAmbiguities.h"

#include <fstream>
#include <iostream>

#include "GNSS/AmbArcRecord.h"
#include "GNSS/RINEXData.h"
#include "PROGINC/ProgramError.h"
#include "src/TarvexC.h"

const char* const AmbFileName = "Ambiq.b";

void ReadAmbiguityArcs(const std::string& path, long n, matrix<short>& AmbSat, matrix<long>& AmbIndex) {
    // The arcs are read back from the file the screening has just written; a file that cannot be read in
    // full would leave arcs without their epochs, so the run ends there.
    std::ifstream in(path, std::ios::binary);
    if (!in) ProgramError("Tarvo", ("AMBIGUITY FILE " + path + " CAN NOT BE OPENED!").c_str());
    AmbIndex.Resize(n, 4);
    AmbSat.Resize(n, 1);
    // Exactly n records are read, so n has to be the count from the screening that wrote the file.
    for (long a = 0; a < n; ++a) {
        AmbArcRecord rec;
        if (!ReadAmbArcRecord(in, rec))
            ProgramError("Tarvo", ("AMBIGUITY FILE " + path + " CAN NOT BE READ!").c_str());
        AmbSat(a) = rec.sat;
        AmbIndex(a, 0) = rec.firstEpoch;
        AmbIndex(a, 1) = rec.firstRecord;
        AmbIndex(a, 2) = rec.lastEpoch;
        AmbIndex(a, 3) = rec.nRecords;
    }
}

void SetAmbiguities(TarvexC& gc) {
    if (!gc.ifPhaseObs) return;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetAmbiguities(): SETTING AMBIGUITIES FOR PHASE OBSERVATIONS!" << std::endl;

    // Degrees to radians: a 10 degree mask becomes about 0.1745.
    const long double mask = static_cast<long double>(3.141592653589793) * gc.MinElevation / 180;  // rad
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetAmbiguities():         Screening L4 linear combination!" << std::endl;
    RINEXData& d = gc.rnxd;
    // The name has to be set before the screening, which writes the arcs to that file.
    d.SetAmbFile(AmbFileName);
    d.ScreenL4(gc.ELV, mask, gc.MinObsAmb, gc.ThresL40, gc.dThresL4, gc.nAmb);

    gc.xAmb.Resize(gc.nAmb, 1, 0.0L);
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetAmbiguities():         Storing ambiguities!" << std::endl;
    ReadAmbiguityArcs(AmbFileName, gc.nAmb, gc.AmbSat, gc.AmbIndex);

    for (long a = 0; a < gc.nAmb; ++a) {
        const short s = gc.AmbSat(a);
        long double sum = 0;
        long n = 0;
        long io = gc.AmbIndex(a, 1);
        // Column 1 is used as the first record of the arc's first epoch. The step adds nsat(e)
        // before e moves on: from record 20 with 8 satellites, the next epoch starts at 28. The
        // last epoch is included.
        for (long e = gc.AmbIndex(a, 0); e <= gc.AmbIndex(a, 2); io += d.nsat(e), ++e) {
            for (long k = io; k < io + d.nsat(e); ++k) {
                if (d.sat(k) != s || d.L4(k).IsNull()) continue;
                sum += d.L4(k).GetObs();
                ++n;
            }
        }
        // The mean of the arc's L4 values is the start value, e.g. -3.2, -3.0 and -3.1 m give -3.1
        // m; an arc without usable values starts at zero.
        gc.xAmb(a) = n >= 1 ? sum / static_cast<long double>(n) : sum;
    }
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetAmbiguities():         #of ambiguities: " << gc.nAmb << std::endl;
}
