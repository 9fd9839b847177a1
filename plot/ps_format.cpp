#include "plot/ps_format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <vector>

#include <locale.h>

namespace zv::plot {

namespace {

// The C locale as a locale object, created once; null when the system cannot create it, in
// which case formatting falls back to the process locale.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

std::string FormatCv(const char* format, va_list args) {
  const locale_t cLocale = CLocale();
  const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);

  char small[256];
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);

  std::string out;
  if (needed > 0 && static_cast<std::size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(needed));
  } else if (needed > 0) {
    std::vector<char> big(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    out.assign(big.data(), static_cast<std::size_t>(needed));
  }
  if (cLocale) uselocale(previous);
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatCv(format, args);
  va_end(args);
  return out;
}

std::string EscapePsString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string CommentSafe(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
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
    if (digits(i) > 2) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits(i) > 2) return false;
    }
    if (i < format.size() && format[i] == 'l') ++i;
    if (i >= format.size()) return false;
    const char conversion = format[i++];
    if (conversion != 'f' && conversion != 'F' && conversion != 'e' && conversion != 'E' &&
        conversion != 'g' && conversion != 'G') {
      return false;
    }
    if (++conversions > 1) return false;
  }
  return true;
}

std::string FormatNumber(const std::string& format, double value) {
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
