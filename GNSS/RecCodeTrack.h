#pragma once
// Receiver code-tracking list: for a receiver type, which code observables it tracks. The list is searched
// at each query. Classes: 0 P1P2 (also the answer when the class cannot be resolved), 1 C1P2, 2 C1X2.
#include <string>

class RecCodeTrack {
public:
    RecCodeTrack() = default;
    ~RecCodeTrack() = default;

    // Stores the path; a list that cannot be opened ends the run.
    void SetFile(const std::string& path);
    short GetRecCodeTrack(const std::string& recType);
    // Whether some line holds the type: the first stops at the first such line, the second reads the whole list.
    bool CheckRecName(const std::string& recType);
    bool GetRecType(const std::string& recType);

private:
    std::string file;
};
