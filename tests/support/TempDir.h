#pragma once
// A fresh temporary directory for a test, removed with everything in it at the end of the scope.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` into the file `name` of the directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// Changes the working directory for the length of a scope (the program writes its scratch files there).
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string old_;
};

// Whole contents of a file ("" when it cannot be opened).
std::string ReadWholeFile(const std::string& path);

// Path of a file of the shared real data set, or "" when the set is absent (tests then skip).
std::string SharedData(const std::string& relative);
