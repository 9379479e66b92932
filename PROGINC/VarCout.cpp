/*
 * Draws rulers by padding one character to width n with itself.
 */
#include "PROGINC/VarCout.h"

#include <iomanip>
#include <iostream>

void PrintCharNoEndl(char chr, int n) {
    std::cout << std::setfill(chr) << std::setw(n) << chr << std::setfill(' ');
}

void PrintChar(char chr, int n) {
    PrintCharNoEndl(chr, n);
    std::cout << std::endl;
}
