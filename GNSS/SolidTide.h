#pragma once
// Low-precision Sun and Moon ephemerides, sidereal time and the solid Earth tide of a station.
// Angles in radians unless a name says degrees; Sun and Moon distances in kilometres.
#include "GNSS/flh.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"

class SolidTide {
public:
    SolidTide();
    ~SolidTide() = default;

    // Greenwich mean sidereal time of an epoch given in GPS time, radians in [0, 2 pi).
    long double GSTime(mjd& ephUT1);
    // Local mean sidereal time at the longitude of `gpos`, radians in [0, 2 pi).
    long double LSTime(mjd& ephUT1, flh& gpos);
    // Earth-fixed unit vector to the Sun and its distance (km).
    void SunPosition(mjd& eph, xyz& uvec, long double& magr);
    // Earth-fixed unit vector to the Moon and its distance (km).
    void MoonPosition(mjd& eph, xyz& uvec, long double& magr);
    // Tide displacement DPosRec (m, Earth-fixed axes) of a station with unit position vector PosRecUnit
    // and geocentric distance RecMag (km).
    void SolidEarthTide(mjd& eph, xyz& PosRecUnit, long double& RecMag, xyz& DPosRec);

    void SetE2(long double ecc2) { e2 = ecc2; }
    void SetGeodPos(flh& pos) { RecPos = pos; }

private:
    long double e2;       // first eccentricity squared of the latitude conversions
    long double twopi;    // 2 pi (double value)
    long double deg2rad;  // pi/180 (double value)
    long double AU;       // astronomical unit (km)
    long double RE;       // Earth radius for the Moon's distance (km)
    long double l2;       // Shida number
    long double h2;       // Love number
    long double MASS_RATIO_SUN;   // GM(Sun) / GM(Earth)
    long double MASS_RATIO_MOON;  // GM(Moon) / GM(Earth)
    long double GMrSun, GMrMoon;  // tide scale factors of the last tide computation (m)
    long double RrSun, RrMoon;    // cosines station - Sun and station - Moon, last tide computation
    long double SunMag, MoonMag;  // Sun and Moon distances (km), last tide computation
    xyz UnitVecSun, UnitVecMoon;  // Earth-fixed unit vectors, last tide computation
    xyz PointPosEq;               // not used
    flh RecPos;                   // geodetic position of the station (latitude, longitude)

    // Julian centuries of UTC since 2000-01-01 12:00 for an epoch in GPS time.
    long double Centuries(mjd& eph);
    void ECI2ECEFg(long double& ra, long double& d, long double& la, long double& fi, mjd& eph);
    void geoc2geod(long double& psi, long double& fi);
    void geod2geoc(long double& fi, long double& psi);
};
