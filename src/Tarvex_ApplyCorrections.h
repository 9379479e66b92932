#pragma once
// Observation corrections, in this order: receiver clock, GLONASS frequency channels, code biases (DCB or
// TGD) of C1 and P2, and per record the satellite's elevation, azimuth and weight.
class TarvexC;

void ApplyCorrections(TarvexC& gc);

// Shifts epoch i of the store by minus clock correction i (s); the lines are matched by position only.
void CorrectRecClock(TarvexC& gc);
// Fills the GLONASSc per-slot tables for every GLONASS satellite of the store, from the channel list when
// one is given, else from the first record of the slot in the GLONASS broadcast file.
void SetGlonassFrequency(TarvexC& gc);
// Corrects C1 and P2 of every satellite by its TGD or P1-P2 DCB, and C1 (and P2 for a cross-correlating
// receiver) by its P1-C1 DCB.
void ApplyDCB(TarvexC& gc);
// Elevation and azimuth (rad) at the antenna and weight of every record.
void CalculateAE(TarvexC& gc);
