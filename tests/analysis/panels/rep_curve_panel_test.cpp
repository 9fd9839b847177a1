/*
 * Tests the representative dispersion curve panel through its UI callbacks. The page's REPDISPCURV
 * button opens the panel, CDISP_CALCUPD averages the pairs' dispersion points into one global
 * curve (GDispList) and one array curve per pair (ADispList), and CDISPCANCEL closes it. Results
 * are compared with PerformAveraging run directly on the database's points with the same settings.
 * Other tests cover refused settings that leave the curves and saved parameters untouched,
 * clamping of integer fields, logarithmic spacing, the pair list with its polynomial orders, and
 * the menu's use of window A's measurement.
 */
#include "analysis/panels/rep_curve_panel.h"

#include <vector>

#include "analysis/panels/rep_curve_data.h"
#include "project/records/disp_curves.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::analysis {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

// Panel and Page look up their handles on each call, so the panel slots are read as they stand at
// that moment.
class RepCurvePanel : public zv::test::DispersionProject {
 protected:
  int Panel() const { return zv::project::PanelHandle(zv::project::kSlotCDISPPNL); }
  int Page() const { return zv::project::PanelHandle(zv::project::kSlotDISPCURV); }
  int Int(int control) const {
    // Starts at -99 so that a read that writes nothing shows up as a wrong value.
    int v = -99;
    ui::GetCtrlVal(Panel(), control, v);
    return v;
  }
  double Double(int control) const {
    double v = -99.0;
    ui::GetCtrlVal(Panel(), control, v);
    return v;
  }
  /// REPDISPCURV, CDISP_CALCUPD and CDISPCANCEL in turn, as the batch command does.
  void OpenCalculateClose() {
    EXPECT_EQ(ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit), 0);
    EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_CDISP_CALCUPD, ui::kEventCommit), 0);
    EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_CDISPCANCEL, ui::kEventCommit), 0);
  }
  // One four-receiver measurement with the adjacent pairs (0,1), (1,2) and (2,3); it keeps the key
  // so tests can add further pairs.
  void ThreePairs() {
    key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
    AddPair(key, 0, 1, 5.0, 50.0);
    AddPair(key, 1, 2, 10.0, 100.0);
    AddPair(key, 2, 3, 21.0, 200.0);
  }
  int key = 0;
};

TEST_F(RepCurvePanel, TheThreeButtonsAverageAsTheKernelDoesAndRedrawThePage) {
  ThreePairs();
  OpenCalculateClose();
  int visible = 1;
  ui::GetPanelAttribute(Panel(), ui::Attr::Visible, visible);
  // The cancel button leaves the panel hidden.
  EXPECT_EQ(visible, 0);
  ASSERT_EQ(zv::lists::ListNumItems(Db().GDispList.get()), 1);
  const project::DispCurveRecord& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
  EXPECT_EQ(project::FieldString(g.Name), "ProjID");

  // The same points averaged directly with the panel's settings.
  auto global = zv::lists::ListCreate<CurveList>();
  auto arrays = zv::lists::ListCreate<CurveList>();
  RepCurveData direct = DatabaseRepCurveData("ProjID");
  direct.global = global.get();
  direct.arrays = arrays.get();
  project::CDispParameterRecord settings = *project::CDispParameter;
  // PerformAveraging returns the global point count, which must match the curve the panel stored.
  ASSERT_EQ(PerformAveraging(settings, direct, 0, 0), g.NumPoints);
  const project::DispCurveRecord& d = *zv::lists::ListGetItem(global.get(), 1);
  // Vel is indexed from 1 up to NumPoints.
  for (int i = 1; i <= g.NumPoints; ++i) EXPECT_EQ(g.Vel[i], d.Vel[i]);
  // One array curve per included pair, each with the same point count as the global curve.
  ASSERT_EQ(zv::lists::ListNumItems(Db().ADispList.get()), 3);
  for (int k = 1; k <= 3; ++k) {
    const project::DispCurveRecord& a = *zv::lists::ListGetItem(Db().ADispList.get(), k);
    const project::DispCurveRecord& b = *zv::lists::ListGetItem(arrays.get(), k);
    ASSERT_EQ(a.NumPoints, g.NumPoints);
    for (int i = 1; i <= a.NumPoints; ++i) EXPECT_EQ(a.Vel[i], b.Vel[i]);
  }
  // Redrawing with curve type 4 must draw six plots.
  ui::SetCtrlVal(Page(), DISPCURV_DISPCURVTYPE, 4);
  ui::CallCtrlCallback(Page(), DISPCURV_REDRAW_DISPCURV, ui::kEventCommit);
  EXPECT_EQ(ui::InspectCtrl(Page(), DISPCURV_GRAPH)->graph.plots.size(), 6u);
}

TEST_F(RepCurvePanel, SettingsTheAveragingCannotRunWithAreRefusedBeforeTheCurvesChange) {
  ThreePairs();
  OpenCalculateClose();
  const project::DispCurveRecord& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
  const int points = g.NumPoints;
  // Copies the velocities at indexes 1..NumPoints, skipping the unused entry at index 0.
  const std::vector<double> velocities(g.Vel.base() + 1, g.Vel.base() + 1 + points);
  const project::CDispParameterRecord settings = *project::CDispParameter;
  struct Case {
    const char* name;
    int control;
    double value;
    const char* message;
  };
  const char* ratioText =
      "The increment ratio must be -1 (logarithmic steps) or lie between 0.5 and 2 with 50 points.";
  const Case cases[] = {
      {"ratio 0", CDISPPNL_GLOBAL_INCRATIO, 0.0, ratioText},
      {"ratio -2", CDISPPNL_GLOBAL_INCRATIO, -2.0, ratioText},
      {"ratio 1e308", CDISPPNL_GLOBAL_INCRATIO, 1e308, ratioText},
      {"0 points (the field keeps 1)", CDISPPNL_GLOBAL_NPOINTS, 0.0,
       "The number of points must lie in 2..10000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit), 0);
    // The point count is an integer field, so it is set as an int; the other cases set a double.
    if (c.control == CDISPPNL_GLOBAL_NPOINTS)
      ui::SetCtrlVal(Panel(), c.control, static_cast<int>(c.value));
    else
      ui::SetCtrlVal(Panel(), c.control, c.value);
    // The refusal message is scripted before the calculate call that shows it.
    popups.ExpectMessage(c.message);
    EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_CDISP_CALCUPD, ui::kEventCommit), -1);
    ASSERT_EQ(zv::lists::ListNumItems(Db().GDispList.get()), 1);
    const project::DispCurveRecord& now = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
    EXPECT_EQ(std::vector<double>(now.Vel.base() + 1, now.Vel.base() + 1 + now.NumPoints), velocities);
    // The saved parameters keep their old values, so the check happens before the settings are
    // stored.
    EXPECT_EQ(project::CDispParameter->nG, settings.nG);
    EXPECT_EQ(project::CDispParameter->ratioG, settings.ratioG);
  }
}

// With take-all on, the global count is the sum of every pair's raw points, and reopening the
// panel shows that sum.
TEST_F(RepCurvePanel, GlobalTakeAllShowsTheRawCountWhenThePanelOpensAgain) {
  ThreePairs();
  ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit);
  ui::SetCtrlVal(Panel(), CDISPPNL_GDISP_TAKEALL, 1);
  ui::CallCtrlCallback(Panel(), CDISPPNL_CDISP_CALCUPD, ui::kEventCommit);
  const int raw = Pair(1).NumDispPoints + Pair(2).NumDispPoints + Pair(3).NumDispPoints;
  ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit);
  EXPECT_EQ(Int(CDISPPNL_GLOBAL_NPOINTS), raw);
  // Each array curve takes the same count as the global curve.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(zv::lists::ListGetItem(Db().ADispList.get(), k)->NumPoints, raw);
}

TEST_F(RepCurvePanel, LogarithmicSpacingKeepsMinusOneInTheDimmedRatio) {
  ThreePairs();
  ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit);
  ui::SetCtrlVal(Panel(), CDISPPNL_AVG_LINLOG, 0);
  // The value-changed callback must run so the panel can react to the switch to logarithmic steps.
  EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_AVG_LINLOG, ui::kEventValueChanged), 0);
  ui::CallCtrlCallback(Panel(), CDISPPNL_CDISP_CALCUPD, ui::kEventCommit);
  // Logarithmic spacing stores -1 as the ratio of both the global and the array curves.
  EXPECT_EQ(project::CDispParameter->ratioG, -1.0);
  EXPECT_EQ(project::CDispParameter->ratioA, -1.0);
  ui::CallCtrlCallback(Page(), DISPCURV_REPDISPCURV, ui::kEventCommit);
  EXPECT_EQ(Double(CDISPPNL_GLOBAL_INCRATIO), -1.0);
  EXPECT_TRUE(ui::InspectCtrl(Panel(), CDISPPNL_GLOBAL_INCRATIO)->dimmed);
}

TEST_F(RepCurvePanel, ThePairListShowsIncludedPairsWithTheirOrders) {
  ThreePairs();
  Pair(2).Included = 0;
  Pair(3).PolyOrder = 3;
  // A pair with no points is still listed because it is included.
  AddPair(key, 0, 3, 1.0, 0.0);  // included, no points: listed
  ui::CallMenuCallback(ui::InspectPanel(zv::project::PanelHandle(zv::project::kSlotPANEL))->menuBar,
                       MAINMENU_DISPERSION_REPR_DISP);  // measID "measID" names a measurement
  EXPECT_EQ(ui::GetActivePanel(), Panel());
  EXPECT_EQ(zv::test::ListItems(Panel(), CDISPPNL_ARRAY_DISPCURVELIST),
            (zv::test::ListItemPairs{{"mA[1:2]", 0}, {"mA[3:4]", 1}, {"mA[1:4]", 2}}));
  // Listing gives the default order 5 to an included pair that had none.
  EXPECT_EQ(Pair(1).PolyOrder, 5) << "the default order";
  EXPECT_EQ(Pair(2).PolyOrder, 0) << "excluded: not listed, not given an order";
  EXPECT_EQ(Int(CDISPPNL_ARRAY_POLYORDER), 5);
  // Selecting the second item shows that pair's order in the order field.
  ui::SetCtrlIndex(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, 1);
  EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, ui::kEventValueChanged), 0);
  EXPECT_EQ(Int(CDISPPNL_ARRAY_POLYORDER), 3);
  ui::SetCtrlVal(Panel(), CDISPPNL_ARRAY_POLYORDER, 7);
  // Editing the order writes it back to the pair that is selected in the list.
  EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_ARRAY_POLYORDER, ui::kEventValueChanged), 0);
  EXPECT_EQ(Pair(3).PolyOrder, 7);

  ui::ClearListCtrl(Panel(), CDISPPNL_ARRAY_DISPCURVELIST);
  // With the list empty both callbacks fail, and no pair's order changes.
  EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, ui::kEventValueChanged), -1);
  EXPECT_EQ(ui::CallCtrlCallback(Panel(), CDISPPNL_ARRAY_POLYORDER, ui::kEventValueChanged), -1);
  EXPECT_EQ(Pair(3).PolyOrder, 7);
}

TEST_F(RepCurvePanel, TheMenuFillsThePanelForTheAnalysisPagesSelectionNotAStaleMeasurement) {
  ThreePairs();
  const int menuBar = ui::InspectPanel(zv::project::PanelHandle(zv::project::kSlotPANEL))->menuBar;
  // Window A of the analysis page shows "measID"; the current ID is stale.
  zv::project::measID = "gone";
  // The menu takes the measurement shown in window A of the analysis page and makes it current,
  // replacing the stale ID.
  ui::CallMenuCallback(menuBar, MAINMENU_DISPERSION_REPR_DISP);
  EXPECT_EQ(zv::project::measID, "measID");
  EXPECT_EQ(zv::test::ListItems(Panel(), CDISPPNL_ARRAY_DISPCURVELIST).size(), 3u);

  // No measurement selected in window A: the panel shows what it held before.
  ui::ClearListCtrl(Panel(), CDISPPNL_ARRAY_DISPCURVELIST);
  // Clearing window A's ID list leaves no measurement selected; the current ID becomes empty and
  // the pair list stays as it was.
  ui::ClearListCtrl(zv::project::PanelHandle(zv::project::kSlotSASW), SASW_DISPAID);
  zv::project::measID = "mA";
  ui::CallMenuCallback(menuBar, MAINMENU_DISPERSION_REPR_DISP);
  EXPECT_EQ(zv::project::measID, "");
  EXPECT_TRUE(zv::test::ListItems(Panel(), CDISPPNL_ARRAY_DISPCURVELIST).empty());
}

// Values outside a field's range are clamped to its low or high limit.
TEST_F(RepCurvePanel, TheIntegerFieldsHoldOnlyValuesTheBinningCanUse) {
  const struct {
    int control;
    int low;
    int high;
  } cases[] = {{CDISPPNL_GLOBAL_NPOINTS, 1, 10000},
               {CDISPPNL_GLOBAL_NSPAN, 1, 1000},
               {CDISPPNL_GLOBAL_POLYORDER, 1, 10},
               {CDISPPNL_ARRAY_POLYORDER, 1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    ui::SetCtrlVal(Panel(), c.control, -5);
    EXPECT_EQ(Int(c.control), c.low);
    ui::SetCtrlVal(Panel(), c.control, 1 << 20);
    EXPECT_EQ(Int(c.control), c.high);
  }
}

TEST_F(RepCurvePanel, AnExcludedPairKeepsItsOldArrayCurve) {
  ThreePairs();
  OpenCalculateClose();
  const project::DispCurveRecord& old = *zv::lists::ListGetItem(Db().ADispList.get(), 2);
  const std::vector<double> before(old.Vel.base() + 1, old.Vel.base() + 1 + old.NumPoints);
  Pair(2).Included = 0;  // the pair of the second curve (spacing 4)
  // Shifting pair 3's frequencies changes the data, so a recalculation that rebuilt curve 2 would
  // show up as a difference.
  for (double& f : Pair(3).DispFreq) f += 3.0;
  OpenCalculateClose();
  EXPECT_EQ(zv::lists::ListNumItems(Db().ADispList.get()), 3);
  const project::DispCurveRecord& kept = *zv::lists::ListGetItem(Db().ADispList.get(), 2);
  EXPECT_EQ(std::vector<double>(kept.Vel.base() + 1, kept.Vel.base() + 1 + kept.NumPoints), before);
}

}  // namespace
}  // namespace zv::analysis
