/*
 * Prints error and warning frames through one shared helper; an error then ends the run, while a
 * warning returns to its caller.
 */
#include "PROGINC/ClassFrame.h"

#include <iostream>

#include "PROGINC/ErrorExit.h"
#include "PROGINC/LineReader.h"

namespace {

void Frame(const char* mark, const char* cls, const char* kind, const std::string& msg, const char* verb,
           const char* what, int extraLineEnds) {
    std::cout << std::endl
              << mark << " " << cls << ": " << kind << " -> " << msg << " " << mark << std::endl
              << "     " << verb << " " << what << " ... " << std::endl;
    for (int k = 0; k < extraLineEnds; ++k) std::cout << std::endl;
}

}  // namespace

void ClassError(const char* mark, const char* cls, const std::string& msg, const char* exiting, int extraLineEnds) {
    Frame(mark, cls, "Error", LineReader::AppendPlace(msg), "Exiting", exiting, extraLineEnds);
    // Must not return, since ClassError is declared noreturn.
    ErrorExit();
}

void ClassWarning(const char* mark, const char* cls, const std::string& msg, const char* continuing,
                  int extraLineEnds) {
    Frame(mark, cls, "Warning", msg, "Continuing", continuing, extraLineEnds);
}
