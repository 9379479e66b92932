#include "GNSS/RecCodeTrack.h"

#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "PROGINC/cfilef.h"
#include "PROGINC/cstringf.h"

namespace {

// A receiver's line holds the type anywhere in it. An empty type matches no line.
bool Holds(const std::string& line, const std::string& recType) {
    return !recType.empty() && line.find(recType) != std::string::npos;
}

void Warn(const char* format, const std::string& recType) {
    std::string msg = format;
    msg.replace(msg.find("%s"), 2, recType);
    ProgramWarning("Tarvo", msg);
}

}  // namespace

void RecCodeTrack::SetFile(const std::string& path) {
    file = path;
    if (!FileExists(file)) ProgramError("Tarvo", "RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)!");
}

short RecCodeTrack::GetRecCodeTrack(const std::string& recType) {
    LineReader in(file);
    if (!in.IsOpen()) return 0;
    std::string line;
    bool found = false;
    while (in.Next(line))
        if (Holds(line, recType)) {
            found = true;
            break;
        }
    if (!found) {
        Warn("RECEIVER: %s NOT LISTED IN RECEIVER TYPES LIST - SETTING CODE TRACKING TO P1P2 VALUE!", recType);
        return 0;
    }

    // Columns from 0: the number of frequencies at 23, the code at 29-30; a two-frequency receiver gives
    // its second code on the next line. Columns beyond a line's end read as blanks.
    const std::string first = Column(line, 29, 2);
    std::string second;
    if (Column(line, 23, 1) == "2" && in.Next(line)) second = Column(line, 29, 2);

    if (first == "C1" && second == "P2") return 1;
    if (first == "P1" && second == "P2") return 0;
    if (first == "C1" && second == "X2") return 2;
    Warn("RECEIVER: %s DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 VALUE!", recType);
    return 0;
}

bool RecCodeTrack::CheckRecName(const std::string& recType) {
    LineReader in(file);
    std::string line;
    while (in.Next(line))
        if (Holds(line, recType)) return true;
    return false;
}

bool RecCodeTrack::GetRecType(const std::string& recType) {
    LineReader in(file);
    std::string line;
    bool found = false;
    while (in.Next(line))
        if (Holds(line, recType)) found = true;
    return found;
}
