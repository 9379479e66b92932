/*
 * Reports through ProgramWarning, with the caller's set as the memory between calls.
 */
#include "GNSS/OrbitReach.h"

#include "GNSS/SatSystem.h"
#include "PROGINC/ProgramError.h"

void WarnBeyondReach(std::set<short>& warned, short sat, const std::string& file) {
    // One insert both tests for the number and records it.
    if (!warned.insert(sat).second) return;
    ProgramWarning("Tarvo", "SAT: " + SatelliteName(sat) + " -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF " +
                                file + " FILE! NO SATELLITE POSITION!");
}
