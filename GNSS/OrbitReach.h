#pragma once
// The warning of the orbit classes for an epoch beyond the reach of their file, where a satellite gets
// no position.
#include <set>
#include <string>

// Warns, once for each satellite `sat` (the full number: GPS n, GLONASS 100 + slot) that `warned` does
// not hold yet, "SAT: <name> -> CALCULATION EPOCH NOT IN EPOCH INTERVAL OF <file> FILE! NO SATELLITE
// POSITION!", where `file` names the orbit file ("GPS NAVIGATION ORBIT ORBIT", "GLONASS NAVIGATION
// ORBIT", "INPUT PRECISE ORBIT").
void WarnBeyondReach(std::set<short>& warned, short sat, const std::string& file);
