#pragma once
// Conversions between the calendar epoch, the Modified Julian epoch and GPS week/second,
// the splitting of seconds of the day, the Gregorian leap-year test and GPS-UTC.
#include "GNSS/GPSws.h"
#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"

bool LeapYear(long year);
long LeapSecond(const mjd& mjdd);  // GPS-UTC in whole seconds at the day of mjdd
mjd ymdhms2mjd(const ymdhms& datum);
ymdhms mjd2ymdhms(const mjd& mjdd);
// Seconds of the day into hour, minute, second; no carry into the day (86400 - 1e-11 gives 24:00:00).
void Sec2HMS(long double second, unsigned short& h, unsigned short& m, long double& s);

mjd GPSws2mjd(const GPSws& gws);
GPSws mjd2GPSws(const mjd& dt);
GPSws ymdhms2GPSws(const ymdhms& datum);
ymdhms GPSws2ymdhms(const GPSws& gws);
