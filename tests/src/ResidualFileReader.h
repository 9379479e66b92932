#pragma once
// Reads back the little-endian residual file: the satellite list, then the epochs with their entries.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reads the little-endian fields of the residual file.
struct Reader {
    std::string b;
    std::size_t pos = 0;
    std::uint32_t U(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(pos + i))) << (8 * i);
        pos += static_cast<std::size_t>(n);
        return v;
    }
    int I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(U(2))); }
    long double X() {
        long double v = 0.0L;
        std::memcpy(&v, b.data() + pos, 10);  // x87 extended: significand then sign and exponent
        pos += 12;
        return v;
    }
    bool End() const { return pos == b.size(); }
};

struct Entry {
    int sat, type;
    long double v;
};
struct Epoch {
    std::uint32_t day;
    long double sec;
    std::vector<Entry> e;
};

inline std::vector<Epoch> ReadEpochs(Reader& r) {
    std::vector<Epoch> out;
    while (!r.End()) {
        Epoch ep;
        ep.day = r.U(4);
        ep.sec = r.X();
        const std::uint32_t m = r.U(4);
        for (std::uint32_t j = 0; j < m; ++j) {
            Entry e;
            e.sat = r.I16();
            e.type = r.I16();
            e.v = r.X();
            ep.e.push_back(e);
        }
        out.push_back(ep);
    }
    return out;
}

// The satellite list at the head of the file.
inline std::vector<int> ReadSatelliteList(Reader& r) {
    std::vector<int> sats;
    const int n = r.I16();
    for (int i = 0; i < n; ++i) sats.push_back(r.I16());
    return sats;
}
