/*
 * Tests for editing the layer table on the forward-modeling panel. The cases cover changing the
 * layer count, inserting and deleting at a layer number, applying a column of the default row to
 * every layer, and clearing. Rows keep the labels L1 to Ln after each edit. None of these edits
 * touches the record's layers.
 */
#include "tests/modeling/panels/fmodel_fixture.h"

namespace zv::model {
namespace {

using namespace zv::res;
using zv::test::Layer;

class LayerTable : public zv::test::FModelPanel {
 protected:
  /// Ten rows whose first column holds the row number, so that moves can be traced.
  void NumberedRows() {
    // Column 1 holds the row number, so each row can be traced through inserts and deletes.
    std::vector<Layer> layers;
    for (int i = 1; i <= 10; ++i) layers.push_back(Layer{double(i), 0, 0, 0, 0, 0});
    SetLayers(layers);
    // The count control is set to match the ten rows.
    zv::ui::SetCtrlVal(Fm(), FMODELING_NLAYERS, 10);
  }
  std::vector<double> FirstColumn() {
    std::vector<double> out;
    for (int row = 1; row <= Rows(FMODELING_SOILPROFILE); ++row)
      out.push_back(CellOf(FMODELING_SOILPROFILE, 1, row));
    return out;
  }
  void ExpectLabelsInOrder() {
    for (int row = 1; row <= Rows(FMODELING_SOILPROFILE); ++row)
      EXPECT_EQ(RowLabel(FMODELING_SOILPROFILE, row), "L" + std::to_string(row));
  }
};

TEST_F(LayerTable, TheLayerCountAppendsLabelledRowsAndCutsFromTheEnd) {
  NumberedRows();
  // Raising the count appends zeroed rows labelled L11 and L12. Lowering it to 3 cuts rows from
  // the end.
  zv::ui::SetCtrlVal(Fm(), FMODELING_NLAYERS, 12);
  Commit(FMODELING_NLAYERS);
  EXPECT_EQ(FirstColumn(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
  EXPECT_EQ(RowLabel(FMODELING_SOILPROFILE, 11), "L11");
  EXPECT_EQ(RowLabel(FMODELING_SOILPROFILE, 12), "L12");
  zv::ui::SetCtrlVal(Fm(), FMODELING_NLAYERS, 3);
  Commit(FMODELING_NLAYERS);
  EXPECT_EQ(FirstColumn(), (std::vector<double>{1, 2, 3}));
  ExpectLabelsInOrder();
}

TEST_F(LayerTable, InsertAndDeleteActAtTheLayerNumberOrAtTheEndWhenItIsOutside) {
  struct Case {
    const char* name;
    int control;
    int layerNo;
    std::vector<double> expected;
  };
  // Insert adds a zeroed row before the given layer. A number outside 1 to 10 (0 or 11) appends it
  // at the end. Delete removes the given layer, and an outside number (0 or 42) removes the last.
  // The layer count follows the table.
  const Case cases[] = {
      {"insert before 2", FMODELING_INSERTROW, 2, {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"insert before 0", FMODELING_INSERTROW, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
      {"insert before 11", FMODELING_INSERTROW, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
      {"delete 2", FMODELING_DELETEROW, 2, {1, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"delete 0", FMODELING_DELETEROW, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"delete 42", FMODELING_DELETEROW, 42, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberedRows();
    zv::ui::SetCtrlVal(Fm(), FMODELING_EDITLAYERNO, c.layerNo);
    EXPECT_EQ(Commit(c.control), 0);
    EXPECT_EQ(FirstColumn(), c.expected);
    EXPECT_EQ(Int(FMODELING_NLAYERS), static_cast<int>(c.expected.size()));
    ExpectLabelsInOrder();
  }
}

TEST_F(LayerTable, ApplyAllWritesOneColumnOnlyAndColumnTwoClearsTheVp) {
  SetLayers(zv::test::ThreeLayers());
  // Each button copies one column of the default row into every layer. Column 5 gives Poisson's
  // ratio 0.3333 and column 2 gives Vp 0, and every other column is unchanged.
  EXPECT_EQ(Commit(FMODELING_UPDATE_PROFILE5), 0);
  EXPECT_EQ(Commit(FMODELING_UPDATE_PROFILE2), 0);
  const std::vector<Layer> before = zv::test::ThreeLayers();
  for (int row = 1; row <= 3; ++row) {
    Layer expected = before[static_cast<std::size_t>(row - 1)];
    expected[1] = 0.0;     // the default Vp
    expected[4] = 0.3333;  // the default Poisson's ratio
    EXPECT_EQ(LayerRow(row), expected) << "row " << row;
  }
  // The default table has one row, labelled "Dflt"; its damping, 0.02, is not written by these
  // buttons.
  EXPECT_EQ(CellOf(FMODELING_SOILPROFILE_DFLT, 6, 1), 0.02);
  EXPECT_EQ(RowLabel(FMODELING_SOILPROFILE_DFLT, 1), "Dflt");
}

TEST_F(LayerTable, ClearingZeroesEveryCellAndKeepsTheRows) {
  SetLayers(zv::test::ThreeLayers());
  const FModelRecord before = Record();
  // Zeroes every cell of the layer table but keeps its rows, its labels, the default row and the
  // record.
  EXPECT_EQ(ClearRowCallback(Fm(), 0, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  ASSERT_EQ(Rows(FMODELING_SOILPROFILE), 3);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(LayerRow(row), (Layer{0, 0, 0, 0, 0, 0})) << "row " << row;
    EXPECT_EQ(RowLabel(FMODELING_SOILPROFILE, row), "L" + std::to_string(row));
  }
  EXPECT_EQ(CellOf(FMODELING_SOILPROFILE_DFLT, 6, 1), 0.02) << "the default row stays";
  EXPECT_EQ(Record().layerVs, before.layerVs);
  // On an empty table the clear returns 0 and adds no rows.
  SetLayers({});
  EXPECT_EQ(ClearRowCallback(Fm(), 0, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 0);
}

TEST_F(LayerTable, AnEmptyTableStaysEmptyAndNoEditTouchesTheRecord) {
  const FModelRecord before = Record();
  SetLayers({});
  // Apply-all and delete on an empty table return 0 and leave it empty.
  EXPECT_EQ(Commit(FMODELING_UPDATE_PROFILE5), 0);
  EXPECT_EQ(Commit(FMODELING_DELETEROW), 0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 0);
  NumberedRows();
  Commit(FMODELING_INSERTROW);
  Commit(FMODELING_UPDATE_PROFILE1);
  // Inserting rows and applying a column change the table only; the record's layers stay as they
  // were.
  EXPECT_EQ(Record().nLayers, before.nLayers);
  EXPECT_EQ(Record().layerH, before.layerH);
}

}  // namespace
}  // namespace zv::model
