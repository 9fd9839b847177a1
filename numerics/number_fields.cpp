/*
 * Recognises numbers in text data fields and detects lines written with decimal commas, thousands
 * separators or semicolons, with the texts that report them. ParseNumber checks a field's shape
 * itself and only then converts it with std::from_chars. IsDecimalCommaNumber and
 * IsThousandsNumber rewrite a field into point form and hand it back to ParseNumber, and the line
 * scanners build on those two tests.
 */
#include "numerics/number_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "numerics/outside_input.h"

namespace zv::numerics {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only text is lowered, and only its ASCII capitals, so word must already be lower case.
bool EqualsNoCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

// Accepts an optional sign, digits with at most one point and at least one digit in all, then an
// optional exponent (e, E, d or D, optional sign, digits) and nothing more; value is written only
// for Finite.
NumberKind ParseNumber(std::string_view field, double& value) {
  std::size_t i = 0;
  bool negative = false;
  // The sign stays out of body, so the copy given to from_chars is unsigned and the sign is
  // applied at the end; "-inf" is NonFinite too.
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  const std::string_view body = field.substr(i);
  if (EqualsNoCase(body, "nan") || EqualsNoCase(body, "inf") || EqualsNoCase(body, "infinity"))
    return NumberKind::NonFinite;

  // Check the shape first, so that from_chars never accepts a prefix or a hexadecimal form.
  std::size_t digits = 0;
  std::size_t j = i;
  while (j < field.size() && IsDigit(field[j])) ++j, ++digits;
  if (j < field.size() && field[j] == '.') {
    ++j;
    while (j < field.size() && IsDigit(field[j])) ++j, ++digits;
  }
  // Digits of both parts count together, so "5." and ".5" pass while "." and "e3" do not.
  if (digits == 0) return NumberKind::NotNumber;
  std::size_t exponentAt = std::string_view::npos;
  if (j < field.size() && (field[j] == 'e' || field[j] == 'E' || field[j] == 'd' || field[j] == 'D')) {
    exponentAt = j++;
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) ++j;
    std::size_t exponentDigits = 0;
    while (j < field.size() && IsDigit(field[j])) ++j, ++exponentDigits;
    if (exponentDigits == 0) return NumberKind::NotNumber;
  }
  // Anything left over, a trailing blank included, rejects the field: "1.5x" is NotNumber.
  if (j != field.size()) return NumberKind::NotNumber;

  // from_chars takes no '+' and no D exponent: copy the body with the exponent letter as 'e'.
  std::array<char, 128> small;  // filled below; no zeroing in this hot path
  std::string large;
  char* text = small.data();
  if (body.size() >= small.size()) {
    large.assign(body);
    text = large.data();
  } else {
    std::memcpy(text, body.data(), body.size());
  }
  // exponentAt counts from the start of field, the copy from the start of body: for "+1.5D3", i =
  // 1 and exponentAt = 4, so copy index 3 becomes 'e'.
  if (exponentAt != std::string_view::npos) text[exponentAt - i] = 'e';
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(text, text + body.size(), parsed, std::chars_format::general);
  if (end != text + body.size()) return NumberKind::NotNumber;
  // from_chars reports overflow and underflow alike here; a minus right after the exponent letter
  // marks underflow, so "1e-400" reads 0 and "1e400" is NonFinite.
  if (error == std::errc::result_out_of_range) {
    // Too large is not a finite number; too small reads as zero.
    const bool tiny =
        exponentAt != std::string_view::npos && exponentAt + 1 < field.size() && field[exponentAt + 1] == '-';
    if (!tiny) return NumberKind::NonFinite;
    parsed = 0.0;
  } else if (error != std::errc()) {
    return NumberKind::NotNumber;
  }
  if (!std::isfinite(parsed)) return NumberKind::NonFinite;
  value = negative ? -parsed : parsed;
  return NumberKind::Finite;
}

// Needs exactly one comma with a digit on each side, replaced by a point: "3,14" is checked as
// "3.14". Any result but NotNumber counts.
bool IsDecimalCommaNumber(std::string_view field) {
  const std::size_t comma = field.find(',');
  if (comma == std::string_view::npos || comma == 0 || comma + 1 >= field.size() ||
      field.find(',', comma + 1) != std::string_view::npos || !IsDigit(field[comma - 1]) ||
      !IsDigit(field[comma + 1]))
    return false;
  // Points before the comma may group the whole part's thousands ("2.710,5", "-1.000.000,25").
  std::string pointed;
  const std::size_t points =
      std::count(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(comma), '.');
  // One to three digits, then groups of a point and three digits ending right at the comma:
  // "-1.000.000,25" becomes "-1000000.25", while "12.34,5" fails.
  if (points > 0) {
    std::size_t i = field[0] == '+' || field[0] == '-' ? 1 : 0;
    const std::size_t lead = i;
    while (i < comma && IsDigit(field[i])) ++i;
    if (i == lead || i - lead > 3) return false;
    while (i < comma) {
      if (field[i] != '.' || comma - i < 4) return false;
      for (std::size_t k = 1; k <= 3; ++k)
        if (!IsDigit(field[i + k])) return false;
      i += 4;
    }
    for (std::size_t k = 0; k < comma; ++k)
      if (field[k] != '.') pointed += field[k];
  } else {
    pointed.assign(field.substr(0, comma));
  }
  pointed += '.';
  pointed.append(field.substr(comma + 1));
  double value = 0.0;
  return ParseNumber(pointed, value) != NumberKind::NotNumber;
}

// Needs one to three leading digits and at least one group of a comma and three digits; commas are
// then dropped, so "12,345.6" is checked as "12345.6" and "1,2345" fails.
bool IsThousandsNumber(std::string_view field) {
  std::size_t i = field.empty() || (field[0] != '+' && field[0] != '-') ? 0 : 1;
  std::size_t lead = 0;
  while (i < field.size() && IsDigit(field[i])) ++i, ++lead;
  if (lead == 0 || lead > 3) return false;
  int groups = 0;
  while (i < field.size() && field[i] == ',') {
    if (field.size() - i < 4) return false;
    for (std::size_t k = 1; k <= 3; ++k)
      if (!IsDigit(field[i + k])) return false;
    i += 4;
    ++groups;
  }
  // Groups of three digits only, and no comma after the whole part.
  if (groups == 0 || (i < field.size() && IsDigit(field[i])) || field.find(',', i) != std::string_view::npos)
    return false;
  std::string plain;
  for (char c : field)
    if (c != ',') plain += c;
  double value = 0.0;
  return ParseNumber(plain, value) != NumberKind::NotNumber;
}

// Fields split at blanks, tabs and CRs, with end commas stripped; the first passing either comma
// test is returned, but only from a line of two or more fields, so a lone "1,5" gives the empty
// view.
std::string_view CommaNumberField(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  int count = 0;
  std::string_view found;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = line.find_first_not_of(kBlanks, i);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
    std::string_view field = line.substr(start, end - start);
    // Commas beside the blanks separate too.
    while (!field.empty() && field.front() == ',') field.remove_prefix(1);
    while (!field.empty() && field.back() == ',') field.remove_suffix(1);
    i = end;
    if (field.empty()) continue;
    ++count;
    if (found.empty() && (IsDecimalCommaNumber(field) || IsThousandsNumber(field))) found = field;
  }
  return count >= 2 ? found : std::string_view();
}

namespace {

// The fields of a line that blanks, tabs, commas and CRs separate.
int SeparatedFields(std::string_view line) {
  constexpr std::string_view kSeparators = " \t,\r";
  int count = 0;
  for (std::size_t i = line.find_first_not_of(kSeparators); i != std::string_view::npos;
       i = line.find_first_not_of(kSeparators, line.find_first_of(kSeparators, i)))
    ++count;
  return count;
}

// Whether a line's fields are set apart by commas alone (blanks or tabs only around the line).
bool CommasAlone(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return false;
  const std::size_t last = line.find_last_not_of(" \t\r");
  const std::string_view inner = line.substr(first, last - first + 1);
  // True only when the trimmed line holds a comma and no blank or tab: "1,5,2" passes, "1, 5" does
  // not.
  return inner.find(',') != std::string_view::npos && inner.find_first_of(" \t") == std::string_view::npos;
}

}  // namespace

// Every line must have commas alone and no point; true when some line has more fields than
// expected, as "1,5,2,5" gives 4 against 2. No lines give false.
bool WrittenWithDecimalCommas(std::span<const std::string_view> dataLines, int fields) {
  bool wider = false;
  for (const std::string_view line : dataLines) {
    if (!CommasAlone(line) || line.find('.') != std::string_view::npos) return false;
    wider = wider || SeparatedFields(line) > fields;
  }
  return wider;
}

bool LineWrittenWithDecimalCommas(std::string_view line, int fields) {
  return CommasAlone(line) && line.find('.') == std::string_view::npos && SeparatedFields(line) > fields;
}

bool SemicolonSeparated(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t,\r");
  if (start == std::string_view::npos) return false;
  const std::string_view first = line.substr(start, line.find_first_of(" \t,\r", start) - start);
  // True for a first field like "1.5;2.0", where a number precedes the semicolon; ";2" fails.
  const std::size_t semicolon = first.find(';');
  double value = 0.0;
  return semicolon != std::string_view::npos &&
         ParseNumber(first.substr(0, semicolon), value) != NumberKind::NotNumber;
}

std::string CommaNumberText(std::string_view field) {
  // "1,234" passes both tests and gets the decimal-comma text; the thousands text goes only to
  // forms like "1,234.5".
  if (!IsDecimalCommaNumber(field) && IsThousandsNumber(field))
    return "the file uses thousands separators (" + QuotedArgument(field) +
           "): numbers must be written without them";
  return DecimalCommaText(field);
}

std::string DecimalCommaText(std::string_view text) {
  return "the file uses decimal commas (" + QuotedArgument(text) + "): numbers must be written with a point";
}

std::string SemicolonText(std::string_view line) {
  return "the fields are separated by semicolons (" + QuotedArgument(line) +
         "): separate them with blanks, tabs or commas";
}

}  // namespace zv::numerics
