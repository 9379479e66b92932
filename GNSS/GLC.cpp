/*
 * Defines the one shared, changeable set of wavelengths and combination factors, each starting
 * from its namesake in GNSSc.
 */
#include "GNSS/GLC.h"

#include "GNSS/GNSSc.h"

namespace GLC {
long double LCion1 = GNSSc::LCion1;
long double LCion2 = GNSSc::LCion2;
long double LCwl1 = GNSSc::LCwl1;
long double LCwl2 = GNSSc::LCwl2;
long double LCnl1 = GNSSc::LCnl1;
long double LCnl2 = GNSSc::LCnl2;
long double lamb1 = GNSSc::lamb1;
long double lamb2 = GNSSc::lamb2;
long double alpha = GNSSc::alpha;
}  // namespace GLC
