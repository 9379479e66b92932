/*
 * Derives a slot's wavelengths and combination factors from its channel number and keeps them in
 * shared tables.
 */
#include "GNSS/GLONASSc.h"

namespace GLONASSc {

matrix<long double> freq(24, 2, 0.0L);
matrix<long double> lamb(24, 2, 0.0L);
matrix<long double> lambWL(24, 1, 0.0L);
matrix<long double> lambNL(24, 1, 0.0L);
matrix<long double> alphaG(24, 2, 0.0L);

void SetFrequency(long double k, short prn) {
    freq(prn, 0) = k * dfreq10 + freq10;
    freq(prn, 1) = k * dfreq20 + freq20;
    lamb(prn, 0) = c / freq(prn, 0);
    lamb(prn, 1) = c / freq(prn, 1);
    const long double l1 = lamb(prn, 0);
    const long double l2 = lamb(prn, 1);
    // At channel 0, wavelengths of 0.1871 m and 0.2406 m give a wide lane of 0.842 m and a narrow
    // lane of 0.105 m.
    lambWL(prn) = l1 * l2 / (l2 - l1);
    lambNL(prn) = l1 * l2 / (l2 + l1);
    for (long j = 0; j < 2; ++j) alphaG(prn, j) = (1575.42e6L / freq(prn, j)) * (1575.42e6L / freq(prn, j));
}

}  // namespace GLONASSc
