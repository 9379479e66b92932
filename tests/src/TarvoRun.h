#pragma once
// The built program run as a whole in a child, and the satellite DCB rows read back from its report.
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "support/Capture.h"

#ifdef TARVO_EXE

// Runs tarvo with `args` in directory `dir` (the current one when empty).
inline Captured RunTarvoIn(const std::string& dir, const std::vector<std::string>& args) {
    return RunCaptured([&] {
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        std::string exe = TARVO_EXE;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{exe.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    });
}

#endif

// One row of a satellite DCB table of the results report (m).
struct SatDCBRow {
    int prn;
    double p1c1, p2c1;
};

// The rows with both values of the satellite DCB tables in `report`, in report order.
inline std::vector<SatDCBRow> SatelliteDCBRows(const std::string& report) {
    static const std::regex row("\n +([0-9]+) +(-?[0-9.]+) \\+- +[0-9.]+ +-?[0-9.]+ \\+- +[0-9.]+ +\\[ *[0-9]+\\] +"
                                "(-?[0-9.]+) \\+-");
    std::vector<SatDCBRow> rows;
    for (auto it = std::sregex_iterator(report.begin(), report.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back({std::stoi((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    return rows;
}
