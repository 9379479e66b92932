#pragma once
// Observation corrections, in this order: receiver clock, GLONASS frequency channels, code biases (DCB or
// TGD) of C1 and P2, and per record the satellite's elevation, azimuth and weight.
class TarvexC;

// With GLONASS processed, each GLONASS slot of the store outside 1 to 24 (left out of every step) draws one
// warning.
void ApplyCorrections(TarvexC& gc);

// Shifts epoch i of the store by minus clock correction i (s); the lines are matched by position, and a line
// written for another epoch ends the run.
void CorrectRecClock(TarvexC& gc);
// Fills the GLONASSc per-slot tables for every GLONASS satellite of the store, from the channel list when
// one is given, else from the first record of the slot in the GLONASS broadcast file.
void SetGlonassFrequency(TarvexC& gc);
// Corrects C1 and P2 of every satellite by its TGD or P1-P2 DCB, and C1 (and P2 for a cross-correlating
// receiver) by its P1-C1 DCB.
void ApplyDCB(TarvexC& gc);
// Elevation and azimuth (rad) at the antenna and weight of every record. A record whose orbit gives no
// position keeps elevation and azimuth 0; when no record of a processed system gets one, the orbit files
// do not cover the observations and the run ends.
void CalculateAE(TarvexC& gc);
