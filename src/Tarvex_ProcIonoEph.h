#pragma once
// Epoch-wise vertical ionospheric delay (and optionally its east and north gradients) from the
// P2-C1 and L4 observations of the final solution, with the DCBs and ambiguities held fixed; printed
// on standard output and, with -gpe, written to a GNUPlot data file.
class TarvexC;

void ProcIonoEph(TarvexC& gc);
