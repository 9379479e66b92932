/*
 * Converts the numeric part of a RINEX observation field and wraps it in a value type without
 * flags. The conversion function is also what gnssobs uses, so a change to it affects both types.
 */
#include "GNSS/gnssobsshort.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>

#include "PROGINC/cstringf.h"

long double ReadRinexObsValue(const char* field) {
    // Fourteen characters and the NUL. Cutting here keeps the flag digits out of the number: "
    // 23629347.91518" must read as 23629347.915.
    char text[15];
    substr(field, 0, 14, text);  // stops early at a terminating NUL
    // atof semantics: the file's decimal text rounded to double, then widened.
    const double value = std::strtod(text, nullptr);
    // strtod accepts words such as "nan" and "inf", which would otherwise spread through later
    // arithmetic.
    if (!std::isfinite(value)) return 0.0L;
    return value;
}

gnssobsshort& gnssobsshort::operator>>(const char* line) {
    obs = ReadRinexObsValue(line);
    return *this;
}

bool gnssobsshort::IsNull() const { return std::fabs(static_cast<double>(obs)) < 1e-5; }

std::ostream& operator<<(std::ostream& output, const gnssobsshort& o) {
    using std::setw;
    output.setf(std::ios::fixed, std::ios::floatfield);
    const bool present = std::fabs(static_cast<double>(o.obs)) > 1e-5;
    switch (gnssobsshortns::PrintType) {
        case 0:
            if (present)
                output << setw(14) << std::setprecision(3) << o.obs << "  ";
            else
                output << setw(14) << 0.0 << "  ";
            break;
        case 1:
            // The type holds no flags, so layout 1 prints fixed zeros in their place.
            if (present)
                output << setw(10) << std::setprecision(3) << o.obs << " 0 0";
            else
                output << setw(10) << "*.***" << " * *";
            break;
        case 2:
            if (present)
                output << setw(gnssobsshortns::Width) << std::setprecision(3) << o.obs;
            else
                output << setw(gnssobsshortns::Width) << 0.0;
            break;
        default:
            break;
    }
    return output;
}
