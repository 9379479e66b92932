/*
 * Prints the report of the final solution to standard output and, on request, writes the DCB and
 * ionosphere plot files. It reads what ProcIono leaves behind: the estimates, s0apost, the inverse
 * diagonal QxxAll and the counts ObsPerUnk, so it must run after it. The last two are addressed by
 * the index of the unknown, in the order DCBs, ambiguities, then one block per ionosphere
 * interval. A negative DCB index means that this DCB is not an unknown.
 */
#include "src/Tarvex_PrintResults.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "GNSS/RINEXData.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "src/TarvexC.h"

void PrintResults(TarvexC& gc) {
    using std::setprecision;
    using std::setw;
    RINEXData& d = gc.rnxd;
    std::ostream& out = std::cout;
    // As long as this is 1, the quotients below equal s0apost and its square root.
    const long double sig0 = 1.0L;  // a-priori standard deviation of unit weight
    // A delay in metres times this is the same delay in microseconds (the report's "msec" columns).
    const long double M2msec = 1.0L / 299.792458L;
    // Standard deviation of unknown k, scaled by the a-posteriori variance: s0apost 4 and a
    // diagonal element of 0.01 give 0.2. The index must be valid, so callers rule out negative
    // ones first. ProcIono ends the run if a diagonal element is not positive and finite, which
    // keeps the root real.
    auto sigma = [&](long k) { return std::sqrt(gc.s0apost * gc.QxxAll(k)); };
    auto rule = [](const char* lead, int n) { return std::string(lead) + std::string(static_cast<size_t>(n), '-'); };

    if (gc.verbose) std::cerr << "Tarvo" << "::PrintResults():         Printing results to STDOUT!" << "\n";

    mjdns::NDecSecond = 1;
    // With fixed notation setprecision counts decimals rather than significant digits. The flag
    // belongs to one stream, so both plot files set it for themselves.
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << "RECEIVER/SATELLITE DCB VALUES AND IONOSPHERE DELAY - RESULTS:" << "\n"
        << rule("", 61) << "\n\n"
        << "  #ITERATIONS: " << setw(10) << gc.IterDone << "       THRESHOLD: " << setw(10) << setprecision(3)
        << gc.IterThresFin << "\n"
        << "  #EPOCHS    : " << setw(10) << d.nepochall << "\n"
        << "  #OBS       : " << setw(10) << gc.NObs << "    G: " << setw(8) << gc.NObsG << "    R: " << setw(8)
        << gc.NObsR << "\n"
        << "  #OUTLIERS  : " << setw(10) << gc.NObsOutl << "    G: " << setw(8) << gc.NObsOutlG << "    R: "
        << setw(8) << gc.NObsOutlR << "\n\n"
        << "  REF. STD. APRIORI                              : " << setw(15) << setprecision(2) << sig0 << "\n"
        << "  REF. STD. APOSTERIORI                          : " << setw(15) << setprecision(2)
        << std::sqrt(gc.s0apost) << "\n"
        << "  REFERENCE VARIANCE OF UNIT WEIGHT [GLOBAL TEST]: " << setw(15) << setprecision(2)
        << gc.s0apost / sig0 << "         [SQRT]" << setw(10) << setprecision(2) << std::sqrt(gc.s0apost) / sig0
        << "\n\n";

    // DCB file: a file that can not be written is reported when it is closed.
    std::ofstream dcb;
    // Every later write to dcb is guarded by this flag, because without a DCB group to estimate
    // the stream is never opened.
    const bool isDCBFile = gc.isGNUPlotDCB && (gc.ifEstREC || gc.ifEstGPS || gc.ifEstGLN);
    if (isDCBFile) {
        dcb.open(gc.gnuplotDCB, std::ios::out | std::ios::trunc);
        dcb.setf(std::ios::fixed, std::ios::floatfield);
        mjd RefEpoch;
        // The reference epoch is halfway in time between the first and last epoch, not the middle
        // record: epochs at 0, 30 and 600 s give 300 s. The test keeps an empty store from being
        // indexed at -1.
        if (d.nepochall > 0) {
            RefEpoch = d.epoch(0);
            RefEpoch += (d.epoch(d.nepochall - 1) - d.epoch(0)) / 2.0L;
        }
        dcb << "#REFERECNE EPOCH: " << RefEpoch << "\n"
            << "#TYPE SAT_PRN      P1C1[m]               P2C1[m]" << "\n";
    }
    // Value and standard deviation of unknown k in a DCB file row; "0.0000 0.0000" where the report leaves
    // the value blank: no unknown, or one that no observation reached (it was not estimated).
    auto dcbPair = [&](long double x, long k) {
        // The index is tested first so that -1 never reaches ObsPerUnk. The counts are those of
        // the last iteration; the outlier pass of ProcIono counts separately, so an unknown that
        // lost its observations there still gets its value here.
        if (k >= 0 && gc.ObsPerUnk(k) > 0)
            dcb << setw(12) << setprecision(4) << x << setw(10) << setprecision(4) << sigma(k);
        else
            dcb << setw(12) << setprecision(4) << 0.0L << setw(10) << setprecision(4) << 0.0L;
    };

    if (gc.ifEstREC) {
        out << " RECEIVER GPS DCB VALUES:" << "\n" << rule(" ", 20) << "\n\n";
        if (gc.ixP1C1 >= 0) {
            // The same index serves the deviation and the count. As an example of the two units,
            // 2.9979 m is printed as 0.01000 in the second pair of columns.
            const long k = gc.ixP1C1;
            out << "  P1-C1 DCB: " << setw(12) << setprecision(4) << gc.xP1C1 << " m +- " << setw(10)
                << setprecision(4) << sigma(k) << " m" << "        " << setw(12) << setprecision(5)
                << gc.xP1C1 * M2msec << " msec +- " << setw(10) << setprecision(5) << sigma(k) * M2msec << " msec"
                << "     [" << gc.ObsPerUnk(k) << " OBS / P1-C1 DCB]" << "\n";
        }
        if (gc.ixP2C1 >= 0) {
            const long k = gc.ixP2C1;
            // this line has no unit after its first value and deviation, unlike the P1-C1 line
            out << "  P2-C1 DCB: " << setw(12) << setprecision(4) << gc.xP2C1 << " +- " << setw(10)
                << setprecision(4) << sigma(k) << "        " << setw(12) << setprecision(5) << gc.xP2C1 * M2msec
                << " msec +- " << setw(10) << setprecision(5) << sigma(k) * M2msec << " msec"
                << "     [" << gc.ObsPerUnk(k) << " OBS / P2-C1 DCB]" << "\n";
        }
        out << "\n";
        if (isDCBFile) {
            // The 8 blanks stand where satellite rows have the letter (6) and number (2), so the
            // value columns line up.
            dcb << "R" << setw(8) << " ";
            // Called without testing the index, since dcbPair turns -1 into zeros and the row
            // keeps all its columns.
            dcbPair(gc.xP1C1, gc.ixP1C1);
            dcbPair(gc.xP2C1, gc.ixP2C1);
            dcb << "\n";
        }
    }

    // Satellite blocks: numbers from lo to hi; the file rows carry the system letter and the number
    // less offset.
    auto satBlock = [&](const char* title, int ruleLen, short lo, short hi, const char* letter, short offset) {
        out << title << "\n" << rule(" ", ruleLen) << "\n\n"
            << "  PRN           P1-C1 DCB [m +- m, msec +- msec]        #OBS/DCB                P2-C1 DCB [m +- m, "
               "msec +- msec]       #OBS/DCB"
            << "\n"
            << rule(" ", 126) << "\n";
        // Row i of ixbSAT and xbSAT belongs to satellite i of the list; column 0 is P1-C1 and
        // column 1 is P2-C1.
        for (long i = 0; i < gc.ixbSAT.NRow(); ++i) {
            const short s = d.satList(i);
            if (s < lo || s > hi) continue;
            out << setw(5) << s;
            for (long c = 0; c < 2; ++c) {
                const long k = gc.ixbSAT(i, c);
                if (k >= 0 && gc.ObsPerUnk(k) > 0) {
                    const long double x = gc.xbSAT(i, c);
                    out << setw(12) << setprecision(4) << x << " +-" << setw(8) << setprecision(4) << sigma(k)
                        << setw(12) << setprecision(4) << x * M2msec << " +-" << setw(8) << setprecision(4)
                        << sigma(k) * M2msec << "   [" << setw(6) << gc.ObsPerUnk(k) << "]  ";
                } else {
                    out << setw(64) << " ";
                }
            }
            out << "\n";
            if (isDCBFile) {
                // The report shows the internal number, the file the number within the system: 107
                // with offset 100 becomes R and 7.
                dcb << "S" << setw(6) << letter << setw(2) << s - offset;
                for (long c = 0; c < 2; ++c) dcbPair(gc.xbSAT(i, c), gc.ixbSAT(i, c));
                dcb << "\n";
            }
        }
        out << rule(" ", 126) << "\n\n\n";
    };
    // The lower limit is the smallest 16-bit value, so in effect this block is bounded only by 99.
    if (gc.ifEstGPS) satBlock(" SATELLITE GPS DCB VALUES:", 25, -32768, 99, "G", 0);
    if (gc.ifEstGLN) satBlock(" SATELLITE GLONASS DCB VALUES:", 29, 100, 199, "R", 100);
    // Closed only now because the receiver row and both satellite blocks share the file.
    if (isDCBFile) gc.CloseOutputFile(dcb, gc.gnuplotDCB);

    if (gc.ifPhaseObs) {
        out << "  PHASE L4 AMBIGUITIES (REAL VALUES):" << "\n"
            << rule("  ", 35) << "\n"
            << "    Number of all ambiguities: " << setw(10) << gc.nAmb << "\n\n"
            << "    ID     PRN        START_EPOCH              END_EPOCH                     L4 AMBIGUITY[m]       "
               "#OBS/AMBIG"
            << "\n"
            << rule("   ", 106) << "\n";
        ymdhmsns::NDecSecond = 0;
        for (long i = 0; i < gc.nAmb; ++i) {
            const short s = gc.AmbSat(i);
            // A blank line separates the arcs of different satellites; the test on i avoids
            // reading before the first arc.
            if (i > 0 && s != gc.AmbSat(i - 1)) out << "\n";
            out << setw(6) << i + 1;
            if (s <= 99)
                out << setw(6) << "G" << setw(2) << s;
            else if (s <= 199)
                out << setw(6) << "R" << setw(2) << s - 100;
            else
                out << setw(6);  // no letter nor number: the width pads the blanks that follow
            // Columns 0 and 2 of AmbIndex are the first and last epoch index of the arc, both
            // inclusive, as GetAmbIndex uses them. The deviation is looked up at NUnkDCB + i,
            // whereas ProcIono reaches this unknown through ixAmb(i), so the two numberings must
            // stay equal.
            out << "   " << mjd2ymdhms(d.epoch(gc.AmbIndex(i, 0))) << "   " << mjd2ymdhms(d.epoch(gc.AmbIndex(i, 2)))
                << setw(20) << setprecision(4) << gc.xAmb(i) << " +- " << setw(10) << setprecision(4)
                << sigma(gc.NUnkDCB + i) << setw(15) << gc.AmbIndex(i, 3) << "\n";
        }
        out << rule("   ", 106) << "\n\n\n";
    }

    if (gc.ifEstION) {
        const bool grad = gc.ifEstIGrad;
        out << " IONOSPHERE DELAYS:" << "\n" << rule(" ", 18) << "\n\n"
            << "  EPOCH[MJD]         ION DELAY[m]          ION DELAY RATE [m/h]";
        if (grad) out << "         ION GRAD E               ION GRAD N";
        out << "       #OBS/DELAY" << "\n";
        // The rule is 79 dashes long, or 127 with the two gradient columns.
        const std::string ionRule = rule(" ", 62 + (grad ? 48 : 0) + 17);
        out << ionRule << "\n";
        std::ofstream ion;
        if (gc.isGNUPlotIon) {
            ion.open(gc.gnuplotIon, std::ios::out | std::ios::trunc);
            ion.setf(std::ios::fixed, std::ios::floatfield);
            ion << "#ION_TYPE: LINEAR" << "\n"
                << "#    EPOCH[MJD]           ION_DELAY[m]      ION_DELAY_RATE[m/h]";
            if (grad) ion << "   ION GRAD E     ION GRAD N";
            ion << "\n";
        }
        // Report and file share this line, so their columns can not drift apart. The delay holds
        // at the first epoch of the interval and the rate is per hour from there: 2.0 m with 0.5
        // m/h means 2.25 m half an hour later. The offsets from b follow the order in which
        // ProcIono lays out an interval: delay, rate, east gradient, north gradient.
        auto ionLine = [&](std::ostream& o, long j, long b) {
            o << " " << d.epoch(gc.IonoEstInd(j, 0)) << setw(12) << setprecision(4) << gc.xION(j, 0) << " +-"
              << setw(8) << setprecision(4) << sigma(b) << setw(14) << setprecision(4) << gc.xION(j, 1) << " +-"
              << setw(8) << setprecision(4) << sigma(b + 1);
            // Unknowns b + 2 and b + 3 belong to this interval only when gradients are estimated;
            // otherwise they would fall into the next block or past the end.
            if (grad)
                o << setw(12) << setprecision(4) << gc.xIGRAD(j, 0) << " +-" << setw(8) << setprecision(4)
                  << sigma(b + 2) << setw(14) << setprecision(4) << gc.xIGRAD(j, 1) << " +-" << setw(8)
                  << setprecision(4) << sigma(b + 3);
        };
        for (long j = 0; j < gc.nIono; ++j) {
            // First unknown of interval j: with 10 DCBs, 5 ambiguities and 4 unknowns per
            // interval, interval 2 starts at 10 + 5 + 8 = 23.
            const long b = gc.NUnkDCB + gc.nAmb + static_cast<long>(gc.NIonUnkT) * j;
            ionLine(out, j, b);
            out << "         [" << setw(6) << gc.ObsPerUnk(b) << "]  " << "\n";
            // False both when no file was asked for and when opening it failed; the report goes on
            // either way.
            if (ion.is_open()) {
                ionLine(ion, j, b);
                ion << "\n";
            }
        }
        out << ionRule << "\n\n\n";
        // Tests the request rather than is_open, so that a file that failed to open still reaches
        // the closing call that reports it.
        if (gc.isGNUPlotIon) gc.CloseOutputFile(ion, gc.gnuplotIon);
    }
}
