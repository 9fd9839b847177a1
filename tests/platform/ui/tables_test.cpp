/*
 * Exercises the table control of the fixture's MAIN panel. It covers typed cell access by
 * one-based column and row, row insertion and deletion together with their labels, and column
 * attributes. It also covers a user edit that is queued and only reaches the recording callback
 * during ProcessSystemEvents. Each test starts from the two-row table with columns Thickness
 * (double, 1.5), Count (int, 0) and Name (text, "x").
 */
#include "tests/platform/ui/ui_fixture.h"

namespace zv::ui::testing {
namespace {

using TableTest = UiTest;

// Copies the row labels out of the table model so that tests can compare them as a whole.
std::vector<std::string> RowLabels(int panel) {
  return InspectCtrl(panel, MAIN_TABLE)->table.rowLabels;
}

TEST_F(TableTest, CellsAreAddressedByOneBasedColumnAndRowAndKeepTheirColumnType) {
  // Columns: Thickness (double, default 1.5), Count (int), Name (text); two rows.
  double thickness = 0.0;
  EXPECT_EQ(GetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 2), thickness), kOk);
  EXPECT_EQ(thickness, 1.5);
  // An int is widened into the double column and stored as 2.0.
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 1), 2), kOk) << "an int into a double column";
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(2, 2), 7), kOk);
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(3, 1), "top"), kOk);
  // A double into the int Count column is refused by type; column 0, row 3 and column 4 all fall
  // outside the 3 by 2 table.
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(2, 1), 0.5), kErrWrongType);
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(0, 1), 1.0), kErrIndexRange);
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 3), 1.0), kErrIndexRange);
  EXPECT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(4, 1), 1.0), kErrIndexRange);
  const auto& cells = InspectCtrl(panel, MAIN_TABLE)->table.cells;
  // Row 1 holds the three writes; row 2 keeps its defaults except Count, which took 7.
  EXPECT_EQ(cells[0], (std::vector<Value>{2.0, 0, std::string("top")}));
  EXPECT_EQ(cells[1], (std::vector<Value>{1.5, 7, std::string("x")}));
}

TEST_F(TableTest, RowsInsertedBeforeARowShiftItDownAndTakeTheColumnDefaults) {
  for (int r = 1; r <= 2; ++r) {
    // Count becomes 10 in row 1 and 20 in row 2, with labels L1 and L2, so that rows which move
    // can be told apart.
    ASSERT_EQ(SetTableCellVal(panel, MAIN_TABLE, MakePoint(2, r), r * 10), kOk);
    ASSERT_EQ(SetTableRowAttribute(panel, MAIN_TABLE, r, RowAttr::LabelText, "L" + std::to_string(r)), kOk);
  }
  // One row before row 2 gives L1, "", L2; a start of -1 then appends two rows at the end, for
  // five rows in all.
  ASSERT_EQ(InsertTableRows(panel, MAIN_TABLE, 2, 1), kOk);
  ASSERT_EQ(InsertTableRows(panel, MAIN_TABLE, -1, 2), kOk);
  int rows = 0;
  EXPECT_EQ(GetNumTableRows(panel, MAIN_TABLE, rows), kOk);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(RowLabels(panel), (std::vector<std::string>{"L1", "", "L2", "", ""}));
  int count = -1;
  EXPECT_EQ(GetTableCellVal(panel, MAIN_TABLE, MakePoint(2, 3), count), kOk);
  EXPECT_EQ(count, 20) << "the old row 2 is now row 3";
  EXPECT_EQ(GetTableCellVal(panel, MAIN_TABLE, MakePoint(2, 2), count), kOk);
  EXPECT_EQ(count, 0) << "the new row holds the column default";

  // Deleting row 2 leaves L1, L2, "", ""; a count of -1 then deletes from row 3 to the end.
  ASSERT_EQ(DeleteTableRows(panel, MAIN_TABLE, 2, 1), kOk);
  ASSERT_EQ(DeleteTableRows(panel, MAIN_TABLE, 3, -1), kOk);
  EXPECT_EQ(RowLabels(panel), (std::vector<std::string>{"L1", "L2"}));
  // With two rows left, a start of 4, a zero count, a start of 3 and three rows from row 1 are
  // each refused.
  EXPECT_EQ(InsertTableRows(panel, MAIN_TABLE, 4, 1), kErrIndexRange);
  EXPECT_EQ(InsertTableRows(panel, MAIN_TABLE, 1, 0), kErrBadArgument);
  EXPECT_EQ(DeleteTableRows(panel, MAIN_TABLE, 3, 1), kErrIndexRange);
  EXPECT_EQ(DeleteTableRows(panel, MAIN_TABLE, 1, 3), kErrIndexRange);
  ASSERT_EQ(DeleteTableRows(panel, MAIN_TABLE, 1, -1), kOk);
  EXPECT_EQ(GetNumTableRows(panel, MAIN_TABLE, rows), kOk);
  EXPECT_EQ(rows, 0);
  // On an empty table, even a delete to the end from row 1 is out of range.
  EXPECT_EQ(DeleteTableRows(panel, MAIN_TABLE, 1, -1), kErrIndexRange) << "nothing left to delete";
}

TEST_F(TableTest, ColumnLabelsAndTypesCanBeReadAndLabelsRenamed) {
  std::string label;
  EXPECT_EQ(GetTableColumnAttribute(panel, MAIN_TABLE, 1, ColumnAttr::LabelText, label), kOk);
  EXPECT_EQ(label, "Thickness");
  ASSERT_EQ(SetTableColumnAttribute(panel, MAIN_TABLE, 3, ColumnAttr::LabelText, "Min Freq."), kOk);
  EXPECT_EQ(GetTableColumnAttribute(panel, MAIN_TABLE, 3, ColumnAttr::LabelText, label), kOk);
  EXPECT_EQ(label, "Min Freq.");
  int type = -1;
  EXPECT_EQ(GetTableColumnAttribute(panel, MAIN_TABLE, 2, ColumnAttr::ValueType, type), kOk);
  // The value type comes back as the int code of the DataType.
  EXPECT_EQ(type, AsInt(DataType::Int));
  EXPECT_EQ(GetTableColumnAttribute(panel, MAIN_TABLE, 4, ColumnAttr::LabelText, label), kErrIndexRange);
  int columns = 0;
  EXPECT_EQ(GetNumTableColumns(panel, MAIN_TABLE, columns), kOk);
  EXPECT_EQ(columns, 3);
}

TEST_F(TableTest, AUserEditCarriesTheRowAndColumnInItsEvents) {
  // The double is accepted for the double column; the same value for the int column is refused at
  // posting and adds no events.
  ASSERT_EQ(PostUserTableCell(panel, MAIN_TABLE, MakePoint(1, 2), 4.25), kOk);
  EXPECT_EQ(PostUserTableCell(panel, MAIN_TABLE, MakePoint(2, 2), 4.25), kErrWrongType);
  ProcessSystemEvents();
  // The edit yields a value-changed event and then a commit, and the commit carries the row in
  // data1 and the column in data2 (row 2, column 1 here).
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].event, kEventValueChanged);
  EXPECT_EQ(Calls()[1].event, kEventCommit);
  EXPECT_EQ(Calls()[1].data1, 2);
  EXPECT_EQ(Calls()[1].data2, 1);
  double v = 0.0;
  EXPECT_EQ(GetTableCellVal(panel, MAIN_TABLE, MakePoint(1, 2), v), kOk);
  EXPECT_EQ(v, 4.25);
}

}  // namespace
}  // namespace zv::ui::testing
