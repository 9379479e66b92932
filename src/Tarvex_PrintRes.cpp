/*
 * Writes the residuals of the observations that ProcIono kept to a binary plot file and their
 * number to standard output. It must run after ProcIono, whose ifO flags say which observations
 * are in and whose final unknowns the model evaluates. The walk goes through the epochs in store
 * order, and each epoch is passed over twice: once to count its entries, once to write them.
 * Nothing is done unless ifPrintRes is set.
 */
#include "src/Tarvex_PrintRes.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>

#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "src/TarvexC.h"
#include "src/Tarvex_ProcIono.h"

namespace {

// Observation types of the entries.
const std::int16_t oP1 = 1, oP2 = 2, oL4 = 5;

// Little-endian fields, byte by byte.
void PutU(std::ostream& out, std::uint32_t v, int bytes) {
    // The buffer limits bytes to 4. The lowest byte goes first on any machine: 0x0102 in 2 bytes
    // is written as 02 01.
    char b[4];
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    out.write(b, bytes);
}
void PutI16(std::ostream& out, std::int16_t v) { PutU(out, static_cast<std::uint16_t>(v), 2); }
void PutI32(std::ostream& out, std::int32_t v) { PutU(out, static_cast<std::uint32_t>(v), 4); }

// The 80-bit x87 extended value (significand, then sign and exponent; the machine's own long double
// on the platforms the program runs on) followed by 2 zero bytes.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 extended format");
// Just the first 10 bytes of a long double carry the value. The rest is padding of unspecified
// content, so zeros are written in its place.
void PutExtended(std::ostream& out, long double v) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &v, sizeof raw);
    char b[12] = {};
    std::memcpy(b, raw, 10);
    out.write(b, 12);
}

}  // namespace

void PrintRes(TarvexC& gc) {
    if (!gc.ifPrintRes) return;
    RINEXData& d = gc.rnxd;
    RINEXHeader& h = gc.rnxh;
    matrix<short> satList = d.satList;
    const long nlist = satList.Length();

    std::cout << "PRINTING OF RESIDUALS:" << "\n"
              << "----------------------" << "\n\n"
              << "  Output residual file : " << gc.resfile << "\n";

    // A file that can not be written is reported when it is closed.
    std::ofstream out(gc.resfile, std::ios::out | std::ios::binary | std::ios::trunc);
    PutI16(out, static_cast<std::int16_t>(nlist));
    for (long j = 0; j < nlist; ++j) PutI16(out, satList(j));

    if (gc.verbose) std::cerr << "Tarvo" << "::PrintRes(): WRITING RESIDUALS IN BINARY PLOT FILE!" << "\n";

    // ProcIono sizes each flag table under this same condition, so testing it first also keeps the
    // code from reading a table that was never sized.
    const bool useP1C1 = gc.ifCodeObs && h.iPC1;
    const bool useP2C1 = gc.ifCodeObs && h.iPC4;
    const bool useL4 = gc.ifPhaseObs && h.iL4;
    IonoObsModel m(satList, gc.ixbSAT, gc.xbSAT, gc.ixP1C1, gc.ixP2C1, gc.xP1C1, gc.xP2C1, gc.ELV, gc.AZM,
                   gc.isGPS, gc.isGLN, gc.ifEstION, gc.ifEstIGrad, gc.xION, gc.xIGRAD, gc.IonoEstInd, gc.nIono,
                   gc.NUnkDCB + gc.nAmb, gc.NIonUnkT, gc.iIono);

    // SetEpoch moves the interval forward by at most one step a call, so the walk starts at 0 and
    // calls it for every epoch, even one without entries.
    gc.iIono = 0;
    long total = 0;
    long k0 = 0;
    for (long i = 0; i < d.nepochall; ++i) {
        const long nrec = d.nsat(i);
        long count = 0;
        // The count precedes the entries in the file, hence this separate pass.
        for (long k = k0; k < k0 + nrec; ++k) {
            if (useP1C1 && gc.ifOP1C1(k)) ++count;
            if (useP2C1 && gc.ifOP2C1(k)) ++count;
            if (useL4 && gc.ifOL4(k)) ++count;
        }
        total += count;
        const bool ionOK = m.SetEpoch(i, d.epoch);
        if (count > 0) {
            PutU(out, static_cast<std::uint32_t>(d.epoch(i).GetMJDay()), 4);
            PutExtended(out, d.epoch(i).GetSecond());
            PutI32(out, static_cast<std::int32_t>(count));
            for (long k = k0; k < k0 + nrec; ++k) {
                short s = d.sat(k);
                // Sets the geometry and DCB indices that ObserveRecord reads. ProcIono skips the
                // same records and leaves them unflagged, so the count written above still holds.
                if (!m.SetRecord(k, s)) continue;
                const RecordObs o = ObserveRecord(gc, m, i, k, s, ionOK);
                auto entry = [&](std::int16_t type, long double v) {
                    PutI16(out, s);
                    PutI16(out, type);
                    PutExtended(out, v);
                };
                if (useP1C1 && gc.ifOP1C1(k)) entry(oP1, o.f1);
                if (useP2C1 && gc.ifOP2C1(k)) entry(oP2, o.f2);
                if (useL4 && gc.ifOL4(k)) entry(oL4, o.f4);
            }
        }
        k0 += nrec;
    }
    gc.CloseOutputFile(out, gc.resfile);
    std::cout << "  #of printed residuals: " << total << "\n\n";
}
