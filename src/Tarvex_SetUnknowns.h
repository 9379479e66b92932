#pragma once
// Layout of the adjustment: the index of every DCB, ambiguity and ionosphere unknown in the vector of
// unknowns, the ionosphere intervals with their continuity constraints, and the sizes of the estimates
// and of the normal equations.
#include <string>

#include "matrix/matrix.h"

class TarvexC;

// The ionosphere-interval scratch file, in the working directory.
extern const char* const IonoFileName;

void SetUnknowns(TarvexC& gc);

// The members that SetUnknowns calls in this order. `ix` is the index of the last unknown given out;
// each new unknown takes ix + 1.
void SetUnknowns_RecGPSDCB(TarvexC& gc);
void SetUnknowns_SatGPSDCB(TarvexC& gc, long& ix);
void SetUnknowns_SatGLNDCB(TarvexC& gc, long& ix);
void SetUnknowns_L4Amb(TarvexC& gc, long& ix);
// Ionosphere intervals and constraints (with ION unknowns only); sizes the normal equations.
// `ix` is not used: the interval unknowns follow the ambiguities.
void SetIonoIntervals(TarvexC& gc, long& ix);

// Reads n interval records of the scratch file `path` into ind (n x 2: first and last epoch). A file that
// cannot be opened or holds fewer records ends the run.
void ReadIonoIntervals(const std::string& path, long n, matrix<long>& ind);
