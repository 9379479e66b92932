#include "src/Tarvex_GetInitPos.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"
#include "PROGINC/ProgramError.h"
#include "src/TarvexC.h"

namespace {

// Distances of a marker from the geocentre (m): the Earth's surface lies between 6357 and 6378 km, and
// no station stands 80 km below or above it.
const long double kMinRadius = 6300e3L, kMaxRadius = 6500e3L;
// Least distance from the Earth's axis (m).
const long double kMinAxisDistance = 0.001L;

}  // namespace

void TestAprioriPosition(const xyz& pos, bool fromList, const std::string& file) {
    const long double r = pos.GetLength();  // m
    // A marker at the Earth's centre (no "APPROX POSITION XYZ" in the header, or zeros there).
    if (!fromList && (!std::isfinite(r) || r < 1.0L))
        ProgramError("Tarvo", "A-PRIORI RECEIVER POSITION NOT SET (APPROX POSITION XYZ OF THE RINEX HEADER)!");
    const std::string source = fromList ? "STATION LINE OF APRIORI COORDINATE FILE " + file + "!"
                                        : "APPROX POSITION XYZ OF RINEX FILE " + file +
                                              "; AN APRIORI COORDINATE FILE (-ac) CAN GIVE THE POSITION!";
    // On the Earth's axis a position has no longitude; no marker stands there to the millimetre.
    const long double p = std::hypot(pos.GetX(), pos.GetY());  // m
    if (r >= kMinRadius && r <= kMaxRadius) {
        if (p >= kMinAxisDistance) return;
        ProgramError("Tarvo", "A-PRIORI RECEIVER POSITION ON THE EARTH'S AXIS (X = Y = 0, NO LONGITUDE) - " + source);
    }
    char dist[64];
    if (std::isfinite(r))
        std::snprintf(dist, sizeof dist, "%.3Lf KM", r / 1000.0L);
    else
        std::snprintf(dist, sizeof dist, "NO FINITE DISTANCE");
    ProgramError("Tarvo", std::string("A-PRIORI RECEIVER POSITION NOT ON THE EARTH (") + dist +
                              " FROM THE GEOCENTRE, NOT 6300 TO 6500 KM) - " + source);
}

void GetReceiverProperties(TarvexC& gc) {
    if (gc.verbose) {
        std::cerr << "Tarvo::GetReceiverProperties(): RECEIVER POSITION PARAMETERS!!" << std::endl;
        std::cerr << "Tarvo::GetReceiverProperties():         Receiver code tracking type!" << std::endl;
    }
    // Without a list the receiver is taken as tracking P1 and P2.
    gc.RecCodeTrackType = gc.isRCodTrc ? gc.rctrack.GetRecCodeTrack(gc.rnxh.rectype) : 0;

    if (gc.verbose) std::cerr << "Tarvo::GetReceiverProperties():         Setting a-priori coordinates!" << std::endl;
    bool fromList = false;
    if (gc.isAprCrd) {
        // The listed position is moved along its velocity to the middle epoch of the observations.
        mjd tmid = gc.rnxd.epoch(gc.rnxd.GetNEpoch() / 2);
        gc.RecPos0 = gc.acrd.GetCRD(gc.rnxh.mname, gc.rnxh.mnumber, tmid);
        fromList = gc.acrd.IsSite();
        if (!fromList) {
            ProgramWarning("Tarvo", "SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING RINEX VALUES!");
            gc.RecPos0 = gc.rnxh.X0;
        }
    } else {
        gc.RecPos0 = gc.rnxh.X0;
    }
    TestAprioriPosition(gc.RecPos0, fromList, fromList ? gc.aprcrdfile : gc.rnxfile);
    gc.RecPosFC = gc.RecPos0;

    gc.RecPosEccLG = neu(0, 0, 0);
    if (gc.verbose)
        std::cerr << "Tarvo::GetReceiverProperties():         RINEX eccentricity Delta H/E/N!" << std::endl;
    gc.RecPosEccLG += gc.rnxh.Dp;

    // North, east, up at the marker turned into the Earth-centred frame.
    gc.RecPosFC += lg2g(gc.RecPosEccLG, gc.RecPos0, gc.eGPS);
    gc.RecPosFCG = xyz2flh(gc.RecPosFC, gc.eGPS);
    gc.RecPos0G = xyz2flh(gc.RecPos0, gc.eGPS);
}
