#pragma once
// File helpers. Paths split at backslashes, as the file lists of the program are written.
#include <string>

// True when `f` opens as a readable regular file (a directory counts as missing).
bool FileExists(const char* f);
bool FileExists(const std::string& f);
// Removes the file; true when it was removed or did not exist.
bool RemFile(const char* file);
void GetBasename(const char* file, char* bname);
void GetDirname(const char* file, char* dname);
std::string GetBasename(const std::string& file);
std::string GetDirname(const std::string& file);

// " IN LINE <line> OF <kind> <file>": where in a file a message's fault lies (lines counted from 1).
std::string InLineOfFile(long line, const std::string& file, const char* kind = "FILE");
