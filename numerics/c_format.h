#pragma once
// printf-style formatting with the point as the decimal mark and no grouping, whatever locale the
// process runs in: every text the program writes or shows formats its numbers through here, so a
// file written in the window under a decimal-comma locale holds the same bytes as one written by a
// command-file run.

#include <cstdarg>
#include <string>

namespace zv::numerics {

/// The text snprintf would write with `format` in the "C" locale, of any length.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Same as FormatC with a va_list (which it leaves unread: the caller still ends it).
std::string FormatCv(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace zv::numerics
