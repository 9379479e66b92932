#include "src/Tarvex_SetUnknowns.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/SatSystem.h"
#include "PROGINC/ProgramError.h"
#include "src/IonoIntervalRecord.h"
#include "src/TarvexC.h"

// A relative name, so the file lies in the working directory for as long as SetIonoIntervals needs
// it.
const char* const IonoFileName = "Iono.int";

namespace {

// Satellite DCB unknowns of one system: every satellite of the list with at least 3 records whose value
// of the combination `col` is present gets the next index in column `c` of ixbSAT. Returns their number.
long SatDCBIndexes(const matrix<short>& satList, const matrix<short>& sat, long nrec,
                   const matrix<gnssobs>& col, bool (*inSystem)(short), matrix<long>& ixbSAT, long c,
                   long& ix) {
    // Counting first and numbering afterwards makes the indexes follow the order of satList, not
    // the order in which satellites appear in the records.
    std::map<short, long> present;
    for (long k = 0; k < nrec; ++k)
        if (!col(k).IsNull()) ++present[sat(k)];
    long n = 0;
    for (long j = 0; j < satList.NRow(); ++j) {
        const short s = satList(j);
        if (!inSystem(s)) continue;
        const auto it = present.find(s);
        if (it != present.end() && it->second >= 3) {
            // ix holds the last index given out, so a start of -1 yields 0 for the first unknown.
            // Satellites that fail the test keep the -1 set by SetUnknowns_SatGPSDCB.
            ixbSAT(j, c) = ++ix;
            ++n;
        }
    }
    return n;
}

void SatDCBCountLine(bool verbose, long nP1C1, long nP2C1) {
    if (verbose)
        std::cerr << "  #P1C1 " << std::setw(4) << nP1C1 << "    #P2C1 " << std::setw(4) << nP2C1
                  << std::endl;
}

// More than 10 GPS records with the combination present.
bool EnoughGPSRecords(const matrix<short>& sat, long nrec, const matrix<gnssobs>& col) {
    long n = 0;
    for (long k = 0; k < nrec; ++k) {
        // The count stops at the 11th match, so a long data set is not scanned to its end.
        if (IsGPSSat(sat(k)) && !col(k).IsNull() && ++n > 10) return true;
    }
    return false;
}

[[noreturn]] void IonoFileError(const std::string& path, const char* what) {
    const std::string msg = "IONOSPHERE INTERVAL FILE " + path + " CAN NOT BE " + what + "!";
    ProgramError("Tarvo", msg.c_str());
}

}  // namespace

void SetUnknowns_RecGPSDCB(TarvexC& gc) {
    if (!gc.isGPS || !gc.ifEstREC) return;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetUnknowns():         Receiver GPS differential code biases:";
    RINEXData& d = gc.rnxd;
    gc.isxP1C1 = false;
    if (gc.rnxh.iPC1 && EnoughGPSRecords(d.sat, d.nsatall, d.PC1)) {
        gc.isxP1C1 = true;
        gc.ixP1C1 = 0;
    }
    gc.isxP2C1 = false;
    if (gc.rnxh.iPC4 && EnoughGPSRecords(d.sat, d.nsatall, d.PC4)) {
        gc.isxP2C1 = true;
        // Index 1 when P1C1 is estimated too. Otherwise it builds on the value ixP1C1 already
        // holds, which must be -1 for P2C1 to take index 0.
        gc.ixP2C1 = gc.ixP1C1 + 1;
    }
    if (gc.verbose) {
        if (gc.isxP1C1) std::cerr << " P1C1-DCB [" << gc.ixP1C1 << "]";
        if (gc.isxP2C1) std::cerr << " P2C1-DCB [" << gc.ixP2C1 << "]";
        std::cerr << std::endl;
    }
}

void SetUnknowns_SatGPSDCB(TarvexC& gc, long& ix) {
    // Comes before the early return because SetUnknowns_SatGLNDCB writes into the same table and
    // needs it sized even when no GPS bias is estimated.
    gc.ixbSAT.Resize(gc.rnxd.satList.NRow(), 2, -1L);
    gc.nP1C1g = gc.nP2C1g = 0;
    if (!gc.isGPS || !gc.ifEstGPS) return;
    // The receiver and the GPS satellite DCBs are never estimated together, so ix is still -1 here;
    // it is continued rather than restarted all the same.
    RINEXData& d = gc.rnxd;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetUnknowns():         GPS satellite differential code biases:";
    if (gc.rnxh.iPC1)
        gc.nP1C1g = SatDCBIndexes(d.satList, d.sat, d.nsatall, d.PC1, IsGPSSat, gc.ixbSAT, 0, ix);
    if (gc.rnxh.iPC4)
        gc.nP2C1g = SatDCBIndexes(d.satList, d.sat, d.nsatall, d.PC4, IsGPSSat, gc.ixbSAT, 1, ix);
    SatDCBCountLine(gc.verbose, gc.nP1C1g, gc.nP2C1g);
}

void SetUnknowns_SatGLNDCB(TarvexC& gc, long& ix) {
    gc.nP1C1r = gc.nP2C1r = 0;
    if (!gc.isGLN || !gc.ifEstGLN) return;
    RINEXData& d = gc.rnxd;
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetUnknowns():         GLONASS satellite differential code biases:";
    if (gc.rnxh.iPC1)
        gc.nP1C1r = SatDCBIndexes(d.satList, d.sat, d.nsatall, d.PC1, IsGLONASSSat, gc.ixbSAT, 0, ix);
    if (gc.rnxh.iPC4)
        gc.nP2C1r = SatDCBIndexes(d.satList, d.sat, d.nsatall, d.PC4, IsGLONASSSat, gc.ixbSAT, 1, ix);
    SatDCBCountLine(gc.verbose, gc.nP1C1r, gc.nP2C1r);
}

void SetUnknowns_L4Amb(TarvexC& gc, long& ix) {
    if (!gc.ifPhaseObs) return;
    gc.ixAmb.Resize(gc.nAmb, 1, -1L);
    // One unknown for each arc, in arc order: after 30 bias unknowns (ix = 29) arc 0 gets index
    // 30.
    for (long a = 0; a < gc.nAmb; ++a) gc.ixAmb(a) = ++ix;
}

void ReadIonoIntervals(const std::string& path, long n, matrix<long>& ind) {
    std::ifstream in(path, std::ios::binary);
    if (!in) IonoFileError(path, "READ");
    ind.Resize(n, 2);
    for (long k = 0; k < n; ++k) {
        IonoIntervalRecord rec;
        if (!ReadIonoIntervalRecord(in, rec)) IonoFileError(path, "READ");
        ind(k, 0) = rec.first;
        ind(k, 1) = rec.last;
    }
}

// Works in two passes. The first cuts the epochs at data gaps, splits each segment and writes the
// intervals to the scratch file; the second reads them back, counts the ties between neighbours to
// size the matrix, and only then fills in the constraint rows.
void SetIonoIntervals(TarvexC& gc, long& /*ix*/) {
    if (!gc.ifEstION) return;
    RINEXData& d = gc.rnxd;
    const long E = d.nepochall;
    const long double q = gc.IonoInterval / 4;  // s
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetUnknowns():         IONOSPHERE delay unknowns:";

    // Opened for reading and writing so that split can go back and overwrite part of a record;
    // trunc drops whatever an earlier file of this name held.
    std::fstream f(IonoFileName, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!f) IonoFileError(IonoFileName, "CREATED");
    long nrec = 0;
    auto record = [&](long first, long last) {
        IonoIntervalRecord rec;
        rec.first = static_cast<std::int32_t>(first);
        rec.last = static_cast<std::int32_t>(last);
        if (!WriteIonoIntervalRecord(f, rec)) IonoFileError(IonoFileName, "WRITTEN");
        ++nrec;
    };
    // Splits the segment [a, b] into intervals of at most IonoInterval seconds; a final piece shorter
    // than a quarter of the interval joins the interval before it in the segment.
    auto split = [&](long a, long b) {
        const long firstRec = nrec;
        long i1 = a;
        for (long i2 = a + 1; i2 <= b; ++i2) {
            // The interval closes before the epoch that would exceed the limit. With 30 s steps
            // and a 3600 s interval, epoch 120 is exactly 3600 s from epoch 0 and stays, epoch 121
            // is 3630 s away: the record is 0 to 120 and the next interval starts at 121.
            if (d.epoch(i2) - d.epoch(i1) > gc.IonoInterval) {
                record(i1, i2 - 1);
                i1 = i2;
            }
        }
        // A segment shorter than a quarter of the interval has no interval of its own to join (the one
        // before lies across a data gap): it becomes an interval by itself.
        if (d.epoch(b) - d.epoch(i1) >= q || nrec == firstRec) {
            record(i1, b);
        } else {
            // Skips the 4-byte first epoch of the latest record, so that only its last epoch is
            // replaced by b.
            f.seekp(static_cast<std::streamoff>(nrec - 1) * IonoIntervalRecord::Size + 4);
            if (!f || !WriteIonoIntervalLast(f, static_cast<std::int32_t>(b)))
                IonoFileError(IonoFileName, "WRITTEN");
            // Records of later segments must be appended after the one just changed.
            f.seekp(0, std::ios::end);
        }
    };
    long s = 0;
    for (long c = 1; c <= E - 2; ++c) {
        if (d.epoch(c) - d.epoch(c - 1) > gc.MaxIonGap) {
            // The segment s to c - 1 holds c - s epochs, so one with fewer than four gets no
            // interval and its epochs belong to none. The test after the loop sets the same
            // minimum: E - 1 - s >= 3 also means four epochs.
            if (c - s >= 4) split(s, c - 1);
            s = c;
        }
    }
    // The step to the last epoch is not tested: the last epoch always belongs to the final segment.
    if (E - 1 - s >= 3) split(s, E - 1);
    // Closing flushes the buffered records, so write errors that surface late are caught here,
    // before the file is read back.
    f.close();
    if (f.fail()) IonoFileError(IonoFileName, "WRITTEN");

    gc.nIono = nrec;
    gc.nIonoUnk = gc.NIonUnkT * gc.nIono;
    gc.IonoEstInd.Resize(gc.nIono, 2, 0L);
    if (gc.verbose) std::cerr << "  #intervals: " << gc.nIono << "  #unknowns: " << gc.nIonoUnk;

    matrix<long> ind;
    ReadIonoIntervals(IonoFileName, gc.nIono, ind);
    std::remove(IonoFileName);

    // Neighbouring intervals closer than MaxIonGap are tied by a continuity constraint.
    matrix<bool> tied(gc.nIono, 1, false);
    long nconst = 0;
    for (long k = 1; k < gc.nIono; ++k) {
        // The gap runs from the last epoch of one interval to the first of the next. The
        // comparison is strict, so a gap of exactly MaxIonGap gives no tie, although it does not
        // end a segment either.
        if (d.epoch(ind(k, 0)) - d.epoch(ind(k - 1, 1)) < gc.MaxIonGap) {
            tied(k) = true;
            ++nconst;
        }
    }
    // Needed here already to size the matrix; the constraint rows and columns come after all
    // unknowns.
    gc.NUnk = gc.NUnkDCB + gc.nAmb + gc.nIonoUnk;
    gc.Nall.Resize(gc.NUnk + nconst);
    gc.tall.Resize(gc.NUnk + nconst, 1, 0.0L);

    // Constraint row r: a0(k-1) + a1(k-1) dt - a0(k) = 0, dt in hours between the intervals' first epochs.
    long c = 0;
    for (long k = 0; k < gc.nIono; ++k) {
        gc.IonoEstInd(k, 0) = ind(k, 0);
        gc.IonoEstInd(k, 1) = ind(k, 1);
        if (k == 0 || !tied(k)) continue;
        const long r = gc.NUnk + c;
        // First unknown of interval k - 1. With 30 biases, 50 ambiguities and 2 unknowns per
        // interval, k = 3 gives j = 84; the row then uses 84 and 85 of interval 2 and 86, the
        // first unknown of interval 3.
        const long j = gc.NUnkDCB + gc.nAmb + gc.NIonUnkT * (k - 1);
        const long double dt = (d.epoch(ind(k, 0)) - d.epoch(ind(k - 1, 0))) / 3600;
        auto tie = [&](long col, long double v) {
            // Both mirrored elements are set to keep the matrix symmetric. The right-hand side of
            // the constraint is the 0 that tall was filled with.
            gc.Nall.Set(r, col, v);
            gc.Nall.Set(col, r, v);
        };
        tie(j, 1);
        tie(j + 1, dt);
        tie(j + gc.NIonUnkT, -1);
        // Advances for tied intervals only, which keeps the constraint rows contiguous and ends at
        // nconst.
        ++c;
    }
    gc.nIonoConst = c;
    if (gc.verbose) std::cerr << "  #constraints: " << gc.nIonoConst << std::endl;
}

void SetUnknowns(TarvexC& gc) {
    if (gc.verbose)
        std::cerr << "Tarvo"
                  << "::SetUnknowns(): SETTING UNKNOWNS IN ESTIMATION!" << std::endl;
    SetUnknowns_RecGPSDCB(gc);
    // Index of the last receiver bias: 1 with both, 0 with one, -1 with none.
    long ix = (static_cast<long>(gc.isxP1C1) + static_cast<long>(gc.isxP2C1)) - 1;
    SetUnknowns_SatGPSDCB(gc, ix);
    SetUnknowns_SatGLNDCB(gc, ix);
    // Must be complete before SetIonoIntervals, which uses it to place the ionosphere block.
    gc.NUnkDCB = static_cast<long>(gc.isxP1C1) + static_cast<long>(gc.isxP2C1) + gc.nP1C1g + gc.nP2C1g +
                 gc.nP1C1r + gc.nP2C1r;
    SetUnknowns_L4Amb(gc, ix);
    SetIonoIntervals(gc, ix);
    // Gives the total for runs without ionosphere unknowns, where SetIonoIntervals returns before
    // setting it.
    gc.NUnk = gc.NUnkDCB + gc.nAmb + gc.nIonoUnk;
    if (gc.verbose) {
        std::cerr << "Tarvo"
                  << "::SetUnknowns():         FINAL:    xR_P1C1[" << gc.isxP1C1 << "]  xR_P2C1["
                  << gc.isxP2C1 << "]"
                  << "  xG_P1C1[" << gc.nP1C1g << "]  xG_P2C1[" << gc.nP2C1g << "]  xR_P1C1[" << gc.nP1C1r
                  << "]  xR_P2C1[" << gc.nP2C1r << "]  xAMB[" << gc.nAmb << "]  xION[" << gc.nIonoUnk << "]"
                  << std::endl;
        std::cerr << "Tarvo"
                  << "::SetUnknowns():                   DCB[" << gc.NUnkDCB << "]  AMB[" << gc.nAmb
                  << "]  ION[" << gc.nIonoUnk << "]  ->  #UNK: " << gc.NUnk << std::endl;
    }
    const long nsl = gc.rnxd.satList.NRow();
    gc.xP1C1 = gc.xP2C1 = 0;
    gc.xbSAT.Resize(nsl, 2, 0.0L);
    gc.xION.Resize(gc.nIono, 2, 0.0L);
    if (gc.ifEstIGrad) gc.xIGRAD.Resize(gc.nIono, 2, 0.0L);
    // With ionosphere unknowns the matrix already has its size and holds the constraint rows,
    // which must be kept.
    if (!gc.ifEstION) {
        gc.Nall.Resize(gc.NUnk);
        gc.tall.Resize(gc.NUnk, 1, 0.0L);
    }
    // Covers the unknowns alone; constraint rows have no counter.
    gc.ObsPerUnk.Resize(gc.NUnk, 1, 0L);
}
