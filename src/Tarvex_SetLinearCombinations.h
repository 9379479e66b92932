#pragma once
// Geometry-free combinations of the corrected observations: P1-C1 and P2-C1 for code, L4 (metres,
// each record with its own wavelengths) for phase.
class TarvexC;

void SetLinearCombinations(TarvexC& gc);
