#pragma once
// The estimation keywords of the -x option.

// Sets a flag for each keyword found anywhere in `arg` ("REC"/"rec", "GPS"/"gps", "GLN"/"gln", "ION"/"ion",
// "IONEPH"/"ioneph", "IGRAD"/"igrad"); flags already set stay set. "ION" lies inside "IONEPH", so IONEPH
// also sets ION. With `verbose` writes the unknowns now set on standard error.
void ParseEstimationType(const char* arg, bool& REC, bool& GPS, bool& GLN, bool& ION, bool& IONEPH, bool& IGRAD,
                         bool& verbose);
