#pragma once
// Program-level messages on standard error. Every caller passes the program name "Tarvo".
// An error raised while a file is read through a LineReader names the reader's line when the message names
// no place of its own (see LineReader::AppendPlace).
#include <string>

[[noreturn]] void ProgramError(const char* prog, const char* error);
void ProgramWarning(const char* prog, const char* warn);

[[noreturn]] inline void ProgramError(const char* prog, const std::string& error) { ProgramError(prog, error.c_str()); }
inline void ProgramWarning(const char* prog, const std::string& warn) { ProgramWarning(prog, warn.c_str()); }
