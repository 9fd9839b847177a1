#pragma once
// Numbers and texts that come from outside the program (files, command lines, command files,
// settings, controls): a parsed double becomes an integer only when the integer type can hold
// it (converting any other value is undefined behaviour), and a message that quotes input shows
// it whole when it is of any ordinary length and shortened in the middle when it is not, with
// every control byte escaped (a terminal would act on an escape sequence written to it raw).

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zv::numerics {

/// The longest input (in bytes) that a message quotes whole: every real path and name fits.
inline constexpr std::size_t kQuotedWholeLength = 1024;

/// A longer input is quoted as its start, "..." and its end, each of these two at most this many
/// bytes of quote, so that the end of a path (the file's name) stays visible.
inline constexpr std::size_t kQuotedPartLength = 148;

/// The value truncated toward zero, as T: 2.9 gives 2, -2.9 gives -2. Nothing when the value is
/// not finite or its truncation lies outside T's range (1e300 for int, -1 for unsigned).
template <std::integral T>
std::optional<T> TruncatedTo(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  // T's limits as doubles, exactly: the lowest is 0 or -2^digits, the highest is 2^digits - 1,
  // so a truncated value is in range when it is at least the lowest and below 2^digits.
  const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
  const double pastHighest = std::ldexp(1.0, std::numeric_limits<T>::digits);
  if (!(whole >= lowest && whole < pastHighest)) return std::nullopt;
  return static_cast<T>(whole);
}

/// The value as T when it is a whole number within T's range; nothing otherwise (2.5, 1e300,
/// NaN, infinities).
template <std::integral T>
std::optional<T> WholeNumberTo(double value) {
  if (!std::isfinite(value) || value != std::trunc(value)) return std::nullopt;
  return TruncatedTo<T>(value);
}

/// The input as a message quotes it. Printable ASCII and well-formed UTF-8 characters other than
/// the C1 controls stand as they are, but a backslash, which is shown doubled ("\\"); every other
/// byte is escaped: "\0", "\t", "\n", "\r", or "\xNN" (for example "\x1b" for ESC). An input of
/// up to kQuotedWholeLength bytes is quoted whole; a longer one as the quote of its start, "..."
/// and the quote of its end, at most kQuotedPartLength bytes each, never cutting a character or
/// an escape. Every message that shows a path or input from outside the program (files,
/// command lines, command files, settings, controls) shows it through this function or
/// QuotedArgument.
std::string QuotedInput(std::string_view input);

/// The input quoted as QuotedInput does, in double quotes, a double quote inside shown as "\"":
/// the form for a word or name that the message sets apart from its own text.
std::string QuotedArgument(std::string_view input);

/// A reason a file writer gave for `path` ("<path>: Permission denied") without the path in
/// front, for a message that names the path itself already; any other text as it is.
std::string ReasonWithoutPath(const std::string& reason, const std::string& path);

}  // namespace zv::numerics
