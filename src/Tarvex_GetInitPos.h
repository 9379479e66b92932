#pragma once
// Receiver properties: the code-tracking class of the receiver type and the antenna reference point.
#include <string>

#include "GNSS/xyz.h"

class TarvexC;

// Ends the run when the a-priori marker position `pos` (m) is not on the Earth: its distance from the
// geocentre outside 6300 to 6500 km, or (from the RINEX header) no position at all. `file` is the file
// it came from: the coordinate list when `fromList`, else the observation file.
void TestAprioriPosition(const xyz& pos, bool fromList, const std::string& file);

// Sets RecCodeTrackType (0 P1P2 without a list), the a-priori marker position RecPos0 (coordinate list at
// the middle epoch, else the RINEX header), the eccentricity RecPosEccLG and the antenna reference point
// RecPosFC = RecPos0 + eccentricity, with both positions also in geodetic form on eGPS.
void GetReceiverProperties(TarvexC& gc);
