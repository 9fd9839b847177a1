// The pair-analysis commands as the window reaches them: user input on the bound controls and
// menu items of the resource, run through the event queue.

#include <gtest/gtest.h>

#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/phase_options.h"
#include "project/resource/dispcurv.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/meassetup.h"
#include "platform/ui/events.h"
#include "platform/ui/model.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

using namespace zv::res;

class PairCommands : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    key = AddMeasurement({"m", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
    SetPureDelay(key, 0, 1, 20);
    ShowPairInWindowA("m", 0, 1);
    zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), menuBar);
  }

  project::PMeasInfo* Record() const { return FindPairRecord(key, 0, 1); }

  int key = 0;
  int menuBar = 0;
};

TEST_F(PairCommands, TheMaskingGroupsButtonMakesThePointsOfWindowAsPair) {
  ASSERT_EQ(zv::ui::PostUserClick(Sasw(), SASW_MASKINGCALCDISP), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->NumDispPoints, 255);
  EXPECT_EQ(Record()->Included, 1);
  EXPECT_NEAR(Record()->DispVel[0], 5.0 / (20.0 / 1024.0), 1e-9);
  // The dispersion-curve page shows the pair's points.
  const zv::ui::ControlModel* graph =
      zv::ui::InspectCtrl(zv::project::PanelHandle(zv::project::kSlotDISPCURV), DISPCURV_GRAPH);
  ASSERT_NE(graph, nullptr);
  std::size_t points = 0;
  for (const zv::ui::PlotModel& p : graph->graph.plots) points += p.x.size();
  EXPECT_GE(points, 255u);

  // Window B alone: refused.
  zv::ui::SetCtrlVal(Sasw(), SASW_TRACE_ONOFF, 1);
  popups.ExpectMessage("Masking is enabled only on Window A.");
  zv::ui::PostUserClick(Sasw(), SASW_MASKINGCALCDISP);
  zv::ui::ProcessSystemEvents();
}

TEST_F(PairCommands, TheButtonRefusesMissingLocationsAndTheMenuCommandMakesNoPointsThen) {
  zv::project::MeasSetup* ms = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), key, ms);
  ms->recLoc[0] = 0.0;  // receiver A on the source: d_S = 0
  popups.ExpectMessage("Source and/or Receiver locations are not specified.");
  zv::ui::PostUserClick(Sasw(), SASW_MASKINGCALCDISP);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(Record(), nullptr);  // a refusal changes nothing: no record
  // The menu command checks nothing: with WF > 0 no wavelength passes d_S = 0.
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_HYX_WLENFILTER, 1.0);
  zv::project::WavelengthFilter = 1.0;
  popups.ExpectMessage(
      "No dispersion point for m[1:2]: no line from 2 to 510 Hz passes the wavelength filter 1 (a wavelength "
      "times 1 must not exceed the source distance 0).");
  ASSERT_EQ(zv::ui::PostUserMenu(menuBar, MAINMENU_DISPERSION_CALC), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->NumDispPoints, 0);
  EXPECT_EQ(Record()->Included, 0);
}

TEST_F(PairCommands, TheMenuCommandUsesTheStoredPhaseOptionAndTheLinesOfTheBand) {
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 0, 1, r), 0);
  r->PhaseOption = 2;
  zv::ui::PostUserMenu(menuBar, MAINMENU_DISPERSION_CALC);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(r->NumDispPoints, 255);  // lines 1..255 of the band up to the span
  EXPECT_EQ(r->PhaseOption, 2);
  // An end frequency below the span bounds both commands: lines 1..trunc(100 / 2 + 0.5).
  zv::project::HWSetup* hw = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, hw);
  hw->freqEnd = 100.0;
  zv::ui::PostUserMenu(menuBar, MAINMENU_DISPERSION_CALC);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(r->NumDispPoints, 50);
  EXPECT_EQ(r->PhaseOption, 2);
  zv::ui::PostUserClick(Sasw(), SASW_MASKINGCALCDISP);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(r->NumDispPoints, 50);
  EXPECT_EQ(r->PhaseOption, 0);  // from DISPCURV_OPTION
}

TEST_F(PairCommands, ThePhaseChoicesKeepTheChosenBoxOnAndNeedARecord) {
  // A pair without a record has no phase option to take the choice: the ring goes back.
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPCURV_OPTION, 0);
  popups.ExpectMessage(kPhaseOptionNeedsRecordText);
  ASSERT_EQ(zv::ui::PostUserIndex(Sasw(), SASW_DISPCURV_OPTION, 1), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  int option = -1;
  zv::ui::GetCtrlVal(Sasw(), SASW_DISPCURV_OPTION, option);
  EXPECT_EQ(option, 0);
  EXPECT_EQ(Record(), nullptr);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 0, 1, r), 0);
  ASSERT_EQ(zv::ui::PostUserIndex(Sasw(), SASW_DISPCURV_OPTION, 2), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(r->PhaseOption, 2);
  auto box = [this](int control) {
    int v = 0;
    zv::ui::GetCtrlVal(Sasw(), control, v);
    return v;
  };
  EXPECT_EQ(box(SASW_PHASE_BACKBONE), 1);
  EXPECT_EQ(box(SASW_PHASE_ORIGINAL), 1);
  // The chosen phase's box cannot be switched off.
  zv::ui::PostUserClick(Sasw(), SASW_PHASE_BACKBONE);
  zv::ui::ProcessSystemEvents();
  EXPECT_EQ(box(SASW_PHASE_BACKBONE), 1);
  // Switching off the only box on brings it back: Enhanced chosen and alone on.
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPCURV_OPTION, 1);
  zv::ui::SetCtrlVal(Sasw(), SASW_PHASE_ORIGINAL, 0);
  zv::ui::SetCtrlVal(Sasw(), SASW_PHASE_BACKBONE, 0);
  zv::ui::SetCtrlVal(Sasw(), SASW_PHASE_ENHANCED, 1);
  PhaseOptionCallback(Sasw(), SASW_PHASE_ENHANCED, zv::ui::kEventGotFocus, nullptr, 0, 0);
  zv::ui::SetCtrlVal(Sasw(), SASW_PHASE_ENHANCED, 0);
  PhaseOptionCallback(Sasw(), SASW_PHASE_ENHANCED, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(box(SASW_PHASE_ORIGINAL), 0);
  EXPECT_EQ(box(SASW_PHASE_BACKBONE), 0);
  EXPECT_EQ(box(SASW_PHASE_ENHANCED), 1);
}

TEST_F(PairCommands, TheIrfMenuItemAndButtonShowThePanelForWindowAsPair) {
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  ASSERT_EQ(zv::ui::PostUserMenu(menuBar, MAINMENU_MASKING_IRF), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  int visible = 0;
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(Record(), nullptr);  // opening the panel is a look: no record
  zv::ui::HidePanel(irf);
  zv::ui::PostUserClick(Sasw(), SASW_MASKINGLIST);
  zv::ui::ProcessSystemEvents();
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  std::string shown;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_MEASID, shown);
  EXPECT_EQ(shown, "m");
  EXPECT_EQ(Record(), nullptr);
}

TEST_F(PairCommands, WindowAsSelectionKeepsTheIrfPanelOnItsPairUnseen) {
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, 0);
  ASSERT_EQ(zv::ui::PostUserIndex(Sasw(), SASW_DISPACHNL, 1), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  int channel = 0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_DSPCHNL, channel);
  EXPECT_EQ(channel, 2);
  int visible = 1;
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(Record(), nullptr) << "looking at the pair adds no record";
}

}  // namespace
}  // namespace zv::analysis
