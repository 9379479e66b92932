#pragma once
// The command line of a run and the checks of its arguments.
#include "src/TarvexC.h"

// Reads the arguments (a key glued to its value, e.g. "-rSITE0010.08O", "-me10") into the control object.
// Ends the run on a malformed selector; warns on unknown keys and on arguments without a leading minus.
// A numeric value that is not a number as a whole is kept as NaN (-1 for -mi) for the checks to refuse.
void ParseArgumetns(TarvexC& gc, int nargc, const char** cargv);

// Makes the settings consistent before any file is read: the observation, orbit, DCB and GLONASS channel
// files must open (else the run ends), unusable clock, multipath and a-priori coordinate files are dropped,
// a precise orbit file replaces the broadcast one of its system, the processed systems are decided and the
// choice of unknowns corrected. Each change is announced by a warning. The run also ends when an output file
// (-fp, -gp*, and the working files Ambiq.b and Iono.int where the run writes them) is an input file or
// another output, when an output asked for is one the chosen unknowns do not produce (-gpi without the
// ionosphere delay, -gpe without its epoch-wise estimation, -gpd without DCB unknowns), and when a numeric
// setting is not a finite number in its range.
void CheckArgumetns(TarvexC& gc);
