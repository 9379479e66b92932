#pragma once
// One record of the ionosphere-interval scratch file ("Iono.int"): the epoch range of one interval.
// On disk 8 bytes, little-endian, no padding, no file header:
//   0  int32  index of the interval's first epoch
//   4  int32  index of the interval's last epoch (inclusive)
#include <cstdint>
#include <istream>
#include <ostream>

struct IonoIntervalRecord {
    static constexpr int Size = 8;

    std::int32_t first = 0;
    std::int32_t last = 0;
};

// Field by field in the layout above; false when the stream fails.
bool WriteIonoIntervalRecord(std::ostream& out, const IonoIntervalRecord& rec);
bool ReadIonoIntervalRecord(std::istream& in, IonoIntervalRecord& rec);
// The last-epoch field alone (offset 4 of a record), for rewriting it in place.
bool WriteIonoIntervalLast(std::ostream& out, std::int32_t last);
