#include "numerics/outside_input.h"

#include <cstdio>

namespace zv::model {

namespace {

// The length of the UTF-8 character that starts at `at` when it is well formed and no control
// character (U+0080..U+009F are controls too); 0 otherwise, and for a byte below 0x80.
std::size_t PrintableCharacterLength(std::string_view input, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > input.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // Overlong forms, surrogates, code points above U+10FFFF and the C1 controls are not shown.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

// How a byte that cannot be shown as it is appears: "\0", "\t", "\n", "\r" or "\xNN".
std::string EscapedByte(unsigned char byte) {
  switch (byte) {
    case '\0':
      return "\\0";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      break;
  }
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  return text;
}

}  // namespace

std::string QuotedInput(std::string_view input) {
  std::string quoted;
  std::size_t at = 0;
  while (at < input.size()) {
    const unsigned char byte = static_cast<unsigned char>(input[at]);
    std::size_t taken = 1;
    std::string piece;
    if (byte >= 0x20 && byte < 0x7F) {
      piece.assign(1, static_cast<char>(byte));
    } else if (const std::size_t length = byte >= 0x80 ? PrintableCharacterLength(input, at) : 0;
               length > 0) {
      piece.assign(input.substr(at, length));
      taken = length;
    } else {
      piece = EscapedByte(byte);
    }
    // A character or an escape is shown whole or not at all.
    if (quoted.size() + piece.size() > kQuotedInputLength) break;
    quoted += piece;
    at += taken;
  }
  if (at < input.size()) quoted += "...";
  return quoted;
}

}  // namespace zv::model
