#pragma once
// Helpers shared by flh and flht: the field limits and the stream forms of latitude, longitude and height.
#include <iosfwd>

namespace geodns {

// The limits are the plain numbers +-90 and +-180 compared with the stored radians, so only grossly wrong
// values fail; the bounds are inclusive and a value that is not a number fails.
bool LatitudeValid(long double f);
bool LongitudeValid(long double l);

// Reads latitude, longitude and height by the angle unit (0 radians, 1 degrees, 2 packed D.MMSS,
// 3 degrees minutes seconds as three numbers). Returns false and reads nothing for any other unit.
bool ReadFLH(std::istream& input, unsigned short unit, long double& f, long double& l, long double& h);

// Writes them by the angle unit with the given widths and decimals (sets fixed-point notation).
// Returns false and writes nothing for a unit other than 0 to 3.
bool WriteFLH(std::ostream& output, unsigned short unit, unsigned short widthFL, unsigned short nDecFL,
              unsigned short widthH, unsigned short nDecH, long double f, long double l, long double h);

}  // namespace geodns
