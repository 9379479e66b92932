/*
 * Prints the matrix library's error and warning frames to std::cout. Each error function writes
 * the head with the caller's text, adds its own numbers and hands over to ErrorClose, which ends
 * the run, so callers need no path for continuing. The two warnings use the same frame but return.
 */
#include "matrix/MError.h"

#include <iomanip>
#include <iostream>

#include "PROGINC/ErrorExit.h"

namespace {

const char* const kRule = "************************************************************";

void ErrorHead(const char* err) {
    std::cout << "\n" << kRule << "\nMATRIX::ERROR:\n" << "\n\t" << err;
}

void WarningHead(const char* err) {
    std::cout << "\n" << kRule << "\nMATRIX::WARNING:\n" << "\n\t" << err;
}

// Flushes the frame before control passes to ErrorExit. The [[noreturn]] promise of the public
// error functions rests on this one.
[[noreturn]] void ErrorClose() {
    std::cout << kRule << "\n" << "Exiting program..." << std::endl << std::endl;
    ErrorExit();
}

}  // namespace

void Error(const char* err, long i, long r) {
    ErrorHead(err);
    // The lower bound is fixed at 0 and r is the highest valid index: index 7 in 5 rows reports 7
    // against 0 and 4. The width holds for one item only, hence its repetition.
    std::cout << std::setw(5) << i << " -> [" << std::setw(5) << 0 << "," << std::setw(5) << r << "]\n\n";
    ErrorClose();
}

void Error(const char* err, long r1, long c1, long r2, long c2) {
    ErrorHead(err);
    std::cout << "  [" << std::setw(5) << r1 << "," << std::setw(5) << c1 << "] -> [" << std::setw(5) << r2
              << "," << std::setw(5) << c2 << "]\n\n";
    ErrorClose();
}

void invError(const char* err, long r, long c) {
    ErrorHead(err);
    std::cout << " [" << std::setw(5) << r << "," << std::setw(5) << c << "]\n\n";
    ErrorClose();
}

void UError(const char* err, long n) {
    ErrorHead(err);
    std::cout << " [" << std::setw(5) << n << "]\n\n";
    ErrorClose();
}

void invError(const char* err, long double ods, long j) {
    ErrorHead(err);
    std::cout << std::setw(10) << ods << " 10**-15 " << std::setw(5) << j << "\n\n";
    ErrorClose();
}

void subnormError(const char* err, long n, long r, long c) {
    ErrorHead(err);
    std::cout << " [" << std::setw(5) << r << "," << std::setw(5) << c << "] -> n = " << n << "\n\n";
    ErrorClose();
}

void qrgivError(const char* err) {
    ErrorHead(err);
    std::cout << "\n\n";
    ErrorClose();
}

void invWarning(const char* err, long double ods, long j) {
    WarningHead(err);
    std::cout << std::setw(10) << ods << " 10**-15 " << std::setw(5) << j << "\n\n";
    // Ends with a plain newline, so unlike normWarning it forces no flush.
    std::cout << kRule << "\n";
}

void normWarning(const char* err) {
    WarningHead(err);
    std::cout << "\n\n";
    std::cout << kRule << "\n" << "Continuing program..." << std::endl << std::endl;
}
