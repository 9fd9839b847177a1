#include "numerics/text_lines.h"

#include <algorithm>

namespace zv::numerics {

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
    if (text_[end] == '\r' && offset_ < text_.size() && text_[offset_] == '\n') ++offset_;
  }
  ++lineNumber_;
  return true;
}

int CountLineEnds(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
  return count;
}

}  // namespace zv::numerics
