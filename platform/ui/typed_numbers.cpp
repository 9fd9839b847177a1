// Text typed into numeric fields and numeric table columns: read in the program's one notation
// (a decimal point, no grouping) whatever the locale, or refused with a reason naming the field.

#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime_state.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zv::ui {
namespace {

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

/// The name of a field as its label shows it, without access-key marks and a closing colon.
std::string FieldName(const std::string& label) {
  std::string name = detail::PlainLabel(label);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

/// Why `text` is no value of `type` for the field named `field`.
std::string RefusalText(const std::string& field, std::string_view text, DataType type) {
  const std::string quoted = zv::numerics::QuotedArgument(text);
  if (text.find(',') != std::string_view::npos) {
    return field + ": " + quoted +
           " holds a comma: numbers are written with a decimal point and without thousands separators";
  }
  return field + ": " + quoted + (type == DataType::Int ? " is not a whole number" : " is not a number");
}

}  // namespace

int PostUserText(int panel, int control, const std::string& text, std::string& refusal) {
  refusal.clear();
  const ControlModel* c = InspectCtrl(panel, control);
  if (!c) return kErrBadControl;
  if (c->kind != CtrlKind::Numeric) return PostUserValue(panel, control, text);
  Value value;
  if (!ReadTyped(Trimmed(text), c->type, value)) {
    refusal = RefusalText(FieldName(c->label), text, c->type);
    return kErrWrongType;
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
  if (!ReadTyped(Trimmed(text), column.type, value)) {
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
