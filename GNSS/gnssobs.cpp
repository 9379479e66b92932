/*
 * Reads an observation field into value and flags, combines observations and prints them. Zero
 * stands for a missing value throughout: parsing yields it for blank fields, sums and differences
 * pass it on, and printing shows a placeholder.
 */
#include "GNSS/gnssobs.h"

#include <cmath>
#include <cstring>
#include <iomanip>

#include "GNSS/gnssobsshort.h"

namespace {

// A flag column: blank (or past the end of the field) gives 0, a digit its value. Anything else
// is not a RINEX flag and is taken as 0 too.
unsigned short FlagDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned short>(c - '0');
    return 0;
}

}  // namespace

gnssobs& gnssobs::operator>>(const char* line) {
    // Lines may end early, so nothing past the NUL is touched. The field "  23629347.915 8" gives
    // lli 0 and ss 8, and one cut after 14 characters gives 0 for both.
    const std::size_t len = strnlen(line, 16);
    lli = FlagDigit(len > 14 ? line[14] : ' ');
    ss = FlagDigit(len > 15 ? line[15] : ' ');
    obs = ReadRinexObsValue(line);
    return *this;
}

// The smallest non-zero magnitude an F14.3 field can show is 0.001, well above this limit.
bool gnssobs::IsNull() const { return std::fabs(static_cast<double>(obs)) < 1e-4; }

gnssobs operator*(long double k, const gnssobs& o) {
    gnssobs r(o);
    r.obs = k * o.obs;
    return r;
}

gnssobs operator*(const gnssobs& o, long double k) { return k * o; }

gnssobs operator-(const gnssobs& o1, const gnssobs& o2) {
    gnssobs r;
    // If either operand is missing, r keeps its default 0, so one operand alone never passes for a
    // result.
    if (!o1.IsNull() && !o2.IsNull()) r.obs = o1.obs - o2.obs;
    return r;
}

gnssobs operator+(const gnssobs& o1, const gnssobs& o2) {
    gnssobs r;
    if (!o1.IsNull() && !o2.IsNull()) r.obs = o1.obs + o2.obs;
    return r;
}

std::ostream& operator<<(std::ostream& output, const gnssobs& o) {
    using std::setw;
    output.setf(std::ios::fixed, std::ios::floatfield);
    // Printing uses a lower threshold than IsNull: 0.00005 is missing yet prints as 0.000.
    const bool present = std::fabs(static_cast<double>(o.obs)) > 1e-5;
    // Layout 0 fills 16 columns like the RINEX field, layout 1 sets the flags apart in 18, and
    // layout 2 prints the value alone. Other settings print nothing.
    switch (gnssobsns::PrintType) {
        case 0:
            if (present)
                output << setw(14) << std::setprecision(3) << o.obs << setw(1) << o.lli << setw(1) << o.ss;
            else
                output << setw(14) << "0.000" << "  ";
            break;
        case 1:
            if (present)
                output << setw(14) << std::setprecision(3) << o.obs << setw(2) << o.lli << setw(2) << o.ss;
            else
                output << setw(14) << "*.***" << " * *";
            break;
        case 2:
            if (present)
                output << setw(gnssobsns::Width) << std::setprecision(3) << o.obs;
            else
                output << setw(gnssobsns::Width) << "*.***";
            break;
        default:
            break;
    }
    return output;
}
