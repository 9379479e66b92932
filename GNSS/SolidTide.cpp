/*
 * Computes how far the solid Earth tide raised by the Sun and the Moon displaces a receiver. An
 * epoch becomes Julian centuries, which feed sidereal time and short series for both bodies; these
 * give Earth-fixed unit vectors and distances, and SolidEarthTide turns them into a displacement
 * in metres. That method leaves its intermediate values in members and takes the latitude and
 * longitude for its diurnal term from RecPos, which must be set before the call. The remaining
 * methods convert angles.
 */
#include "GNSS/SolidTide.h"

#include <cmath>

#include "GNSS/TimeConverse.h"

// AU and RE are in kilometres, so both body distances are too.
SolidTide::SolidTide()
    : e2(0.0L),
      twopi(6.283185307179586),
      deg2rad(0.017453292519943295),
      AU(149597870.0L),
      RE(6378.137),
      l2(0.0852),
      h2(0.609),
      MASS_RATIO_SUN(332946.0482),
      MASS_RATIO_MOON(0.0123000371),
      GMrSun(0.0L),
      GMrMoon(0.0L),
      RrSun(0.0L),
      RrMoon(0.0L),
      SunMag(0.0L),
      MoonMag(0.0L) {}

// Centuries from J2000, day 51544.5 in MJD: day 51544 at second 43200 gives -0.5 + 0.5 = 0 before
// the leap seconds are taken off.
long double SolidTide::Centuries(mjd& eph) {
    const long double d = static_cast<long double>(eph.GetMJDay());
    const long double leap = static_cast<long double>(LeapSecond(eph));
    return ((d + 2400000.5 - 2451545.0) + eph.GetSecond() / 86400.0L - leap / 86400.0L) / 36525.0L;
}

long double SolidTide::GSTime(mjd& ephUT1) {
    const long double T = Centuries(ephUT1);
    // Seconds of sidereal time; 240 seconds of time to the degree.
    const long double S = ((-6.2e-6 * T) * T * T + (0.093104 * T) * T + 3164400184.812866 * T) + 67310.54841;
    long double g = std::fmod(S * deg2rad / 240.0L, twopi);
    // fmod keeps the sign of its argument, so an epoch before J2000 can give a negative angle; one
    // turn brings it into [0, 2*pi).
    if (g < 0.0L) g += twopi;
    return g;
}

long double SolidTide::LSTime(mjd& ephUT1, flh& gpos) {
    // The longitude is in radians; sidereal time 0.5 with longitude -1.0 gives -0.5, wrapped to
    // about 5.783.
    long double g = std::fmod(GSTime(ephUT1) + gpos.GetL(), twopi);
    if (g < 0.0L) g += twopi;
    return g;
}

void SolidTide::SunPosition(mjd& eph, xyz& uvec, long double& magr) {
    const long double T = Centuries(eph);
    const long double theta = std::fmod(GSTime(eph), twopi);

    const long double lamM = std::fmod(280.4606184 + 36000.77005361 * T, 360.0L);  // degrees
    long double M = std::fmod(deg2rad * (357.5277233 + 35999.05034 * T), twopi);
    if (M < 0.0L) M += twopi;

    const long double lam = deg2rad * (lamM + 1.914666471 * std::sin(M) + 0.019994643 * std::sin(2.0L * M));
    const long double eps = deg2rad * (23.439291 - 0.0130042 * T);

    magr = AU * (1.000140612 - 0.016708617 * std::cos(M) - 0.000139589 * std::cos(2.0L * M));

    xyz inertial(std::cos(lam), std::cos(eps) * std::sin(lam), std::sin(eps) * std::sin(lam));
    // Turning by sidereal time takes the vector from the equatorial inertial frame to the
    // Earth-fixed one, where the receiver's vector is given.
    uvec = inertial.RotateZ(-theta);
}

void SolidTide::MoonPosition(mjd& eph, xyz& uvec, long double& magr) {
    const long double T = Centuries(eph);
    const long double theta = std::fmod(GSTime(eph), twopi);
    // Sine and cosine of an angle given in degrees.
    auto sind = [this](long double a) { return std::sin(deg2rad * a); };
    auto cosd = [this](long double a) { return std::cos(deg2rad * a); };

    long double lam = 218.32 + 481267.8813 * T + 6.29 * sind(134.9 + 477198.85 * T) -
                      1.27 * sind(259.2 - 413335.38 * T) + 0.66 * sind(235.7 + 890534.23 * T) +
                      0.21 * sind(269.9 + 954397.70 * T) - 0.19 * sind(357.5 + 35999.05 * T) -
                      0.11 * sind(186.6 + 966404.05 * T);
    long double beta = 5.13 * sind(93.3 + 483202.03 * T) + 0.28 * sind(228.2 + 960400.87 * T) -
                       0.28 * sind(318.3 + 6003.18 * T) - 0.17 * sind(217.6 - 407332.20 * T);
    // Horizontal parallax in degrees; the distance follows from it, so its mean 0.9508 alone gives
    // about 384 400 km.
    long double par = 0.9508 + 0.0518 * cosd(134.9 + 477198.85 * T) + 0.0095 * cosd(259.2 - 413335.38 * T) +
                      0.0078 * cosd(235.7 + 890534.23 * T) + 0.0028 * cosd(269.9 + 954397.70 * T);

    lam = std::fmod(lam * deg2rad, twopi);
    beta = std::fmod(beta * deg2rad, twopi);
    par = std::fmod(par * deg2rad, twopi);
    const long double eps = deg2rad * (23.439291 - 0.0130042 * T);

    const long double l = std::cos(beta) * std::cos(lam);
    const long double m = std::cos(eps) * std::cos(beta) * std::sin(lam) - std::sin(eps) * std::sin(beta);
    const long double n = std::sin(eps) * std::cos(beta) * std::sin(lam) + std::cos(eps) * std::sin(beta);

    magr = RE / std::sin(par);
    uvec = xyz(l, m, n).RotateZ(-theta);
}

// RecMag must be in kilometres to match the distances, and PosRecUnit must have length one, since
// its dot products serve as cosines.
void SolidTide::SolidEarthTide(mjd& eph, xyz& PosRecUnit, long double& RecMag, xyz& DPosRec) {
    const long double theta = GSTime(eph);  // not reduced again
    SunPosition(eph, UnitVecSun, SunMag);
    MoonPosition(eph, UnitVecMoon, MoonMag);

    const long double R = RecMag;
    const long double rs = R / SunMag;
    // The factor 1000 turns kilometres into metres: R = 6378 at one AU gives about 0.165 m.
    GMrSun = MASS_RATIO_SUN * (rs * rs * rs) * R * 1000.0L;
    RrSun = PosRecUnit * UnitVecSun;
    // The Sun's part overwrites DPosRec and the Moon's is added to it, so this order must stay.
    DPosRec = GMrSun * (3.0L * l2 * RrSun * UnitVecSun +
                        (3.0L * (h2 / 2.0L - l2) * RrSun * RrSun - h2 / 2.0L) * PosRecUnit);

    const long double rm = R / MoonMag;
    GMrMoon = MASS_RATIO_MOON * (rm * rm * rm) * R * 1000.0L;
    RrMoon = PosRecUnit * UnitVecMoon;
    // Diurnal radial term of the permanent-tide free model.
    const long double fi = RecPos.GetF();
    const long double la = RecPos.GetL();
    // In metres; sin(fi)*cos(fi) is at most 0.5, so the term stays within 12.5 mm.
    const long double diurnal = 0.025L * std::sin(fi) * std::cos(fi) * std::sin(la + theta);
    DPosRec += GMrMoon * (3.0L * l2 * RrMoon * UnitVecMoon +
                          (3.0L * (h2 / 2.0L - l2) * RrMoon * RrMoon - h2 / 2.0L) * PosRecUnit) -
               diurnal * PosRecUnit;
}

void SolidTide::ECI2ECEFg(long double& ra, long double& d, long double& la, long double& fi, mjd& eph) {
    const long double pi = 3.141592653589793;
    la = ra - GSTime(eph);
    // One turn is enough for a right ascension in [0, 2*pi): 0.5 - 6.0 = -5.5 becomes about 0.783.
    if (std::fabs(la) >= pi) la = la < 0.0L ? la + 2.0L * pi : la - 2.0L * pi;
    geoc2geod(d, fi);
}

// Angles are in radians; with e2 at zero, as constructed, both latitudes coincide.
void SolidTide::geoc2geod(long double& psi, long double& fi) { fi = std::atan(std::tan(psi) / (1.0L - e2)); }

void SolidTide::geod2geoc(long double& fi, long double& psi) { psi = std::atan(std::tan(fi) * (1.0L - e2)); }
