#pragma once
// Receiver properties: the code-tracking class of the receiver type and the antenna reference point.
class TarvexC;

// Sets RecCodeTrackType (0 P1P2 without a list), the a-priori marker position RecPos0 (coordinate list at
// the middle epoch, else the RINEX header), the eccentricity RecPosEccLG and the antenna reference point
// RecPosFC = RecPos0 + eccentricity, with both positions also in geodetic form on eGPS.
void GetReceiverProperties(TarvexC& gc);
