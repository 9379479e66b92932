/*
 * Frames a message on standard error; a warning returns to the caller, while an error gains its
 * place in the input and ends the run.
 */
#include "PROGINC/ProgramError.h"

#include <iostream>

#include "PROGINC/ErrorExit.h"
#include "PROGINC/LineReader.h"

void ProgramError(const char* prog, const char* error) {
    std::cerr << std::endl
              << "**** " << prog << ": Error -> " << LineReader::AppendPlace(error) << " ****" << std::endl
              << "     Exiting " << prog << " ... " << std::endl
              << std::endl;
    // Must not return: the header declares this function [[noreturn]].
    ErrorExit();
}

void ProgramWarning(const char* prog, const char* warn) {
    std::cerr << std::endl
              << "#### " << prog << ": Warning -> " << warn << " ####" << std::endl
              << "     Continuing " << prog << " ... " << std::endl
              << std::endl;
}
