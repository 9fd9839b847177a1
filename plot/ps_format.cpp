/*
 * Text helpers for writing PostScript: escaping of string literals, making text safe for comment
 * lines, checking a caller's number format before it reaches FormatC, a finiteness test and a
 * check of PostScript names. FormatNumber relies on IsSafeNumberFormat, so a caller's format
 * reaches the formatter only when it holds at most one floating conversion with short width and
 * precision.
 */
#include "plot/ps_format.h"

#include <cmath>

namespace zv::plot {

std::string EscapePsString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    // Only these three characters get a backslash, so "a(b)" becomes "a\(b\)"; other bytes, line
    // breaks included, are copied unchanged.
    if (c == '\\' || c == '(' || c == ')') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string CommentSafe(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The replacement keeps the length, so the output has one character for each input character.
    if (c == '\n' || c == '\r' || c == '\f') c = '?';
  }
  return out;
}

bool IsSafeNumberFormat(std::string_view format) {
  int conversions = 0;
  std::size_t i = 0;
  const auto digits = [&](std::size_t& pos) {
    std::size_t count = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
      ++pos;
      ++count;
    }
    return count;
  };
  while (i < format.size()) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      ++i;
      continue;
    }
    while (i < format.size() && (format[i] == '-' || format[i] == '+' || format[i] == ' ' ||
                                 format[i] == '#' || format[i] == '0')) {
      ++i;
    }
    // Width and precision are each capped at two digits, so "%12.4f" passes and "%123f" is
    // refused; a '*' is never consumed and then fails the conversion check below.
    if (digits(i) > 2) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits(i) > 2) return false;
    }
    if (i < format.size() && format[i] == 'l') ++i;
    // A '%' at the end, or one followed only by flags and digits, has no conversion and refuses
    // the whole format.
    if (i >= format.size()) return false;
    const char conversion = format[i++];
    if (conversion != 'f' && conversion != 'F' && conversion != 'e' && conversion != 'E' &&
        conversion != 'g' && conversion != 'G') {
      return false;
    }
    // A format with no conversion, such as "100%%", is still accepted; the value is then not
    // written.
    if (++conversions > 1) return false;
  }
  return true;
}

std::string FormatNumber(const std::string& format, double value) {
  // A refused format still produces output, in plain %g, rather than nothing.
  if (!IsSafeNumberFormat(format)) return FormatC("%g", value);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return FormatC(format.c_str(), value);
#pragma GCC diagnostic pop
}

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool IsPsName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127) return false;
    switch (c) {
      case '(':
      case ')':
      case '<':
      case '>':
      case '[':
      case ']':
      case '{':
      case '}':
      case '/':
      case '%':
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace zv::plot
