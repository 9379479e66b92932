#pragma once
// The one way out after a fatal error frame: the process ends with status 1.
// The fuzzing build (TARVO_FUZZ_UNWIND) unwinds to the fuzz target instead, which catches ErrorExitUnwind
// and goes on with its next input; every other build ends the process.
[[noreturn]] void ErrorExit();

#ifdef TARVO_FUZZ_UNWIND
struct ErrorExitUnwind {};
#endif
