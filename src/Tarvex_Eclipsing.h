#pragma once
// Eclipsing seasons of the satellites (phases blanked while the Sun is near the satellite's nadir or
// zenith), the list of eclipsing satellites, and the carrier phase wind-up correction of L4.
#include "GNSS/xyz.h"
#include "src/Tarvex_SetLinearCombinations.h"  // the combination step that precedes these

class TarvexC;

void GetEclipsing(TarvexC& gc);
void PhaseWindUp(TarvexC& gc);
void PrintEclipsingSatellite(TarvexC& gc);

// 1 for x > 0, -1 for x < 0, else 0.
long double sign(long double x);

// Angle (rad) between the satellite-to-Sun direction and the satellite's nadir or zenith direction,
// whichever is nearer: acos(|e . d|), e = unit(sun - sat), d = unit(-sat). Positions Earth-centred, m.
long double EclipseAngle(const xyz& sat, const xyz& sun);

// Phase wind-up in cycles, in [-0.5, 0.5], of a satellite at `sat` seen by the antenna at `rec`
// (Earth-centred, m) with the Sun at `sun`; xr and yr are the antenna's north and west unit vectors.
long double WindUpCycles(const xyz& sat, const xyz& rec, const xyz& sun, const xyz& xr, const xyz& yr);

// Wind-up w (cycles) less the whole turns that separate it from the previous value wOld.
long double WindUpContinued(long double w, long double wOld);
