/*
 * Substring search turns one argument into flags, so keywords may be run together or split by any
 * separator, in any order, and unknown text is passed over.
 */
#include "src/ParseArgTarvi.h"

#include <cstring>
#include <iostream>

namespace {
// Just the two given spellings match: "Rec" is neither "REC" nor "rec" and sets nothing.
bool Has(const char* arg, const char* upper, const char* lower) {
    return std::strstr(arg, upper) != nullptr || std::strstr(arg, lower) != nullptr;
}
}  // namespace

void ParseEstimationType(const char* arg, bool& REC, bool& GPS, bool& GLN, bool& ION, bool& IONEPH, bool& IGRAD,
                         bool& verbose) {
    // std::strstr must not be given a null pointer.
    if (arg == nullptr) arg = "";
    if (Has(arg, "REC", "rec")) REC = true;
    if (Has(arg, "GPS", "gps")) GPS = true;
    if (Has(arg, "GLN", "gln")) GLN = true;
    if (Has(arg, "ION", "ion")) ION = true;
    if (Has(arg, "IONEPH", "ioneph")) IONEPH = true;
    if (Has(arg, "IGRAD", "igrad")) IGRAD = true;

    if (!verbose) return;
    std::cerr << "Tarvo" << "::GetFiles():         Unknowns set: ";
    if (REC) std::cerr << " REC-DCB";
    if (GPS) std::cerr << " GPS-DCB";
    if (GLN) std::cerr << " GLN-DCB";
    if (ION) std::cerr << " ION-Delay[Linear]";
    if (IONEPH) std::cerr << " ION-Delay[Epoch]";
    if (IGRAD) std::cerr << " ION-GRADIENT";
    std::cerr << "\n";
}
