#pragma once
// One record of the ambiguity-arc file ("Ambiq.b"): one L4 arc of one satellite. On disk 18 bytes,
// little-endian, no padding, no file header:
//   0  int16  satellite number
//   2  int32  index of the arc's first epoch
//   6  int32  record index of the first record of that epoch
//  10  int32  index of the arc's last epoch (inclusive)
//  14  int32  number of the satellite's records accepted into the arc
#include <cstdint>
#include <istream>
#include <ostream>

struct AmbArcRecord {
    static constexpr int Size = 18;

    std::int16_t sat = 0;
    std::int32_t firstEpoch = 0;
    std::int32_t firstRecord = 0;
    std::int32_t lastEpoch = 0;
    std::int32_t nRecords = 0;
};

// Field by field in the layout above; false when the stream fails.
bool WriteAmbArcRecord(std::ostream& out, const AmbArcRecord& rec);
bool ReadAmbArcRecord(std::istream& in, AmbArcRecord& rec);
