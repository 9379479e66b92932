#pragma once
// Iterated weighted least squares of the receiver and satellite DCBs, the L4 ambiguities and the
// linear ionosphere of each interval, with the misclosure test while iterating and the residual test
// and final solution afterwards. Also the observation model of one record that the residual file and
// the epoch-wise ionosphere evaluate with the final estimates.
//
// Sign convention: misclosures and residuals are computed minus observed, the coefficient of an
// unknown is minus the derivative of the computed value, and the solution is added to the unknowns.
// The ionospheric unknowns are vertical delays at the single layer for GPS L1, m (rates in m/h).
#include "GNSS/mjd.h"
#include "matrix/SparseMatrix.h"
#include "matrix/matrix.h"

class TarvexC;
struct IonoObsModel;

// The whole estimation; with -bt or -bl also the outlier rejection and the final solution.
void ProcIono(TarvexC& gc);

// Position k of prn in the first nsat entries of prnList and its DCB unknown indexes from ixbSAT.
// Without a match k ends at nsat and ixp1c1, ixp2c1 keep their values.
void GetIndexSatDCB(short& prn, matrix<short>& prnList, matrix<long>& ixbSAT, long& nsat, long& ixp1c1,
                    long& ixp2c1, long& k);
// The first arc iamb of satellite prn whose first and last epoch (AI columns 0 and 2) enclose ieph;
// -1 (and k = namb) when there is none.
void GetAmbIndex(short& prn, long& ieph, matrix<long>& AI, matrix<short>& AP, long& namb, long& iamb, long& k);
// Clears the leading n rows and columns of N and the first n elements of t (the constraint rows stay).
void ResetNS(SparseMatrix& N, matrix<long double>& t, long& n);
// Euclidean norm of the first n elements of x.
long double PartNorm(matrix<long double>& x, long& n);

// The model of one observation record: single-layer geometry (sphere of 6371 km, layer at 450 km),
// frequency factors of the satellite's system, indexes of its unknowns, coefficients and computed
// values. It is bound by reference to the layout and the estimates of the run, so the values it
// computes always use the current estimates. Index -1: the unknown is not estimated.
struct IonoObsModel {
    IonoObsModel(matrix<short>& satListIn, matrix<long>& ixbSATIn, matrix<long double>& xbSATIn,
                 const long& ixP1C1In, const long& ixP2C1In, const long double& xP1C1In,
                 const long double& xP2C1In, matrix<long double>& ELVIn, matrix<long double>& AZMIn,
                 bool isGPSIn, bool isGLNIn, bool ifEstIONIn, bool ifEstIGradIn, matrix<long double>& xIONIn,
                 matrix<long double>& xIGRADIn, matrix<long>& IonoEstIndIn, long nIonoIn, long ionBaseIn,
                 int NIonUnkTIn, long& iIonoIn);

    // Interval bookkeeping of epoch i (with the ionosphere estimated): iIono moves on by at most one
    // interval once the epoch is past the last epoch of the current one, and the interval's indexes
    // and the time since its first epoch (h) are set. Returns false for an epoch after the last
    // interval (or when there is none): such an epoch has no ionosphere model.
    bool SetEpoch(long i, matrix<mjd>& epoch);
    // Geometry, system and coefficients of record k with satellite s; false when the record's system
    // is not processed (or a GLONASS slot has no frequency factors in the per-slot tables).
    bool SetRecord(long k, short s);

    long double P1C1() const;     // computed P1-C1: receiver and satellite DCBs, m
    long double P2C1Dcb() const;  // the DCB part of the computed P2-C1, m
    long double IonoTerm() const; // ionospheric part of the computed P2-C1 and L4 (delay and gradients), m

    // Bound layout and estimates.
    matrix<short>& satList;
    long nSatList;
    matrix<long>& ixbSAT;
    matrix<long double>& xbSAT;
    const long& ixP1C1;
    const long& ixP2C1;
    const long double& xP1C1;
    const long double& xP2C1;
    matrix<long double>& ELV;
    matrix<long double>& AZM;
    bool isGPS, isGLN, ifEstION, useGrad;
    matrix<long double>& xION;
    matrix<long double>& xIGRAD;
    matrix<long>& IonoEstInd;
    long nIono;
    long ionBase;  // index of the first ionosphere unknown (DCBs and ambiguities before it)
    int NIonUnkT;
    long& iIono;

    // Epoch values.
    long ixion = -1, ixionr = -1, ixigradE = -1, ixigradN = -1;
    long double dth_ion = 0.0L;  // h since the first epoch of the interval

    // Record values.
    long double zenith = 0.0L, alpha1 = 0.0L, alpha2 = 0.0L;
    long double a_ion = 0.0L, a_dion = 0.0L, a_ionE = 0.0L, a_ionN = 0.0L;
    long ixrp1c1 = -1, ixrp2c1 = -1, ixsp1c1 = -1, ixsp2c1 = -1, ixsat = 0;
};

// The non-zero coefficients of one observation: at most two DCBs and four ionosphere unknowns. An
// unknown that is not estimated (index -1) or whose coefficient is 0 (the rate at an interval's first
// epoch) is not an entry: it gets no product and no count.
struct ObsRow {
    long ix[6];
    long double a[6];
    int n = 0;
    void Add(long i, long double c) {
        if (i < 0 || c == 0.0L) return;
        ix[n] = i;
        a[n] = c;
        ++n;
    }
};

// The observations of one record as the estimation, the outlier test, the variance of unit weight and
// the residual file all see them: which are usable, their coefficient rows, their misclosures at the
// current estimates (computed minus observed, m) and their weights. The P1-C1 and P2-C1 of a record
// share C1 and form a pair with the weight matrix W [[2/3, -1/3], [-1/3, 2/3]]; L4 weighs W times the
// phase-to-code weight ratio.
struct RecordObs {
    bool hasP1C1 = false, hasP2C1 = false, hasL4 = false;
    ObsRow r1, r2, r4;                        // rows of P1-C1, P2-C1, L4
    long double f1 = 0.0L, f2 = 0.0L, f4 = 0.0L;
    long double p1 = 0.0L, p2 = 0.0L, pc = 0.0L, p4 = 0.0L;  // diagonal P1-C1, P2-C1, off-diagonal, L4
    long arc = -1;                            // the L4 arc, -1 none
};

// The observations of record k (satellite s) of epoch i, with the model set for both (`ionOK` as its
// SetEpoch returned: P2-C1 and L4 carry the ionosphere, which an epoch after the last interval lacks).
RecordObs ObserveRecord(TarvexC& gc, const IonoObsModel& m, long i, long k, short s, bool ionOK);
