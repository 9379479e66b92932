#pragma once
// Line-by-line reading of a text input: every reader of the program takes its lines through this class.
// A line is read whole (without its '\n' and one trailing '\r') up to kMaxLineLength characters; a longer
// line, or a read that fails before the end of the file, ends the run with a frame that names the file and
// the line. While a reader exists, a class or program error frame that does not name a place itself gets
// " IN LINE n OF FILE f!" appended for the reader's last line (the innermost reader when several exist).
#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class LineReader {
public:
    // Longest line taken (characters, a trailing '\r' included). Every format read here has lines of at
    // most a few hundred characters.
    static constexpr std::size_t kMaxLineLength = 65536;

    // Reads the file `path` (IsOpen() tells whether it opened).
    explicit LineReader(const std::string& path);
    // Reads from a stream opened by the caller; `name` is the file named in the messages, and
    // `linesBefore` lines of it were read before (the first line read here is line linesBefore + 1).
    LineReader(std::istream& in, const std::string& name, long linesBefore = 0);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    bool IsOpen() const;
    // Next line; false at the end of the file.
    bool Next(std::string& line);
    // Back to the first line (for readers that pass the file twice).
    void Rewind();

    long Line() const { return line_; }  // number of the last line read, from 1; 0 before the first
    const std::string& File() const { return file_; }
    // " IN LINE <Line()> OF FILE <File()>" (without the closing "!").
    std::string Where() const;

    // The place of the innermost reader as appended to an error that names none ("" when no reader
    // exists): " IN LINE n OF FILE f!", the message's own closing "!" replaced.
    static std::string AppendPlace(const std::string& msg);

private:
    std::unique_ptr<std::ifstream> own_;
    std::istream* in_;
    std::string file_;
    long line_ = 0;
    std::vector<char> buf_;  // room for one line and one character more
    LineReader* outer_;  // the reader that was innermost before this one
};
