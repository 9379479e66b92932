/*
 * Connects the input flags and file names of the run to the reader objects in two passes, which
 * have to run in this order: SetFiles gives each reader its file name, ReadFiles then makes the
 * readers load their data. Both passes test the same flags, so a flag raised between them would
 * start a reader that was given no name, and one cleared between them would leave a named file
 * unread. Verbose mode affects only the progress lines on std::cerr, not what is read.
 */
#include "src/Tarvex_ReadFiles.h"

#include <iostream>

#include "src/TarvexC.h"

namespace {

void ReadMultipath(CompactTEQC& mp, bool verbose, const char* code) {
    // The read stands outside the verbose test, and the counts are asked for only after it, when
    // the reader has its data.
    mp.ReadFile();
    if (verbose)
        std::cerr << "Tarvo::SetFiles():         reading MULTIPATH ON " << code << " file - " << mp.NEph() << " epochs "
                  << mp.NObs() << " observations" << std::endl;
}

void ReadPrecise(GNSSpEph& peph, bool verbose, const char* system) {
    // The same routine serves both systems; the system argument only labels the progress line, and
    // the reader object decides which file is read.
    peph.ReadFile();
    if (verbose)
        std::cerr << "Tarvo::ReadFiles():        reading " << system << " PRECISE EPHEMERIS file - " << peph.GetNEpoch()
                  << " epochs " << peph.GetNSatList() << " satellites" << std::endl;
}

}  // namespace

void SetFiles(TarvexC& gc) {
    const bool v = gc.verbose;
    Progress(v, "::SetFiles(): SETTING INPUT FILE NAMES AND PROCESSING SETTINGS!");
    // Each block depends on its own flag alone, so a new input needs a flag, a block here and, if
    // it is loaded in advance, a block in ReadFiles.
    if (gc.isRnx) {
        gc.rnx.SetFile(gc.rnxfile);
        Progress(v, "::SetFiles():         setting RINEX file!");
    }
    if (gc.isClkFile) {
        gc.clkerr.SetFile(gc.clkfile);
        Progress(v, "::SetFiles():         RECEIVER CLOCK file!");
    }
    if (gc.isMP1) {
        gc.mp1.SetFile(gc.mp1file);
        Progress(v, "::SetFiles():         MULTIPATH ON C1/P1 file!");
    }
    if (gc.isMP2) {
        gc.mp2.SetFile(gc.mp2file);
        Progress(v, "::SetFiles():         MULTIPATH ON P2 file!");
    }
    // A broadcast file that a precise file of the same system replaced has its flag cleared already.
    if (gc.isGPSnav) {
        gc.gpsnav.SetFile(gc.gnavfile);
        Progress(v, "::SetFiles():         setting GPS NAVIGATION file!");
    }
    if (gc.isGLNnav) {
        gc.glnnav.SetFile(gc.rnavfile);
        Progress(v, "::SetFiles():         setting GLONASS NAVIGATION file!");
    }
    // The GPS and GLONASS precise files have separate flags and readers, so one system can use a
    // precise file while the other uses a broadcast file.
    if (gc.isGpEph) {
        gc.pephG.SetFile(gc.gsp3file);
        Progress(v, "::SetFiles():         setting GPS PRECISE EPHEMERIS file!");
    }
    if (gc.isRpEph) {
        gc.pephR.SetFile(gc.rsp3file);
        Progress(v, "::SetFiles():         setting GLONASS PRECISE EPHEMERIS file!");
    }
    if (gc.isGLNfrch) {
        gc.glnfc.SetFile(gc.glnfreqch);
        Progress(v, "::SetFiles():         setting GLONASS FREQUENCY CHANNEL file!");
    }
    if (gc.isP1P2) {
        gc.p1p2.SetFile(gc.dcbp1p2file);
        Progress(v, "::SetFiles():         setting P1P2 DCB file!");
    }
    if (gc.isP1C1) {
        gc.p1c1.SetFile(gc.dcbp1c1file);
        Progress(v, "::SetFiles():         setting P1C1 DCB file!");
    }
    if (gc.isP2C2) {
        gc.p2c2.SetFile(gc.dcbp2c2file);
        Progress(v, "::SetFiles():         setting P2C2 DCB file!");
    }
    if (gc.isRCodTrc) {
        gc.rctrack.SetFile(gc.rctrackfile);
        Progress(v, "::SetFiles():         setting RECEIVER CODE TRACKING file!");
    }
    if (gc.isAprCrd) {
        gc.acrd.SetFile(gc.aprcrdfile);
        Progress(v, "::SetFiles():         setting APRIORI COORDINATE file!");
    }
}

void ReadFiles(TarvexC& gc) {
    const bool v = gc.verbose;
    Progress(v, "::ReadFiles(): READING INPUT DATA FILES!");
    // The counts are written in the stream's default format.
    if (gc.isRnx) {
        // The counts reported next come from gc.rnxd and gc.rnxh, not from the reader itself, so
        // they have to be taken after this call.
        gc.rnx.ReadFile();
        if (v)
            std::cerr << "Tarvo::ReadFiles():        reading RINEX file - " << gc.rnxd.GetNEpoch() << " epochs, "
                      << gc.rnxd.GetNObs() << " C1 observations, " << gc.rnxh.GetNObs() << " obs types"
                      << std::endl;
    }
    if (gc.isClkFile) {
        // The progress line follows the read, so if a reader ends the run, the last line shown in
        // verbose mode belongs to the step before it.
        gc.clkerr.ReadFile();
        if (v)
            std::cerr << "Tarvo::ReadFiles():        reading RECEIVER CLOCK file - " << gc.clkerr.GetNEpoch()
                      << " epochs!" << std::endl;
    }
    // The multipath lines carry the set-up label, as the run has always printed them.
    if (gc.isMP1) ReadMultipath(gc.mp1, v, "C1/P1");
    if (gc.isMP2) ReadMultipath(gc.mp2, v, "P2");
    if (gc.isGPSnav) {
        // The value of GetNSat is reported as a number of records, not of satellites; the GLONASS
        // block below does the same.
        gc.gpsnav.ReadFile();
        if (v)
            std::cerr << "Tarvo::ReadFiles():        reading GPS NAVIGATION file - " << gc.gpsnav.GetNSat()
                      << " records" << std::endl;
    }
    if (gc.isGLNnav) {
        gc.glnnav.ReadFile();
        if (v)
            std::cerr << "Tarvo::ReadFiles():        reading GLONASS NAVIGATION file - " << gc.glnnav.GetNSat()
                      << " records" << std::endl;
    }
    // Nothing here chooses between broadcast and precise data: if both flags of a system were set,
    // both files would be read. That choice has to be made before SetFiles.
    if (gc.isGpEph) ReadPrecise(gc.pephG, v, "GPS");
    if (gc.isRpEph) ReadPrecise(gc.pephR, v, "GLONASS");
    if (gc.isGLNfrch) {
        gc.glnfc.ReadFile();
        Progress(v, "::ReadFiles():        reading GLONASS FREQUENCY CHANNEL file");
    }
    // The three DCB files are independent of each other; a reader whose flag is not set is left
    // untouched by both passes.
    if (gc.isP1P2) {
        gc.p1p2.ReadFile();
        Progress(v, "::ReadFiles():        reading P1P2 DCB file!");
    }
    if (gc.isP1C1) {
        gc.p1c1.ReadFile();
        Progress(v, "::ReadFiles():        reading P1C1 DCB file!");
    }
    if (gc.isP2C2) {
        gc.p2c2.ReadFile();
        Progress(v, "::ReadFiles():        reading P2C2 DCB file!");
    }
}
