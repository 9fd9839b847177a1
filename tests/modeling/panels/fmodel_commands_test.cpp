/*
 * Tests for the forward-modeling panel's commands. Copying takes a layer profile from an `INV` or
 * `SMP` history row into the record and the layer table. With updating switched on, the copy
 * derives density and Poisson's ratio from shear velocity in the chosen length unit. The panel is
 * shown by the main menu or the dispersion page's button, filled from the record, and hidden by
 * its close button.
 */
#include "project/resource/exdthd.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "project/resource/meassetup.h"
#include "modeling/fmodel/profile_copy.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/model.h"
#include "tests/modeling/panels/fmodel_fixture.h"

namespace zv::model {
namespace {

using namespace zv::res;
using zv::test::Layer;

class PanelCommands : public zv::test::FModelPanel {
 protected:
  /// Row `row` of `history` holds two layers with the given S-wave velocities.
  static void StoreRow(InvAnalRecord& history, int row, double vs1, double vs2) {
    // Sets the layer count for the whole history record, not only this row. Thicknesses are 3 and
    // 4, and damping is 0.01 × (row + 1), so row 2 carries 0.03.
    history.nLayers = 2;
    const double vs[] = {vs1, vs2};
    for (int j = 0; j < 2; ++j) {
      history.rowH[row][j] = 3.0 + j;
      history.rowVp[row][j] = 0.0;
      history.rowVs[row][j] = vs[j];
      history.rowRho[row][j] = 1.5;
      history.rowNu[row][j] = 0.25;
      history.rowDamping[row][j] = 0.01 * (row + 1);
    }
  }
  // The ring holds the one item only, so index 0 selects it. Its value picks the source: 0 gives
  // row 0 of `INV`, a positive n gives `INV` row n and -2 gives `SMP` row 2.
  static void ChooseCopy(const std::string& label, int value) {
    zv::ui::ClearListCtrl(Fm(), FMODELING_COPYPRF);
    zv::ui::InsertListItem(Fm(), FMODELING_COPYPRF, -1, label, value);
    zv::ui::SetCtrlIndex(Fm(), FMODELING_COPYPRF, 0);
  }
  // A flag value of 1 makes the copy replace density and Poisson's ratio; 0 keeps the row's own
  // values.
  static void Unit(int index, int updateRhoNu) {
    zv::ui::SetCtrlIndex(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_LENGTHUNIT, index);
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_UPDATERHONU,
                       updateRhoNu);
  }
};

TEST_F(PanelCommands, CopyingTakesRowZeroOfINVOrARowOfSMPIntoRecordAndTable) {
  StoreRow(*INV, 0, 210.0, 310.0);
  StoreRow(*SMP, 2, 220.0, 320.0);
  Unit(0, 0);
  ChooseCopy("Given Model P.", 0);
  EXPECT_EQ(Commit(FMODELING_COPYPRF), 0);
  EXPECT_EQ(Record().nLayers, 2);
  EXPECT_EQ(Record().layerVs[1], 310.0);
  // Damping 0.01 comes from row 0, whose damping is 0.01 × 1.
  EXPECT_EQ(Record().layerDamping[0], 0.01);
  ChooseCopy("SMP 2", -2);
  EXPECT_EQ(Commit(FMODELING_COPYPRF), 0);
  EXPECT_EQ(Record().layerVs[0], 220.0);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 2);
  // The second table row is the second layer of `SMP` row 2: H 4, Vs 320 and damping 0.01 × 3.
  EXPECT_EQ(LayerRow(2), (Layer{4.0, 0.0, 320.0, 1.5, 0.25, 0.03}));
  EXPECT_EQ(Int(FMODELING_NLAYERS), 2);
}

TEST_F(PanelCommands, ARowWithoutAProfileChangesNothing) {
  SetFModelParam();
  const FModelRecord before = Record();
  // History row 3 holds no profile, so the copy returns 0 and leaves the record and the table as
  // they were.
  ChooseCopy("INV 3", 3);
  EXPECT_EQ(Commit(FMODELING_COPYPRF), 0);
  EXPECT_EQ(Record().nLayers, before.nLayers);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), before.nLayers);
}

TEST_F(PanelCommands, DensityAndPoissonsRatioFollowTheShearVelocityInTheLengthUnit) {
  struct Case {
    const char* name;
    int unitIndex;
    double vs;
    double rho;
    double nu;
  };
  // Velocities are in the chosen unit and compared in m/s. For example, 1500 ft/s is 457.2 m/s,
  // above 420, giving 2400 and 0.2; 1000 ft/s is 304.8 m/s, giving 1800 and one third. Exactly 420
  // still takes the lower pair. Density is converted to the unit: 2400 / 16.019 for feet and
  // 0.0018 for centimetres.
  const Case cases[] = {
      {"ft, 457.2 m/s", 2, 1500.0, 2400.0 / 16.019, 0.2},
      {"ft, 304.8 m/s", 2, 1000.0, 1800.0 / 16.019, 0.3333333},
      {"cm, 300 m/s", 1, 30000.0, 0.0018, 0.3333333},
      {"m, exactly 420 m/s", 0, 420.0, 1800.0, 0.3333333},
      {"m, 421 m/s", 0, 421.0, 2400.0, 0.2},
      {"in, 600 m/s", 3, 600.0 / 0.0254, 2400.0 / 27080.0, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRow(*INV, 1, c.vs, c.vs);
    Unit(c.unitIndex, 1);
    ChooseCopy("INV 1", 1);
    EXPECT_EQ(Commit(FMODELING_COPYPRF), 0);
    EXPECT_DOUBLE_EQ(Record().layerRho[0], c.rho);
    // Poisson's ratio is compared exactly, so the stored value must be the constant 0.3333333
    // itself.
    EXPECT_EQ(Record().layerNu[0], c.nu);
    // Column 4 of the layer table is density.
    EXPECT_DOUBLE_EQ(CellOf(FMODELING_SOILPROFILE, 4, 1), c.rho);
    // The copy changes the forward model only: the row keeps the values it was computed with.
    EXPECT_EQ(INV->rowRho[1][1], 1.5);
    EXPECT_EQ(INV->rowNu[1][1], 0.25);
  }
}

TEST_F(PanelCommands, TheMenuTheDisplayButtonAndCloseShowAndHideThePanelWithTheRecord) {
  Record().nLayers = 4;
  Record().layerVs[3] = 321.0;
  int bar = 0;
  zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar);
  // The menu item activates the panel and loads the table from the record: 4 rows, with Vs 321 in
  // column 3 of row 4.
  zv::ui::CallMenuCallback(bar, MAINMENU_MODELING_FMODELPARAM);
  EXPECT_EQ(zv::ui::GetActivePanel(), Fm());
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 4);
  EXPECT_EQ(CellOf(FMODELING_SOILPROFILE, 3, 4), 321.0);
  EXPECT_EQ(Commit(FMODELING_CLOSE), 0);
  int visible = 1;
  zv::ui::GetPanelAttribute(Fm(), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);

  Record().nLayers = 5;
  // The dispersion page's button shows the hidden panel again and refills it, now with 5 rows.
  EXPECT_EQ(Commit(EXDTHD_PRF_DISPCV, zv::project::PanelHandle(zv::project::kSlotEXDTHD)), 0);
  zv::ui::GetPanelAttribute(Fm(), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(Rows(FMODELING_SOILPROFILE), 5);
}

}  // namespace
}  // namespace zv::model
