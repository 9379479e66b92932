#include "PROGINC/LineReader.h"

#include <exception>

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
    std::streambuf* sb = in.rdbuf();
    const long number = line_ + 1;
    bool any = false;
    for (;;) {
        int c;
        try {
            c = sb->sbumpc();
        } catch (const std::exception&) {  // the file buffer throws on a failed read
            line_ = number;
            ClassError("****", "LineReader", "READ ERROR" + Where() + "!", "LineReader");
        }
        if (c == std::char_traits<char>::eof()) break;
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line_ = number;
            return true;
        }
        if (line.size() >= kMaxLineLength) {
            line_ = number;
            ClassError("****", "LineReader",
                       "LINE LONGER THAN " + std::to_string(kMaxLineLength) + " CHARACTERS" + Where() + "!",
                       "LineReader");
        }
        line.push_back(static_cast<char>(c));
    }
    // The end of the buffer: the end of the file, or a failed read.
    if (in.bad()) {
        line_ = number;
        ClassError("****", "LineReader", "READ ERROR" + Where() + "!", "LineReader");
    }
    in.setstate(std::ios::eofbit);
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line_ = number;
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
