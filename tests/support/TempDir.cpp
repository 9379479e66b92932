/*
 * Scratch and working directories for tests, undone by destructors, plus file helpers that return
 * an empty string on failure.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarvo-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable buffer; on failure path_ is empty
    // and the destructor removes nothing.
    char* made = mkdtemp(tmpl.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
    std::string p = file(name);
    std::ofstream f(p, std::ios::binary);
    f << text;
    return p;
}

ScopedChdir::ScopedChdir(const std::string& dir) {
    old_ = std::filesystem::current_path().string();
    // Throws if dir cannot be entered; the destructor then does not run.
    std::filesystem::current_path(dir);
}

ScopedChdir::~ScopedChdir() {
    // With an error_code, a failed change back does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string SharedData(const std::string& relative) {
#ifdef TARVO_DATA
    std::string p = std::string(TARVO_DATA) + "/" + relative;
    if (std::filesystem::exists(p)) return p;
#endif
    (void)relative;
    return "";
}
