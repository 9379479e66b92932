#pragma once
// GPS constants. The six combination factors are the double roundings of their fractions and alpha is
// the squared frequency ratio evaluated in double precision (1.6469444444444448, not the exact
// 5929/3600): the results of the processing depend on these exact values.
namespace GNSSc {
constexpr long double c = 299792458.0L;   // speed of light, m/s
constexpr long double freq0 = 10.23e6L;   // fundamental frequency, Hz
constexpr long double freq1 = 1575.42e6L; // L1, 154 freq0, Hz
constexpr long double freq2 = 1227.60e6L; // L2, 120 freq0, Hz
constexpr long double lamb0 = c / freq0;  // m
constexpr long double lamb1 = c / freq1;  // L1 wavelength, m
constexpr long double lamb2 = c / freq2;  // L2 wavelength, m
constexpr long double lamWL = lamb1 * lamb2 / (lamb2 - lamb1);  // wide lane, m
constexpr long double lamNL = lamb1 * lamb2 / (lamb2 + lamb1);  // narrow lane, m
constexpr long double LCion1 = 5929.0 / 2329.0;  // 77^2 / (77^2 - 60^2)
constexpr long double LCion2 = 3600.0 / 2329.0;  // 60^2 / (77^2 - 60^2)
constexpr long double LCwl1 = 77.0 / 17.0;
constexpr long double LCwl2 = 60.0 / 17.0;
constexpr long double LCnl1 = 77.0 / 137.0;
constexpr long double LCnl2 = 60.0 / 137.0;
constexpr long double alpha = (1575.42e6 / 1227.60e6) * (1575.42e6 / 1227.60e6);  // (freq1/freq2)^2
// Reference meteorological values (height m, pressure hPa, temperature C, humidity %, e hPa).
constexpr long double h0 = 0.0L;
constexpr long double p0 = 1013.25L;
constexpr long double T0 = 18.0L;
constexpr long double H0 = 50.0L;
constexpr long double e0 = 8.5L;
}  // namespace GNSSc
