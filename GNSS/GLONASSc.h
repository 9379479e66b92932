#pragma once
// GLONASS constants at frequency channel 0 and the per-slot tables that depend on each satellite's
// channel. Row i of a table belongs to slot i + 1 (rows 0 to 23); column 0 is G1, column 1 G2.
// The tables start zero-filled and are filled by SetFrequency.
#include "matrix/matrix.h"

namespace GLONASSc {
constexpr long double c = 299792458.0L;   // speed of light, m/s
constexpr long double freq0 = 178e6L;     // fundamental frequency, Hz
constexpr long double freq10 = 1602e6L;   // G1 of channel 0, 9 freq0, Hz
constexpr long double freq20 = 1246e6L;   // G2 of channel 0, 7 freq0, Hz
constexpr long double dfreq10 = 562500.0L; // G1 channel spacing, Hz
constexpr long double dfreq20 = 437500.0L; // G2 channel spacing, Hz
constexpr long double lamb10 = c / freq10; // m
constexpr long double lamb20 = c / freq20; // m
constexpr long double LCion1 = 81.0L / 32.0L;  // 9^2 / (9^2 - 7^2)
constexpr long double LCion2 = 49.0L / 32.0L;  // 7^2 / (9^2 - 7^2)
constexpr long double LCwl1 = 9.0L / 2.0L;
constexpr long double LCwl2 = 7.0L / 2.0L;
constexpr long double LCnl1 = 9.0L / 16.0L;
constexpr long double LCnl2 = 7.0L / 16.0L;
constexpr long double alpha = 81.0 / 49.0;  // double rounding, 1.653061224489796
constexpr long double h0 = 0.0L;
constexpr long double p0 = 1013.25L;
constexpr long double T0 = 18.0L;
constexpr long double H0 = 50.0L;
constexpr long double e0 = 8.5L;

extern matrix<long double> freq;    // 24 x 2, Hz
extern matrix<long double> lamb;    // 24 x 2, m
extern matrix<long double> lambWL;  // 24 x 1, wide-lane wavelength, m
extern matrix<long double> lambNL;  // 24 x 1, narrow-lane wavelength, m
extern matrix<long double> alphaG;  // 24 x 2, (GPS L1 / slot frequency)^2

// Fills row `prn` (slot less one) for frequency channel k; a row outside 0-23 ends the run with the
// matrix range error.
void SetFrequency(long double k, short prn);
}  // namespace GLONASSc
