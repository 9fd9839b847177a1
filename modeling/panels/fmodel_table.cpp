// The layer table of FMODELING: row count, insertion, deletion, "Apply All" and clearing.

#include "project/resource/fmodeling.h"
#include "project/text_format.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/fmodel_panel_p.h"
#include "platform/ui/ui_types.h"

namespace zv::model {

using namespace fmpanel;
using namespace zv::res;

namespace {

// The "Apply All" buttons in column order.
constexpr int kApplyButtons[] = {FMODELING_UPDATE_PROFILE1, FMODELING_UPDATE_PROFILE2,
                                 FMODELING_UPDATE_PROFILE3, FMODELING_UPDATE_PROFILE4,
                                 FMODELING_UPDATE_PROFILE5, FMODELING_UPDATE_PROFILE6};

// Row k (1-based) for an edit; `fallback` when k lies outside 1..n.
int EditRow(int panel, int n, int fallback) {
  // IntVal falls back to 0 when the control cannot be read, and 0 is out of range, so that case
  // also yields `fallback`; with n = 5, an entry of 7 or 0 gives `fallback`.
  const int k = IntVal(panel, FMODELING_EDITLAYERNO);
  return k >= 1 && k <= n ? k : fallback;
}

// Both the NLAYERS count and the row labels are redone after each insert or delete, because rows
// below the edit point shift and would otherwise keep stale "L" numbers.
void ShowLayerCount(int n) {
  zv::ui::SetCtrlVal(Fm(), FMODELING_NLAYERS, n);
  AdjustTableSize(Fm(), FMODELING_SOILPROFILE, n, "L");
}

}  // namespace

// A negative n is treated as 0. The table grows by appending at the end and shrinks by deleting
// everything from row n + 1 on. For example, 3 rows with n = 5 inserts 2 rows, and then every row
// is relabelled L1..L5.
void AdjustTableSize(int panel, int table, int n, const std::string& prefix) {
  n = std::max(n, 0);
  const int rows = Rows(panel, table);
  if (rows < n) zv::ui::InsertTableRows(panel, table, -1, n - rows);
  if (rows > n) zv::ui::DeleteTableRows(panel, table, n + 1, -1);
  // The count is read back from the table rather than taken from n, so the labels match the rows
  // that actually exist.
  const int now = Rows(panel, table);
  for (int k = 1; k <= now; ++k)
    zv::ui::SetTableRowAttribute(panel, table, k, zv::ui::RowAttr::LabelText,
                                 zv::project::Printf("%s%d", prefix.c_str(), k));
}

int UpdateFModelNLayersCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  AdjustTableSize(Fm(), FMODELING_SOILPROFILE, IntVal(Fm(), FMODELING_NLAYERS), "L");
  return 0;
}

int InsertLayerCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int n = Rows(panel, FMODELING_SOILPROFILE);
  // An edit number outside 1..n puts the new row at n + 1, one past the last row.
  const int k = EditRow(panel, n, n + 1);
  zv::ui::InsertTableRows(panel, FMODELING_SOILPROFILE, k, 1);
  ShowLayerCount(Rows(panel, FMODELING_SOILPROFILE));
  return 0;
}

int DeleteRowCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int n = Rows(panel, FMODELING_SOILPROFILE);
  // An empty table has nothing to delete, and EditRow's fallback of n would be row 0.
  if (n == 0) return 0;
  // An edit number outside 1..n deletes the last row; with n = 4 and an entry of 9, row 4 goes.
  zv::ui::DeleteTableRows(panel, FMODELING_SOILPROFILE, EditRow(panel, n, n), 1);
  ShowLayerCount(Rows(panel, FMODELING_SOILPROFILE));
  return 0;
}

int ApplyDefaultVal2ColCallback(int panel, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  int column = 0;
  // This maps the button to its 1-based column. A control not in the list leaves column at 0, and
  // the callback then does nothing.
  for (int i = 0; i < 6; ++i)
    if (kApplyButtons[i] == control) column = i + 1;
  if (column == 0) return 0;
  // The value comes from row 1 of the default table in the same column, and is copied into every
  // layer row.
  const double value = Cell(panel, FMODELING_SOILPROFILE_DFLT, column, 1);
  const int n = Rows(panel, FMODELING_SOILPROFILE);
  for (int row = 1; row <= n; ++row)
    zv::ui::SetTableCellVal(panel, FMODELING_SOILPROFILE, {column, row}, value);
  return 0;
}

int ClearRowCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const int n = Rows(panel, FMODELING_SOILPROFILE);
  int columns = 0;
  // The column count is read from the table, so every column is zeroed, not just the six layer
  // columns.
  zv::ui::GetNumTableColumns(panel, FMODELING_SOILPROFILE, columns);
  for (int row = 1; row <= n; ++row)
    for (int column = 1; column <= columns; ++column)
      zv::ui::SetTableCellVal(panel, FMODELING_SOILPROFILE, {column, row}, 0.0);
  return 0;
}

}  // namespace zv::model
