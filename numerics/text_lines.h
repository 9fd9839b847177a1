#pragma once
// The lines of a text the program reads, one by one: LF, CRLF and a lone CR each end a line (as
// different editors write them), and so does any run of CRs followed by LF (CR CR LF: a CRLF text
// converted once more by a text-mode writer); a UTF-8 byte-order mark at the start is skipped,
// lines are of any length and numbered from 1. Every reader of text files cuts its lines here.

#include <cstddef>
#include <span>
#include <string_view>

namespace zv::numerics {

/// Lines of a text buffer, one by one. The text of a line excludes its line end.
class LineCursor {
 public:
  explicit LineCursor(std::span<const unsigned char> bytes);
  explicit LineCursor(std::string_view text);

  /// The next line and its number (1-based); false at the end of the buffer. A last line
  /// without a line end counts; a buffer ending with a line end has no empty line after it.
  bool Next(std::string_view& line);
  int LineNumber() const { return lineNumber_; }
  /// Bytes not yet returned (after the current line).
  std::size_t Remaining() const { return text_.size() - offset_; }
  /// Where the next line starts in the buffer (just past the current line's end).
  std::size_t Offset() const { return offset_; }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  int lineNumber_ = 0;
  std::size_t loneCrsUntil_ = 0;  // the CRs before this position end a line each
};

}  // namespace zv::numerics
