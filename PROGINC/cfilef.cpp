/*
 * Tests and removes files, splits paths at the last backslash and words the place of a fault. The
 * char-array forms call the string forms and copy the result.
 */
#include "PROGINC/cfilef.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

bool FileExists(const std::string& f) {
    struct stat st;
    // Tested before opening, since on some platforms a directory opens as a stream without an
    // error.
    if (stat(f.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    std::ifstream in(f);
    return static_cast<bool>(in);
}

bool FileExists(const char* f) { return f != nullptr && FileExists(std::string(f)); }

bool RemFile(const char* file) {
    if (std::remove(file) == 0) return true;
    return errno == ENOENT;
}

std::string GetBasename(const std::string& file) {
    const std::size_t k = file.rfind('\\');
    // Without a backslash the whole text is the base name, and the directory is empty.
    return k == std::string::npos ? file : file.substr(k + 1);
}

std::string GetDirname(const std::string& file) {
    const std::size_t k = file.rfind('\\');
    return k == std::string::npos ? std::string() : file.substr(0, k);
}

void GetBasename(const char* file, char* bname) {
    const std::string b = GetBasename(std::string(file));
    // The caller's buffer needs room for the terminator too, at most strlen(file) + 1 characters.
    std::memcpy(bname, b.c_str(), b.size() + 1);
}

void GetDirname(const char* file, char* dname) {
    const std::string d = GetDirname(std::string(file));
    std::memcpy(dname, d.c_str(), d.size() + 1);
}

std::string InLineOfFile(long line, const std::string& file, const char* kind) {
    return " IN LINE " + std::to_string(line) + " OF " + kind + " " + file;
}
