/*
 * Numbers become text through std::to_chars, which ignores the process locale, so the decimal
 * point is always a point.
 */
#include "fileio/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zv::fileio {

std::string ShortestText(double value) {
  if (std::isnan(value)) return "nan";
  std::array<char, 64> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  return std::string(buffer.data(), result.ptr);
}

std::string GeneralText(double value) {
  if (std::isnan(value)) return "nan";
  std::array<char, 64> buffer{};
  // With a precision of 6, the general format follows printf's "%g": the exponent picks fixed or
  // exponent notation, and trailing zeros are dropped.
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 6);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace zv::fileio
