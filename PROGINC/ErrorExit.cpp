/*
 * Ends the run by std::exit, or by a throw when fuzzing.
 */
#include "PROGINC/ErrorExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void ErrorExit() {
#ifdef TARVO_FUZZ_UNWIND
    // std::exit flushes these streams itself; a throw does not.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    throw ErrorExitUnwind{};
#else
    std::exit(1);
#endif
}
