#pragma once
// L4 arcs: the store screens L4 into continuous arcs and writes them to "Ambiq.b"; they are read back
// here with each arc's initial ambiguity (the mean L4 of the arc, m).
#include <string>

#include "matrix/matrix.h"

class TarvexC;

// The ambiguity-arc file, in the working directory.
extern const char* const AmbFileName;

void SetAmbiguities(TarvexC& gc);

// Reads n arc records of the ambiguity-arc file `path` into AmbSat (n x 1: satellite) and AmbIndex (n x 4:
// first epoch, record index of its first record, last epoch, number of records). A file that cannot be
// opened or holds fewer records ends the run.
void ReadAmbiguityArcs(const std::string& path, long n, matrix<short>& AmbSat, matrix<long>& AmbIndex);
