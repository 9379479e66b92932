#pragma once

// Ruler line of `n` copies of `chr` on standard output (one copy when n < 1), fill reset to a blank.
void PrintChar(char chr, int n);
void PrintCharNoEndl(char chr, int n);
