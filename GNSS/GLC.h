#pragma once
// Wavelengths and combination factors of the satellite whose observations are being combined.
// A caller sets them for the satellite's system (and GLONASS slot) just before forming a combination;
// they start at the GPS values. The wide-lane and narrow-lane factors and alpha are never changed
// by the program and keep the GPS values.
namespace GLC {
extern long double LCion1;
extern long double LCion2;
extern long double LCwl1;
extern long double LCwl2;
extern long double LCnl1;
extern long double LCnl2;
extern long double lamb1;  // m
extern long double lamb2;  // m
extern long double alpha;
}  // namespace GLC
