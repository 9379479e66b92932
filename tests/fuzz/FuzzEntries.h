#pragma once
// The entries of the fuzz targets, one per input reader. The libFuzzer programs and the regression test of
// the normal build call the same entry, so an input kept as a regression fixture runs exactly as it was found.
#include <string>
#include <vector>

struct FuzzTarget {
    const char* name;  // target name: the folder of its seeds and of its regression inputs
    const char* file;  // name under which the input is written into the working folder
    // Builds fresh reader objects and reads `path` (which holds `text`) the way the program does.
    void (*run)(const std::string& path, const std::string& text);
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(const std::string& name);

// Writes `text` into the folder `dir` under the target's file name and runs the target on it with `dir` as
// the working folder (the previous one is restored afterwards, also when an error unwinds).
void RunFuzzInput(const FuzzTarget& target, const std::string& dir, const std::string& text);
