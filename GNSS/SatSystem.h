#pragma once
// The system of a satellite number (G or blank n as n, R slot n as 100 + n, others 200 and above) and the
// row of a GLONASS satellite in the per-slot tables of GLONASSc.

#include <cstdio>
#include <string>

constexpr long GlonassSlots = 24;  // rows of the per-slot tables: slots 1 to 24

inline bool IsGPSSat(short s) { return s >= 0 && s < 100; }
inline bool IsGLONASSSat(short s) { return s >= 100 && s < 200; }

// The satellite as the files write it: system letter and number within the system ("G05", "R12", "E01").
inline std::string SatelliteName(short s) {
    static const char letters[] = "GRESC";
    const int sys = s >= 0 && s < 500 ? s / 100 : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d", letters[sys], s >= 0 ? s % 100 : s);
    return buf;
}

// Row (slot less one) of GLONASS satellite number s in the per-slot tables; -1 for a number that has none
// (slots outside 1 to 24 and other systems): such a satellite has no channel, wavelengths or factors.
inline long GlonassSlotRow(short s) {
    const long row = static_cast<long>(s) - 101;
    return IsGLONASSSat(s) && row >= 0 && row < GlonassSlots ? row : -1;
}
