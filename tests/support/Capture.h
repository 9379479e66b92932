#pragma once
// Runs a piece of code in a forked child and captures how it ended.
// The program's error frames go to standard output or error and end the process with exit(1),
// which GoogleTest's death tests do not capture on standard output; every error-path test uses this.
#include <functional>
#include <string>

struct Captured {
    int status = -1;       // exit status of the child; 128 + signal number when killed by a signal
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
    bool exited() const { return status >= 0 && status < 128; }
};

// Runs `body` in a child process. When `body` returns, the child exits with status 0.
Captured RunCaptured(const std::function<void()>& body);
