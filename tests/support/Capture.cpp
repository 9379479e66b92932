/*
 * Runs the body in a forked child whose standard output and error go to temporary files, then
 * waits and reads both back.
 */
#include "support/Capture.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string Slurp(std::FILE* f) {
    std::string text;
    // The child shares this file offset, so its writes leave it at the end.
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

}  // namespace

Captured RunCaptured(const std::function<void()>& body) {
    Captured result;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err) return result;
    // fork copies unflushed buffers, so text pending here would otherwise turn up in the child's
    // capture too.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        body();
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors inherited from the parent.
        _exit(0);
    }
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid) {
        if (WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
        else if (WIFSIGNALED(wstatus))
            result.status = 128 + WTERMSIG(wstatus);
    }
    result.out = Slurp(out);
    result.err = Slurp(err);
    std::fclose(out);
    std::fclose(err);
    return result;
}
