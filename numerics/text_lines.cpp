#include "numerics/text_lines.h"

#include <algorithm>

namespace zv::numerics {

namespace {

// Where the run of CRs that starts at `at` ends, and whether an LF follows it: CRs directly
// before an LF belong to that line end (a CRLF text passed once more through a text-mode writer
// ends its lines in CR CR LF); CRs followed by anything else end a line each.
std::size_t CrRunEnd(std::string_view text, std::size_t at, bool& beforeLf) {
  const std::size_t after = std::min(text.find_first_not_of('\r', at), text.size());
  beforeLf = after < text.size() && text[after] == '\n';
  return after;
}

}  // namespace

LineCursor::LineCursor(std::span<const unsigned char> bytes)
    : LineCursor(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

LineCursor::LineCursor(std::string_view text) : text_(text) {
  if (text_.starts_with("\xEF\xBB\xBF")) offset_ = 3;
}

bool LineCursor::Next(std::string_view& line) {
  if (offset_ >= text_.size()) return false;
  const std::size_t start = offset_;
  const std::size_t end = std::min(text_.find_first_of("\r\n", start), text_.size());
  line = text_.substr(start, end - start);
  offset_ = end;
  if (end < text_.size()) {
    offset_ = end + 1;
    if (text_[end] == '\r' && end >= loneCrsUntil_) {
      bool beforeLf = false;
      const std::size_t runEnd = CrRunEnd(text_, end, beforeLf);
      if (beforeLf)
        offset_ = runEnd + 1;
      else
        loneCrsUntil_ = runEnd;  // each CR of the run ends a line of its own
    }
  }
  ++lineNumber_;
  return true;
}

}  // namespace zv::numerics
