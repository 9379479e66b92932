#pragma once
// Class-level error and warning frames on standard output, shared by the value classes and the readers:
//   "\n" mark " " cls ": Error -> " msg " " mark "\n" "     Exiting " exiting " ... " "\n"
// (warnings: ": Warning -> " and "     Continuing "), followed by `extraLineEnds` further line ends.
// `mark` is "****" or "####"; `exiting` is what the frame names, e.g. "class ymdhms" or "RINEXData".
// An error raised while a file is read through a LineReader names the reader's line when `msg` names no
// place of its own (see LineReader::AppendPlace).
#include <string>

[[noreturn]] void ClassError(const char* mark, const char* cls, const std::string& msg, const char* exiting,
                             int extraLineEnds = 0);
void ClassWarning(const char* mark, const char* cls, const std::string& msg, const char* continuing,
                  int extraLineEnds = 0);
