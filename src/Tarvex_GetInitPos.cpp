#include "src/Tarvex_GetInitPos.h"

#include <cmath>
#include <iostream>

#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"
#include "PROGINC/ProgramError.h"
#include "src/TarvexC.h"

void GetReceiverProperties(TarvexC& gc) {
    if (gc.verbose) {
        std::cerr << "Tarvo::GetReceiverProperties(): RECEIVER POSITION PARAMETERS!!" << std::endl;
        std::cerr << "Tarvo::GetReceiverProperties():         Receiver code tracking type!" << std::endl;
    }
    // Without a list the receiver is taken as tracking P1 and P2.
    gc.RecCodeTrackType = gc.isRCodTrc ? gc.rctrack.GetRecCodeTrack(gc.rnxh.rectype) : 0;

    if (gc.verbose) std::cerr << "Tarvo::GetReceiverProperties():         Setting a-priori coordinates!" << std::endl;
    if (gc.isAprCrd) {
        // The listed position is moved along its velocity to the middle epoch of the observations.
        mjd tmid = gc.rnxd.epoch(gc.rnxd.GetNEpoch() / 2);
        gc.RecPos0 = gc.acrd.GetCRD(gc.rnxh.mname, gc.rnxh.mnumber, tmid);
        if (!gc.acrd.IsSite()) {
            ProgramWarning("Tarvo", "SITE NAME NOT LISTED IN APRIORI COORDINATE FILE - USING RINEX VALUES!");
            gc.RecPos0 = gc.rnxh.X0;
        }
    } else {
        gc.RecPos0 = gc.rnxh.X0;
    }
    // A marker at the Earth's centre (no "APPROX POSITION XYZ" in the header, or zeros there) has no
    // elevations or azimuths: the run cannot go on.
    const long double r0 = gc.RecPos0.GetLength();
    if (!std::isfinite(r0) || r0 < 1.0L)
        ProgramError("Tarvo", "A-PRIORI RECEIVER POSITION NOT SET (APPROX POSITION XYZ OF THE RINEX HEADER)!");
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
