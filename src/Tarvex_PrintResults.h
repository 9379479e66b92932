#pragma once
// Results report of the final solution on standard output (counts, reference standard deviations,
// receiver and satellite DCBs, L4 ambiguities, ionosphere of each interval, each estimate with its
// standard deviation) and the GNUPlot data files of the DCB values (-gpd) and of the linear
// ionospheric delay (-gpi).
class TarvexC;

void PrintResults(TarvexC& gc);
