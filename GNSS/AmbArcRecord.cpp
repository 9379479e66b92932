/*
 * Packs the fields of an arc into a byte buffer by shifts and unpacks them the same way, so the
 * file does not depend on the host's byte order or struct padding. The offsets in the writer and
 * the reader must stay in step with each other and with Size.
 */
#include "GNSS/AmbArcRecord.h"

namespace {

void Put(unsigned char* p, std::uint32_t v, int nbytes) {
    for (int b = 0; b < nbytes; ++b) p[b] = static_cast<unsigned char>((v >> (8 * b)) & 0xFFu);
}

std::uint32_t Get(const unsigned char* p, int nbytes) {
    std::uint32_t v = 0;
    for (int b = 0; b < nbytes; ++b) v |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    return v;
}

}  // namespace

bool WriteAmbArcRecord(std::ostream& out, const AmbArcRecord& rec) {
    unsigned char buf[AmbArcRecord::Size];
    Put(buf, static_cast<std::uint16_t>(rec.sat), 2);
    Put(buf + 2, static_cast<std::uint32_t>(rec.firstEpoch), 4);
    Put(buf + 6, static_cast<std::uint32_t>(rec.firstRecord), 4);
    Put(buf + 10, static_cast<std::uint32_t>(rec.lastEpoch), 4);
    Put(buf + 14, static_cast<std::uint32_t>(rec.nRecords), 4);
    out.write(reinterpret_cast<const char*>(buf), AmbArcRecord::Size);
    return static_cast<bool>(out);
}

bool ReadAmbArcRecord(std::istream& in, AmbArcRecord& rec) {
    unsigned char buf[AmbArcRecord::Size];
    // The bytes go to the buffer first, so a short read leaves rec untouched.
    if (!in.read(reinterpret_cast<char*>(buf), AmbArcRecord::Size)) return false;
    // The way through uint16 restores the sign: bytes FF FF give 65535, then -1.
    rec.sat = static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(buf, 2)));
    rec.firstEpoch = static_cast<std::int32_t>(Get(buf + 2, 4));
    rec.firstRecord = static_cast<std::int32_t>(Get(buf + 6, 4));
    rec.lastEpoch = static_cast<std::int32_t>(Get(buf + 10, 4));
    rec.nRecords = static_cast<std::int32_t>(Get(buf + 14, 4));
    return true;
}
