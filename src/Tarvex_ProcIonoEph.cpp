/*
 * Solves a separate small least squares problem for the ionosphere of each epoch, with the DCBs
 * and ambiguities held at the values already stored in gc, so the main estimation has to run
 * first. Each usable P2-C1 or L4 value of an epoch adds to that epoch's normal equations. These
 * are then solved for the vertical delay alone or for the delay with its east and north gradients.
 * Solved epochs go to standard output and, when enabled, to a plot file.
 */
#include "src/Tarvex_ProcIonoEph.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <vector>

#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "matrix/inv.h"
#include "matrix/matrixOperators.h"
#include "src/TarvexC.h"
#include "src/Tarvex_ProcIono.h"

namespace {

// One epoch line: the epoch, then each estimate w12.4 with " +-" and its standard deviation w8.4.
void EpochLine(std::ostream& out, const mjd& ep, const long double* x, const long double* sd, int n) {
    // Precision 4 means four decimals only because the caller has put the stream in fixed
    // notation; 2.16 with deviation 0.08 prints as 2.1600 and 0.0800.
    out << " " << ep;
    for (int j = 0; j < n; ++j)
        out << std::setw(12) << std::setprecision(4) << x[j] << " +-" << std::setw(8) << std::setprecision(4)
            << sd[j];
    out << "\n";
}

}  // namespace

void ProcIonoEph(TarvexC& gc) {
    if (!gc.ifEstIONEph) return;
    RINEXData& d = gc.rnxd;
    RINEXHeader& h = gc.rnxh;
    matrix<short> satList = d.satList;
    matrix<long double> NMatrix(3, 3, 0.0L), tVector(3, 1, 0.0L);
    const bool grad = gc.ifEstIGrad;

    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    std::cout << "ESTIMATION OF EPOCH TO EPOCH IONOSPHERIC DELAY:" << "\n"
              << "-----------------------------------------------" << "\n\n";
    // A file that can not be written is reported when it is closed.
    std::ofstream ion;
    if (gc.isGNUPlotIonEph) {
        ion.open(gc.gnuplotIonEph, std::ios::out | std::ios::trunc);
        ion.setf(std::ios::fixed, std::ios::floatfield);
        ion << "#ION_TYPE: EPOCH BY EPOCH" << "\n"
            << "#    EPOCH[MJD]           ION_DELAY[m]" << "\n";
    }
    if (gc.verbose)
        std::cerr << "Tarvo" << "::ProcIonoEph(): EPOCH TO EPOCH ESTIMATION OF IONOSPHERIC DELAY!" << "\n";
    std::cout << "  EPOCH[MJD]              ION DELAY[m]";
    if (grad) std::cout << "         ION GRAD E               ION GRAD N";
    std::cout << "\n" << " -------------------------------------";
    if (grad) std::cout << "----------------------------------------------";
    std::cout << "\n";

    // With both flags false no observation is added, so the table stays empty and the final count
    // is 0.
    const bool useP2C1 = gc.ifCodeObs && h.iPC4;
    const bool useL4 = gc.ifPhaseObs && h.iL4;
    // The interval bookkeeping of the model is not used here: the ionosphere is that of the epoch.
    long noInterval = 0;
    // The model keeps references to satList and noInterval, so both locals must outlive it.
    IonoObsModel m(satList, gc.ixbSAT, gc.xbSAT, gc.ixP1C1, gc.ixP2C1, gc.xP1C1, gc.xP2C1, gc.ELV, gc.AZM,
                   gc.isGPS, gc.isGLN, false, false, gc.xION, gc.xIGRAD, gc.IonoEstInd, 0, 0, 0, noInterval);

    // The observations of one epoch, for a variance that the shortcut vtPv - x'Nx loses to cancellation.
    struct EpochObs {
        long double f, w, a, aE, aN;
    };
    std::vector<EpochObs> epochObs;
    // Sums w * r * r directly from the stored rows, so with non-negative weights the result cannot
    // be negative.
    auto residualSquares = [&](const long double* x, bool withGrad) {
        long double v = 0.0L;
        for (const EpochObs& o : epochObs) {
            long double r = o.f - o.a * x[0];
            if (withGrad) r -= o.aE * x[1] + o.aN * x[2];
            v += o.w * r * r;
        }
        return v;
    };

    long neph = 0;
    long k0 = 0;
    for (long i = 0; i < d.nepochall; ++i) {
        const long nrec = d.nsat(i);
        long nobs = 0;
        long double vtpv = 0.0L, tVec = 0.0L, NMat = 0.0L;
        epochObs.clear();
        if (grad) {
            NMatrix.Resize(3, 3, 0.0L);
            tVector.Resize(3, 1, 0.0L);
        }
        for (long k = k0; k < k0 + nrec; ++k) {
            short s = d.sat(k);
            long ieph = i, ixamb = -1, ka = 0;
            // GetAmbIndex takes non-const references, so it gets the copies s and ieph and not the
            // loop counter. ixamb stays -1 without a matching arc, which bars L4 below.
            GetAmbIndex(s, ieph, gc.AmbIndex, gc.AmbSat, gc.nAmb, ixamb, ka);
            if (!m.SetRecord(k, s)) continue;
            // Adds one observation with misclosure f and weight w. The scalar sums serve both
            // modes; with gradients only the rest of the upper triangle is filled here, and the
            // solution step completes the matrix.
            auto add = [&](long double f, long double w) {
                NMat += w * m.a_ion * m.a_ion;
                tVec += w * f * m.a_ion;
                if (grad) {
                    NMatrix(1, 1) += w * m.a_ionE * m.a_ionE;
                    tVector(1) += w * f * m.a_ionE;
                    NMatrix(2, 2) += w * m.a_ionN * m.a_ionN;
                    tVector(2) += w * f * m.a_ionN;
                    NMatrix(0, 1) += w * m.a_ionE * m.a_ion;
                    NMatrix(0, 2) += w * m.a_ionN * m.a_ion;
                    NMatrix(1, 2) += w * m.a_ionN * m.a_ionE;
                }
                vtpv += w * f * f;
                nobs += 1;
                epochObs.push_back({f, w, m.a_ion, m.a_ionE, m.a_ionN});
            };
            // Only the DCB part is subtracted from, so the whole ionospheric delay remains in the
            // misclosure for this epoch's unknowns to absorb.
            if (useP2C1 && gc.ifOP2C1(k)) add(m.P2C1Dcb() - d.PC4(k).GetObs(), gc.WGHT(k));
            if (useL4 && gc.ifOL4(k) && ixamb >= 0)
                add(gc.xAmb(ixamb) - d.L4(k).GetObs(), static_cast<long double>(gc.WPh2Code) * gc.WGHT(k));
        }
        // Records are numbered through all epochs, so this must come before any continue below, or
        // the next epoch would read the wrong records.
        k0 += nrec;

        long double x[3], sd[3];
        // Three unknowns need a fourth observation to keep the divisor nobs - 3 at least 1. An
        // epoch with fewer gets no line; it does not fall back to a delay-only solution.
        if (grad && nobs >= 4) {
            NMatrix(0, 0) = NMat;
            tVector(0) = tVec;
            NMatrix(1, 0) = NMatrix(0, 1);
            NMatrix(2, 0) = NMatrix(0, 2);
            NMatrix(2, 1) = NMatrix(1, 2);
            // Cleared first so that a singular matrix from an earlier inversion does not discard
            // this epoch.
            invns::IsSingular = false;
            const matrix<long double> Qxx = inv(NMatrix, -1);
            // all observations from one direction: the gradients cannot be separated, nothing is printed
            if (invns::IsSingular) continue;
            const matrix<long double> xs = Qxx * tVector;
            const long double xTt = xs(2) * tVector(2) + xs(1) * tVector(1) + xs(0) * tVector(0);
            // a variance that is not positive comes from a matrix singular up to rounding
            if (!(Qxx(0, 0) > 0.0L && Qxx(1, 1) > 0.0L && Qxx(2, 2) > 0.0L)) continue;
            for (int j = 0; j < 3; ++j) x[j] = xs(j);
            long double vv = vtpv - xTt;
            if (vv < 0.0L) vv = residualSquares(x, true);
            const long double s0 = vv / static_cast<long double>(nobs - 3);
            for (int j = 0; j < 3; ++j) sd[j] = std::sqrt(s0 * Qxx(j, j));
            EpochLine(std::cout, d.epoch(i), x, sd, 3);
            neph += 1;
            if (gc.isGNUPlotIonEph) EpochLine(ion, d.epoch(i), x, sd, 3);
        } else if (!grad && nobs >= 2) {
            // no frequency factors (a GLONASS slot without a channel): no delay can be estimated
            if (!(NMat > 0.0L)) continue;
            // Example with weights 1, coefficients -0.5 and -1.0, misclosures -1.0 and -2.2: NMat
            // = 1.25, tVec = 2.7, x = 2.16; vv = 5.84 - 5.832 = 0.008 and sd = sqrt(0.008 / 1.25)
            // = 0.08.
            x[0] = tVec / NMat;
            long double vv = vtpv - tVec * x[0];
            if (vv < 0.0L) vv = residualSquares(x, false);
            const long double s0 = vv / static_cast<long double>(nobs - 1);
            sd[0] = std::sqrt(s0 / NMat);
            EpochLine(std::cout, d.epoch(i), x, sd, 1);
            neph += 1;
            if (gc.isGNUPlotIonEph) EpochLine(ion, d.epoch(i), x, sd, 1);
        }
    }

    std::cout << " -------------------------------------";
    if (grad) std::cout << "----------------------------------------------";
    // neph counts the epochs printed, not those read.
    std::cout << "\n" << "  #of estimated Iono delays: " << neph << "\n\n";
    if (gc.isGNUPlotIonEph) gc.CloseOutputFile(ion, gc.gnuplotIonEph);
}
