#pragma once
// The system of a satellite number (G or blank n as n, R slot n as 100 + n, others 200 and above) and the
// row of a GLONASS satellite in the per-slot tables of GLONASSc.

constexpr long GlonassSlots = 24;  // rows of the per-slot tables: slots 1 to 24

inline bool IsGPSSat(short s) { return s >= 0 && s < 100; }
inline bool IsGLONASSSat(short s) { return s >= 100 && s < 200; }

// Row (slot less one) of GLONASS satellite number s in the per-slot tables; -1 for a number that has none
// (slots outside 1 to 24 and other systems): such a satellite has no channel, wavelengths or factors.
inline long GlonassSlotRow(short s) {
    const long row = static_cast<long>(s) - 101;
    return IsGLONASSSat(s) && row >= 0 && row < GlonassSlots ? row : -1;
}
