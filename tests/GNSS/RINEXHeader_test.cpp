#include "GNSS/RINEXHeader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "GNSS/TimeConverse.h"
#include "GNSS/ymdhms.h"
#include "GNSS/RINEXTestSupport.h"
#include "support/Capture.h"

namespace {

using A = RINEXTestAccess;

// A complete header with each record given once, so that a read must print nothing. The epoch line
// after END OF HEADER is there to show whether the reader takes more than the header.
const std::string kFullHeader =
    HeaderLine("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
    HeaderLine("teqc  2013Mar15     Some Agency         20150316 00:13:53UTC", "PGM / RUN BY / DATE") +
    HeaderLine("CN00", "MARKER NAME") + HeaderLine("49853M001", "MARKER NUMBER") +
    HeaderLine("Observer One        Agency of the Station", "OBSERVER / AGENCY") +
    HeaderLine("5033K69834          TRIMBLE NETR9       4.85", "REC # / TYPE / VERS") +
    HeaderLine("1441116703          TRM57971.00     NONE", "ANT # / TYPE") +
    HeaderLine("  2913521.4637 -5396919.2539  1901555.2640", "APPROX POSITION XYZ") +
    HeaderLine("        0.0083        0.0010       -0.0020", "ANTENNA: DELTA H/E/N") +
    HeaderLine("     1     2", "WAVELENGTH FACT L1/2") + TypesLines({"L1", "L2", "C1", "P2", "P1", "S1", "S2"}) +
    HeaderLine("    30.0000", "INTERVAL") + HeaderLine("    16", "LEAP SECONDS") +
    HeaderLine("  2015     3    15     0     0    0.0000000     GPS", "TIME OF FIRST OBS") +
    HeaderLine("  2015     3    15    23    59   30.0000000     GPS", "TIME OF LAST OBS") +
    HeaderLine("", "END OF HEADER") + " 15  3 15  0  0  0.0000000  0  1G01\n";

TEST(RINEXHeader, ReadsEveryRecordAndStopsAfterEndOfHeader) {
    std::istringstream in(kFullHeader);
    RINEXHeader h;
    // The captured run must not advance this test's own stream or fill its h: the direct read
    // below starts from the same `in` and still has to find the whole header.
    Captured c = RunCaptured([&] { in >> h; });
    EXPECT_EQ(c.out, "");  // no repeated record, no warning
    in >> h;
    // 2.11 has no exact binary form, hence the tolerant comparison; the intervals used here, 30
    // and 15, are exact in a float and can be compared with EXPECT_EQ.
    EXPECT_FLOAT_EQ(A::version(h), 2.11f);
    EXPECT_EQ(A::type(h), 'O');
    EXPECT_EQ(A::satsystems(h), 'G');
    // Outer blanks are trimmed but inner ones stay, here the two between name and date, and
    // likewise the run of blanks inside the antenna type.
    EXPECT_EQ(A::text(h, "pgm"), "teqc  2013Mar15");
    EXPECT_EQ(A::text(h, "runby"), "Some Agency");
    EXPECT_EQ(A::text(h, "date"), "20150316 00:13:53UTC");
    EXPECT_EQ(A::text(h, "mname"), "CN00");
    EXPECT_EQ(A::text(h, "mnumber"), "49853M001");
    EXPECT_EQ(A::text(h, "observer"), "Observer One");
    EXPECT_EQ(A::text(h, "agency"), "Agency of the Station");
    EXPECT_EQ(A::text(h, "recnumb"), "5033K69834");
    EXPECT_EQ(A::text(h, "rectype"), "TRIMBLE NETR9");
    EXPECT_EQ(A::text(h, "recversion"), "4.85");
    EXPECT_EQ(A::text(h, "antnumb"), "1441116703");
    EXPECT_EQ(A::text(h, "anttype"), "TRM57971.00     NONE");
    EXPECT_TRUE(A::xyz0read(h));
    EXPECT_DOUBLE_EQ(static_cast<double>(A::X0(h).GetX()), 2913521.4637);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::X0(h).GetZ()), 1901555.2640);
    // The record gives H (up), E, N; the vector holds north, east, up.
    EXPECT_TRUE(A::neuread(h));
    EXPECT_DOUBLE_EQ(static_cast<double>(A::Dp(h).GetU()), 0.0083);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::Dp(h).GetE()), 0.0010);
    EXPECT_DOUBLE_EQ(static_cast<double>(A::Dp(h).GetN()), -0.0020);
    EXPECT_EQ(A::wl1(h), '1');
    EXPECT_EQ(A::wl2(h), '2');
    EXPECT_EQ(h.GetInterval(), 30.0f);
    ASSERT_EQ(h.GetNObs(), 7);
    // Codes of L1, L2, C1, P2, P1, S1, S2 in the order of the header line: a slot keeps its place
    // in the file and holds the code of its type, so C1 in slot 2 gives 0.
    const unsigned short codes[7] = {3, 4, 0, 2, 1, 6, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(A::obs(h)(i), codes[i]) << i;
    EXPECT_TRUE(A::iC1(h) && A::iP1(h) && A::iL1(h) && A::iL2(h));
    EXPECT_FALSE(*A::TypeFlag(h, 5));  // C2
    ymdhms first(2015, 3, 15, 0, 0, 0), last(2015, 3, 15, 23, 59, 30);
    EXPECT_EQ(A::obsfirst(h).GetMJDay(), ymdhms2mjd(first).GetMJDay());
    // Seconds count from the start of the day: 23 * 3600 + 59 * 60 + 30 = 86370.
    EXPECT_DOUBLE_EQ(static_cast<double>(A::obslast(h).GetSecond()), 86370.0);
    EXPECT_EQ(A::text(h, "obsfirstts"), "GPS");
    // The epoch line after the header is left in the stream.
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, " 15  3 15  0  0  0.0000000  0  1G01");
}

// Reads a header text and returns the header; the warnings go to `out`.
std::string ReadHeaderText(const std::string& text, RINEXHeader& h) {
    // Two separate streams over one text, since each read consumes its stream. The caller's h may
    // still hold an earlier header; tests that reuse it expect neither old values nor repeat
    // warnings to carry over.
    std::istringstream in(text);
    Captured c = RunCaptured([&] { in >> h; });
    std::istringstream again(text);
    again >> h;
    return c.out;
}

// Returns n type names in code order, so name i has code i % 22. Beyond 22 the names repeat; the
// pool order must stay in step with the codes, or the slot checks in TypeContinuationLines fail.
std::vector<std::string> TypeNames(int n) {
    const char* pool[] = {"C1", "P1", "P2", "L1", "L2", "C2", "S1", "S2", "D1", "D2", "C5",
                          "L5", "D5", "S5", "C6", "L6", "D6", "S6", "C7", "L7", "D7", "S7"};
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(pool[i % 22]);
    return v;
}

TEST(RINEXHeader, TypeContinuationLines) {
    // 9 types fit the first line; 10 and 18 need one continuation line, 19 two. The record after
    // the type lines is read as a record of its own in every case.
    for (int n : {9, 10, 18, 19}) {
        // A new header for each count, so no slot or interval from the previous pass can satisfy
        // the checks.
        RINEXHeader h;
        ReadHeaderText(MinimalHeader(TypeNames(n), HeaderLine("    15.000", "INTERVAL")), h);
        ASSERT_EQ(h.GetNObs(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(A::obs(h)(i), i % 22) << n << " types, slot " << i;
        EXPECT_EQ(h.GetInterval(), 15.0f) << n;
    }
}

TEST(RINEXHeader, TypeCountAboveTheTypeLinesPresent) {
    // The count asks for a continuation line that is not there: the next record keeps its own
    // meaning, the count stays (it lays out the observation lines) and the slots without a name
    // are read past.
    RINEXHeader h;
    std::string text = HeaderLine("    12    L1    L2    C1    P2    P1    S1    S2    D1    D2", "# / TYPES OF OBSERV") +
                       HeaderLine("    30.000", "INTERVAL") + HeaderLine("", "END OF HEADER");
    EXPECT_NE(ReadHeaderText(text, h).find("NUMBER OF OBSERVATION TYPES LARGER THAN THE TYPES LISTED -> line: 1"),
              std::string::npos);
    ASSERT_EQ(h.GetNObs(), 12);
    EXPECT_EQ(A::obs(h)(8), 9);
    EXPECT_EQ(A::obs(h)(11), RINEXHeader::ObsTypeUnknown);
    EXPECT_EQ(h.GetInterval(), 30.0f);
    // A short continuation line is padded before its slots are cut; an unknown name names no column.
    text = HeaderLine("    11    L1    L2    C1    P2    P1    S1    S2    D1    D2", "# / TYPES OF OBSERV") +
           "          C2    X9\n";
    text += HeaderLine("", "END OF HEADER");
    // Without its label the short line is no continuation: it ends the type list.
    ReadHeaderText(text, h);
    EXPECT_EQ(h.GetNObs(), 11);
    EXPECT_FALSE(*A::TypeFlag(h, 5));  // C2 stood on the line left out
    text = HeaderLine("    11    L1    L2    C1    P2    P1    S1    S2    D1    D2", "# / TYPES OF OBSERV") +
           HeaderLine("          C2    X9", "# / TYPES OF OBSERV") + HeaderLine("", "END OF HEADER");
    ReadHeaderText(text, h);
    ASSERT_EQ(h.GetNObs(), 11);
    EXPECT_EQ(A::obs(h)(9), 5);
    EXPECT_EQ(A::obs(h)(10), RINEXHeader::ObsTypeUnknown);
    // A type line with a blank count and no names beyond the lines the count asked for changes nothing.
    text = HeaderLine("     2    L1    L2", "# / TYPES OF OBSERV") + HeaderLine("", "# / TYPES OF OBSERV") +
           HeaderLine("", "END OF HEADER");
    EXPECT_EQ(ReadHeaderText(text, h), "");
    EXPECT_EQ(h.GetNObs(), 2);
}

TEST(RINEXHeader, TypeCountBelowTheNamesListedEndsTheRun) {
    // Every observation line would be read in the wrong slots: the names after the count's last one
    // may stand on its own line, on a line with a blank count after it, or among the continuation lines.
    const struct {
        const char* what;
        std::string text;
        unsigned long line;
    } cases[] = {
        {"seven names, count 6", HeaderLine("     6    C1    P1    P2    L1    L2    S1    S2", "# / TYPES OF OBSERV"), 1},
        {"count 2, a further line with a name",
         HeaderLine("     2    L1    L2", "# / TYPES OF OBSERV") + HeaderLine("          C1", "# / TYPES OF OBSERV"), 2},
        {"ten counted, eleven on two lines",
         HeaderLine("    10    L1    L2    C1    P1    P2    D1    D2    S1    S2", "# / TYPES OF OBSERV") +
             HeaderLine("          C2    S5", "# / TYPES OF OBSERV"),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RINEXHeader h;
        std::istringstream in(c.text + HeaderLine("", "END OF HEADER"));
        const Captured r = RunCaptured([&] { in >> h; });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\n#### RINEXHeader: Error -> NUMBER OF OBSERVATION TYPES SMALLER THAN THE TYPES LISTED! -> "
                         "file:  -> line: " + std::to_string(c.line) + " ####\n     Exiting RINEXHeader ... \n");
    }
}

TEST(RINEXHeader, TypeCountAgainstTheNamesOnItsLine) {
    // Seven names on one line: a count above them warns, whether or not it asks for a further line.
    const std::string names = "    C1    P1    P2    L1    L2    S1    S2";
    const std::string warning =
        "\n#### RINEXHeader: Warning -> NUMBER OF OBSERVATION TYPES LARGER THAN THE TYPES "
        "LISTED -> line: 1 ####\n     Continuing RINEXHeader ... \n\n";
    for (const auto& c : {std::pair<const char*, bool>{"     7", false},
                          {"     8", true},
                          {"     9", true},
                          {"    10", true}}) {
        RINEXHeader h;
        const std::string out = ReadHeaderText(
            HeaderLine(c.first + names, "# / TYPES OF OBSERV") + HeaderLine("", "END OF HEADER"), h);
        EXPECT_EQ(out, c.second ? warning : "") << c.first;
        EXPECT_EQ(h.GetNObs(), std::atoi(c.first));
    }
    // A blank slot among the names is no name.
    RINEXHeader h;
    EXPECT_EQ(ReadHeaderText(HeaderLine("     3    C1          L1", "# / TYPES OF OBSERV"), h), warning);
}

// The second record carries its own count, so it is no continuation: its types replace the earlier
// list instead of extending it. The flags of C1, P1 and L1 must be cleared too, or columns would
// be reported that the new list lacks.
TEST(RINEXHeader, SecondTypeRecordReplacesTheFirstWithItsFlags) {
    RINEXHeader h;
    const std::string text = MinimalHeader({"C1", "P1", "L1"}, TypesLines({"L2", "P2"}));
    const std::string out = ReadHeaderText(text, h);
    EXPECT_EQ(out,
              "\n#### RINEXHeader: Warning -> ADDITIONAL \"# / TYPES OF OBSERV\" HEADER LINE -> line: 3 ####\n"
              "     Continuing RINEXHeader ... \n\n");
    ASSERT_EQ(h.GetNObs(), 2);
    EXPECT_EQ(A::obs(h)(0), 4);
    EXPECT_EQ(A::obs(h)(1), 2);
    EXPECT_FALSE(A::iC1(h));
    EXPECT_FALSE(A::iP1(h));
    EXPECT_FALSE(A::iL1(h));
    EXPECT_TRUE(A::iL2(h));
}

// The comment texts contain the labels INTERVAL, END OF HEADER and MARKER NAME. If a label were
// accepted anywhere in a comment line, reading would stop at the third line and the real interval
// and types would be lost.
TEST(RINEXHeader, CommentsNeverActAsRecords) {
    RINEXHeader h;
    const std::string text = HeaderLine("     2.11           OBSERVATION DATA    G", "RINEX VERSION / TYPE") +
                             HeaderLine("INTERVAL 0 IS NOT USED HERE", "COMMENT") +
                             HeaderLine("NO END OF HEADER YET; MARKER NAME", "COMMENT") +
                             HeaderLine("    30.000", "INTERVAL") + TypesLines({"C1"}) + HeaderLine("", "END OF HEADER");
    EXPECT_EQ(ReadHeaderText(text, h), "");
    EXPECT_EQ(h.GetInterval(), 30.0f);
    EXPECT_EQ(h.GetNObs(), 1);
    EXPECT_EQ(A::text(h, "mname"), "");
}

// The carriage return must not spoil the label match or end up in a value, and the INTERVAL label
// is found although it stands right after its number instead of in the usual label column.
TEST(RINEXHeader, CrLfLinesAndLabelsOutsideTheirColumns) {
    RINEXHeader h;
    std::string text = "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\r\n"
                       "     2    C1    L1                                        # / TYPES OF OBSERV\r\n"
                       "STATION 7                                                   MARKER NAME\r\n"
                       "  30.000 INTERVAL\r\n"
                       "                                                            END OF HEADER\r\n";
    ReadHeaderText(text, h);
    EXPECT_EQ(A::type(h), 'O');
    EXPECT_EQ(h.GetNObs(), 2);
    EXPECT_EQ(A::obs(h)(1), 3);
    EXPECT_EQ(A::text(h, "mname"), "STATION 7");
    EXPECT_EQ(h.GetInterval(), 30.0f);
}

TEST(RINEXHeader, RepeatedRecordsWarnWithTheirLineAndTheLaterOneWins) {
    RINEXHeader h;
    // Ten types force a continuation line, which makes the reported line numbers differ from the
    // physical ones.
    std::string text = MinimalHeader({"C1", "P1", "P2", "L1", "L2", "C2", "S1", "S2", "D1", "D2"},
                                     HeaderLine("    30.000", "INTERVAL") + HeaderLine("    15.000", "INTERVAL") +
                                         HeaderLine("A", "MARKER NAME") + HeaderLine("B", "MARKER NAME"));
    // Line 1 version, 2 and its continuation the types (the continuation is not counted), 3 and 4
    // the intervals, 5 and 6 the names.
    EXPECT_EQ(ReadHeaderText(text, h),
              "\n#### RINEXHeader: Warning -> ADDITIONAL \"INTERVAL\" HEADER LINE -> line: 4 ####\n"
              "     Continuing RINEXHeader ... \n\n"
              "\n#### RINEXHeader: Warning -> ADDITIONAL \"MARKER NAME\" HEADER LINE -> line: 6 ####\n"
              "     Continuing RINEXHeader ... \n\n");
    EXPECT_EQ(h.GetInterval(), 15.0f);
    EXPECT_EQ(A::text(h, "mname"), "B");
    // A first interval of 0 is no interval: the second one does not warn.
    text = MinimalHeader({"C1"}, HeaderLine("     0.000", "INTERVAL") + HeaderLine("    15.000", "INTERVAL"));
    EXPECT_EQ(ReadHeaderText(text, h), "");
    EXPECT_EQ(h.GetInterval(), 15.0f);
}

TEST(RINEXHeader, EndOfStreamWithoutEndOfHeader) {
    RINEXHeader h;
    std::istringstream in(HeaderLine("     2.11           OBSERVATION DATA    G", "RINEX VERSION / TYPE") +
                          TypesLines({"C1", "L1"}));
    in >> h;
    EXPECT_EQ(h.GetNObs(), 2);
    // -1 marks an interval that was never read; the types read before the stream ended are kept.
    EXPECT_EQ(h.GetInterval(), -1.0f);
}

TEST(RINEXHeader, InvalidFirstObservationTimeEndsTheRun) {
    RINEXHeader h;
    std::istringstream in(HeaderLine("  2015    13    15     0     0    0.0000000     GPS", "TIME OF FIRST OBS"));
    // Month 13 makes the read end the process with status 1, so it may run only under capture; a
    // direct read would end the test program itself.
    Captured c = RunCaptured([&] { in >> h; });
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("MONTH not valid"), std::string::npos);
}

TEST(RINEXHeader, ObservationTypeNames) {
    RINEXHeader h;
    // Room for a two-character name and its terminator. The filler letters show that the first
    // call really writes.
    char s[3] = {'x', 'y', '\0'};
    A::GetObsString(h, 13, s);
    EXPECT_STREQ(s, "S5");
    A::GetObsString(h, 25, s);
    EXPECT_STREQ(s, "S8");
    // Relies on the call before it: the buffer still holds S8, and an unknown code must leave it
    // so.
    A::GetObsString(h, RINEXHeader::ObsTypeUnknown, s);
    EXPECT_STREQ(s, "S8");  // untouched
}

}  // namespace
