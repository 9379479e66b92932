/*
 * Writes and reads interval records byte by byte, so the file does not depend on the machine's
 * byte order or struct padding. Both writers use PutInt32, so a last epoch rewritten alone has the
 * same form as in a full record.
 */
#include "src/IonoIntervalRecord.h"

namespace {

void PutInt32(unsigned char* p, std::int32_t value) {
    // Shifts work on the unsigned form so that negatives split cleanly: -2 is stored as FE FF FF
    // FF.
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>((v >> (8 * b)) & 0xFFu);
}

std::int32_t GetInt32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    return static_cast<std::int32_t>(v);
}

}  // namespace

bool WriteIonoIntervalRecord(std::ostream& out, const IonoIntervalRecord& rec) {
    unsigned char buf[IonoIntervalRecord::Size];
    PutInt32(buf, rec.first);
    PutInt32(buf + 4, rec.last);
    out.write(reinterpret_cast<const char*>(buf), IonoIntervalRecord::Size);
    return static_cast<bool>(out);
}

bool WriteIonoIntervalLast(std::ostream& out, std::int32_t last) {
    unsigned char buf[4];
    PutInt32(buf, last);
    out.write(reinterpret_cast<const char*>(buf), 4);
    return static_cast<bool>(out);
}

bool ReadIonoIntervalRecord(std::istream& in, IonoIntervalRecord& rec) {
    unsigned char buf[IonoIntervalRecord::Size];
    // A short read returns before rec is touched.
    if (!in.read(reinterpret_cast<char*>(buf), IonoIntervalRecord::Size)) return false;
    rec.first = GetInt32(buf);
    rec.last = GetInt32(buf + 4);
    return true;
}
