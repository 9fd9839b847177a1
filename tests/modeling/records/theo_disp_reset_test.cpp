/*
 * Tests ResetTheoDispInfo, which rebuilds the theoretical-dispersion record TheoDispInfo from the
 * parameter record FModelParam and refills the list controls on the exdthd page. The fixture loads
 * the resource panel and stores its tab page in the panel table before the base fixture creates
 * the records. Each test edits FModelParam, calls ResetTheoDispInfo, and then reads back two
 * things: the fields of TheoDispInfo, and the list items and selected indices of the page's
 * controls.
 */
#include "modeling/records/theo_disp_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/callbacks.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/runtime.h"
#include "tests/modeling/records/records_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::model {
namespace {

using Items = zv::test::ListItemPairs;

// The modeling page loaded into the application's panel table, the records as at start-up.
class TheoDispReset : public WithModelRecords {
 protected:
  // The order matters: callbacks and resources are registered before LoadPanel, and the handle
  // table must exist before GetPanelHandleFromTabPage writes into it.
  void SetUp() override {
    zv::ui::ResetUserInterface();
    ASSERT_EQ(zv::app::RegisterProgramCallbacks(), 0);
    ASSERT_EQ(zv::res::RegisterResource(), zv::ui::kOk);
    // Each test gets a new table filled with zeros, so no slot keeps a handle from an earlier
    // test.
    zv::project::PanelHandles = std::make_unique<zv::project::PanelHandleTable>();
    zv::project::PanelHandles->fill(0);
    const int panel = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::PANEL);
    ASSERT_GT(panel, 0);
    // Tab page 3 of the loaded panel goes into slot kSlotEXDTHD, and exdthd caches it for the
    // readback helpers.
    zv::ui::GetPanelHandleFromTabPage(panel, zv::res::PANEL_KiroqPANEL, 3,
                                      (*zv::project::PanelHandles)[zv::project::kSlotEXDTHD]);
    exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
    // Runs last, so the records are created with the panel table already filled.
    WithModelRecords::SetUp();
  }

  void TearDown() override {
    // Undoes SetUp in reverse order: the records are released before the panel table and the user
    // interface they refer to.
    WithModelRecords::TearDown();
    zv::project::PanelHandles.reset();
    zv::ui::ResetUserInterface();
  }

  zv::test::ListItemPairs ListItems(int control) const { return zv::test::ListItems(exdthd, control); }

  int Selected(int control) const {
    // index starts at -1, and that is the value returned if GetCtrlIndex does not write it.
    int index = -1;
    zv::ui::GetCtrlIndex(exdthd, control, index);
    return index;
  }

  int exdthd = 0;
};

TEST_F(TheoDispReset, ArrayCurvesListOneTheoreticalAndOneArrayItemPerReceiverPair) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.nDispCurves = 2;
  f.pairRec1[0] = 1;
  f.pairRec2[0] = 2;
  f.pairRec1[1] = 2;
  f.pairRec2[1] = 4;
  f.nDispPoints = 30;
  ResetTheoDispInfo();

  // Two fixed entries come first, "Not Displayed" with -2 and "All" with -1, followed by one entry
  // per receiver pair whose value is the pair's 0-based index.
  const Items theoretical{
      {"Not Displayed", -2}, {"All", -1}, {"Theoretical [1:2]", 0}, {"Theoretical [2:4]", 1}};
  const Items array{{"All", -1}, {"Array R. [1:2]", 0}, {"Array R. [2:4]", 1}};
  EXPECT_EQ(ListItems(zv::res::EXDTHD_THDTYPE), theoretical);
  EXPECT_EQ(ListItems(zv::res::EXDTHD_ARRAYDISPID), array);
  // Index 1 of the theoretical list and index 0 of the array list both select "All".
  EXPECT_EQ(Selected(zv::res::EXDTHD_THDTYPE), 1);
  EXPECT_EQ(Selected(zv::res::EXDTHD_ARRAYDISPID), 0);
  EXPECT_EQ(Selected(zv::res::EXDTHD_EXDTYPE), 5);

  const FModelRecord& t = *TheoDispInfo;
  EXPECT_EQ(t.dispCurvType, 2);
  // For curve type 2, nDispPointsG is zeroed while the per-pair point count of 30 is copied.
  EXPECT_EQ(t.nDispPointsG, 0);
  EXPECT_EQ(t.nDispPoints, 30);
  EXPECT_EQ(t.nDispCurves, 2);
  EXPECT_EQ(t.pairRec2[1], 4);
}

TEST_F(TheoDispReset, TheGlobalCurveKeepsItsPointsAndListsNoPairs) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 1;
  f.nDispPointsG = 40;
  // Values placed in TheoDispInfo before the reset show whether the reset clears them.
  TheoDispInfo->xArray[0] = 5.0;
  TheoDispInfo->velocityG[0] = 7.0;
  ResetTheoDispInfo();

  const FModelRecord& t = *TheoDispInfo;
  EXPECT_EQ(t.dispCurvType, 1);
  EXPECT_EQ(t.nDispPointsG, 40);
  EXPECT_EQ(t.nDispPoints, 0);
  // The copy of the settings that follows brings the parameter record's pair count along.
  EXPECT_EQ(t.nDispCurves, f.nDispCurves);
  EXPECT_EQ(t.velocityG[0], 0.0) << "the global curve's entries in use are cleared";
  // With curve type 1, only the fixed entries are listed, whatever the pair count.
  EXPECT_EQ(ListItems(zv::res::EXDTHD_THDTYPE), (Items{{"Not Displayed", -2}, {"All", -1}}));
  EXPECT_EQ(ListItems(zv::res::EXDTHD_ARRAYDISPID), (Items{{"All", -1}}));
  EXPECT_EQ(Selected(zv::res::EXDTHD_EXDTYPE), 3);
  EXPECT_EQ(Selected(zv::res::EXDTHD_THDTYPE), 1);
}

TEST_F(TheoDispReset, CopiesTheModelSettingsAndGrowsToTheParameterRecordsCounts) {
  FModelRecord& f = *FModelParam;
  f.analysis = 3;
  f.nSubLayers = 8;
  f.fDispBulb = 3.5;
  f.incRatio = -1.0;
  f.GlobalRecType = 4;
  f.GlobalRec1Loc = 2.5;
  f.xMaxGlobal = 80.0;
  // The capacities are grown before the counts are raised, so that layerVs[59], receiverLoc[23]
  // and pairXMax[22] are in range.
  GrowLayerCapacity(f, 60);
  f.nLayers = 60;
  f.layerVs[59] = 420.0;
  GrowReceiverCapacity(f, 24);
  f.nReceivers = 24;
  f.receiverLoc[23] = 96.0;
  GrowCurveCapacity(f, 23);
  f.nDispCurves = 23;
  f.pairRec1[22] = 23;
  f.pairRec2[22] = 24;
  f.pairXMax[22] = 50.0;
  const int plotColor = TheoDispInfo->plotColor;
  ResetTheoDispInfo();

  const FModelRecord& t = *TheoDispInfo;
  EXPECT_EQ(t.analysis, 3);
  EXPECT_EQ(t.nSubLayers, 8);
  EXPECT_EQ(t.fDispBulb, 3.5);
  EXPECT_EQ(t.incRatio, -1.0);
  EXPECT_EQ(t.GlobalRecType, 4);
  EXPECT_EQ(t.GlobalRec1Loc, 2.5);
  EXPECT_EQ(t.xMaxGlobal, 80.0);
  ASSERT_GE(t.capLayers, 60);
  EXPECT_EQ(t.nLayers, 60);
  EXPECT_EQ(t.layerVs[59], 420.0);
  ASSERT_GE(t.capReceivers, 24);
  EXPECT_EQ(t.nReceivers, 24);
  EXPECT_EQ(t.receiverLoc[23], 96.0);
  ASSERT_GE(t.capCurves, 23);
  EXPECT_EQ(t.pairRec2[22], 24);
  EXPECT_EQ(t.pairXMax[22], 50.0);
  EXPECT_EQ(t.plotColor, plotColor) << "colour and marker stay the record's own";
  // 2 fixed entries plus 23 pairs gives 25 items.
  EXPECT_EQ(ListItems(zv::res::EXDTHD_THDTYPE).size(), 2u + 23u);
}

TEST_F(TheoDispReset, ATwoDimensionalRunWithDataTakesTheGlobalCurveForm) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.nDispCurves = 1;
  f.nDispPoints = 4;
  f.nDispPointsG = 6;
  // Each tuple is (analysis, DispCurvInfo, expected type). Only analysis 2 with data switches the
  // record to type 1, even though FModelParam asks for type 2.
  for (const auto& [analysis, data, type] : {std::tuple{2, 1, 1}, std::tuple{2, 0, 2}, std::tuple{3, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << analysis << " " << data);
    f.analysis = analysis;
    f.DispCurvInfo = data;
    ResetTheoDispInfo();
    EXPECT_EQ(TheoDispInfo->dispCurvType, type);
    // The global point count of 6 is carried over only for type 1. For type 1 the EXDTYPE index is
    // 3, otherwise 5.
    EXPECT_EQ(TheoDispInfo->nDispPointsG, type == 1 ? 6 : 0);
    EXPECT_EQ(Selected(zv::res::EXDTHD_EXDTYPE), type == 1 ? 3 : 5);
  }
}

}  // namespace
}  // namespace zv::model
