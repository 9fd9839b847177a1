#include "numerics/outside_input.h"

#include <cstdio>
#include <vector>

namespace zv::numerics {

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

// One character or byte of the input as a quote shows it, and the input bytes it stands for.
struct Piece {
  std::string text;
  std::size_t taken = 1;
};

Piece PieceAt(std::string_view input, std::size_t at, bool escapeQuotes) {
  const unsigned char byte = static_cast<unsigned char>(input[at]);
  if (byte == '\\') return {"\\\\"};
  if (byte == '"' && escapeQuotes) return {"\\\""};
  if (byte >= 0x20 && byte < 0x7F) return {std::string(1, static_cast<char>(byte))};
  if (const std::size_t length = byte >= 0x80 ? PrintableCharacterLength(input, at) : 0; length > 0)
    return {std::string(input.substr(at, length)), length};
  return {EscapedByte(byte)};
}

// The quote of the input's first characters, at most `most` bytes of it.
std::string QuotedStart(std::string_view input, bool escapeQuotes, std::size_t most) {
  std::string quoted;
  for (std::size_t at = 0; at < input.size();) {
    Piece piece = PieceAt(input, at, escapeQuotes);
    if (quoted.size() + piece.text.size() > most) break;
    quoted += piece.text;
    at += piece.taken;
  }
  return quoted;
}

// The quote of the input's last characters, at most kQuotedPartLength bytes of it. Every piece
// stands for at least one input byte, so the pieces that fit start within the last
// kQuotedPartLength bytes; the scan starts there, past the continuation bytes of a character
// that began before it (a well-formed character has at most three).
std::string QuotedEnd(std::string_view input, bool escapeQuotes) {
  std::size_t at = input.size() - kQuotedPartLength;
  for (int skipped = 0; skipped < 3 && (static_cast<unsigned char>(input[at]) & 0xC0) == 0x80; ++skipped)
    ++at;
  std::vector<std::string> pieces;
  std::size_t length = 0;
  while (at < input.size()) {
    Piece piece = PieceAt(input, at, escapeQuotes);
    at += piece.taken;
    length += piece.text.size();
    pieces.push_back(std::move(piece.text));
  }
  std::size_t first = 0;
  while (length > kQuotedPartLength) length -= pieces[first++].size();
  std::string quoted;
  for (std::size_t i = first; i < pieces.size(); ++i) quoted += pieces[i];
  return quoted;
}

std::string Quoted(std::string_view input, bool escapeQuotes) {
  if (input.size() <= kQuotedWholeLength) return QuotedStart(input, escapeQuotes, std::string::npos);
  return QuotedStart(input, escapeQuotes, kQuotedPartLength) + "..." + QuotedEnd(input, escapeQuotes);
}

}  // namespace

std::string QuotedInput(std::string_view input) {
  return Quoted(input, false);
}

std::string QuotedArgument(std::string_view input) {
  return "\"" + Quoted(input, true) + "\"";
}

std::string ReasonWithoutPath(const std::string& reason, const std::string& path) {
  const std::string prefix = QuotedInput(path) + ": ";
  return reason.starts_with(prefix) ? reason.substr(prefix.size()) : reason;
}

}  // namespace zv::numerics
