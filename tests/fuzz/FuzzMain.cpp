// libFuzzer program of one target (TARVO_FUZZ_TARGET names it). A framed error unwinds back here as
// ErrorExitUnwind and is a normal outcome; anything that escapes otherwise is a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzEntries.h"
#include "PROGINC/ErrorExit.h"

#ifndef TARVO_FUZZ_UNWIND
#error "the fuzz targets need the unwinding error exit (TARVO_FUZZ_UNWIND)"
#endif

namespace {

// A private working folder per process, removed when the process ends normally.
std::string WorkDir() {
    static std::string dir;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tarvo-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        dir = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTarget* target = FindFuzzTarget(TARVO_FUZZ_TARGET);
    if (target == nullptr) abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        RunFuzzInput(*target, WorkDir(), text);
    } catch (const ErrorExitUnwind&) {
    }
    return 0;
}
