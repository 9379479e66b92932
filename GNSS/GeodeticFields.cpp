/*
 * Reads and writes latitude, longitude and height in one of four angle notations, and tests the
 * limits of the two angles. In memory the angles are radians: reading converts to them and writing
 * converts from them, while the height passes through unchanged. A new unit needs a case in both
 * ReadFLH and WriteAngle, and a higher limit in WriteFLH.
 */
#include "GNSS/GeodeticFields.h"

#include <iomanip>
#include <iostream>

#include "funkcije/KotnePretvorbe.h"

namespace geodns {

bool LatitudeValid(long double f) { return f >= -90 && f <= 90; }

bool LongitudeValid(long double l) { return l >= -180 && l <= 180; }

namespace {

// The input 45 30 36 becomes 45 + 0.5 + 0.01 = 45.51 degrees and is then turned into radians.
long double ReadDegMinSec(std::istream& input) {
    int deg = 0, min = 0;
    double sec = 0;
    input >> deg >> min >> sec;
    // Minutes and seconds are added to the signed degrees, as the text form has them.
    return deg2rad(static_cast<long double>(deg) + static_cast<long double>(min) / 60 +
                   static_cast<long double>(sec) / 3600);
}

void WriteAngle(std::ostream& output, unsigned short unit, long double v, unsigned short widthFL,
                unsigned short nDecFL) {
    switch (unit) {
        case 0:
            output << std::setw(widthFL) << std::setprecision(nDecFL) << v;
            break;
        case 1:
            output << std::setw(widthFL) << std::setprecision(nDecFL) << rad2deg(v);
            break;
        case 2:
            output << std::setw(widthFL) << std::setprecision(nDecFL) << rad2dms(v);
            break;
        default:
            // Reached for unit 3 only, since WriteFLH refuses higher ones. The decimals go to
            // dms2dms here, not to the stream.
            output << std::setw(widthFL) << dms2dms(rad2dms(v), nDecFL);
            break;
    }
}

}  // namespace

bool ReadFLH(std::istream& input, unsigned short unit, long double& f, long double& l, long double& h) {
    switch (unit) {
        case 0:
            input >> f >> l >> h;
            return true;
        case 1:
            input >> f >> l >> h;
            f = deg2rad(f);
            l = deg2rad(l);
            return true;
        case 2:
            input >> f >> l >> h;
            f = dms2rad(f);
            l = dms2rad(l);
            return true;
        case 3:
            f = ReadDegMinSec(input);
            l = ReadDegMinSec(input);
            input >> h;
            return true;
        default:
            return false;
    }
}

bool WriteFLH(std::ostream& output, unsigned short unit, unsigned short widthFL, unsigned short nDecFL,
              unsigned short widthH, unsigned short nDecH, long double f, long double l, long double h) {
    output.setf(std::ios::fixed);
    if (unit > 3) return false;
    // No separator is written between the fields, so in the numeric forms the widths must exceed
    // the longest number or neighbours run together.
    WriteAngle(output, unit, f, widthFL, nDecFL);
    WriteAngle(output, unit, l, widthFL, nDecFL);
    output << std::setw(widthH) << std::setprecision(nDecH) << h;
    return true;
}

}  // namespace geodns
