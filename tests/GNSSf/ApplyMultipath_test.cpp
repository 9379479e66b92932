#include <gtest/gtest.h>

#include <string>

#include "GNSS/RINEX.h"
#include "GNSSf/GNSS_ApplyMultipath.h"
#include "support/Capture.h"
#include "support/TempDir.h"

// Reads the store's code columns.
struct RINEXTestAccess {
    static double C1(RINEXData& d, long k) { return static_cast<double>(d.C1(k).GetObs()); }
    static double P1(RINEXData& d, long k) { return static_cast<double>(d.P1(k).GetObs()); }
    static double P2(RINEXData& d, long k) { return static_cast<double>(d.P2(k).GetObs()); }
};

namespace {

const std::string kDir = std::string(TARVO_FIXTURES) + "/aux/";

// Store of six epochs (00:00:00, :30, 00:01:00.0005, 00:01:30.002, 00:02:00, 00:02:30 on 2010-01-01) with
// records 0-2 G01 G03 R05, 3-5 G01 G03 R05, 6-7 G03 G01, 8 G01, 9-10 G01 G20, 11 G01 (C1 missing).
// Each record holds base + 0.1 (C1), + 0.2 (P1), + 0.3 (P2), base 20000000 m for G01, 21000000 G03,
// 22000000 R05, 23000000 G20.
struct Store {
    RINEXHeader hdr;
    RINEXData data{hdr};
    CompactTEQC mp1, mp2;
    Store() {
        RINEX rnx(hdr, data);
        rnx.SetFile(kDir + "mp_obs.10o");
        rnx.ReadFile();
        // C1/P1 multipath from 00:00:30 on; P2 multipath of G01 at 00:00:00.
        mp1.SetFile(kDir + "mp_walk.compact2");
        mp1.ReadFile();
        mp2.SetFile(kDir + "mp_p2.compact2");
        mp2.ReadFile();
    }
};

const double kBase[12] = {20e6, 21e6, 22e6, 20e6, 21e6, 22e6, 21e6, 20e6, 20e6, 20e6, 23e6, 20e6};
// Multipath of each record from the C1/P1 file at 1 ms: nothing before its first epoch, the -1 record's
// values for the same satellites in the other order, nothing at 00:01:30.002 (2 ms off), the S20 value
// not on G20.
const double kMP1[12] = {0, 0, 0, 1.0, 2.0, 0.5, 2.1, 1.1, 0, 5.0, 0, 6.0};

void ExpectCodes(RINEXData& d, const double* mp1, bool mp1OnCode, double p2FirstRecord) {
    for (long k = 0; k < 12; ++k) {
        const double m = mp1OnCode ? mp1[k] : 0;
        if (k == 11)
            EXPECT_EQ(RINEXTestAccess::C1(d, k), 0.0) << "a missing C1 stays missing";
        else
            EXPECT_NEAR(RINEXTestAccess::C1(d, k), kBase[k] + 0.1 - m, 1e-6) << k;
        EXPECT_NEAR(RINEXTestAccess::P1(d, k), kBase[k] + 0.2 - m, 1e-6) << k;
        EXPECT_NEAR(RINEXTestAccess::P2(d, k), kBase[k] + 0.3 - (k == 0 ? p2FirstRecord : 0), 1e-6) << k;
    }
}

const std::string kHeadLine = "Tarvo::ApplyMultipath(): REMOVING ESTIMATED MULTIPATH FROM TEQC!\n";

TEST(ApplyMultipath, TwoFileFormCorrectsC1P1ThenP2) {
    Captured r = RunCaptured([] {
        Store run;
        ApplyMultipath(run.hdr, run.data, run.mp1, run.mp2, true, true, true);
        ExpectCodes(run.data, kMP1, true, 0.25);
        if (::testing::Test::HasFailure()) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kHeadLine +
                         "Tarvo::ApplyMultipath():         Multipath on P1/C1 - 7 common satellites!\n"
                         "Tarvo::ApplyMultipath():         Multipath on P2 - 1 common satellites!\n");
}

TEST(ApplyMultipath, TwoFileFormFlags) {
    {
        Store run;
        ApplyMultipath(run.hdr, run.data, run.mp1, run.mp2, false, true, false);
        ExpectCodes(run.data, kMP1, false, 0.25);
    }
    {
        Store run;
        ApplyMultipath(run.hdr, run.data, run.mp1, run.mp2, true, false, false);
        ExpectCodes(run.data, kMP1, true, 0);
    }
    Captured r = RunCaptured([] {
        Store run;
        ApplyMultipath(run.hdr, run.data, run.mp1, run.mp2, false, false, true);
        ExpectCodes(run.data, kMP1, false, 0);
        if (::testing::Test::HasFailure()) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");  // both flags off: no line, no change
}

TEST(ApplyMultipath, OneFileForm) {
    Captured r = RunCaptured([] {
        Store run;
        ApplyMultipath(run.hdr, run.data, run.mp1, true, true);
        ExpectCodes(run.data, kMP1, true, 0);
        ApplyMultipath(run.hdr, run.data, run.mp2, false, true);  // not applied: silent, no change
        ExpectCodes(run.data, kMP1, true, 0);
        if (::testing::Test::HasFailure()) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kHeadLine + "Tarvo::ApplyMultipath():         Multipath on C1 - 7 common satellites!\n");
}

TEST(ApplyMultipath, OutFormMatchesWithinThreeTenthsOfASecond) {
    Captured r = RunCaptured([] {
        Store run;
        matrix<long double> out(3, 3, 9.0L);
        ApplyMultipath(run.hdr, run.data, run.mp1, true, true, out);
        // No correction; 00:01:30.002 now matches (0.3 s) and the missing C1 gets its value too.
        ExpectCodes(run.data, kMP1, false, 0);
        const double expected[12] = {0, 0, 0, 1.0, 2.0, 0.5, 2.1, 1.1, 3.0, 5.0, 0, 6.0};
        EXPECT_EQ(out.NRow(), 12);
        EXPECT_EQ(out.NCol(), 1);
        for (long k = 0; k < 12; ++k) EXPECT_EQ(static_cast<double>(out(k)), expected[k]) << k;

        matrix<long double> off;
        ApplyMultipath(run.hdr, run.data, run.mp1, false, true, off);  // sized and zero, silent
        EXPECT_EQ(off.NRow(), 12);
        for (long k = 0; k < 12; ++k) EXPECT_EQ(off(k), 0.0L);
        if (::testing::Test::HasFailure()) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kHeadLine + "Tarvo::ApplyMultipath():         Multipath -> 8 common satellites!\n");
}

TEST(ApplyMultipath, FileWithoutDataEpochsMatchesNothing) {
    TempDir dir;
    const std::string f = dir.write("empty.c2", "COMPACT2\nT_SAMP 30\nSTART_TIME_MJD 55197\n0\n0\n");
    Captured r = RunCaptured([&] {
        Store run;
        CompactTEQC none;
        none.SetFile(f);
        none.ReadFile();
        ApplyMultipath(run.hdr, run.data, none, none, true, true, true);
        ExpectCodes(run.data, kMP1, false, 0);
        if (::testing::Test::HasFailure()) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kHeadLine +
                         "Tarvo::ApplyMultipath():         Multipath on P1/C1 - 0 common satellites!\n"
                         "Tarvo::ApplyMultipath():         Multipath on P2 - 0 common satellites!\n");
}

TEST(ApplyMultipath, StoreWithoutEpochsMatchesNothing) {
    Captured r = RunCaptured([] {
        Store run;
        RINEXHeader hdr;
        RINEXData empty(hdr);
        ApplyMultipath(hdr, empty, run.mp1, run.mp2, true, true, false);
        matrix<long double> out;
        ApplyMultipath(hdr, empty, run.mp1, true, false, out);
        if (out.NRow() != 0) std::exit(3);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace
