#pragma once
// One observation of one satellite at one epoch as a RINEX 2 file gives it: the value (code in metres,
// phase in cycles, combinations in metres) with its loss-of-lock and signal-strength digits.
// A missing value is stored as 0 and recognised by IsNull (|value| below 1e-4).
#include <ostream>

// Process-wide settings of the stream output.
namespace gnssobsns {
inline unsigned short PrintType = 1;  // layout 0, 1 or 2
inline int Width = 14;                // field width of layout 2
}  // namespace gnssobsns

class gnssobs {
public:
    gnssobs() : obs(0.0L), lli(0), ss(0) {}
    gnssobs(const gnssobs& o) : obs(o.obs), lli(o.lli), ss(o.ss) {}
    gnssobs& operator=(const gnssobs& o) {
        obs = o.obs;
        lli = o.lli;
        ss = o.ss;
        return *this;
    }
    gnssobs& operator=(long double value) {  // clears both flags
        obs = value;
        lli = 0;
        ss = 0;
        return *this;
    }
    gnssobs& operator+=(long double value) {  // no missing-value test: the caller tests IsNull first
        obs += value;
        return *this;
    }
    ~gnssobs() {}

    // Reads one 16-character RINEX 2 field: F14.3 value, loss-of-lock digit, signal-strength digit.
    gnssobs& operator>>(const char* line);
    bool IsNull() const;

    long double GetObs() const { return obs; }
    void SetObs(long double value) { obs = value; }
    void SetLli(unsigned short value) { lli = value; }
    void SetSs(unsigned short value) { ss = value; }
    unsigned short GetLli() const { return lli; }
    unsigned short GetSs() const { return ss; }

    friend gnssobs operator*(long double k, const gnssobs& o);
    friend gnssobs operator*(const gnssobs& o, long double k);
    friend gnssobs operator-(const gnssobs& o1, const gnssobs& o2);
    friend gnssobs operator+(const gnssobs& o1, const gnssobs& o2);
    friend std::ostream& operator<<(std::ostream& output, const gnssobs& o);
    friend class RINEXData;

private:
    long double obs;    // 0 when missing
    unsigned short lli; // loss-of-lock indicator, 0 when blank
    unsigned short ss;  // signal-strength digit, 0 when blank
};

gnssobs operator*(long double k, const gnssobs& o);   // flags kept, a missing 0 stays 0
gnssobs operator*(const gnssobs& o, long double k);
gnssobs operator-(const gnssobs& o1, const gnssobs& o2);  // missing if either is; flags 0
gnssobs operator+(const gnssobs& o1, const gnssobs& o2);
