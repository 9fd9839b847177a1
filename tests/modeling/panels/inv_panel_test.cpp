/*
 * Drives the inversion panel through SetInvParams and GetInvParams and checks what the INV, SMP
 * and FModelParam records, the exdthd graph and the model-source lists hold afterwards. The
 * fixture resets the UI runtime, registers callbacks and the resource, fills the panel-handle
 * table with the modeling page's EXDTHD tab and separately loaded INVERSION and FMODELING panels,
 * installs the model-source list reset, and only then creates the records; TearDown undoes these
 * steps in reverse. Tests write control values with SetCtrlVal, call a transfer, and read records
 * or controls back.
 */
#include "modeling/panels/inv_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/callbacks.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"
#include "tests/modeling/records/records_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::model {
namespace {

// The inversion panel, the forward-modeling panel and the modeling page loaded into the
// application's panel table, with the three records created as at start-up.
class InversionPanel : public WithModelRecords {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    ASSERT_EQ(zv::app::RegisterProgramCallbacks(), 0);
    ASSERT_EQ(zv::res::RegisterResource(), zv::ui::kOk);
    // Filled with 0 so every slot not loaded below reads 0.
    zv::project::PanelHandles = std::make_unique<zv::project::PanelHandleTable>();
    zv::project::PanelHandles->fill(0);
    auto& slots = *zv::project::PanelHandles;
    const int panel = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::PANEL);
    ASSERT_GT(panel, 0);
    // EXDTHD is not loaded on its own: its handle is read from page 3 of PANEL's PANEL_KiroqPANEL
    // tab control straight into its slot.
    zv::ui::GetPanelHandleFromTabPage(panel, zv::res::PANEL_KiroqPANEL, 3, slots[zv::project::kSlotEXDTHD]);
    slots[zv::project::kSlotINVERSION] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::INVERSION);
    slots[zv::project::kSlotFMODELING] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::FMODELING);
    inversion = slots[zv::project::kSlotINVERSION];
    exdthd = slots[zv::project::kSlotEXDTHD];
    fmodeling = slots[zv::project::kSlotFMODELING];
    // Installed before the records are made and removed in TearDown before the handle table goes,
    // so the reset never outlives the panels it clears.
    SetModelSourceListsReset([] { ClearIterBox(0); });
    WithModelRecords::SetUp();
  }

  void TearDown() override {
    WithModelRecords::TearDown();
    SetModelSourceListsReset(nullptr);
    zv::project::PanelHandles.reset();
    zv::ui::ResetUserInterface();
  }

  // Velocities run 150, 160, 170 and so on, so layer 1 of any given model is 160 m/s.
  void SetGivenModel(const std::vector<double>& thickness) {
    FModelRecord& m = *FModelParam;
    m.nLayers = static_cast<int>(thickness.size());
    for (int i = 0; i < m.nLayers; ++i) {
      m.layerH[i] = thickness[i];
      m.layerVs[i] = 150.0 + 10.0 * i;
    }
  }

  int inversion = 0;
  int exdthd = 0;
  int fmodeling = 0;
};

TEST_F(InversionPanel, SettingsGoToThePanelAndComeBack) {
  // SetInvParams copies the record settings onto the controls; the values read below are those the
  // fresh records hold.
  SetInvParams();
  struct Shown {
    int control;
    double value;
  };
  for (const Shown& s : {Shown{zv::res::INVERSION_ALPHA_FROM, 0.35}, Shown{zv::res::INVERSION_ALPHA_TO, 0.65},
                         Shown{zv::res::INVERSION_UF_H, 0.2}, Shown{zv::res::INVERSION_UF_VS, 0.05},
                         Shown{zv::res::INVERSION_LB_VS, 10.0}, Shown{zv::res::INVERSION_UB_VS, 100000.0},
                         Shown{zv::res::INVERSION_LB_H, 0.01}, Shown{zv::res::INVERSION_UB_H, 50.0}}) {
    double value = -1.0;
    zv::ui::GetCtrlVal(inversion, s.control, value);
    EXPECT_DOUBLE_EQ(value, s.value) << s.control;
  }
  int value = -1;
  zv::ui::GetCtrlVal(inversion, zv::res::INVERSION_ALPHA_POINT, value);
  // ALPHA_POINT shows SMP's count and NITER shows INV's count.
  EXPECT_EQ(value, 10);
  zv::ui::GetCtrlVal(inversion, zv::res::INVERSION_NITER, value);
  EXPECT_EQ(value, 5);

  // The user edits the panel; the records take every value back but the iteration count, which
  // only an inversion takes over (INV's count also counts the rows of its history).
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_ALPHA_POINT, 7);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_ALPHA_FROM, 0.3);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_ALPHA_TO, 0.8);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, 12);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_MODELPARM, 3);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_H, 0.4);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VS, 0.1);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_LB_VS, 20.0);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UB_VS, 900.0);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_LB_H, 0.5);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UB_H, 30.0);
  GetInvParams();
  // ALPHA_POINT and the alpha range go to SMP; the model parameter, scale factors and bounds go to
  // INV; NITER's 12 is dropped.
  EXPECT_EQ(SMP->runCount, 7);
  EXPECT_DOUBLE_EQ(SMP->ratioFrom, 0.3);
  EXPECT_DOUBLE_EQ(SMP->ratioTo, 0.8);
  EXPECT_EQ(INV->runCount, 5);
  EXPECT_EQ(INV->MODELPARM, 3);
  EXPECT_DOUBLE_EQ(INV->UF_H, 0.4);
  EXPECT_DOUBLE_EQ(INV->UF_VS, 0.1);
  EXPECT_DOUBLE_EQ(INV->LB_VS, 20.0);
  EXPECT_DOUBLE_EQ(INV->UB_VS, 900.0);
  EXPECT_DOUBLE_EQ(INV->LB_H, 0.5);
  EXPECT_DOUBLE_EQ(INV->UB_H, 30.0);
  // SMP keeps its own settings apart from the search.
  EXPECT_EQ(SMP->MODELPARM, 1);
  EXPECT_DOUBLE_EQ(SMP->UF_H, 0.2);
  // INV's ratioFrom stays 0 because the alpha range is written to SMP only.
  EXPECT_EQ(INV->ratioFrom, 0.0);
}

TEST_F(InversionPanel, ReadingTheCountsGrowsTheRowsAndKeepsTheStoredOnes) {
  // Values planted before the transfer show which rows survive the growth.
  INV->rowVs[0][0] = 123.0;
  INV->rowRMS[50] = 4.5;
  SMP->rowVs[10][2] = 321.0;
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, 1000);
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_ALPHA_POINT, 1000);
  GetInvParams();
  // The project file keeps the RMS errors of rows 0..capRows - 1: every candidate fits.
  EXPECT_EQ(SMP->capRows, 1001);
  // SMP grows for 1000 candidates to rows 0..1000, 1001 in all; row 10 keeps its value and the new
  // row 1000 starts at 0.
  EXPECT_EQ(SMP->rowVs[10][2], 321.0);
  EXPECT_EQ(SMP->rowVs[1000][0], 0.0);
  // INV keeps its rows and its count: the next inversion grows it to the count it runs.
  EXPECT_EQ(INV->runCount, 5);
  // INV's 50 rows stay as they were although NITER now asks for 1000.
  EXPECT_EQ(INV->capRows, 50);
  EXPECT_EQ(INV->rowVs[0][0], 123.0);
  EXPECT_EQ(INV->rowRMS[50], 4.5);
  // Fewer candidates never shrink the record.
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_ALPHA_POINT, 3);
  GetInvParams();
  // 3 candidates need only 4 rows, so capRows stays 1001.
  EXPECT_EQ(SMP->capRows, 1001);
}

TEST_F(InversionPanel, TheGivenModelBecomesTheFirstHistoryRowOnce) {
  SetGivenModel({3.0, 10.0});
  // An RMS value and one plot are planted so the clearing done by the first transfer can be seen.
  zv::ui::SetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, 4.5);
  const double x[] = {1.0, 2.0};
  ASSERT_GT(zv::ui::PlotXY(exdthd, zv::res::EXDTHD_PROFILE, x, x, 2, zv::ui::PlotStyle::ThinLine,
                           zv::ui::PointStyle::NoPoint, zv::ui::LineStyle::Solid, 1, 0),
            0);
  SetInvParams();
  EXPECT_EQ(INV->nLayers, 2);
  EXPECT_DOUBLE_EQ(INV->rowDepth[0][0], 0.0);
  EXPECT_DOUBLE_EQ(INV->rowDepth[0][1], 3.0);
  EXPECT_DOUBLE_EQ(INV->rowDepth[0][2], 6.0);  // 10 exceeds twice 3: the upper thickness is added
  EXPECT_DOUBLE_EQ(INV->rowVs[0][1], 160.0);
  double rms = -1.0;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
  // The first transfer zeroes the shown RMS and removes every plot from the profile graph.
  EXPECT_EQ(rms, 0.0);
  int plots = -1;
  zv::ui::GetNumGraphPlots(exdthd, zv::res::EXDTHD_PROFILE, plots);
  EXPECT_EQ(plots, 0);

  // Showing the panel again keeps row 0 and the graph.
  SetGivenModel({1.0, 1.0, 1.0});
  zv::ui::PlotXY(exdthd, zv::res::EXDTHD_PROFILE, x, x, 2, zv::ui::PlotStyle::ThinLine,
                 zv::ui::PointStyle::NoPoint, zv::ui::LineStyle::Solid, 1, 0);
  SetInvParams();
  // The second transfer neither retakes the three-layer given model nor clears the graph.
  EXPECT_EQ(INV->nLayers, 2);
  EXPECT_DOUBLE_EQ(INV->rowDepth[0][2], 6.0);
  zv::ui::GetNumGraphPlots(exdthd, zv::res::EXDTHD_PROFILE, plots);
  EXPECT_EQ(plots, 1);
}

TEST_F(InversionPanel, ANewForwardModelResetsTheThreeModelSourceLists) {
  zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "INV 1", 1);
  zv::ui::InsertListItem(fmodeling, zv::res::FMODELING_COPYPRF, -1, "SMP 2", -2);
  zv::ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1, "INV 3", 3);
  // InitializeFModel empties the EXDTHD and FMODELING lists and refills INV_SMP with the single
  // given-model item of value 0.
  InitializeFModel();
  EXPECT_TRUE(zv::test::ListItems(exdthd, zv::res::EXDTHD_ITERNO).empty());
  EXPECT_TRUE(zv::test::ListItems(fmodeling, zv::res::FMODELING_COPYPRF).empty());
  const std::vector<std::pair<std::string, int>> given = {{"Given Model P.", 0}};
  EXPECT_EQ(zv::test::ListItems(inversion, zv::res::INVERSION_INV_SMP), given);
  // ClearIterBox with its default argument leaves that given-model item in place.
  ClearIterBox();
  EXPECT_EQ(zv::test::ListItems(inversion, zv::res::INVERSION_INV_SMP), given);
}

TEST_F(InversionPanel, WithoutRecordsTheTransfersDoNothing) {
  // With the records released, both transfers leave the panel untouched and INV stays null.
  FinalizeInvAnal();
  zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, 9);
  SetInvParams();
  GetInvParams();
  int value = 0;
  zv::ui::GetCtrlVal(inversion, zv::res::INVERSION_NITER, value);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(INV, nullptr);
}

}  // namespace
}  // namespace zv::model
