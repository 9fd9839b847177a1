// Tables: typed columns, 1-based cells (x column, y row), row labels.

#include "platform/ui/runtime.h"
#include "platform/ui/runtime_state.h"

namespace zv::ui {
namespace {

using detail::Record;

/// Upper bound on a table's rows, so that an absurd count fails instead of exhausting memory.
constexpr int kMaxTableRows = 1000000;

// Every table entry point starts here, so a control that is not a table reports kErrWrongKind
// before any index check.
int FindTable(int panel, int control, ControlModel*& c) {
  return detail::LookupKind(panel, control, {CtrlKind::Table}, c);
}

// Rows are counted from the cell rows; insert and delete keep rowLabels the same length.
int Rows(const ControlModel& c) {
  return static_cast<int>(c.table.cells.size());
}
int Columns(const ControlModel& c) {
  return static_cast<int>(c.table.columns.size());
}

/// The cell's storage, or a negative status for an unknown table or a cell out of range.
int FindCell(int panel, int control, Point cell, ControlModel*& c, Value*& slot) {
  // x is checked against columns and y against rows, both 1-based, so cell (1,1) maps to
  // cells[0][0]; `slot` is set only on success.
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (cell.x < 1 || cell.x > Columns(*c) || cell.y < 1 || cell.y > Rows(*c)) return kErrIndexRange;
  slot = &c->table.cells[static_cast<std::size_t>(cell.y - 1)][static_cast<std::size_t>(cell.x - 1)];
  return kOk;
}

int SetCell(int panel, int control, Point cell, const Value& given) {
  ControlModel* c = nullptr;
  Value* slot = nullptr;
  if (int s = FindCell(panel, control, cell, c, slot); s < 0) return s;
  Value v;
  // The column's declared type drives the conversion: int into a Double column is stored as a
  // double, while a double into an Int column fails with kErrWrongType and nothing is written.
  const DataType type = c->table.columns[static_cast<std::size_t>(cell.x - 1)].type;
  if (int s = detail::ConvertForType(type, given, v); s < 0) return s;
  // The comparison is made after conversion, so writing int 2 into a Double cell that already
  // holds 2.0 records no change.
  if (*slot != v) {
    *slot = v;
    Record(ChangeKind::TableContent, panel, control);
  }
  return kOk;
}

// Reading widens as ReadValue does: an Int cell read into a double works, while a Double cell read
// into an int gives kErrWrongType.
template <class T>
int GetCell(int panel, int control, Point cell, T& value) {
  ControlModel* c = nullptr;
  Value* slot = nullptr;
  if (int s = FindCell(panel, control, cell, c, slot); s < 0) return s;
  return detail::ReadValue(*slot, value);
}

}  // namespace

int SetTableCellVal(int panel, int control, Point cell, int value) {
  return SetCell(panel, control, cell, value);
}
int SetTableCellVal(int panel, int control, Point cell, double value) {
  return SetCell(panel, control, cell, value);
}
int SetTableCellVal(int panel, int control, Point cell, const std::string& value) {
  return SetCell(panel, control, cell, value);
}
int SetTableCellVal(int panel, int control, Point cell, const char* value) {
  // A null pointer is refused before a string is built from it.
  if (!value) return kErrBadArgument;
  return SetCell(panel, control, cell, std::string(value));
}
int GetTableCellVal(int panel, int control, Point cell, int& value) {
  return GetCell(panel, control, cell, value);
}
int GetTableCellVal(int panel, int control, Point cell, double& value) {
  return GetCell(panel, control, cell, value);
}
int GetTableCellVal(int panel, int control, Point cell, std::string& value) {
  return GetCell(panel, control, cell, value);
}

// A row of -1 means append; otherwise new rows go before `row`, with n+1 also meaning append.
// Example: 3 rows, row 2, count 2 gives rows 1, new, new, old 2, old 3. Each new row holds every
// column's default value and an empty label.
int InsertTableRows(int panel, int control, int row, int count) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  const int n = Rows(*c);
  if (row == -1) row = n + 1;
  if (row < 1 || row > n + 1) return kErrIndexRange;
  // Written as count > kMaxTableRows - n, so the check itself cannot overflow for a huge count.
  if (count < 1 || count > kMaxTableRows - n) return kErrBadArgument;
  std::vector<Value> fresh;
  for (const TableColumn& col : c->table.columns) fresh.push_back(col.defaultValue);
  auto& cells = c->table.cells;
  auto& labels = c->table.rowLabels;
  // Cells and labels grow at the same position by the same count so that they stay aligned.
  cells.insert(cells.begin() + (row - 1), static_cast<std::size_t>(count), fresh);
  labels.insert(labels.begin() + (row - 1), static_cast<std::size_t>(count), std::string());
  Record(ChangeKind::TableContent, panel, control);
  return kOk;
}

// A count of -1 deletes from `row` to the end: with 5 rows, row 2 and count -1 remove rows 2 to 5.
// A range running past the end is refused, not trimmed.
int DeleteTableRows(int panel, int control, int row, int count) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  const int n = Rows(*c);
  if (row < 1 || row > n) return kErrIndexRange;
  if (count == -1) count = n - row + 1;
  if (count < 1 || count > n - row + 1) return kErrIndexRange;
  auto& cells = c->table.cells;
  auto& labels = c->table.rowLabels;
  cells.erase(cells.begin() + (row - 1), cells.begin() + (row - 1 + count));
  labels.erase(labels.begin() + (row - 1), labels.begin() + (row - 1 + count));
  Record(ChangeKind::TableContent, panel, control);
  return kOk;
}

int GetNumTableRows(int panel, int control, int& rows) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  rows = Rows(*c);
  return kOk;
}

int GetNumTableColumns(int panel, int control, int& columns) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  columns = Columns(*c);
  return kOk;
}

int SetTableRowAttribute(int panel, int control, int row, RowAttr attr, const std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (row < 1 || row > Rows(*c)) return kErrIndexRange;
  // The row range is checked first, so a bad row reports kErrIndexRange even for an attribute
  // other than LabelText.
  if (attr != RowAttr::LabelText) return kErrBadAttribute;
  std::string& label = c->table.rowLabels[static_cast<std::size_t>(row - 1)];
  if (label != value) {
    label = value;
    Record(ChangeKind::TableContent, panel, control);
  }
  return kOk;
}

int GetTableRowAttribute(int panel, int control, int row, RowAttr attr, std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (row < 1 || row > Rows(*c)) return kErrIndexRange;
  if (attr != RowAttr::LabelText) return kErrBadAttribute;
  value = c->table.rowLabels[static_cast<std::size_t>(row - 1)];
  return kOk;
}

int SetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, const std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (column < 1 || column > Columns(*c)) return kErrIndexRange;
  // ValueType is a column attribute but not one set by text, so this string setter reports
  // kErrWrongType for it and kErrBadAttribute for anything else.
  if (attr != ColumnAttr::LabelText) return attr == ColumnAttr::ValueType ? kErrWrongType : kErrBadAttribute;
  std::string& label = c->table.columns[static_cast<std::size_t>(column - 1)].label;
  if (label != value) {
    label = value;
    Record(ChangeKind::TableContent, panel, control);
  }
  return kOk;
}

int GetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (column < 1 || column > Columns(*c)) return kErrIndexRange;
  // The string getter serves only LabelText; ValueType or any other attribute reports
  // kErrWrongType.
  if (attr != ColumnAttr::LabelText) return kErrWrongType;
  value = c->table.columns[static_cast<std::size_t>(column - 1)].label;
  return kOk;
}

int GetTableColumnAttribute(int panel, int control, int column, ColumnAttr attr, int& value) {
  ControlModel* c = nullptr;
  if (int s = FindTable(panel, control, c); s < 0) return s;
  if (column < 1 || column > Columns(*c)) return kErrIndexRange;
  // The int getter is the mirror: only ValueType, returned through AsInt from the column's
  // DataType.
  if (attr != ColumnAttr::ValueType) return kErrWrongType;
  value = AsInt(c->table.columns[static_cast<std::size_t>(column - 1)].type);
  return kOk;
}

}  // namespace zv::ui
