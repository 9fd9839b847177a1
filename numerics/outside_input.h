#pragma once
// Numbers and texts that come from outside the program (files, command lines, command files,
// settings, controls): a parsed double becomes an integer only when the integer type can hold
// it (converting any other value is undefined behaviour), and a message that quotes input
// quotes a short excerpt of it, however long the input is, with every control byte escaped (a
// terminal would act on an escape sequence written to it raw).

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zv::model {

/// The most bytes a message's quote of an input takes; a longer quote is cut and "..." follows.
inline constexpr std::size_t kQuotedInputLength = 80;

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
/// the C1 controls stand as they are; every other byte is escaped: "\0", "\t", "\n", "\r", or
/// "\xNN" (for example "\x1b" for ESC). The quote holds at most kQuotedInputLength bytes, never
/// cutting a character or an escape; when the input does not fit, "..." follows what fits.
/// Every message that quotes input from outside the program (files, command lines, command
/// files) quotes it through this function.
std::string QuotedInput(std::string_view input);

}  // namespace zv::model
