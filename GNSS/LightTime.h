#pragma once
// Light-time correction shared by the orbit classes (GPS broadcast, GLONASS broadcast, SP3 precise).
//
// A signal received at the epoch `reception` at the Earth-fixed place `receiver` left the satellite
// tau seconds earlier (tau < 0). The satellite position is taken Earth-fixed at the transmission epoch
// and never rotated; the receiver is turned instead, about z by the Earth's rotation during the travel
// time, so that both are in the Earth-fixed frame of the transmission epoch.
//
//   template <class SatAt, class OnPassLimit>
//   long double LightTimeLoop(const mjd& reception, const xyz& receiver, long double omegaE,
//                             unsigned passLimit, mjd& ephr, xyz& ps, xyzt& psat,
//                             SatAt satAt, OnPassLimit onPassLimit);
//
//   reception    reception epoch (GPS time)
//   receiver     receiver position, Earth-fixed, m
//   omegaE       Earth rotation rate of the calling class, rad/s
//   passLimit    number of passes after which the loop gives up (GPS and SP3: 11, GLONASS: 51)
//   ephr         the caller's transmission-epoch member: reception + tau while a pass evaluates the
//                satellite, the reception epoch again after each completed pass
//   ps           the caller's member that receives the receiver turned by the Earth's rotation
//   psat         receives the satellite position (m) and clock (s) of the last pass
//   satAt        bool satAt(mjd& ephr, xyzt& psat): the caller's single-epoch evaluator; it fills psat
//                (x, y, z in m; dt its clock in s) at the epoch ephr and may fill more through its own
//                captures (a velocity). It returns false when the satellite has no valid position
//                there: the loop then returns NoPosition (-1) at once, with no further pass and ephr
//                left at reception + tau. The broadcast evaluators always return true.
//   onPassLimit  void onPassLimit(): called once when the pass limit is reached (the class's own
//                warning); the loop then ends with that last pass, even when it met the tolerance.
//
//   Result: the range (m) of the last pass between psat and ps; psat is the position of that last
//   pass, computed at the travel time of the pass before it. NoPosition (-1) also when a pass gives a
//   position that is not finite, or a range that is not finite or longer than light travels in
//   MaxTravelTime: the loop never goes on with such a travel time (it would carry the epoch off by
//   any amount).
//
// Per pass n (tau starts at -0.075 s, d at 1 m, range at 0; the loop runs while d > 1e-5 m):
//   ephr = reception + tau; satAt(ephr, psat); ps = receiver.RotateZ(-tau * omegaE);
//   range = |ps - psat|; d = |range + c tau|; tau = range / (-c); ephr = reception.
// Anything before or after the loop (a margin warning, a relativistic term taken from the velocity,
// clearing validity flags) stays with the caller. The constants are the double values 1e-5 and -0.075
// held in extended precision, and c = 299792458 m/s.
#include <cmath>

#include "GNSS/GNSSc.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

namespace LightTime {
// Result of a loop whose evaluator found no valid position.
constexpr long double NoPosition = -1.0L;
// First travel time (s) and convergence tolerance (m): double values, held in extended precision.
constexpr long double FirstTau = -0.075;
constexpr long double Tolerance = 1e-5;
// Longest travel time (s) a pass may go on with: no orbit of the Earth is a light second away.
constexpr long double MaxTravelTime = 1.0L;
}  // namespace LightTime

template <class SatAt, class OnPassLimit>
long double LightTimeLoop(const mjd& reception, const xyz& receiver, long double omegaE, unsigned passLimit,
                          mjd& ephr, xyz& ps, xyzt& psat, SatAt satAt, OnPassLimit onPassLimit) {
    const long double c = GNSSc::c;
    long double d = 1.0L;
    long double range = 0.0L;
    long double tau = LightTime::FirstTau;
    ephr = reception;
    unsigned n = 0;
    while (d > LightTime::Tolerance) {
        ephr = reception;
        ephr += tau;
        if (!satAt(ephr, psat)) return LightTime::NoPosition;
        if (!std::isfinite(psat.GetX()) || !std::isfinite(psat.GetY()) || !std::isfinite(psat.GetZ()))
            return LightTime::NoPosition;
        // a = -tau * omegaE is positive: the receiver moves east while the signal travels.
        ps = receiver.RotateZ(-tau * omegaE);
        range = (ps - psat).GetLength();
        if (!std::isfinite(range) || range > c * LightTime::MaxTravelTime) return LightTime::NoPosition;
        d = std::fabs(range + c * tau);
        tau = range / (-c);
        ephr = reception;
        ++n;
        if (n >= passLimit) {
            onPassLimit();
            break;
        }
    }
    return range;
}
