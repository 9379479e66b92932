#pragma once
// An observation value without flags (Doppler, signal strength); 0 when missing.
#include <ostream>

// Process-wide settings of the stream output.
namespace gnssobsshortns {
inline unsigned short PrintType = 1;  // layout 0, 1 or 2
inline int Width = 14;                // field width of layout 2
}  // namespace gnssobsshortns

// The value of a RINEX 2 observation field: the number in its first 14 characters (F14.3), converted
// in double precision. A field that is blank, holds no number, or reads as NaN or infinity gives 0
// (missing). Characters past a terminating NUL count as blanks.
long double ReadRinexObsValue(const char* field);

class gnssobsshort {
public:
    gnssobsshort() : obs(0.0L) {}
    gnssobsshort(const gnssobsshort& o) : obs(o.obs) {}
    gnssobsshort& operator=(const gnssobsshort& o) {
        obs = o.obs;
        return *this;
    }
    gnssobsshort& operator=(long double value) {
        obs = value;
        return *this;
    }
    ~gnssobsshort() {}

    gnssobsshort& operator>>(const char* line);  // the value of one 16-character field; flags not read
    bool IsNull() const;                         // |obs| below 1e-5

    long double GetObs() const { return obs; }
    void SetObs(long double value) { obs = value; }

    friend std::ostream& operator<<(std::ostream& output, const gnssobsshort& o);
    friend class RINEXData;

private:
    long double obs;
};
