#pragma once
// Helpers shared by the sources of the forward-modeling panel: its handle, reading controls
// and cells with a fallback, and popups titled with the program title.

#include <string>

#include "project/shell_globals.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model::fmpanel {

inline int Fm() {
  return zv::project::PanelHandle(zv::project::kSlotFMODELING);
}

inline int IntVal(int panel, int control, int fallback = 0) {
  int v = fallback;
  zv::ui::GetCtrlVal(panel, control, v);
  return v;
}

inline double DoubleVal(int panel, int control, double fallback = 0.0) {
  double v = fallback;
  zv::ui::GetCtrlVal(panel, control, v);
  return v;
}

inline int Rows(int panel, int table) {
  int rows = 0;
  zv::ui::GetNumTableRows(panel, table, rows);
  return rows;
}

inline double Cell(int panel, int table, int column, int row) {
  double v = 0.0;
  zv::ui::GetTableCellVal(panel, table, {column, row}, v);
  return v;
}

inline int IntCell(int panel, int table, int column, int row) {
  int v = 0;
  zv::ui::GetTableCellVal(panel, table, {column, row}, v);
  return v;
}

inline void Message(const std::string& text) {
  zv::ui::MessagePopup(zv::project::ProgramTitle, text);
}

inline std::size_t At(long long i) {
  return static_cast<std::size_t>(i);
}

}  // namespace zv::model::fmpanel
