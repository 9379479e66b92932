/*
 * Checks line splitting, the length bound and the place named in error messages. Short texts go
 * through AllLines, which drains a reader and compares its line count; inputs that end the run go
 * through RunCaptured, which hands back the exit status and the text written to out and err. The
 * error cases depend on which readers are alive when ProgramError or ClassError is called, since
 * the message gains the current line and file from them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "PROGINC/ClassFrame.h"
#include "PROGINC/LineReader.h"
#include "PROGINC/ProgramError.h"
#include "support/Capture.h"
#include "support/TempDir.h"

namespace {

// The count is compared after the Next that returned false, so reaching the end must not count as
// a line.
std::vector<std::string> AllLines(const std::string& text) {
    std::istringstream in(text);
    LineReader rd(in, "t.txt");
    std::vector<std::string> out;
    std::string line;
    while (rd.Next(line)) out.push_back(line);
    EXPECT_EQ(rd.Line(), static_cast<long>(out.size()));
    return out;
}

TEST(LineReader, LinesEndsAndCarriageReturns) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},        // last line without its line end
        {"a\r\r\n\n", {"a\r", ""}},    // one '\r' only is stripped
    };
    for (const auto& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.text;
    // The length 4 is given because a plain literal would be cut at the NUL; the byte has to stay
    // inside the line.
    EXPECT_EQ(AllLines(std::string("x\0y\n", 4)), std::vector<std::string>({std::string("x\0y", 3)}));
}

TEST(LineReader, LongestLineIsTakenOneMoreEndsTheRun) {
    const std::string longest(LineReader::kMaxLineLength, 'a');
    EXPECT_EQ(AllLines("1\n" + longest + "\n2\n").at(1), longest);
    EXPECT_EQ(AllLines("1\n" + longest).at(1), longest);  // the last line, without its line end
    // one character more, however the line ends (a trailing '\r' counts)
    for (const std::string& tail : std::vector<std::string>{"a\n2\n", "a", "\r\n", std::string(70000, 'b') + "\n"}) {
        const Captured r = RunCaptured([&] { AllLines("1\n" + longest + tail); });
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("LINE LONGER THAN 65536 CHARACTERS IN LINE 2 OF FILE t.txt!"), std::string::npos)
            << r.out.substr(0, 300);
    }
}

TEST(LineReader, NulBytesWithoutLineEndsStopAtTheBound) {
    TempDir dir;
    const std::string path = dir.file("zeros");
    {
        std::ofstream f(path, std::ios::binary);
        const std::string block(1 << 20, '\0');
        // 8 MiB without one '\n': the reader has to stop at the bound and not gather the whole
        // file as one line.
        for (int k = 0; k < 8; ++k) f << block;
    }
    const Captured r = RunCaptured([&] {
        LineReader rd(path);
        std::string line;
        while (rd.Next(line)) {}
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("LINE LONGER THAN 65536 CHARACTERS IN LINE 1 OF FILE " + path + "!"), std::string::npos);
}

TEST(LineReader, ErrorsWhileReadingNameTheInnermostLine) {
    const Captured r = RunCaptured([] {
        std::istringstream outer("o1\no2\n"), inner("i1\n");
        LineReader a(outer, "outer.txt");
        std::string line;
        a.Next(line);
        a.Next(line);
        {
            LineReader b(inner, "inner.txt");
            b.Next(line);
        }
        ProgramError("Tarvo", "SECOND not valid");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("SECOND not valid IN LINE 2 OF FILE outer.txt! ****"), std::string::npos) << r.err;

    const Captured c = RunCaptured([] {
        std::istringstream in("x\n");
        LineReader a(in, "f.n");
        std::string line;
        a.Next(line);
        ClassError("****", "GPSbEph", "NUMBER OF RECORDS not set!", "class GPSbEph");
    });
    EXPECT_NE(c.out.find("NUMBER OF RECORDS not set IN LINE 1 OF FILE f.n! ****"), std::string::npos) << c.out;
    // A message that names its place, and one raised where no reader is open, are left as they are.
    const Captured d = RunCaptured([] { ClassError("****", "X", "BAD IN LINE 3 OF FILE g!", "X"); });
    EXPECT_NE(d.out.find("-> BAD IN LINE 3 OF FILE g! ****"), std::string::npos);
    const Captured e = RunCaptured([] { ProgramError("Tarvo", "NO FILE!"); });
    EXPECT_NE(e.err.find("-> NO FILE! ****"), std::string::npos);
}

TEST(LineReader, RewindReadsAgainFromTheFirstLine) {
    std::istringstream in("a\nb");
    LineReader rd(in, "t");
    std::string line;
    // Draining first matters: Rewind has to work on a stream that has reached its end.
    while (rd.Next(line)) {}
    rd.Rewind();
    ASSERT_TRUE(rd.Next(line));
    EXPECT_EQ(line, "a");
    EXPECT_EQ(rd.Line(), 1);
}

}  // namespace
