/*
 * Rotates vectors and 3 by 3 covariance matrices between the Earth-centred frame and the local
 * frame of a reference point. The public overloads only take latitude and longitude from that
 * point, converting it to geodetic form first when it is Cartesian, and pass them to the helpers.
 * The angles go straight into sin and cos and must be in radians. Nothing is translated: a vector
 * is taken as a difference already, and the reference point is not subtracted.
 */
#include "GNSS/g_lg.h"

#include <cmath>

#include "GNSS/xyz_flh.h"
#include "matrix/MError.h"

namespace {

// Rotation from the Earth-centred to the local frame, row-major (rows north, east, up).
struct Rotation {
    long double r[9];
    Rotation(long double fi, long double la) {
        const long double sf = std::sin(fi), cf = std::cos(fi), sl = std::sin(la), cl = std::cos(la);
        r[0] = -sf * cl;
        r[1] = -sf * sl;
        r[2] = cf;
        r[3] = -sl;
        r[4] = cl;
        r[5] = 0;
        r[6] = cf * cl;
        r[7] = cf * sl;
        r[8] = sf;
    }
};

// At latitude 0 and longitude 0 the result is (Z, Y, X): the Z axis points north, Y east and X up.
neu Global2Local(long double X, long double Y, long double Z, long double fi, long double la) {
    const long double sf = std::sin(fi), cf = std::cos(fi), sl = std::sin(la), cl = std::cos(la);
    return neu(-sf * cl * X - sf * sl * Y + cf * Z, -sl * X + cl * Y, cf * cl * X + cf * sl * Y + sf * Z);
}

// Applies the transpose of the matrix in Global2Local. For a rotation that is the inverse, so the
// two undo each other up to rounding, and a sign changed in one must be changed in the other.
xyz Local2Global(long double n, long double e, long double u, long double fi, long double la) {
    const long double sf = std::sin(fi), cf = std::cos(fi), sl = std::sin(la), cl = std::cos(la);
    return xyz(-sf * cl * n - sl * e + cf * cl * u, -sf * sl * n + cl * e + cf * sl * u, cf * n + sf * u);
}

// Forms P = R * S and then P * R', reading data() row by row. At latitude 0 and longitude 0,
// diag(1, 4, 9) becomes diag(9, 4, 1), since north takes the variance of Z and up that of X.
void RotateCovariance(const matrix<long double>& S, long double fi, long double la, matrix<long double>& Syy) {
    if (S.NRow() != 3 || S.NCol() != 3)
        Error("Function:   g2lg\nMatrix dimensions do not fit!", S.NRow(), S.NCol(), 3, 3);
    const Rotation R(fi, la);
    const long double* s = S.data();
    long double P[9], out[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double sum = 0;
            for (int k = 0; k < 3; ++k) sum += R.r[3 * i + k] * s[3 * k + j];
            P[3 * i + j] = sum;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double sum = 0;
            // R is indexed by row j and column k, which multiplies by its transpose without
            // building it.
            for (int k = 0; k < 3; ++k) sum += P[3 * i + k] * R.r[3 * j + k];
            out[3 * i + j] = sum;
        }
    // Resizing discards the contents, so it comes after S (which may be Syy) has been read.
    if (Syy.NRow() != 3 || Syy.NCol() != 3) Syy.Resize(3, 3);
    // Fetched only after the possible Resize, which may replace the storage.
    long double* y = Syy.data();
    for (int k = 0; k < 9; ++k) y[k] = out[k];
}

}  // namespace

neu g2lg(const xyz& vec, const flh& tcg) {
    return Global2Local(vec.GetX(), vec.GetY(), vec.GetZ(), tcg.GetF(), tcg.GetL());
}

neu g2lg(const xyz& vec, const xyz& tc, const elipsoid& elps) { return g2lg(vec, xyz2flh(tc, elps)); }

void g2lg(const matrix<long double>& S, const flh& tcg, matrix<long double>& Syy) {
    RotateCovariance(S, tcg.GetF(), tcg.GetL(), Syy);
}

void g2lg(const matrix<long double>& S, const flht& tcg, matrix<long double>& Syy) {
    RotateCovariance(S, tcg.GetF(), tcg.GetL(), Syy);
}

xyz lg2g(const neu& vec, const flh& tcg) {
    return Local2Global(vec.GetN(), vec.GetE(), vec.GetU(), tcg.GetF(), tcg.GetL());
}

xyz lg2g(const neu& vec, const xyz& tc, const elipsoid& elps) { return lg2g(vec, xyz2flh(tc, elps)); }

// Only the spatial part is rotated. The time term comes from vec, and that of the reference point
// is not used.
neut gt2lgt(const xyzt& vec, const flht& tcg) {
    const neu r = Global2Local(vec.GetX(), vec.GetY(), vec.GetZ(), tcg.GetF(), tcg.GetL());
    return neut(r.GetN(), r.GetE(), r.GetU(), vec.GetT());
}

neut gt2lgt(const xyzt& vec, const flh& tcg) {
    const neu r = Global2Local(vec.GetX(), vec.GetY(), vec.GetZ(), tcg.GetF(), tcg.GetL());
    return neut(r.GetN(), r.GetE(), r.GetU(), vec.GetT());
}

neut gt2lgt(const xyzt& vec, const xyzt& tc, const elipsoid& elps) { return gt2lgt(vec, xyzt2flht(tc, elps)); }

xyzt lgt2gt(const neut& vec, const flht& tcg) {
    const xyz r = Local2Global(vec.GetN(), vec.GetE(), vec.GetU(), tcg.GetF(), tcg.GetL());
    return xyzt(r.GetX(), r.GetY(), r.GetZ(), vec.GetT());
}

xyzt lgt2gt(const neut& vec, const xyzt& tc, const elipsoid& elps) { return lgt2gt(vec, xyzt2flht(tc, elps)); }
