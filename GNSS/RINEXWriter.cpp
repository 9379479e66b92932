// RINEX 2 observation writer: the header records, the data section of a window of epochs, and the whole
// file to standard output or to a named file. The layout is the one the reader of this library expects.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/RINEX.h"
#include "GNSS/RINEXData.h"
#include "GNSS/RINEXHeader.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/gnssobs.h"
#include "GNSS/gnssobsshort.h"
#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "GNSS/ymdhms.h"
#include "funkcije/CppCas.h"

namespace {

// A character field that was never read holds NUL; it is written as a blank.
char Printable(char c) { return c == '\0' ? ' ' : c; }

// Text left-aligned in `width` columns, cut at the width so the columns after it stay in place.
std::string Left(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// One header record: the body filled with blanks to column 60, then the label from column 61.
void Record(std::ostream& out, const std::string& body, const char* label) {
    out << body;
    if (body.size() < 60) out << std::string(60 - body.size(), ' ');
    out << label << '\n';
}

// A fresh text stream in fixed notation for building a record body with the value classes' own printers.
struct Body : std::ostringstream {
    Body() { setf(std::ios::fixed, std::ios::floatfield); }
};

// The system letter and the number within the system of a satellite number, "G 5", "R23" (three columns).
// A number that belongs to no system is written as three blanks, which the reader takes for no satellite.
void WriteSatellite(std::ostream& out, long n) {
    static const char letters[] = {'G', 'R', 'E', 'S', 'C'};
    if (n < 0 || n >= 500) {
        out << "   ";
        return;
    }
    out << letters[n / 100] << std::right << std::setw(2) << n % 100;
}

// The 16-column field of record k of an observation column; false when the column has no such record.
template <class Column>
bool Field(std::ostream& out, Column& col, long k) {
    if (col.NRow() <= k) return false;
    out << col(k);
    return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, RINEXHeader& head) {
    out.setf(std::ios::fixed, std::ios::floatfield);

    {
        Body b;
        b << std::right << std::setw(9) << std::setprecision(2) << head.version << std::string(11, ' ')
          << Left(std::string(1, Printable(head.type)), 20) << Left(std::string(1, Printable(head.satsystems)), 20);
        Record(out, b.str(), "RINEX VERSION / TYPE");
    }
    {
        CppCas now;
        Record(out, Left("Tarvo", 20) + Left("K.MORLAK TQD-ZRBLW", 20) + Left(now.Ascii(), 20),
               "PGM / RUN BY / DATE");
    }
    Record(out, Left(head.mname, 60), "MARKER NAME");
    Record(out, Left(head.mnumber, 20), "MARKER NUMBER");
    Record(out, Left(head.observer, 20) + Left(head.agency, 40), "OBSERVER / AGENCY");
    Record(out,
           Left(head.recnumb, 20) + Left(head.rectype, 20) +
               Left(head.recversion, 20),
           "REC # / TYPE / VERS");
    Record(out, Left(head.antnumb, 20) + Left(head.anttype, 20), "ANT # / TYPE");
    {
        xyzns::Width = 14;
        xyzns::NDec = 4;
        xyzns::Unit = 1.0L;
        Body b;
        b << head.X0;
        Record(out, b.str(), "APPROX POSITION XYZ");
    }
    {
        neuns::PrintType = 0;  // up, east, north: the order of the record
        Body b;
        b << head.Dp;
        Record(out, b.str(), "ANTENNA: DELTA H/E/N");
    }
    {
        Body b;
        b << std::right << std::setw(6) << Printable(head.wavelengthDefL1) << std::setw(6)
          << Printable(head.wavelengthDefL2);
        Record(out, b.str(), "WAVELENGTH FACT L1/2");
    }
    {
        // Nine type names to a line; a code without a name (an unknown type) is written as blanks.
        Body b;
        b << std::right << std::setw(6) << head.nobs;
        for (unsigned short i = 0; i < head.nobs; ++i) {
            if (i > 0 && i % 9 == 0) {
                Record(out, b.str(), "# / TYPES OF OBSERV");
                b.str("");
                b << std::string(6, ' ');
            }
            char name[4] = {' ', ' ', '\0', '\0'};
            if (i < head.obs.Length()) head.GetObsString(head.obs(i), name);
            b << std::setw(6) << name;
        }
        Record(out, b.str(), "# / TYPES OF OBSERV");
    }
    {
        Body b;
        b << std::right << std::setw(10) << std::setprecision(3) << head.interval;
        Record(out, b.str(), "INTERVAL");
    }
    ymdhmsns::PrintType = 0;
    {
        Body b;
        ymdhms t = mjd2ymdhms(head.obsfirst);
        b << t << std::right << std::setw(8) << head.obsfirstts;
        Record(out, b.str(), "TIME OF FIRST OBS");
    }
    {
        Body b;
        ymdhms t = mjd2ymdhms(head.obslast);
        b << t << std::right << std::setw(8) << head.obslastts;
        Record(out, b.str(), "TIME OF LAST OBS");
    }
    Record(out, "", "END OF HEADER");
    out.precision(3);
    return out;
}

std::ostream& operator<<(std::ostream& out, RINEXData& rd) {
    ymdhmsns::PrintType = 1;
    gnssobsns::PrintType = 0;
    gnssobsshortns::PrintType = 0;
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << std::right;

    RINEXHeader& hd = rd.rhead;
    const long nslots = hd.obs.Length() < hd.nobs ? hd.obs.Length() : hd.nobs;
    const long iend = rd.iend < rd.nepochall ? rd.iend : rd.nepochall;

    // The store column of each slot (none for D5, the types 6 to 8 and unknown types).
    std::vector<matrix<gnssobs>*> obsCol(static_cast<std::size_t>(nslots), nullptr);
    std::vector<matrix<gnssobsshort>*> shortCol(static_cast<std::size_t>(nslots), nullptr);
    for (long s = 0; s < nslots; ++s) rd.ObsColumn(hd.obs(s), obsCol[s], shortCol[s]);

    long k = rd.satstart;  // running record index
    for (long i = rd.istart < 0 ? 0 : rd.istart; i < iend; ++i) {
        const long n = rd.nsat(i) < 0 ? 0 : rd.nsat(i);
        if (k < 0 || k + n > rd.nsatall) break;  // the window runs past the records of the store

        // Epoch line: date and time (columns 1-26), flag (29), number of satellites (30-32).
        ymdhms t = mjd2ymdhms(rd.epoch(i));
        out << t << std::right << std::setw(3) << Printable(rd.flag(i)) << std::setw(3) << rd.nsat(i);

        // Satellite list, twelve to a line from column 33; the clock offset in columns 69-80 of the first.
        for (long j = 0; j < n; ++j) {
            if (j > 0 && j % 12 == 0) {
                if (j == 12 && rd.IfTimeCorr && rd.TCorr.NRow() > i)
                    out << std::setw(12) << std::setprecision(9) << rd.TCorr(i);
                out << '\n' << std::string(32, ' ');
            }
            WriteSatellite(out, rd.sat(k + j));
        }
        if (n <= 12 && rd.IfTimeCorr && rd.TCorr.NRow() > i)
            out << std::string(static_cast<std::size_t>(36 - 3 * n), ' ') << std::setw(12) << std::setprecision(9)
                << rd.TCorr(i);
        out << '\n';
        out.precision(3);

        // Observation lines: one 16-column field per slot of the header, five to a line.
        for (long j = 0; j < n; ++j, ++k) {
            for (long s = 0; s < nslots; ++s) {
                if (s > 0 && s % 5 == 0) out << '\n';
                const bool written =
                    (obsCol[s] && Field(out, *obsCol[s], k)) || (shortCol[s] && Field(out, *shortCol[s], k));
                if (!written) out << std::string(16, ' ');
            }
            if (nslots > 0) out << '\n';
        }
    }
    return out;
}

void RINEX::PrintFile() { std::cout << rhead << rdata; }

void RINEX::PrintFile(const char* file) {
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (!out) RINEXError(("FILE " + std::string(file) + " CAN NOT BE OPENED FOR WRITING").c_str());
    out << rhead << rdata;
    out.close();
}
