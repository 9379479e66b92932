#pragma once
// Input set-up and reading: every input file that survived the argument checks is handed to its reader,
// then the readers read their files in a fixed order (observations first, the DCB files last).
class TarvexC;

// Hands each file whose flag is set to its reader (the RINEX, COMPACT2, channel, code-tracking and
// coordinate readers end the run themselves when their file cannot be opened).
void SetFiles(TarvexC& gc);
// Reads the observation, clock, multipath, navigation, SP3, channel and DCB files whose flags are set.
// The code-tracking and coordinate lists are searched at each query and are not read here.
void ReadFiles(TarvexC& gc);
