#pragma once
// Settings printout: the banner with the run date, the input files in use and the processing settings.
// Switches standard output to fixed-point notation for the rest of the run.
class TarvexC;

void PrintSet(TarvexC& gc);
