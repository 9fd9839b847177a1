/*
 * Converts whole arrays of ints or doubles to and from one text line each. ArrayLine joins each
 * value's text with ", ", and ReadArray splits a line at commas, trims each field and parses it by
 * type. Doubles go through ParseNumber, and a second pass handles the words for values that are
 * not finite. Parsing fills a scratch vector that is copied out only when the count matches
 * exactly. The stream functions check n against the span before writing, or read one line with
 * getline and parse it through a LineCursor.
 */
#include "fileio/array_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>
#include <vector>

namespace zv::fileio {

namespace {

constexpr char kSeparator[] = ", ";

// A field of only blanks or tabs trims to an empty view, which the parsers then refuse.
std::string_view Trim(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = field.find_last_not_of(" \t");
  return field.substr(first, last - first + 1);
}

std::string ValueText(int value) {
  // Sixteen characters hold the longest 32-bit int, "-2147483648" (11 characters).
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ValueText(double value) {
  return ShortestText(value);
}

bool ParseValue(std::string_view field, int& value) {
  // from_chars takes a minus sign but no plus sign.
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    // Once the '+' is dropped, the next character must be a digit, so "+-5" and a bare "+" are
    // refused rather than read by from_chars as -5 or nothing.
    if (field.empty() || field.front() < '0' || field.front() > '9') return false;
  }
  int parsed = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), parsed);
  // A field that parses only in part is refused: "12x" stops after "12" and leaves its end short
  // of the field's end.
  if (error != std::errc() || end != field.data() + field.size()) return false;
  value = parsed;
  return true;
}

// The texts the writer gives the values that are not finite, in any letter case and with an
// optional sign; a number too large for a double is refused.
bool ParseNonFinite(std::string_view field, double& value) {
  bool negative = false;
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  std::string word(field);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (word == "nan") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (word == "inf" || word == "infinity") {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

bool ParseValue(std::string_view field, double& value) {
  switch (ParseNumber(field, value)) {
    case NumberKind::Finite:
      return true;
    case NumberKind::NonFinite:
      // A field classed as non-finite still has to be one of the recognised words for its value to
      // be set.
      return ParseNonFinite(field, value);
    case NumberKind::NotNumber:
      break;
  }
  return false;
}

template <class T>
std::string ArrayLine(std::span<const T> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += kSeparator;
    line += ValueText(values[i]);
  }
  return line;
}

// Reads one line into values: every value parsed into a copy first, so that a refused line
// leaves the array as it was.
template <class T>
int ReadArray(LineCursor& lines, std::span<T> values) {
  std::string_view line;
  if (!lines.Next(line)) return -1;
  // An array of no values accepts only a blank line; any text on it would be a value too many.
  if (values.empty()) return Trim(line).empty() ? 0 : -1;
  std::vector<T> parsed;
  parsed.reserve(values.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::string_view field =
        Trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    T value{};
    // The count is checked before each parse, so a surplus or trailing empty field fails at once:
    // for two values, "1, 2, 3" stops at "3" and "1, 2," stops at the empty field.
    if (parsed.size() == values.size() || !ParseValue(field, value)) return -1;
    parsed.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Too few fields end the loop early: "1" read into two values leaves parsed at one.
  if (parsed.size() != values.size()) return -1;
  std::copy(parsed.begin(), parsed.end(), values.begin());
  return 0;
}

bool CountFits(int n, std::size_t size) {
  return n >= 0 && static_cast<std::size_t>(n) <= size;
}

template <class T>
int StoreArray(std::span<const T> values, int n, std::ostream& file) {
  // A negative n, or an n beyond the span, is refused before anything reaches the stream.
  if (!CountFits(n, values.size())) return -1;
  file << ArrayLine(values.first(static_cast<std::size_t>(n))) << '\n';
  return file ? 0 : -1;
}

template <class T>
int LoadArray(std::span<T> values, int n, std::istream& file) {
  if (!CountFits(n, values.size())) return -1;
  std::string line;
  if (!std::getline(file, line)) return -1;
  // The cursor views the bytes of `line` and must not be used after `line` goes out of scope.
  LineCursor cursor(std::span(reinterpret_cast<const unsigned char*>(line.data()), line.size()));
  // An empty line gives the cursor nothing to return; it is the line of an empty array.
  if (line.empty()) return n == 0 ? 0 : -1;
  return ReadArray(cursor, values.first(static_cast<std::size_t>(n)));
}

}  // namespace

std::string IArrayLine(std::span<const int> values) {
  return ArrayLine(values);
}

std::string DArrayLine(std::span<const double> values) {
  return ArrayLine(values);
}

int ReadIArray(LineCursor& lines, std::span<int> values) {
  return ReadArray(lines, values);
}

int ReadDArray(LineCursor& lines, std::span<double> values) {
  return ReadArray(lines, values);
}

int StoreIArray(std::span<const int> values, int n, std::ostream& file) {
  return StoreArray(values, n, file);
}

int StoreDArray(std::span<const double> values, int n, std::ostream& file) {
  return StoreArray(values, n, file);
}

int LoadIArray(std::span<int> values, int n, std::istream& file) {
  return LoadArray(values, n, file);
}

int LoadDArray(std::span<double> values, int n, std::istream& file) {
  return LoadArray(values, n, file);
}

}  // namespace zv::fileio
