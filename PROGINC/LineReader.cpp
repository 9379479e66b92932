#include "PROGINC/LineReader.h"

#include "PROGINC/ClassFrame.h"
#include "PROGINC/cfilef.h"

namespace {

LineReader* innermost = nullptr;

}  // namespace

LineReader::LineReader(const std::string& path)
    : own_(new std::ifstream(path, std::ios::in | std::ios::binary)), in_(own_.get()), file_(path),
      outer_(innermost) {
    innermost = this;
}

LineReader::LineReader(std::istream& in, const std::string& name, long linesBefore)
    : in_(&in), file_(name), line_(linesBefore), outer_(innermost) {
    innermost = this;
}

LineReader::~LineReader() {
    // Readers end in the reverse order of their making (they live in scopes); one that does not is taken
    // out of the chain wherever it stands.
    if (innermost == this) {
        innermost = outer_;
        return;
    }
    for (LineReader* r = innermost; r; r = r->outer_)
        if (r->outer_ == this) {
            r->outer_ = outer_;
            break;
        }
}

bool LineReader::IsOpen() const { return own_ ? own_->is_open() : static_cast<bool>(*in_); }

bool LineReader::Next(std::string& line) {
    line.clear();
    if (!IsOpen()) return false;
    std::istream& in = *in_;
    const long number = line_ + 1;
    // Room for one character more than a line may hold: a longer line fills it (or just fits it, when its
    // '\n' follows) and is told from one that is not.
    buf_.resize(kMaxLineLength + 2);
    in.getline(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    const std::streamsize taken = in.gcount();  // characters taken, a '\n' included
    if (in.bad()) {  // a failed read of the file (the stream catches the buffer's exception)
        line_ = number;
        ClassError("****", "LineReader", "READ ERROR" + Where() + "!", "LineReader");
    }
    if (taken == 0 && in.eof()) return false;
    line_ = number;
    // Without the end of the file, a line ends at its '\n'; the fail bit says the room was filled first.
    const std::size_t n = static_cast<std::size_t>(taken) - (in.eof() ? 0 : 1);
    if ((in.fail() && !in.eof()) || n > kMaxLineLength)
        ClassError("****", "LineReader",
                   "LINE LONGER THAN " + std::to_string(kMaxLineLength) + " CHARACTERS" + Where() + "!", "LineReader");
    line.assign(buf_.data(), n);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void LineReader::Rewind() {
    in_->clear();
    in_->seekg(0, std::ios::beg);
    line_ = 0;
}

std::string LineReader::Where() const { return InLineOfFile(line_, file_); }

std::string LineReader::AppendPlace(const std::string& msg) {
    if (!innermost || innermost->line_ == 0 || innermost->file_.empty()) return msg;
    if (msg.find(" IN LINE ") != std::string::npos || msg.find("-> line:") != std::string::npos) return msg;
    std::string m = msg;
    while (!m.empty() && (m.back() == '!' || m.back() == ' ')) m.pop_back();
    return m + innermost->Where() + "!";
}
