// The pages show the project as it now is after a command changed it, on copies of the demo's
// project in the window: measurements imported from the companion program join the open project
// and stay listed after a save and a reopening; File > New leaves nothing of the project before;
// an analysis import, a new calculation of the representative curves and a measurement picked in
// the set-up window are shown at once.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/panels/history_plots.h"
#include "project/display_state.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/hmsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/sasw.h"
#include "project/shell_hooks.h"
#include "platform/ui/events.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::app::PanelHandle;

std::string ChosenLabel(int panel, int control) {
  int index = -1;
  std::string label;
  zv::ui::GetCtrlIndex(panel, control, index);
  if (index >= 0) zv::ui::GetLabelFromIndex(panel, control, index, label);
  return label;
}

// The points of every plot of a graph, in plot order: what the graph shows.
std::vector<std::vector<double>> Plotted(int panel, int graph) {
  std::vector<std::vector<double>> points;
  const zv::ui::ControlModel* c = zv::ui::InspectCtrl(panel, graph);
  if (c == nullptr) return points;
  for (const zv::ui::PlotModel& p : c->graph.plots) {
    if (!p.visible) continue;
    points.push_back(p.x);
    points.push_back(p.y);
    points.push_back(p.z);
  }
  return points;
}

// True when a graph shows a value other than 0 (a new record's curves are all 0).
bool ShowsValues(int panel, int graph) {
  for (const std::vector<double>& v : Plotted(panel, graph))
    if (std::any_of(v.begin(), v.end(), [](double x) { return x != 0.0; })) return true;
  return false;
}

double RmsShown() {
  double rms = -1.0;
  zv::ui::GetCtrlVal(PanelHandle(zv::app::kSlotEXDTHD), zv::res::EXDTHD_RMSERROR, rms);
  return rms;
}

class ProjectState : public ProjectWindow {
 protected:
  // The companion fixture pair as <folder>/site.srd and site.sms; returns the .srd path.
  fs::path CompanionPair() {
    const fs::path srd = folder / "site.srd";
    fs::copy_file(zv::test::DataPath("fuzz/companion_srd/fixture.srd"), srd);
    fs::copy_file(zv::test::DataPath("fuzz/companion_sms/fixture.sms"), folder / "site.sms");
    return srd;
  }

  // File > Import > Measurements from [Quorvet] with the fixture pair.
  void ImportCompanionMeasurements() {
    popups.ExpectFileSelect(zv::ui::kExistingFileSelected, CompanionPair().string(), "Open File");
    zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_IMPORT_PREVRAWDATA);
    Settle();
  }
};

TEST_F(ProjectState, ImportedMeasurementsJoinTheOpenProjectAndStayListedAfterSavingAndReopening) {
  const int sasw = PanelHandle(zv::app::kSlotSASW);
  const fs::path project = OpenDemoCopy();
  std::vector<std::string> expected = ListLabels(sasw, zv::res::SASW_DISPAID);
  ASSERT_EQ(expected.size(), 5u) << "measID and the demo's four pairs";
  expected.push_back("line 1");
  expected.push_back("line 2");

  ImportCompanionMeasurements();
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPAID), expected);
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPBID), expected);
  EXPECT_EQ(ChosenLabel(sasw, zv::res::SASW_DISPAID), "line 2") << "the set-up file's second entry";
  // The measurement page's window A, whose box names it too, draws it.
  const int meas = PanelHandle(zv::app::kSlotMEASPANEL);
  EXPECT_EQ(ChosenLabel(meas, zv::res::MEASPANEL_DISPAID), "line 2");
  const auto shown = Plotted(meas, zv::res::MEASPANEL_DISPLAY_A);
  zv::app::RedrawPage(zv::app::kMeasurementPage);
  EXPECT_TRUE(Plotted(meas, zv::res::MEASPANEL_DISPLAY_A) == shown);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_SAVE);
  ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
  Settle();
  EXPECT_EQ(ListLabels(sasw, zv::res::SASW_DISPAID), expected);
  EXPECT_EQ(ListLabels(meas, zv::res::MEASPANEL_DISPAID), expected);
}

TEST_F(ProjectState, FileNewLeavesNoPairMeasurementOrCurveOfTheProjectBeforeOnAnyPage) {
  OpenDemoCopy();
  const int meas = PanelHandle(zv::app::kSlotMEASPANEL);
  const int sasw = PanelHandle(zv::app::kSlotSASW);
  const int dispcurv = PanelHandle(zv::app::kSlotDISPCURV);
  const int exdthd = PanelHandle(zv::app::kSlotEXDTHD);
  const struct {
    int panel;
    int control;
    const char* name;
  } lists[] = {{meas, zv::res::MEASPANEL_DISPAID, "measurement page, Meas. ID A"},
               {meas, zv::res::MEASPANEL_DISPBID, "measurement page, Meas. ID B"},
               {sasw, zv::res::SASW_DISPAID, "analysis page, Meas. ID A"},
               {sasw, zv::res::SASW_DISPBID, "analysis page, Meas. ID B"},
               {PanelHandle(zv::app::kSlotHMSETUP), zv::res::HMSETUP_MEASIDLISTBOX, "set-up window"},
               {dispcurv, zv::res::DISPCURV_LIST_INCLUDED, "included pairs"},
               {dispcurv, zv::res::DISPCURV_LIST_EXCLUDED, "excluded pairs"},
               {exdthd, zv::res::EXDTHD_ITERNO, "iterations"}};
  const struct {
    int panel;
    int graph;
    const char* name;
  } graphs[] = {{meas, zv::res::MEASPANEL_DISPLAY_A, "measurement page, window A"},
                {meas, zv::res::MEASPANEL_DISPLAY_B, "measurement page, window B"},
                {sasw, zv::res::SASW_DISPLAY_A, "analysis page, window A"},
                {sasw, zv::res::SASW_DISPLAY_B, "analysis page, window B"},
                {dispcurv, zv::res::DISPCURV_GRAPH, "dispersion curves"},
                {exdthd, zv::res::EXDTHD_GRAPH, "modeling curves"},
                {exdthd, zv::res::EXDTHD_PROFILE, "modeling profile"}};
  ASSERT_FALSE(ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED).empty());
  ASSERT_TRUE(ShowsValues(exdthd, zv::res::EXDTHD_PROFILE));
  ASSERT_GT(RmsShown(), 0.0);

  popups.ExpectConfirm(1, "All the measurements will be removed.");
  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_NEW);
  Settle();
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    EXPECT_TRUE(ListLabels(list.panel, list.control).empty());
  }
  for (const auto& graph : graphs) {
    SCOPED_TRACE(graph.name);
    EXPECT_FALSE(ShowsValues(graph.panel, graph.graph));
  }
  EXPECT_EQ(RmsShown(), 0.0);
}

TEST_F(ProjectState, AnAnalysisImportShowsTheFilesPairsOnTheDispersionCurvePage) {
  OpenDemoCopy();
  ImportCompanionMeasurements();
  const int dispcurv = PanelHandle(zv::app::kSlotDISPCURV);
  const std::vector<std::string> demoPairs = ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED);
  ASSERT_EQ(demoPairs.size(), 4u);

  const fs::path ia = folder / "site.ia";
  fs::copy_file(zv::test::DataPath("fuzz/companion_ia/fixture.ia"), ia);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, ia.string(), "Load Interpretation and Analysis");
  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_FILE_IMPORT_ANALYSIS);
  Settle();
  std::vector<std::string> shown = ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED);
  for (const std::string& label : ListLabels(dispcurv, zv::res::DISPCURV_LIST_EXCLUDED))
    shown.push_back(label);
  EXPECT_FALSE(shown.empty());
  for (const std::string& label : shown) {
    EXPECT_EQ(std::count(demoPairs.begin(), demoPairs.end(), label), 0) << label;
    EXPECT_EQ(label.rfind("line ", 0), 0u) << label << " is not a pair of the file";
  }
}

TEST_F(ProjectState, ANewCalculationOfTheRepresentativeCurvesShowsTheNewForwardModelOnTheModelingPage) {
  OpenDemoCopy();
  const int exdthd = PanelHandle(zv::app::kSlotEXDTHD);
  const double inverted = RmsShown();
  ASSERT_GT(inverted, 0.0);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_DISPERSION_REPR_DISP);
  zv::ui::CallCtrlCallback(PanelHandle(zv::app::kSlotCDISPPNL), zv::res::CDISPPNL_CDISP_CALCUPD,
                           zv::ui::kEventCommit);
  Settle();
  EXPECT_TRUE(ListLabels(exdthd, zv::res::EXDTHD_ITERNO).empty());
  EXPECT_NE(RmsShown(), inverted);
  int face = 0;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_FMDORINV, face);
  EXPECT_EQ(face, 1) << "the forward-modeling face";
  // What the page shows is what showing the project's forward model draws.
  const auto curves = Plotted(exdthd, zv::res::EXDTHD_GRAPH);
  const auto profile = Plotted(exdthd, zv::res::EXDTHD_PROFILE);
  const double rms = RmsShown();
  zv::model::ShowLatestHistoryRow();
  EXPECT_TRUE(Plotted(exdthd, zv::res::EXDTHD_GRAPH) == curves);
  EXPECT_TRUE(Plotted(exdthd, zv::res::EXDTHD_PROFILE) == profile);
  EXPECT_EQ(RmsShown(), rms);
}

TEST_F(ProjectState, AMeasurementPickedInTheSetUpWindowIsDrawnInTheWindowsThatNameIt) {
  OpenDemoCopy();
  const int hmsetup = PanelHandle(zv::app::kSlotHMSETUP);
  const struct {
    int slot;
    int idList;
    int graph;
    int page;
  } windows[] = {{zv::app::kSlotSASW, zv::res::SASW_DISPAID, zv::res::SASW_DISPLAY_A, zv::app::kAnalysisPage},
                 {zv::app::kSlotMEASPANEL, zv::res::MEASPANEL_DISPAID, zv::res::MEASPANEL_DISPLAY_A,
                  zv::app::kMeasurementPage}};
  const int sasw = PanelHandle(zv::app::kSlotSASW);
  ASSERT_EQ(ChosenLabel(sasw, zv::res::SASW_DISPAID), "2-4m");
  const auto before = Plotted(sasw, zv::res::SASW_DISPLAY_A);

  zv::ui::CallMenuCallback(zv::res::MAINMENU, zv::res::MAINMENU_MEASUREMENT_HWSETUP);
  const std::vector<std::string> ids = ListLabels(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX);
  const auto picked = std::find(ids.begin(), ids.end(), "8-16m");
  ASSERT_NE(picked, ids.end());
  zv::ui::SetCtrlIndex(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, static_cast<int>(picked - ids.begin()));
  zv::ui::CallCtrlCallback(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, zv::ui::kEventCommit);
  zv::ui::HidePanel(hmsetup);
  Settle();
  EXPECT_TRUE(Plotted(sasw, zv::res::SASW_DISPLAY_A) != before) << "the previous measurement stays drawn";
  for (const auto& w : windows) {
    SCOPED_TRACE(w.page);
    const int panel = PanelHandle(w.slot);
    EXPECT_EQ(ChosenLabel(panel, w.idList), "8-16m");
    // The window shows what drawing the measurement its box names gives.
    const auto shown = Plotted(panel, w.graph);
    zv::app::RedrawPage(w.page);
    EXPECT_TRUE(Plotted(panel, w.graph) == shown);
  }
}

}  // namespace
}  // namespace zv::gui::testing
