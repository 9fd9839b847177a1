// Text typed into numeric fields and numeric table columns: read in the program's one notation
// (a decimal point, no grouping) whatever the locale, or refused with a reason naming the field.

#include "numerics/c_format.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime_state.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace zv::ui {
namespace {

// Whether the locale the environment gave the program groups thousands with a point in groups of
// three, as German does: there "1.850" is one thousand eight hundred and fifty. Set once as the
// window starts (TakeTypingLocaleFromEnvironment); the "C" locale's notation until then.
bool pointGroupsThousands = false;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Reads `text` as a value of `type`: an optional sign and digits for Int; for Double also a
/// point with digits after it and an exponent (e or E, optional sign, digits), the number finite.
bool ReadTyped(std::string_view text, DataType type, Value& out) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (type == DataType::Double) {
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      std::size_t exponentDigits = 0;
      while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
      if (exponentDigits == 0) return false;
    }
  }
  if (digits == 0 || i != text.size()) return false;
  // from_chars takes no '+': a '-' stays in what it reads.
  const char* begin = text.data() + (text[0] == '-' ? 0 : start);
  const char* end = text.data() + text.size();
  if (type == DataType::Int) {
    int value = 0;
    const auto read = std::from_chars(begin, end, value);
    if (read.ec != std::errc() || read.ptr != end) return false;
    out = value;
    return true;
  }
  double value = 0.0;
  const auto read = std::from_chars(begin, end, value, std::chars_format::general);
  if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

/// A number of the form d.ddd, dd.ddd or ddd.ddd (an optional sign, a whole part that is not
/// zero, exactly three digits after the point): read where the point groups thousands, it is
/// another number than in the program's notation. Returns the two ways to type it ("1.85" and
/// "1850" for "1.850", "100" and "100000" for "100.000"), or false for any other text.
bool GroupingAmbiguity(std::string_view text, std::string& decimal, std::string& whole) {
  std::string_view sign;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text.substr(0, 1);
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || point < 1 || point > 3 || text.size() != point + 4) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != point && !IsDigit(text[i])) return false;
  const std::string_view wholePart = text.substr(0, point);
  if (wholePart.find_first_not_of('0') == std::string_view::npos) return false;
  const std::string_view fraction = text.substr(point + 1);
  // The decimal reading without its trailing zeros; with three decimals left, a fourth digit
  // keeps it from the thousands' form.
  std::string digits(fraction.substr(0, fraction.find_last_not_of('0') + 1));
  if (fraction.find_last_not_of('0') == std::string_view::npos) digits.clear();
  decimal = std::string(sign) + std::string(wholePart) + (digits.empty() ? "" : "." + digits);
  if (digits.size() == 3) decimal += '0';
  std::string grouped = std::string(wholePart) + std::string(fraction);
  grouped.erase(0, std::min(grouped.find_first_not_of('0'), grouped.size() - 1));
  whole = std::string(sign) + grouped;
  return true;
}

/// The name of a field as its label shows it, without access-key marks and a closing colon.
std::string FieldName(const std::string& label) {
  std::string name = detail::PlainLabel(label);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

/// Why `text` is no value of `type` for the field named `field`.
std::string RefusalText(const std::string& field, std::string_view text, DataType type) {
  const std::string quoted = zv::numerics::QuotedArgument(text);
  if (Trimmed(text).empty())
    return field + ": the field is empty: type " + (type == DataType::Int ? "a whole number" : "a number");
  if (std::string decimal, whole;
      type == DataType::Double && GroupingAmbiguity(Trimmed(text), decimal, whole)) {
    return field + ": " + quoted + " is ambiguous where a point also groups thousands: write " + decimal +
           " for the number with a decimal point, " + whole +
           " for the number with the point grouping thousands";
  }
  if (text.find(',') != std::string_view::npos) {
    return field + ": " + quoted +
           " holds a comma: numbers are written with a decimal point and without thousands separators";
  }
  return field + ": " + quoted + (type == DataType::Int ? " is not a whole number" : " is not a number");
}

/// Why `text`, read as `value`, is no value of a field whose range is [min, max]; empty when it is
/// one. The range is given in the notation the fields show.
std::string OutOfRange(const std::string& field, std::string_view text, const Value& value, DataType type,
                       double min, double max) {
  const double number = std::holds_alternative<int>(value) ? std::get<int>(value) : std::get<double>(value);
  if (number >= min && number <= max) return {};
  return field + ": " + zv::numerics::QuotedArgument(text) + " is outside the field's range: type " +
         (type == DataType::Int ? "a whole number" : "a number") + " from " +
         zv::numerics::FormatC("%.10g", min) + " to " + zv::numerics::FormatC("%.10g", max);
}

/// Whether `text` is an optional sign and digits: a whole number, if perhaps one too large to hold.
bool WholeNumberSyntax(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// Whether `text`, a number in the program's notation, reads as another where the locale groups
/// thousands with a point.
bool Ambiguous(std::string_view text, DataType type) {
  std::string decimal, whole;
  return type == DataType::Double && pointGroupsThousands && GroupingAmbiguity(Trimmed(text), decimal, whole);
}

}  // namespace

void TakeTypingLocaleFromEnvironment() {
  // An empty name makes newlocale read the environment as setlocale(LC_NUMERIC, "") would, but
  // without touching the process's locale; a locale that is not installed leaves "C".
  pointGroupsThousands = false;
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return;
  const char* separator = nl_langinfo_l(THOUSEP, numeric);
  const char* grouping = nl_langinfo_l(GROUPING, numeric);
  pointGroupsThousands =
      separator != nullptr && std::string_view(separator) == "." && grouping != nullptr && grouping[0] == 3;
  freelocale(numeric);
}

int PostUserText(int panel, int control, const std::string& text, std::string& refusal) {
  refusal.clear();
  const ControlModel* c = InspectCtrl(panel, control);
  if (!c) return kErrBadControl;
  if (c->kind != CtrlKind::Numeric) return PostUserValue(panel, control, text);
  Value value;
  if (!ReadTyped(Trimmed(text), c->type, value) || Ambiguous(text, c->type)) {
    // A whole number too large for an int is outside any range a field can have.
    if (c->hasRange && c->type == DataType::Int && WholeNumberSyntax(Trimmed(text))) {
      const double beyond = Trimmed(text)[0] == '-' ? -HUGE_VAL : HUGE_VAL;
      refusal = OutOfRange(FieldName(c->label), text, beyond, c->type, c->minValue, c->maxValue);
      return kErrBadArgument;
    }
    refusal = RefusalText(FieldName(c->label), text, c->type);
    return kErrWrongType;
  }
  // A number outside the field's range is refused as typed, not brought into the range.
  if (c->hasRange) {
    refusal = OutOfRange(FieldName(c->label), text, value, c->type, c->minValue, c->maxValue);
    if (!refusal.empty()) return kErrBadArgument;
  }
  return std::holds_alternative<int>(value) ? PostUserValue(panel, control, std::get<int>(value))
                                            : PostUserValue(panel, control, std::get<double>(value));
}

int PostUserTableCellText(int panel, int control, Point cell, const std::string& text, std::string& refusal) {
  refusal.clear();
  const ControlModel* c = InspectCtrl(panel, control);
  if (!c) return kErrBadControl;
  if (c->kind != CtrlKind::Table) return kErrWrongKind;
  if (cell.x < 1 || cell.x > static_cast<int>(c->table.columns.size())) return kErrIndexRange;
  const TableColumn& column = c->table.columns[static_cast<std::size_t>(cell.x - 1)];
  if (column.type == DataType::String) return PostUserTableCell(panel, control, cell, text);
  Value value;
  if (!ReadTyped(Trimmed(text), column.type, value) || Ambiguous(text, column.type)) {
    const std::string table = FieldName(c->label);
    const std::string name = FieldName(column.label) + ", row " + std::to_string(cell.y);
    refusal = RefusalText(table.empty() ? name : table + " (" + name + ")", text, column.type);
    return kErrWrongType;
  }
  return std::holds_alternative<int>(value)
             ? PostUserTableCell(panel, control, cell, std::get<int>(value))
             : PostUserTableCell(panel, control, cell, std::get<double>(value));
}

}  // namespace zv::ui
