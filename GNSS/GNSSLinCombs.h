#pragma once
// Linear combinations of dual-frequency observations; l1, l2 phases in cycles, p1, p2, c1 codes in
// metres, every result in metres. The factors and wavelengths come from GLC only.
// The long double forms make no missing-value test; a gnssobs result is missing (0, flags 0) when an
// operand is missing.
#include "GNSS/GLC.h"
#include "GNSS/GLONASSc.h"
#include "GNSS/GNSSc.h"
#include "GNSS/gnssobs.h"

long double GNSS_L3(const long double& l1, const long double& l2);   // ionosphere-free phase
long double GNSS_P3(const long double& p1, const long double& p2);   // ionosphere-free code
long double GNSS_P3R(const long double& p1, const long double& p2);  // the same with the GLONASS factors
long double GNSS_L4(const long double& l1, const long double& l2);   // geometry-free phase
long double GNSS_P4(const long double& p1, const long double& p2);   // geometry-free code: p2 - p1
long double GNSS_L5(const long double& l1, const long double& l2);   // wide-lane phase
long double GNSS_NLL(const long double& l1, const long double& l2);  // narrow-lane phase
long double GNSS_NLP(const long double& p1, const long double& p2);  // narrow-lane code
long double GNSS_MW(const long double& l1, const long double& l2, const long double& p1,
                    const long double& p2);                           // Melbourne-Wuebbena
long double GNSS_CL1(const long double& c1, const long double& l1);  // code minus phase
long double GNSS_CLI(const long double& c1, const long double& l1);  // half sum of code and phase

gnssobs GNSS_L3(const gnssobs& l1, const gnssobs& l2);
gnssobs GNSS_P3(const gnssobs& p1, const gnssobs& p2);
gnssobs GNSS_L4(const gnssobs& l1, const gnssobs& l2);
gnssobs GNSS_P4(const gnssobs& p1, const gnssobs& p2);
gnssobs GNSS_L5(const gnssobs& l1, const gnssobs& l2);
gnssobs GNSS_NLL(const gnssobs& l1, const gnssobs& l2);
gnssobs GNSS_NLP(const gnssobs& p1, const gnssobs& p2);
gnssobs GNSS_MW(const gnssobs& l1, const gnssobs& l2, const gnssobs& p1, const gnssobs& p2);
