#pragma once
// Reference ellipsoid chosen by number: 0 GRS80, 1 WGS84, 2 PZ-90, 3 Bessel 1841, 4 sphere of 6371 km.

class elipsoid {
public:
    elipsoid() : a(0), f(0) {}
    elipsoid(const elipsoid& el) = default;
    elipsoid& operator=(const elipsoid& el);

    // Any number other than 0 to 4 ends the run.
    void Set(int elp);

    long double GetA() const { return a; }  // semi-major axis (m)
    long double GetF() const { return f; }  // flattening
    long double GetE() const;               // first eccentricity
    long double GetESQR() const;            // first eccentricity squared
    long double GetB() const;               // semi-minor axis (m)
    long double GetE2() const;              // second eccentricity
    long double GetF2() const;              // second flattening (a - b) / b


private:
    long double a;
    long double f;
};
