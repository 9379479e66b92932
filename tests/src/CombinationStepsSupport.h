#pragma once
// Small observation files for the tests of the combination, eclipsing, ambiguity and unknown steps:
// a RINEX 2 text built epoch by epoch, read into the store of a run.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GNSS/RINEXTestSupport.h"
#include "src/TarvexCTestAccess.h"

// For the double-only comparisons of the test framework.
inline double D(long double x) {
    return static_cast<double>(x);
}

// One record: satellite ("G01", "R02") and its values in the order of the file's types (0 is blank).
struct SatRec {
    std::string sat;
    std::vector<double> values;
};

// An observation file of `n` epochs on 2015-03-15 from `t0` seconds of the day in steps of `step` s; the
// records of epoch i come from recs(i). The header gives the interval.
inline std::string ObsFile(const std::vector<std::string>& types, int n, double step,
                           const std::function<std::vector<SatRec>(int)>& recs, double t0 = 0) {
    char iv[16];
    std::snprintf(iv, sizeof iv, "%10.3f", step);
    std::string text = MinimalHeader(types, HeaderLine(iv, "INTERVAL"));
    for (int i = 0; i < n; ++i) {
        const double t = t0 + i * step;
        const int hh = static_cast<int>(t / 3600);
        const int mi = static_cast<int>((t - 3600 * hh) / 60);
        const std::vector<SatRec> rs = recs(i);
        std::vector<std::string> sats;
        for (const SatRec& r : rs) sats.push_back(r.sat);
        text += EpochLine(15, 3, 15, hh, mi, t - 3600 * hh - 60 * mi, '0', sats);
        for (const SatRec& r : rs) {
            std::vector<std::string> fields;
            for (double v : r.values) fields.push_back(Field(v));
            text += ObsLines(fields);
        }
    }
    return text;
}

// Writes the text into the directory and reads it into the run's store (header, epochs, records).
inline void ReadObs(TarvexRun& run, const TempDir& dir, const std::string& text) {
    run.rnx.SetFile(dir.write("obs.15o", text));
    run.rnx.ReadFile();
}
